// The window frame: the one main window, the window procedure, the nested
// message pumps and the small window services, on top of the platform backend.
#include "platform/Frame.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Backend.h"

namespace {

CAppBase* activeApp = nullptr;
WindowId mainWindow = NoWindow;
bool quitRequested = false;
uint8_t sleepDepth = 0;
uint32_t backgroundColour = 0;
bool eraseOnValidate = false;
// End times (backend ticks) of the ASleep calls now waiting, innermost last.
// Timer 2 is shared by all of them, so an inner pause re-arms it for the one
// it interrupted.
std::vector<uint64_t> sleepDeadlines;

constexpr int GameTimerId = 1;
constexpr int SleepTimerId = 2;
// 3 is the key poll's.
constexpr int BusyTimerId = 4;

// Close is turned into a Destroy message sent back through DispatchWindowMessage, so the
// controller still gets to see the Destroy; every other message the controller leaves unhandled
// gets result 0.
int64_t DefaultWindowProcedure(const WindowMessage& m) {
  switch (m.message) {
    case msg::Close: {
      // Closing destroys the window; the controller's Destroy handling asks
      // for the quit.
      WindowMessage destroy;
      destroy.window = m.window;
      destroy.message = msg::Destroy;
      DispatchWindowMessage(destroy);
      return 0;
    }
    default:
      return 0;
  }
}

// Ends one ASleep: the innermost deadline goes; an interrupted outer pause gets
// timer 2 back for the time it still has to wait.
bool FinishSleep() {
  // The counter and the deadline stack are unwound before the backend check, so they stay in step
  // even when there is no backend. Example: the outer sleep ends at tick 1000 and the inner one
  // finishes at tick 600, so timer 2 is re-armed for 400 ms. A deadline already passed gets 1 ms,
  // so the outer wait still ends at once. The wait is capped at the largest unsigned 32-bit value.
  if (sleepDepth > 0) --sleepDepth;
  if (!sleepDeadlines.empty()) sleepDeadlines.pop_back();
  PlatformBackend* backend = Backend();
  if (!backend) return false;
  if (!sleepDeadlines.empty()) {
    uint64_t now = backend->Ticks();
    uint64_t deadline = sleepDeadlines.back();
    uint64_t left = deadline > now ? deadline - now : 1;
    if (left > 0xFFFFFFFFull) left = 0xFFFFFFFFull;
    return backend->SetTimer(mainWindow, SleepTimerId, static_cast<unsigned>(left));
  }
  // No sleep is waiting any more, so timer 2 is stopped.
  return backend->KillTimer(mainWindow, SleepTimerId);
}

}  // namespace

CAppBase* ActiveApp() { return activeApp; }
void SetActiveApp(CAppBase* app) { activeApp = app; }
WindowId MainWindow() { return mainWindow; }

// activeApp is only cleared here, never deleted.
void ResetFrameForTests() {
  activeApp = nullptr;
  mainWindow = NoWindow;
  quitRequested = false;
  sleepDepth = 0;
  backgroundColour = 0;
  eraseOnValidate = false;
  sleepDeadlines.clear();
}

// The background colour is kept because ValidateWindow fills the canvas with it again after a
// refresh.
int CreateWindow(const char* caption, bool whiteBackground, bool fullScreen, int width, int height,
                 WindowId* outWindow) {
  PlatformBackend* backend = Backend();
  if (!backend || !backend->CreateMainWindow(caption ? caption : "", fullScreen, width, height)) {
    SetLastErrorText("ERROR (CreateWindow): Could not create window");
    return 0;
  }
  backgroundColour = whiteBackground ? RgbPixel(255, 255, 255) : RgbPixel(0, 0, 0);
  Canvas& canvas = backend->GetCanvas();
  canvas.FillRect(0, 0, canvas.width, canvas.height, backgroundColour);
  mainWindow = MainWindowId;
  if (outWindow) *outWindow = mainWindow;
  return 1;
}

// A controller that handles the message decides the result; otherwise the default procedure gives
// it.
int64_t DispatchWindowMessage(const WindowMessage& m) {
  if (activeApp) {
    int64_t result = 0;
    if (activeApp->HandleMessage(m.window, m.message, m.wParam, m.lParam, &result)) return result;
  }
  return DefaultWindowProcedure(m);
}

// Returns 1 on every path. A failed wait or a Quit message turns into RequestQuit, so callers
// check QuitRequested. Messages for any other window are dropped and the loop waits for the next
// one.
int PumpMessage() {
  PlatformBackend* backend = Backend();
  for (;;) {
    WindowMessage m;
    if (!backend || !backend->GetMessage(m, MessageWait::Input) || m.message == msg::Quit) {
      RequestQuit();
      return 1;
    }
    if (m.window != mainWindow || mainWindow == NoWindow) continue;  // not ours: dropped
    DispatchWindowMessage(m);
    return 1;
  }
}

// ASleep sets the timer first and records the depth and the deadline only after that succeeds.
// While it waits, it dispatches other messages, and their handlers may call ASleep again. That
// nesting is what sleepDeadlines and FinishSleep unwind.
int ASleep(unsigned milliseconds) {
  PlatformBackend* backend = Backend();
  if (!backend || mainWindow == NoWindow) return 0;
  if (!backend->SetTimer(mainWindow, SleepTimerId, milliseconds)) return 0;
  ++sleepDepth;
  sleepDeadlines.push_back(backend->Ticks() + milliseconds);
  for (;;) {
    WindowMessage m;
    // On quit this still returns 1 after clearing its own sleep, so every enclosing ASleep unwinds
    // in turn.
    if (!backend->GetMessage(m, MessageWait::Pause) || m.message == msg::Quit) {
      FinishSleep();
      RequestQuit();
      return 1;
    }
    // All sleeps share timer 2, so the Timer message that arrives always belongs to the innermost,
    // most recently armed sleep.
    if (m.message == msg::Timer && m.window == mainWindow && m.wParam == SleepTimerId) {
      if (!FinishSleep()) {
        SetLastErrorText("ERROR (ASleep): Failed to kill timer");
        return 0;
      }
      return 1;
    }
    DispatchWindowMessage(m);
  }
}

// The timer set with delay 0 is queued behind the messages already waiting. Reaching it means the
// backlog that existed at entry has been handled.
int PumpWaitingMessages() {
  PlatformBackend* backend = Backend();
  if (!backend || mainWindow == NoWindow) return 0;
  // A timer due at once marks the end of what is waiting now.
  if (!backend->SetTimer(mainWindow, BusyTimerId, 0)) return 0;
  for (;;) {
    WindowMessage m;
    if (!backend->GetMessage(m, MessageWait::Busy) || m.message == msg::Quit) {
      backend->KillTimer(mainWindow, BusyTimerId);
      RequestQuit();
      return 1;
    }
    if (m.window != mainWindow) continue;
    if (m.message == msg::Timer && m.wParam == BusyTimerId) break;
    // Nothing waits for a key: a command must not start in the middle of
    // the work. Key-ups keep Shift and Control right.
    if (m.message == msg::KeyDown || m.message == msg::Char) continue;
    DispatchWindowMessage(m);
    // A dispatched Close leads to Destroy, and the controller may then ask for the quit. The loop
    // stops there instead of draining more messages.
    if (QuitRequested()) break;
  }
  backend->KillTimer(mainWindow, BusyTimerId);
  return 1;
}

// Posting Quit as well as setting the flag makes any wait loop still on the stack read Quit and
// return. The flag is set even when there is no backend.
void RequestQuit() {
  if (PlatformBackend* backend = Backend()) {
    WindowMessage quit;
    quit.message = msg::Quit;
    backend->PostMessage(quit);
  }
  quitRequested = true;
}

bool QuitRequested() { return quitRequested; }
uint8_t SleepDepth() { return sleepDepth; }

// Timer 1 belongs to the game; it is separate from the sleep timer 2 and the busy timer 4.
int StartGameTimer(unsigned milliseconds) {
  PlatformBackend* backend = Backend();
  if (!backend || mainWindow == NoWindow) return 0;
  return backend->SetTimer(mainWindow, GameTimerId, milliseconds) ? 1 : 0;
}

int StopGameTimer() {
  PlatformBackend* backend = Backend();
  if (!backend || mainWindow == NoWindow) return 0;
  return backend->KillTimer(mainWindow, GameTimerId) ? 1 : 0;
}

// Handles one message, marks the window for repaint with erase, then handles one more. The erase
// itself happens in the next ValidateWindow.
void RefreshWindow() {
  PumpMessage();
  if (PlatformBackend* backend = Backend()) {
    eraseOnValidate = true;
    backend->Invalidate();
  }
  PumpMessage();
}

void SendPaint() {
  WindowMessage paint;
  paint.window = mainWindow;
  paint.message = msg::Paint;
  DispatchWindowMessage(paint);
}

void ValidateWindow() {
  PlatformBackend* backend = Backend();
  if (!backend) return;
  backend->Validate();
  if (eraseOnValidate) {
    // An invalidation with erase clears the window to its background first.
    eraseOnValidate = false;
    Canvas& canvas = backend->GetCanvas();
    canvas.FillRect(0, 0, canvas.width, canvas.height, backgroundColour);
  }
}

void ShowErrorBox(const char* text) {
  const char* t = text ? text : "";
  if (PlatformBackend* backend = Backend()) {
    backend->ShowErrorBox(MessageBoxCaption, t);
  } else {
    std::fprintf(stderr, "%s: %s\n", MessageBoxCaption, t);
  }
}

int GetClientSize(int* outWidth, int* outHeight) {
  PlatformBackend* backend = Backend();
  int w = 0, h = 0;
  if (!backend || !backend->HasWindow() || !backend->GetClientSize(w, h)) return 0;
  if (outWidth) *outWidth = w;
  if (outHeight) *outHeight = h;
  return 1;
}

int GetScreenSize(int* outWidth, int* outHeight) {
  PlatformBackend* backend = Backend();
  int w = 0, h = 0;
  if (!backend || !backend->GetScreenSize(w, h)) return 0;
  if (outWidth) *outWidth = w;
  if (outHeight) *outHeight = h;
  return 1;
}

// The text is cut at its first NUL and capped at 1023 characters. Text that is empty after the cut
// counts as a failure and leaves outText empty.
int GetClipboardText(std::string& outText) {
  outText.clear();
  PlatformBackend* backend = Backend();
  std::string text;
  if (!backend || !backend->GetClipboardText(text)) return 0;
  size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  if (text.empty()) return 0;
  if (text.size() > 1023) text.resize(1023);
  outText = std::move(text);
  return 1;
}

void FormatTimeOfDay(char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  LocalTime t;
  if (PlatformBackend* backend = Backend()) t = backend->GetLocalTime();
  std::snprintf(buffer, size, "H:%d M:%d S:%d MS:%d", t.hour, t.minute, t.second, t.millisecond);
}

// Example: 12 s and 345 ms give 4140. Whenever the millisecond or second field is 0, the seed is
// 0.
unsigned TimeSeed() {
  LocalTime t;
  if (PlatformBackend* backend = Backend()) t = backend->GetLocalTime();
  return static_cast<unsigned>(t.second) * static_cast<unsigned>(t.millisecond);
}

int DisplayScaledBitmap(const uint8_t* pixels, int width, int height, int x, int y, int scaleX,
                        int scaleY) {
  if (!pixels) return 0;
  PlatformBackend* backend = Backend();
  if (!backend || !backend->HasWindow() || mainWindow == NoWindow) {
    SetLastErrorText("ERROR (DisplayScaledBitmap): Failed to get DC from given Window handle");
    return 0;
  }
  if (width <= 0 || height <= 0 || scaleX <= 0 || scaleY <= 0) {
    SetLastErrorText("ERROR (DisplayScaledBitmap): Failed to draw bitmap");
    return 0;
  }
  Canvas& canvas = backend->GetCanvas();
  // The size products are 64-bit, so a large scale cannot overflow int. The visible rectangle is
  // the scaled image clipped to the canvas, and the image may start at a negative x or y.
  const int64_t outW = int64_t{width} * scaleX, outH = int64_t{height} * scaleY;
  const int64_t x0 = std::max<int64_t>(0, x), x1 = std::min<int64_t>(canvas.width, x + outW);
  const int64_t y0 = std::max<int64_t>(0, y), y1 = std::min<int64_t>(canvas.height, y + outH);
  for (int64_t sy = y0; sy < y1; ++sy) {
    // The first row in memory is the bottom row on screen.
    int64_t srcRow = height - 1 - (sy - y) / scaleY;
    const uint8_t* src = pixels + static_cast<size_t>(srcRow) * static_cast<size_t>(width) * 4;
    uint32_t* dst = canvas.Row(static_cast<int>(sy));
    for (int64_t sx = x0; sx < x1; ++sx) {
      const uint8_t* p = src + static_cast<size_t>((sx - x) / scaleX) * 4;
      // Source bytes are stored blue, green, red, so they are swapped into RgbPixel's red, green,
      // blue order.
      dst[sx] = RgbPixel(p[2], p[1], p[0]);
    }
  }
  // Damage is reported only when some part of the image lands on the canvas.
  if (x0 < x1 && y0 < y1)
    canvas.Damage(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                  static_cast<int>(y1 - y0));
  return 1;
}
