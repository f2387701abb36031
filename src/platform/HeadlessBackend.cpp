/*
 * Runs the program without a window: messages come from a key script and time comes from a virtual
 * clock. The constructor reads a leading seed. GetMessage then works as the pump. It looks first
 * at the posted-message queue, then at a pending paint, then at the timers or the script. Queue
 * and QueueKey turn script events into window messages for the main window. The clock now_ moves
 * only when a timer fires, when a wait ends, or when AdvanceClock is called.
 */
#include "platform/HeadlessBackend.h"

#include <cstdio>

#include "platform/FreeTypeFonts.h"

// Peeks at the first event with a local cursor, so next_ stays 0. GetMessage later meets the seed
// again and skips it.
HeadlessBackend::HeadlessBackend(KeyScript script) : script_(std::move(script)) {
  size_t cursor = 0;
  KeyScriptEvent first;
  if (script_.Next(cursor, first) && first.kind == KeyScriptEvent::Kind::Seed) seed_ = first.value;
}

HeadlessBackend::~HeadlessBackend() = default;

// Returns null when parsing fails; error then holds the line ParseKeyScript set.
std::unique_ptr<HeadlessBackend> CreateHeadlessBackend(const std::string& keyScript,
                                                       std::string& error) {
  KeyScript events;
  if (!ParseKeyScript(keyScript, events, error)) return nullptr;
  return std::make_unique<HeadlessBackend>(std::move(events));
}

// The caption is ignored. Full screen takes the fixed 1280x1024 screen. A size that is not
// positive, or is above 8192 on either side, leaves no window.
bool HeadlessBackend::CreateMainWindow(const std::string&, bool fullScreen, int width, int height) {
  if (fullScreen) {
    width = ScreenWidth;
    height = ScreenHeight;
  }
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
  canvas_.Resize(width, height);
  // hasWindow_ gates paint delivery in GetMessage and answers GetClientSize.
  hasWindow_ = true;
  // A new window gets the focus, as a real one does.
  Queue(msg::SetFocus, 0);
  return true;
}

void HeadlessBackend::Queue(uint32_t message, uint64_t wParam) {
  WindowMessage m;
  m.window = MainWindowId;
  m.message = message;
  m.wParam = wParam;
  queue_.push_back(m);
}

// The keys are recorded at the current virtual time before they are queued. <C-S-a> becomes
// KeyDown Control, KeyDown Shift, KeyDown 'A', Char 1, KeyUp 'A', KeyUp Shift and KeyUp Control,
// because KeyCharacter gives 'A' - 'A' + 1 with Control.
void HeadlessBackend::QueueKey(const KeyScriptEvent& e) {
  if (recorder_) recorder_->RecordKey(now_, e.key, e.shift, e.control);
  if (e.control) Queue(msg::KeyDown, keys::Control);
  if (e.shift) Queue(msg::KeyDown, keys::Shift);
  Queue(msg::KeyDown, static_cast<uint64_t>(e.key));
  int c = KeyCharacter(e.key, e.shift, e.control);
  if (c >= 0) Queue(msg::Char, static_cast<uint64_t>(c));
  Queue(msg::KeyUp, static_cast<uint64_t>(e.key));
  if (e.shift) Queue(msg::KeyUp, keys::Shift);
  if (e.control) Queue(msg::KeyUp, keys::Control);
}

void HeadlessBackend::FireTimer(WindowTimers::Timer& timer, WindowMessage& out) {
  // The clock never moves back. A timer that is already overdue fires at the current time, not at
  // its due time.
  if (timer.due > now_) now_ = timer.due;
  out = WindowTimers::Fire(timer, now_);
}

bool HeadlessBackend::TakeWaitingClose() {
  if (waitUntil_ > now_) return false;  // the player still waits before acting
  // Peeks with a copy of next_, so a key or wait token that is next stays unread. A busy engine
  // never takes input.
  size_t cursor = next_;
  KeyScriptEvent e;
  if (script_.Next(cursor, e)) {
    if (e.kind != KeyScriptEvent::Kind::Close) return false;
    next_ = cursor;
    if (recorder_) recorder_->RecordClose(now_);
  } else {
    // closeSent_ is shared with the used-up-script branch of GetMessage, so the close of a
    // finished script is posted only once.
    if (closeSent_) return false;
    closeSent_ = true;
  }
  Queue(msg::Close, 0);
  return true;
}

bool HeadlessBackend::GetMessage(WindowMessage& out, MessageWait wait) {
  for (;;) {
    if (!queue_.empty()) {
      out = queue_.pop_front();
      return true;
    }
    if (paintPending_ && hasWindow_) {
      paintPending_ = false;
      out = WindowMessage{};
      out.window = MainWindowId;
      out.message = msg::Paint;
      return true;
    }
    // After a close is queued, the loop goes round again and pops it from the queue.
    if (wait == MessageWait::Busy && TakeWaitingClose()) continue;
    // Pause and Busy never read the script. With no timer set there is nothing left to deliver,
    // and false is returned.
    if (wait != MessageWait::Input) {
      // A timed pause: nothing from the script, time runs to the next timer.
      WindowTimers::Timer* t = timers_.Next();
      if (!t) return false;
      FireTimer(*t, out);
      return true;
    }
    // Timers that fall due within the wait fire in order first. Example: now 100 and <wait:500>
    // give waitUntil_ 600. A timer due at 250 fires with the clock at 250. A timer due at 700 does
    // not stop the clock jumping to 600.
    if (waitUntil_ > now_) {
      WindowTimers::Timer* t = timers_.Next();
      if (t && t->due <= waitUntil_) {
        FireTimer(*t, out);
        return true;
      }
      now_ = waitUntil_;
      continue;
    }
    if (script_.Next(next_, event_)) {
      const KeyScriptEvent& e = event_;
      switch (e.kind) {
        case KeyScriptEvent::Kind::Key:
          QueueKey(e);
          break;
        case KeyScriptEvent::Kind::Wait:
          waitUntil_ = now_ + e.value;
          break;
        case KeyScriptEvent::Kind::Close:
          if (recorder_) recorder_->RecordClose(now_);
          Queue(msg::Close, 0);
          break;
        case KeyScriptEvent::Kind::Shot:
          if (hooks_.screenshot) hooks_.screenshot(e.file);
          else std::fprintf(stderr, "WARNING: no screenshot writer for %s\n", e.file.c_str());
          break;
        case KeyScriptEvent::Kind::Dump:
          if (hooks_.dump) hooks_.dump(e.file);
          else std::fprintf(stderr, "WARNING: no text dump writer for %s\n", e.file.c_str());
          break;
        case KeyScriptEvent::Kind::Seed:
          break;
      }
      // A wait, shot, dump or seed yields no message itself. A key or close yields messages, which
      // the next round pops.
      continue;
    }
    if (!closeSent_) {
      closeSent_ = true;
      Queue(msg::Close, 0);
      continue;
    }
    // Still asked for input after the close: ask for the quit, and give up
    // altogether if even that is ignored.
    if (++quitsPosted_ > 1000) return false;
    WindowMessage quit;
    quit.message = msg::Quit;
    queue_.push_back(quit);
  }
}

bool HeadlessBackend::SetTimer(WindowId window, int id, unsigned milliseconds) {
  // Due times count from the virtual clock, not real time.
  return timers_.Set(window, id, milliseconds, now_);
}

bool HeadlessBackend::KillTimer(WindowId window, int id) { return timers_.Kill(window, id); }

bool HeadlessBackend::GetClientSize(int& width, int& height) {
  if (!hasWindow_) return false;
  width = canvas_.width;
  height = canvas_.height;
  return true;
}

bool HeadlessBackend::GetScreenSize(int& width, int& height) {
  width = ScreenWidth;
  height = ScreenHeight;
  return true;
}

bool HeadlessBackend::GetClipboardText(std::string& out) {
  out = clipboard_;
  // Reports false when no clipboard text was set.
  return !out.empty();
}

void HeadlessBackend::ShowErrorBox(const std::string& caption, const std::string& text) {
  errorBoxes_.push_back(caption + ": " + text);
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

LocalTime HeadlessBackend::GetLocalTime() {
  // Offsets the clock by 12 hours and wraps at 24. Example: now_ 3723004 gives ms 46923004, which
  // is 13:02:03.004.
  uint64_t ms = (12ull * 3600000ull + now_) % 86400000ull;
  LocalTime t;
  t.hour = static_cast<int>(ms / 3600000);
  t.minute = static_cast<int>(ms / 60000 % 60);
  t.second = static_cast<int>(ms / 1000 % 60);
  t.millisecond = static_cast<int>(ms % 1000);
  return t;
}

void HeadlessBackend::SetCaret(bool visible, int, int, int, int) { caretVisible_ = visible; }

FontService& HeadlessBackend::Fonts() {
  // The font service is created on first use and kept for later calls.
  if (!fonts_) fonts_ = CreateFreeTypeFontService(true);
  return *fonts_;
}
