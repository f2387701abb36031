/*
 * Drives the headless backend with key scripts and checks the messages it hands out, the virtual
 * clock that its timers and waits move, its script hooks, clipboard, key recorder, screen size and
 * font cells. Each case builds a backend from a script, creates the main window, then pulls
 * messages with GetMessage under one of three waits. Input takes script keys and timers, Pause
 * takes timers only, and Busy takes timers and a waiting close but leaves keys queued. Describe
 * turns each message into a short word, so Take can compare a whole run as one string.
 */
#include "platform/HeadlessBackend.h"

#include <gtest/gtest.h>

#include "platform/FreeTypeFonts.h"

namespace {

// Fails the expectation with the parser's error when the script does not parse; otherwise it also
// opens a 64 by 48 main window with the second flag false.
std::unique_ptr<HeadlessBackend> Make(const std::string& script) {
  std::string error;
  auto backend = CreateHeadlessBackend(script, error);
  EXPECT_NE(backend, nullptr) << error;
  if (backend) {
    EXPECT_TRUE(backend->CreateMainWindow("test", false, 64, 48));
  }
  return backend;
}

// Messages as "kind:wParam" words, e.g. "down:65 char:97 up:65".
std::string Describe(const WindowMessage& m) {
  // Unlisted messages fall to the default word with their numeric id, so a posted 0x400 reads
  // "msg:1024".
  switch (m.message) {
    case msg::KeyDown: return "down:" + std::to_string(m.wParam);
    case msg::KeyUp: return "up:" + std::to_string(m.wParam);
    case msg::Char: return "char:" + std::to_string(m.wParam);
    case msg::Timer: return "timer:" + std::to_string(m.wParam);
    case msg::Close: return "close";
    case msg::Quit: return "quit";
    case msg::Paint: return "paint";
    case msg::SetFocus: return "focus";
    default: return "msg:" + std::to_string(m.message);
  }
}

std::string Take(HeadlessBackend& b, int count, MessageWait wait = MessageWait::Input) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    WindowMessage m;
    if (!b.GetMessage(m, wait)) return out + "<none>";
    if (!out.empty()) out += ' ';
    out += Describe(m);
  }
  return out;
}

TEST(HeadlessBackend, KeysBecomeKeyDownCharacterKeyUp) {
  auto b = Make("a <C-v> ? <S-F12> <Up>");
  // Window creation queues a focus message ahead of any script key.
  EXPECT_EQ(Take(*b, 1), "focus");
  // A lower-case letter gives key down with key code 65, then its character 97, then key up.
  EXPECT_EQ(Take(*b, 3), "down:65 char:97 up:65");
  // A modifier goes down first and comes up last around the key, and control with v gives
  // character 22 instead of a letter.
  EXPECT_EQ(Take(*b, 5), "down:17 down:86 char:22 up:86 up:17");
  EXPECT_EQ(Take(*b, 5), "down:16 down:191 char:63 up:191 up:16");
  // F12 types no character, so shift with F12 gives only four messages.
  EXPECT_EQ(Take(*b, 4), "down:16 down:123 up:123 up:16");
  EXPECT_EQ(Take(*b, 2), "down:38 up:38");
}

TEST(HeadlessBackend, TimedPauseNeverTakesScriptKeys) {
  auto b = Make("x y");
  Take(*b, 1);  // focus
  // Timer 2 every 300 ticks and timer 1 every 200, both counted from tick 0.
  ASSERT_TRUE(b->SetTimer(MainWindowId, 2, 300));
  ASSERT_TRUE(b->SetTimer(MainWindowId, 1, 200));
  // Only timers come while no input is wanted; the clock jumps to each.
  EXPECT_EQ(Take(*b, 3, MessageWait::Pause), "timer:1 timer:2 timer:1");
  // Due times in order are 200 (timer 1), 300 (timer 2) and 400 (timer 1), so after three timers
  // the clock stands at 400.
  EXPECT_EQ(b->Ticks(), 400u);
  EXPECT_FALSE(b->ScriptFinished());
  ASSERT_TRUE(b->KillTimer(MainWindowId, 1));
  ASSERT_TRUE(b->KillTimer(MainWindowId, 2));
  WindowMessage m;
  EXPECT_FALSE(b->GetMessage(m, MessageWait::Pause));  // nothing could ever come
  // The x that Pause skipped is still first in the script.
  EXPECT_EQ(Take(*b, 3), "down:88 char:120 up:88");
  EXPECT_EQ(b->Ticks(), 400u);  // keys take no time
}

TEST(HeadlessBackend, BusyTakesOnlyAWaitingCloseFromTheScript) {
  auto b = Make("x <close>");
  Take(*b, 1);  // focus
  // A period of 0 makes the timer due at once on every call.
  ASSERT_TRUE(b->SetTimer(MainWindowId, 4, 0));
  EXPECT_EQ(Take(*b, 1, MessageWait::Busy), "timer:4");  // the key stays for the next input
  EXPECT_EQ(Take(*b, 3), "down:88 char:120 up:88");
  // The <close>, then the close of the used-up script (once), then time.
  EXPECT_EQ(Take(*b, 3, MessageWait::Busy), "close close timer:4");
}

TEST(HeadlessBackend, WaitFiresDueTimersInOrderOnTheVirtualClock) {
  // The wait token holds the script back for 1000 ticks while timers keep firing on the virtual
  // clock.
  auto b = Make("<wait:1000> k");
  Take(*b, 1);
  ASSERT_TRUE(b->SetTimer(MainWindowId, 1, 400));
  ASSERT_TRUE(b->SetTimer(MainWindowId, 7, 300));
  // Timer 7 is due at 300 and 600 and timer 1 at 400 and 800, and they are taken in time order.
  EXPECT_EQ(Take(*b, 4), "timer:7 timer:1 timer:7 timer:1");
  EXPECT_EQ(b->Ticks(), 800u);
  // 900 is due for timer 7 still within the wait; then the wait ends at 1000.
  EXPECT_EQ(Take(*b, 2), "timer:7 down:75");
  // The local time then reads 12:00:01.000, so a tick is one millisecond of a clock that starts at
  // noon.
  EXPECT_EQ(b->Ticks(), 1000u);
  LocalTime t = b->GetLocalTime();
  EXPECT_EQ(t.hour, 12);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 1);
  EXPECT_EQ(t.millisecond, 0);
}

TEST(HeadlessBackend, ExhaustedScriptClosesOnceThenQuits) {
  auto b = Make("q");
  EXPECT_EQ(Take(*b, 4), "focus down:81 char:113 up:81");
  // Once the script is used up, the backend sends one close and then answers every later call with
  // quit.
  EXPECT_EQ(Take(*b, 3), "close quit quit");
  EXPECT_TRUE(b->ScriptFinished());
}

TEST(HeadlessBackend, PostedFirstThenPaintThenScript) {
  auto b = Make("<close> z");
  Take(*b, 1);
  b->Invalidate();
  WindowMessage posted;
  posted.window = MainWindowId;
  posted.message = 0x400;
  b->PostMessage(posted);
  // Delivery order: posted messages first, then a pending paint, then the script.
  EXPECT_EQ(Take(*b, 3), "msg:1024 paint close");
  b->Invalidate();
  // Validate cancels the paint that Invalidate asked for, so the next message is the script's key.
  b->Validate();
  EXPECT_EQ(Take(*b, 1), "down:90");
}

TEST(HeadlessBackend, HooksSeedAndClipboard) {
  std::string error;
  // The seed is read when the backend is made, before any hooks are set or any window exists.
  auto b = CreateHeadlessBackend("<seed:99> <shot:a.png> <dump:b.txt> <shot:c.png>", error);
  ASSERT_NE(b, nullptr) << error;
  EXPECT_EQ(b->ScriptSeed(), std::optional<uint32_t>(99));
  std::vector<std::string> calls;
  b->SetHooks({[&](const std::string& f) { calls.push_back("shot " + f); },
               [&](const std::string& f) { calls.push_back("dump " + f); }});
  b->CreateMainWindow("x", false, 10, 10);
  // The shot and dump tokens produce no messages. The hooks run in script order, and the next
  // message is the close of the used-up script.
  Take(*b, 2);  // focus, then the hooks run before the close
  EXPECT_EQ(calls, (std::vector<std::string>{"shot a.png", "dump b.txt", "shot c.png"}));

  std::string clip;
  // The clipboard starts empty, which GetClipboardText reports as false.
  EXPECT_FALSE(b->GetClipboardText(clip));
  b->SetClipboard("pasted");
  EXPECT_TRUE(b->GetClipboardText(clip));
  EXPECT_EQ(clip, "pasted");
}

TEST(HeadlessBackend, BadScriptGivesNoBackend) {
  std::string error;
  EXPECT_EQ(CreateHeadlessBackend("<Nope>", error), nullptr);
  // Character positions in parse errors count from 1.
  EXPECT_EQ(error, "ERROR (ParseKeyScript): Unknown key <Nope> at character 1");
}

TEST(HeadlessBackend, RecordsTheKeysItDelivers) {
  auto b = Make("<wait:50> a <C-b>");
  // Seed 3 and start tick 0; from then on the recorder writes each key the backend hands out.
  b->SetKeyRecorder(std::make_unique<KeyRecorder>(3, 0));
  // Focus, then three messages for a and five for control-b, so both keys have been delivered.
  Take(*b, 1 + 3 + 5);
  // The key came at tick 50, so a wait token comes before it. Every token is followed by a space,
  // and control-b is written in tag form.
  EXPECT_EQ(b->Recorder()->Text(), "<seed:3>\n<wait:50> a <C-b> ");
}

TEST(HeadlessBackend, WindowSizes) {
  std::string error;
  auto b = CreateHeadlessBackend("", error);
  int w = 0, h = 0;
  // With no window yet, there is no client size.
  EXPECT_FALSE(b->GetClientSize(w, h));
  // With the second flag true, the requested 10 by 10 is ignored: the client area takes the fixed
  // screen size, and the canvas matches it.
  EXPECT_TRUE(b->CreateMainWindow("x", true, 10, 10));
  EXPECT_TRUE(b->GetClientSize(w, h));
  EXPECT_EQ(w, HeadlessBackend::ScreenWidth);
  EXPECT_EQ(h, HeadlessBackend::ScreenHeight);
  EXPECT_EQ(b->GetCanvas().width, w);
}

// Headless fonts have the same cell whatever face the machine has.
TEST(HeadlessBackend, FontsHaveFixedCellMetrics) {
  // Every case expects a fixed-pitch cell whose height is the requested height, or 15 for stock
  // font 16 with no face. The cell does not depend on whether the named face exists.
  std::string error;
  auto b = CreateHeadlessBackend("", error);
  const struct {
    int stock;
    const char* face;
    int height, weight, cellW, cellH;
  } cases[] = {
      {0, "Fixedsys", 15, 400, 8, 15},
      {0, "Courier New", 20, 700, 11, 20},
      {0, "No Such Face At All", 12, 400, 6, 12},
      {16, "", 0, 0, 8, 15},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Font> font = b->Fonts().CreateFont(c.stock, c.face, c.height, c.weight);
    ASSERT_NE(font, nullptr) << c.face;
    EXPECT_EQ(font->Metrics().averageWidth, c.cellW) << c.face;
    EXPECT_EQ(font->Metrics().height, c.cellH) << c.face;
    EXPECT_TRUE(font->Metrics().fixedPitch);
  }
  // Drawing stays inside the cells and fills their background.
  Canvas canvas;
  canvas.Resize(40, 20);
  canvas.FillRect(0, 0, 40, 20, 0x123456);
  auto font = b->Fonts().CreateFont(0, "Fixedsys", 15, 400);
  // Three characters in 8 by 15 Fixedsys cells at (8, 2) cover x 8 to 31 and y 2 to 16; the byte
  // 0x80 takes a cell like the others. They draw white ink on a black background.
  font->DrawText(canvas, 8, 2, "Wq\x80", 3, 0xFFFFFF, 0x000000);
  bool inked = false;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      // Pixels outside that block must keep the 0x123456 fill. Inside it, any pixel that is not
      // the black background counts as ink.
      bool inside = x >= 8 && x < 32 && y >= 2 && y < 17;
      if (!inside) {
        EXPECT_EQ(canvas.At(x, y), 0x123456u) << x << "," << y;
      }
      if (inside && canvas.At(x, y) != 0) inked = true;
    }
  }
  EXPECT_TRUE(inked);
}

}  // namespace
