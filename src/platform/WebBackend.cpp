/*
 * Runs the engine inside a browser page. Key and focus events from the canvas are translated into
 * window messages on queue_, and each event wakes a pending wait. GetMessage takes queued
 * messages, paints and due timers first; when there are none it presents the canvas, may store
 * changed saves, and then awaits korva_web_wait, which ends at the next timer, after 250 ms, or at
 * the next event. Present uploads only the damaged rectangle and the caret cells. Fonts and audio
 * are created on first use.
 */
#include "platform/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <set>
#include <vector>

#include "platform/Cp1252.h"
#include "platform/DomKeys.h"
#include "platform/WebAudio.h"
#include "platform/WebFonts.h"
#include "platform/WindowTimers.h"

namespace {

// clang-format off
// Copies the rectangle (x, y, w, h) of the engine's 0x00RRGGBB pixels into
// the page's canvas.
EM_JS(void, korva_web_present, (const uint32_t* pixels, int width, int height, int x, int y, int w,
                                int h), {
  Module.korvaPresent(pixels, width, height, x, y, w, h);
});

// Waits until a key arrives or `ms` pass, letting the browser run.
EM_ASYNC_JS(void, korva_web_wait, (int ms), {
  await new Promise(function(resolve) {
    // Either path clears Module.korvaWake before resolving, so a later wake call cannot resolve a
    // wait that is already over.
    var timer = setTimeout(function() { Module.korvaWake = null; resolve(); }, ms);
    Module.korvaWake = function() { clearTimeout(timer); Module.korvaWake = null; resolve(); };
  });
});

EM_JS(void, korva_web_wake, (), {
  if (Module.korvaWake) Module.korvaWake();
});

EM_JS(int, korva_web_saves_changed, (), {
  return Module.korvaSavesChanged ? 1 : 0;
});

// Stores the save directory in the browser; the page reports a failure.
EM_ASYNC_JS(void, korva_web_store_saves, (), {
  await Module.korvaStoreSaves();
});

// The clipboard's text as UTF-8 (malloc'ed), or null when the browser does
// not give it within a second.
EM_ASYNC_JS(char*, korva_web_clipboard, (), {
  try {
    // Reading the clipboard may need permission. The race returns an empty string after one
    // second, and that empty string becomes null, like an empty clipboard.
    if (!navigator.clipboard || !navigator.clipboard.readText) return 0;
    var text = await Promise.race([navigator.clipboard.readText(),
                                   new Promise(function(r) { setTimeout(function() { r(""); }, 1000); })]);
    return text ? allocateUTF8(text) : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, korva_web_screen_width, (), { return screen.width|0; });
EM_JS(int, korva_web_screen_height, (), { return screen.height|0; });
EM_JS(void, korva_web_set_caption, (const char* caption), {
  document.title = UTF8ToString(caption);
});
// clang-format on

// Whether the engine waits for the player with nothing queued: a test
// driver presses its next key only then, as a key script is read.
bool idleForInput = false;

class WebBackend : public PlatformBackend {
 public:
  // Ticks count milliseconds from construction. Handlers are registered on the capture phase with
  // this as user data, so the backend must stay at one address while it lives.
  WebBackend() : start_(emscripten_get_now()) {
    emscripten_set_keydown_callback("#canvas", this, true, OnKey);
    emscripten_set_keyup_callback("#canvas", this, true, OnKey);
    emscripten_set_focus_callback("#canvas", this, true, OnFocus);
    emscripten_set_blur_callback("#canvas", this, true, OnFocus);
  }
  // Unregistering the handlers stops any event from reaching a destroyed backend.
  ~WebBackend() override {
    emscripten_set_keydown_callback("#canvas", nullptr, true, nullptr);
    emscripten_set_keyup_callback("#canvas", nullptr, true, nullptr);
    emscripten_set_focus_callback("#canvas", nullptr, true, nullptr);
    emscripten_set_blur_callback("#canvas", nullptr, true, nullptr);
  }

  // Only one window may be made. In full screen the screen size replaces the size asked for. Sizes
  // outside 1..8192 are refused. The caption is converted from CP1252 to UTF-8 for the page title.
  // A paint is made pending, as Invalidate does.
  bool CreateMainWindow(const std::string& caption, bool fullScreen, int width, int height) override {
    if (window_) return false;
    if (fullScreen) GetScreenSize(width, height);
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    korva_web_set_caption(Cp1252ToUtf8(caption).c_str());
    canvas_.Resize(width, height);
    watch_.Follow(&canvas_, 0, 0, width, height);
    window_ = true;
    paintPending_ = true;
    return true;
  }

  bool HasWindow() const override { return window_; }

  // Loops until a message is ready. After storing saves the loop checks again instead of waiting,
  // because that await let the browser run and queue events.
  bool GetMessage(WindowMessage& out, MessageWait wait) override {
    for (;;) {
      const uint64_t now = Ticks();
      WindowTimers::Timer* next = nullptr;
      if (TakeReadyMessage(queue_, paintPending_, HasWindow(), timers_, now, out, next)) return true;
      // Nothing to do: show the picture, store changed saves while the
      // engine waits for the player, then let the browser run.
      Present();
      if (wait == MessageWait::Input && korva_web_saves_changed()) {
        korva_web_store_saves();
        continue;
      }
      // The wait ends at the next timer or after 250 ms, whichever comes first, and never takes
      // less than 1 ms. Example: a timer due in 40 ms gives a 40 ms wait. Only during this await
      // does the exported korva_web_idle report an input wait.
      int timeout = 250;
      if (next) timeout = static_cast<int>(std::min<uint64_t>(next->due - now, 250));
      idleForInput = wait == MessageWait::Input;
      korva_web_wait(std::max(timeout, 1));
      idleForInput = false;
    }
  }

  void PostMessage(const WindowMessage& m) override { queue_.push_back(m); }

  bool SetTimer(WindowId window, int id, unsigned milliseconds) override {
    return timers_.Set(window, id, milliseconds, Ticks());
  }

  bool KillTimer(WindowId window, int id) override { return timers_.Kill(window, id); }

  Canvas& GetCanvas() override { return canvas_; }

  // Uploads what changed since the last present: the damaged area and the
  // caret's old and new cells (the caret is an inverted cell, put into the
  // upload only).
  void Present() override {
    // When the canvas size has changed, the watch is pointed at the new full area before damage is
    // read.
    if (!window_ || canvas_.Pixels().empty()) return;
    if (!watch_.Follows(&canvas_, 0, 0, canvas_.width, canvas_.height))
      watch_.Follow(&canvas_, 0, 0, canvas_.width, canvas_.height);
    // When the caret has moved, the upload covers its old and new cells. Example: with no other
    // damage, a caret moving from (0,0,1,16) to (8,0,1,16) uploads (0,0,9,16).
    Rect area;
    if (watch_.Damaged()) watch_.DamagedArea(&area.x, &area.y, &area.w, &area.h);
    const Rect caret = caretVisible_ ? Rect{caretX_, caretY_, caretW_, caretH_} : Rect{};
    if (caret != shownCaret_) {
      area = area.Union(caret).Union(shownCaret_);
      shownCaret_ = caret;
    }
    area = area.Clip(canvas_.width, canvas_.height);
    if (area.w <= 0 || area.h <= 0) return;
    // The caret is inverted in place only for the upload and inverted back after it, so the canvas
    // keeps the engine's own pixels.
    if (!caret.Empty()) canvas_.InvertRectTransient(caret.x, caret.y, caret.w, caret.h);
    korva_web_present(canvas_.Pixels().data(), canvas_.width, canvas_.height, area.x, area.y, area.w,
                      area.h);
    if (!caret.Empty()) canvas_.InvertRectTransient(caret.x, caret.y, caret.w, caret.h);
    watch_.Clear();
  }

  void Invalidate() override { paintPending_ = true; }
  void Validate() override { paintPending_ = false; }

  bool GetClientSize(int& width, int& height) override {
    if (!window_) return false;
    width = canvas_.width;
    height = canvas_.height;
    return true;
  }

  bool GetScreenSize(int& width, int& height) override {
    width = korva_web_screen_width();
    height = korva_web_screen_height();
    return width > 0 && height > 0;
  }

  // Returns false when the clipboard gives no text or when the text is empty after conversion to
  // CP1252. The buffer from allocateUTF8 is freed here.
  bool GetClipboardText(std::string& out) override {
    out.clear();
    char* text = korva_web_clipboard();
    if (!text) return false;
    out = Utf8ToCp1252(text);
    std::free(text);
    return !out.empty();
  }

  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(caption).c_str(), Cp1252ToUtf8(text).c_str());
  }

  // Milliseconds come from the nanosecond part of the realtime clock, for example 123456789 ns
  // gives 123.
  LocalTime GetLocalTime() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    LocalTime t;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return t;
  }

  uint64_t Ticks() override { return static_cast<uint64_t>(emscripten_get_now() - start_); }

  // A caret with zero width or height counts as hidden, so Present never inverts an empty cell.
  void SetCaret(bool visible, int x, int y, int width, int height) override {
    caretVisible_ = visible && width > 0 && height > 0;
    caretX_ = x;
    caretY_ = y;
    caretW_ = width;
    caretH_ = height;
  }

  FontService& Fonts() override {
    if (!fonts_) fonts_ = CreateWebFontService();
    return *fonts_;
  }

  AudioDevice& Audio() override {
    if (!audio_) audio_ = CreateWebAudioDevice();
    return *audio_;
  }

 private:

  // Width and height may come out negative from Clip, and Empty treats them as empty. Union of two
  // non-empty rectangles is their bounding box.
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool operator!=(const Rect& o) const { return x != o.x || y != o.y || w != o.w || h != o.h; }
    Rect Union(const Rect& o) const {
      if (o.Empty()) return *this;
      if (Empty()) return o;
      const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
      return Rect{x0, y0, std::max(x + w, o.x + o.w) - x0, std::max(y + h, o.y + o.h) - y0};
    }
    Rect Clip(int width, int height) const {
      const int x0 = std::max(x, 0), y0 = std::max(y, 0);
      return Rect{x0, y0, std::min(x + w, width) - x0, std::min(y + h, height) - y0};
    }
  };

  // Every queued message goes to the main window.
  void Queue(uint32_t message, uint64_t wParam, int64_t lParam = 0) {
    WindowMessage m;
    m.window = MainWindowId;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    queue_.push_back(m);
  }

  // Returns true (the browser's own action is suppressed) for every key the
  // engine takes; the rest (Alt, Meta, F10, unknown keys) stay the browser's.
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    // Any key event ends the idle state, so a test driver does not press again before the engine
    // has seen this key.
    auto* self = static_cast<WebBackend*>(user);
    idleForInput = false;
    DomKeyPress press = TranslateDomKey(
        {e->code, e->key, e->shiftKey != 0, e->ctrlKey != 0, e->altKey != 0, e->metaKey != 0});
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
      // A key-up that does not translate with Alt or Meta is translated again without them. A
      // key-up is queued only for a key whose key-down was delivered, so the engine never gets a
      // key-up without its key-down.
      if (press.key == 0) press = TranslateDomKey({e->code, e->key, e->shiftKey != 0, e->ctrlKey != 0, false, false});
      if (press.key != 0 && self->down_.erase(press.key) > 0) self->Queue(msg::KeyUp, static_cast<uint64_t>(press.key));
      korva_web_wake();
      return press.key != 0;
    }
    if (press.key == 0) return false;
    // Auto-repeat of Shift and Control is swallowed. Other repeats carry bit 30 in lParam beside
    // the count of 1.
    const bool modifier = press.key == keys::Shift || press.key == keys::Control;
    if (modifier && e->repeat) return true;
    self->down_.insert(press.key);
    self->Queue(msg::KeyDown, static_cast<uint64_t>(press.key), e->repeat ? (1LL << 30) | 1 : 1);
    if (press.character >= 0) self->Queue(msg::Char, static_cast<uint64_t>(press.character), 1);
    // Modifier presses are not recorded on their own; their state goes with each recorded key's
    // shift and control values.
    if (!modifier && self->recorder_)
      self->recorder_->RecordKey(self->Ticks(), press.key, press.shift, press.control);
    korva_web_wake();
    return true;
  }

  // Returning false leaves the browser's own focus handling in place.
  static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    self->Queue(type == EMSCRIPTEN_EVENT_FOCUS ? msg::SetFocus : msg::KillFocus, 0);
    korva_web_wake();
    return false;
  }

  double start_;
  bool window_ = false;
  Canvas canvas_;
  CanvasWatch watch_;
  std::deque<WindowMessage> queue_;
  WindowTimers timers_;
  std::set<int> down_;  // keys whose key-down was delivered
  bool paintPending_ = false;
  bool caretVisible_ = false;
  int caretX_ = 0, caretY_ = 0, caretW_ = 0, caretH_ = 0;
  Rect shownCaret_;
  std::unique_ptr<FontService> fonts_;
  std::unique_ptr<AudioDevice> audio_;
};

}  // namespace

// Exported so the page or a test driver can ask whether the engine is waiting for input with
// nothing queued.
extern "C" EMSCRIPTEN_KEEPALIVE int korva_web_idle() { return idleForInput ? 1 : 0; }

std::unique_ptr<PlatformBackend> CreateWebBackend(std::string&) {
  return std::make_unique<WebBackend>();
}
