// The key poll: a timed wait, like ASleep, that catches key presses instead
// of handing them on.
#include "platform/KeyPoll.h"

#include <cstdint>
#include <deque>

#include "platform/Backend.h"
#include "platform/Frame.h"

namespace {
// Its own timer, so that a pause or the animation timer never ends a poll.
constexpr int PollTimerId = 3;
// Keys pressed during a poll that had already caught one (a real keyboard
// can deliver several in one period); a few are plenty.
constexpr size_t MaxHeldKeys = 8;
std::deque<int> heldKeys;
// Where the last poll's period ended. Polls keep to a fixed beat from the
// start of the polling, whatever the caller does between them (a redraw
// takes real time on a real window and none on the virtual clock), so that
// a recorded flight sees each key in the same period when it is replayed.
uint64_t beat = 0;
}  // namespace

void BeginKeyPoll() {
  heldKeys.clear();
  if (PlatformBackend* backend = Backend()) beat = backend->Ticks();
}

int PollKey(unsigned milliseconds) {
  PlatformBackend* backend = Backend();
  const WindowId window = MainWindow();
  if (!backend || window == NoWindow) return -1;
  if (QuitRequested()) return 0;
  int key = 0;
  if (!heldKeys.empty()) {
    key = heldKeys.front();
    heldKeys.pop_front();
  }
  // The next beat; a caller that fell behind (a question asked between
  // polls) starts a new beat from now.
  const uint64_t now = backend->Ticks();
  beat += milliseconds;
  if (beat <= now) beat = now + milliseconds;
  if (!backend->SetTimer(window, PollTimerId, unsigned(beat - now))) return -1;
  for (;;) {
    WindowMessage m;
    // Once a key is caught no more input is asked for: the headless backend
    // then lets its clock run to the end of the period.
    if (!backend->GetMessage(m, key == 0 ? MessageWait::Input : MessageWait::Pause) || m.message == msg::Quit) {
      backend->KillTimer(window, PollTimerId);
      RequestQuit();
      return 0;
    }
    if (m.window != window) continue;
    if (m.message == msg::Timer && m.wParam == PollTimerId) {
      backend->KillTimer(window, PollTimerId);
      return key;
    }
    if (m.message == msg::KeyDown) {
      const int pressed = int(m.wParam);
      if (pressed == keys::Shift || pressed == keys::Control) continue;
      if (!key) key = pressed;
      else if (heldKeys.size() < MaxHeldKeys) heldKeys.push_back(pressed);
      continue;
    }
    if (m.message == msg::KeyUp || m.message == msg::Char) continue;
    DispatchWindowMessage(m);
    if (QuitRequested()) {
      backend->KillTimer(window, PollTimerId);
      return 0;
    }
  }
}
