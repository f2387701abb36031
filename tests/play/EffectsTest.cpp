// The game's effects on a real overhead display in a headless window: what
// the flash shows while it holds, how long it holds, the missile's path,
// the rings' cells, and the target cursor's origin and remembered target.
#include <gtest/gtest.h>

#include <functional>

#include "play/saves/Saves.h"
#include "play/maps/Maps.h"
#include "data/BArraySet.h"
#include "graphics/OverheadDisplay.h"
#include "graphics/TileEffects.h"
#include "graphics/TileSet.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/HeadlessBackend.h"
#include "play/Effects.h"
#include "play/GameScripts.h"
#include "play/PlayFixture.h"
#include "play/Targeting.h"
#include "scenario/SoundFixture.h"
#include "text/TextDisplay.h"
#include "ui/OverheadView.h"
#include "vector/MVDisplay.h"

namespace {

constexpr int F = 4;  // frame side
constexpr uint32_t White = 0xFFFFFF;

uint8_t* Frame(uint32_t ground, bool figure) {
  auto* b = new uint8_t[F * F * 4];
  for (int i = 0; i < F * F; ++i) {
    const uint32_t v = figure && i == F + 1 ? White : ground;  // the figure: element (1, 1)
    b[4 * i] = uint8_t(v), b[4 * i + 1] = uint8_t(v >> 8), b[4 * i + 2] = uint8_t(v >> 16), b[4 * i + 3] = 0;
  }
  return b;
}

// Calls back on every tick of the game timer (while effects wait).
struct TickApp : CAppBase {
  std::function<void()> onTick;
  int HandleMessage(WindowId, uint32_t message, uint64_t, int64_t, int64_t*) override {
    if (message == msg::Timer && onTick) onTick();
    return 1;
  }
};

class EffectsGame : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ResetFrameForTests();
    std::string error;
    auto backend = CreateHeadlessBackend("", error);
    headless = backend.get();
    SetBackend(std::move(backend));
    WindowId window = NoWindow;
    ASSERT_EQ(CreateWindow(WindowCaption, false, false, 64, 64, &window), 1);
    SetActiveApp(&app);
    ASSERT_EQ(frames.Init(F, F, 4, 32, 0), 1);
    ASSERT_EQ(frames.AddNext(1, Frame(0, true)), 1);  // grass: a white figure on black
    for (int id : {2, 3, 10, 11, 12, 13}) ASSERT_EQ(frames.AddNext(uint16_t(id), Frame(0x101010u * id, false)), 1);
    tiles = LoadCreateTS(1, "");
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(d.Init(0, 0, 7, 7, 1), 1);
    ASSERT_EQ(d.SetSets(tiles.get(), &frames), 1);
    WriteFile("DATA1\\SSET.dat", "SS: 2\nS: 5\n");
    ASSERT_TRUE(AWriteFileAtomic("DATA1\\5.wav", MakeWave(8000, 1, 8, 2400)));  // 300 ms
    SetEventCapture(&events);
  }
  void TearDown() override {
    SetEventCapture(nullptr);
    StopGameTimer();
    PlayTest::TearDown();
    SetActiveApp(nullptr);
    SetBackend(nullptr);
    ResetFrameForTests();
  }
  void Start() {
    game = std::make_unique<CGame>();
    fakes.Connect(*game);
    displays.overhead = &overheadView;
    displays.overheadDisplay = &d;
    displays.tiles = tiles.get();
    displays.frames = &frames;
    ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
    ASSERT_NE(game->soundSet, nullptr);
    ASSERT_EQ(NewGameDChar(*game), 1);
    ASSERT_EQ(game->StartPlay(), 1);
    ASSERT_EQ(game->RedrawAll(), 1);
    out.clear();
    events.clear();
  }
  // The window pixel of a view cell; line 0 is the frame's bottom line.
  uint32_t At(int col, int row, int x, int line) { return Backend()->GetCanvas().At(col * F + x, row * F + (F - 1 - line)); }
  // The view cell of a map position (the party at (2, 2) in the centre (3, 3)).
  static int Col(int x) { return x + 1; }
  uint64_t Held(const std::function<void()>& effect) {
    const uint64_t t = Backend()->Ticks();
    effect();
    return Backend()->Ticks() - t;
  }

  HeadlessBackend* headless = nullptr;
  TickApp app;
  CBArraySet frames;
  std::unique_ptr<CTileSet> tiles;
  CMDisplay d;
  OverheadView overheadView{d};
  std::string events;
};

TEST_F(EffectsGame, FlashesShowTheirPictureForTheSoundOrTheEffectDelay) {
  Start();
  ASSERT_EQ(At(Col(0), Col(0), 0, 0), 0u);
  uint32_t ground = 1, figure = 1;
  app.onTick = [&] {
    ground = At(Col(0), Col(0), 0, 0);
    figure = At(Col(0), Col(0), 1, 1);
  };
  ASSERT_EQ(StartGameTimer(50), 1);
  // Kind 4: the picture on a red ground, held for FXDELAY without a sound
  // (a sound holds the window without handling messages: no tick shows it).
  EXPECT_EQ(Held([&] { ShowFX(*game, 4, 0, 0, 0); }), 1000u);
  EXPECT_EQ(ground, 0xFF0000u);
  EXPECT_EQ(figure, White);
  EXPECT_EQ(At(Col(0), Col(0), 0, 0), 0u);  // drawn back
  EXPECT_TRUE(d.Animate());
  // With its sound it holds for the sound (300 ms).
  EXPECT_EQ(Held([&] { ShowFX(*game, 4, 5, 0, 0); }), 300u);
  // Kind 7: a black figure on white, held for FXDELAY without a sound.
  EXPECT_EQ(Held([&] { ShowFX(*game, 7, 0, 0, 0); }), 1000u);
  EXPECT_EQ(ground, White);
  EXPECT_EQ(figure, 0u);
  // A sound the set does not have, or sound off: FXDELAY, and no sound line.
  EXPECT_EQ(Held([&] { ShowFX(*game, 3, 9, 0, 0); }), 1000u);
  game->options.soundOn = false;
  EXPECT_EQ(Held([&] { ShowFX(*game, 3, 5, 0, 0); }), 1000u);
  game->options.soundOn = true;
  // The whole view flashes for kinds 1 and above 8.
  EXPECT_EQ(Held([&] { ShowFX(*game, 9, 0, 2, 2); }), 1000u);
  EXPECT_EQ(ground, White);
  EXPECT_EQ(figure, 0u);
  // Kind 0 and a position outside the view: the sound only.
  ground = 1;
  EXPECT_EQ(Held([&] { ShowFX(*game, 0, 5, 0, 0); }), 300u);
  EXPECT_EQ(Held([&] { ShowFX(*game, 4, 5, 7, 5); }), 300u);
  EXPECT_EQ(ground, 1u);
  EXPECT_TRUE(d.Animate());
  EXPECT_EQ(events,
            "fx| ShowFX 4 0 0 0\nfx| ShowFX 4 5 0 0\nsound| 5 1\nfx| ShowFX 7 0 0 0\nfx| ShowFX 3 9 0 0\nfx| ShowFX 3 5 0 0\n"
            "fx| ShowFX 9 0 2 2\nfx| ShowFX 0 5 0 0\nsound| 5 1\nfx| ShowFX 4 5 7 5\nsound| 5 1\n");
}

TEST_F(EffectsGame, NothingIsDrawnWhileTheMapIsNotDrawn) {
  Start();
  bool drawn = false;
  fakes.controller.mapVisible = [&drawn] { return drawn; };
  EXPECT_EQ(Held([&] { ShowFX(*game, 4, 5, 0, 0); }), 300u);  // the sound only
  EXPECT_EQ(Held([&] { ShowMissile(*game, 2, 2, 5, 3, 0); }), 0u);
  int ox = 0, oy = 0, cancelled = 0;
  EXPECT_EQ(SelectRangedTarget(*game, &ox, &oy, &cancelled, 4), 1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(out, "");
}

TEST_F(EffectsGame, TheMissileMarksEachCellOfItsLine) {
  Start();
  std::vector<std::pair<int, int>> path;
  auto cross = [&](int col, int row) {
    return At(col, row, 2, 2) == White && At(col, row, 1, 2) == White && At(col, row, 2, 1) == White;
  };
  app.onTick = [&] {
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 7; ++col)
        if (cross(col, row) && (path.empty() || path.back() != std::make_pair(col, row))) path.emplace_back(col, row);
  };
  ASSERT_EQ(StartGameTimer(50), 1);
  EXPECT_EQ(Held([&] { ShowMissile(*game, 2, 2, 5, 3, 0); }), 400u);
  const std::vector<std::pair<int, int>> want = {{Col(2), Col(2)}, {Col(3), Col(2)}, {Col(4), Col(3)}, {Col(5), Col(3)}};
  EXPECT_EQ(path, want);
  EXPECT_FALSE(d.HasPatch());
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 7; ++col) EXPECT_FALSE(cross(col, row));
  EXPECT_EQ(Held([&] { ShowMissile(*game, 2, 2, 2, 2, 0); }), 0u);  // one cell: nothing
}

TEST_F(EffectsGame, RingsLeaveOutCellsBehindSightBlockingTiles) {
  Start();
  // The wall at (1, 3) hides (0, 3) in ring 2; ring 1 is never tested.
  const auto cells = FXCircleCells(*game, 2, 2, 2);
  EXPECT_EQ(cells.size(), 8u + 11u);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(0, 3)), 0);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(1, 3)), 1);
  // The west edge wraps for movement: (-1, 2) comes in as (7, 2).
  const auto wrapped = FXCircleCells(*game, 0, 2, 1);
  EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), std::make_pair(7, 2)), 1);
  // With sound the ring holds for it; without, it is gone at once.
  EXPECT_EQ(Held([&] { FXCircleIterator(*game, 2, 2, 1, false, 2, 5); }), 300u);
  EXPECT_EQ(Held([&] { FXCircleIterator(*game, 2, 2, 1, true, 2, 0); }), 0u);
  FXDefinition def;
  def.mode = 1;
  def.type = 5;
  EXPECT_EQ(Held([&] { FXCircleIterator(*game, 2, 2, 2, false, &def); }), 0u);
  EXPECT_TRUE(d.Animate());
  EXPECT_EQ(FXCircleIterator(*game, 2, 2, 1, false, nullptr), 0);
  EXPECT_NE(out.find("ERROR (FXCircleIterator): FX definition param missing"), std::string::npos);
}

TEST_F(EffectsGame, CursorStartsAtTheLockedCellAndTheTargetIsRemembered) {
  Start();
  // A locked view that stays still while the party walks: the party at
  // (2, 2) stands in view cell (1, 2).
  game->options.screenLock.on = true;
  d.SetViewPos(4, 3);
  int x = 0, y = 0, cancelled = 0;
  Keys({keys::Right, keys::Return});
  ASSERT_EQ(SelectTargetCell(*game, &x, &y, &cancelled, 3), 1);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, 2));
  EXPECT_NE(events.find("fx| MarkCell 1 2 1\nfx| MarkCell 2 2 1\nfx| ClearMarks\n"), std::string::npos) << events;
  // The next selection starts there; a cancel keeps it.
  events.clear();
  Keys({keys::Escape});
  ASSERT_EQ(SelectTargetCell(*game, &x, &y, &cancelled, 3), 1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(events.rfind("fx| MarkCell 2 2 1\n", 0), 0u) << events;
  EXPECT_EQ(std::make_pair(int(game->targetX), int(game->targetY)), std::make_pair(3, 2));
  // A new map forgets it.
  ASSERT_EQ(ChangeMap(*game, 2, 1, 1, true), 1);
  EXPECT_EQ(std::make_pair(int(game->targetX), int(game->targetY)), std::make_pair(-1, -1));
  // Missing outputs are refused.
  EXPECT_EQ(SelectRangedTarget(*game, nullptr, &y, &cancelled, 3), 0);
  EXPECT_NE(out.find("ERROR (SelectRangedTarget): Position required"), std::string::npos);
}

}  // namespace

namespace {
TEST_F(EffectsGame, EffectTilesPlayTheirPassesAndUntilTheirSoundEnds) {
  Start();
  uint32_t shown = 0;
  app.onTick = [&] { shown = At(Col(0), Col(0), 0, 0); };
  ASSERT_EQ(StartGameTimer(50), 1);
  FXParams p;  // black is transparent: the grass shows through
  EXPECT_EQ(Held([&] { EXPECT_EQ(TileOLFX(*game, 0, 0, 3, 3, 0, &p), 1); }), 300u);  // 3 passes of 100 ms
  EXPECT_EQ(shown, 0x303030u);  // tile 3's frame laid over the cell
  EXPECT_FALSE(d.HasPatch());
  // One pass asked, but the passes go on until the sound has ended.
  p.delay = 40;
  EXPECT_EQ(Held([&] { EXPECT_EQ(TileOLFX(*game, 0, 0, 3, 1, 5, &p), 1); }), 320u);
  p.delay = 0;  // no wait at all: 99 passes at most
  EXPECT_EQ(Held([&] { EXPECT_EQ(TileOLFXMulti(*game, 3, 1, 5, &p), 1); }), 0u);
  p.delay = -1;
  EXPECT_EQ(Held([&] { EXPECT_EQ(TileOLFXMulti(*game, 3, 2, 0, &p), 1); }), 200u);
  EXPECT_TRUE(d.Animate());
  // Unknown tiles and sounds and cells outside the view fail.
  out.clear();
  EXPECT_EQ(TileOLFX(*game, 0, 0, 99, 1, 0, &p), 0);
  EXPECT_EQ(TileOLFX(*game, 0, 0, 3, 1, 9, &p), 0);
  EXPECT_EQ(TileOLFX(*game, 7, 5, 3, 1, 0, &p), 0);
  EXPECT_EQ(TileOLFXMulti(*game, 99, 1, 0, &p), 0);
  EXPECT_EQ(out, "ERROR (TileOLFX)\nERROR (TileOLFX)\nERROR (TileOLFX)\nERROR (TileOLFXMulti)\n");
  EXPECT_FALSE(d.HasPatch());
}
}  // namespace

namespace {
TEST_F(EffectsGame, CellsBeyondTheEdgeCountWithTheTileShownThere) {
  Start();
  auto wall = std::make_shared<MapBorder>();
  wall->fillType = BorderFillFill;
  wall->fillTile = 3;  // a sight-blocking wall shown all along the north
  game->map->borders[BorderN] = wall;
  game->playerY = 1;  // the view shows map rows -2 to 4
  game->displays_.overhead->Move(2, 1, 0);
  ASSERT_EQ(game->RedrawAll(), 1);
  out.clear();
  int ox = 0, oy = 0, cancelled = 0;
  Keys({keys::Up, keys::Up, keys::Up, keys::Return, keys::Escape});
  ASSERT_EQ(SelectRangedTarget(*game, &ox, &oy, &cancelled, 5), 1);
  EXPECT_EQ(cancelled, 1);  // Enter did nothing on a blocked cell
  EXPECT_EQ(out, "DIST: 0\nCMD: NORTH\nDIST: 1\nCMD: NORTH\nDIST: 2\nCMD: NORTH\nDIST: 3 (BLOCKED)\nCMD: ");
}

// The effect commands of scripts, with their error lines.
TEST_F(EffectsGame, ScriptCommandsForSoundsAndEffects) {
  Start();
  CGameScripts scripts(*game, 1);
  UseScripts(*game, scripts);
  auto run = [&](const std::string& line) {
    WriteFile("DATA1\\script50.dat", "SCRIPT: 2\n1 " + line + "\nEND\n");
    out.clear();
    events.clear();
    game->Scripts().RunScript(0, 50);
    return out + events;
  };
  EXPECT_EQ(run("Sound PCHIT"), "sound| 5 1\n");
  EXPECT_EQ(run("Sound 5 -USYNC"), "sound| 5 5\n");
  EXPECT_EQ(run("Sound 5 -WAIT"), "sound| 5 7\n");
  EXPECT_EQ(run("Sound 5 -LOUD"), "SCRIPT ERROR (Sound): Invalid option: -LOUD\nSCRIPT ERROR: Line 0\nERROR (RunScript): Could not run script\n");
  EXPECT_EQ(run("FX 4 5"), "fx| ShowFX 4 5 2 2\nsound| 5 1\n");
  EXPECT_EQ(run("FX 4 0 1"), "fx| ShowFX 4 0 1 0\n");
  EXPECT_EQ(run("FX 4 0 -1 3"), "fx| ShowFX 4 0 2 2\n");
  scripts.Context().positionX = 3, scripts.Context().positionY = 1;
  EXPECT_EQ(run("FX 4 0 -TARGET"), "fx| ShowFX 4 0 3 1\n");
  EXPECT_EQ(run("RangeFX RED"), "fx| ShowMissile 2 2 3 1 4\n");
  EXPECT_EQ(run("TileFX 3 1 -SOUND"),
            "SCRIPT ERROR (TileFX -SOUND): Argument underrun\nSCRIPT ERROR: Line 0\nERROR (RunScript): Could not run script\n");
  EXPECT_EQ(run("TileFX 3 1 -COLOR 1 2"),
            "SCRIPT ERROR (TileFX -COLOR): Argument underrun\nSCRIPT ERROR: Line 0\nERROR (RunScript): Could not run script\n");
  EXPECT_EQ(run("TileFX 3 1 -BOGUS"), "SCRIPT ERROR (TileFX): Invalid option: -BOGUS\nSCRIPT ERROR: Line 0\nERROR (RunScript): Could not run script\n");
  EXPECT_EQ(run("TileFX 99 1"), "ERROR (TileOLFX)\nSCRIPT ERROR (TileFX): Failed\nSCRIPT ERROR: Line 0\nERROR (RunScript): Could not run script\nfx| TileOLFX 2 2 99 1 0\n");
  EXPECT_EQ(run("TileFX 3 1 -POS 1 1 -DELAY 0 -COLOR 0 0 0"), "fx| TileOLFX 1 1 3 1 0\n");
  EXPECT_EQ(run("TileFX 3 1 -FS -NOEMPTY -SOUND 5"), "fx| TileOLFXMulti 3 1 5\nsound| 5 5\n");
  EXPECT_EQ(run("FXCircleIterator PC 9"),
            "SCRIPT ERROR (FXCircleIterator): Invalid range 9\nSCRIPT ERROR: Line 0\nERROR (RunScript): Could not run script\n");
  EXPECT_EQ(run("FXCircleIterator THERE 2"),
            "SCRIPT ERROR (FXCircleIterator): Invalid position THERE\nSCRIPT ERROR: Line 0\nERROR (RunScript): Could not run script\n");
  EXPECT_EQ(run("FXCircleIterator TARGET 1 -TILE 2 -SOUND 5"), "fx| FXCircleIterator 3 1 1 1 2 5\nsound| 5 1\n");
  EXPECT_EQ(run("FXCircleIteratorEx PC 2 -FXTYPE 1 -TYPE 5 -COLOR 0 0 255"),
            "fx| FXCircleIterator 2 2 2 0 1 5 0 0\n");
  EXPECT_EQ(run("FXCircleIteratorEx PC 2 -SPIN"),
            "SCRIPT ERROR (FXCircleIteratorEx): Invalid option: -SPIN\nSCRIPT ERROR: Line 0\nERROR (RunScript): Could not run script\n");
  EXPECT_TRUE(d.Animate());
}
}  // namespace

namespace {
TEST_F(EffectsGame, TheFirstPersonPictureFlashesOnlyWithASound) {
  Start();
  CMVDisplay fp;
  ASSERT_EQ(fp.SetPictureSize(8, 8), 1);
  ASSERT_EQ(fp.Init(0, 0, 1), 1);
  fp.Target()->Fill(0);
  const uint8_t white[4] = {255, 255, 255, 0};
  fp.Target()->SetElement(white, 1, 1);
  game->displays_.firstPersonDisplay = &fp;
  game->viewMode = 2;
  uint32_t ground = 1, figure = 1;
  app.onTick = [&] {
    ground = Backend()->GetCanvas().At(0, 7);
    figure = Backend()->GetCanvas().At(1, 6);
  };
  ASSERT_EQ(StartGameTimer(50), 1);
  EXPECT_EQ(Held([&] { ShowFX(*game, 4, 0, 0, 0); }), 0u);  // no sound: nothing
  EXPECT_EQ(ground, 1u);
  game->options.soundOn = false;  // the picture's negative for FXDELAY
  EXPECT_EQ(Held([&] { ShowFX(*game, 4, 5, 0, 0); }), 1000u);
  EXPECT_EQ(ground, White);
  EXPECT_EQ(figure, 0u);
  EXPECT_TRUE(fp.Animate());
  game->viewMode = 1;
}
}  // namespace
