// Flying: the Launch command, the aircraft's flight, the landing sweep and
// the space flight over a star chart, driven by a key script on the
// headless backend's clock exactly as a recorded game replays.
#include <unistd.h>

#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "../items/ItemsFixture.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/HeadlessBackend.h"
#include "play/NullMapView.h"
#include "play/StatusSidebar.h"
#include "play/vehicles/Flight.h"
#include "play/vehicles/Vehicles.h"
#include "scenario/SoundFixture.h"
#include "scenario/SoundSet.h"
#include "text/TextDisplay.h"
#include "text/TextFixture.h"

namespace {
// A boat, a balloon that lands on grass, a starship whose suit is the
// leather armour and whose fuel is rock, and a craft that can land nowhere.
const char* const kFlyingDefs =
    "VLIST: 4\n"
    "V: 1 \"Skiff\" 12 0 WATER 1.0 0\n"
    "V: 2 \"Balloon\" 22 3 ALL 1.0 0\nVLTERRAIN: 5\n"
    "V: 3 \"Starship\" 23 4 ALL 1.0 0\nVLTERRAIN: 5\nITEMS: 0 6 10\n"
    "V: 4 \"Pod\" 24 4 ALL 1.0 0\n"
    "END\n";

const char* const kChart =
    "LIST: 5\n"
    "E: 0 0 0 1 \"Korva\" 1\n"
    "E: 5 5 5 1 \"Moon\" 1\n"
    "E: 9 9 9 2 \"Sun\" 0\n"
    "E: 7 7 7 0 \"Dust cloud\" 0\n";

// Hands every message to the key input, as the controller does while a
// command waits; closing the window asks for the quit.
class KeyInputApp : public CAppBase {
 public:
  int HandleMessage(WindowId, uint32_t message, uint64_t wParam, int64_t, int64_t*) override {
    if (message == msg::Destroy) {
      RequestQuit();
      return 1;
    }
    if (CGetString* input = GetKeyInput()) input->ProcessMessage(message, wParam);
    return 1;
  }
};

class FlightTest : public ItemsTest {
 protected:
  FlightTest() : ItemsTest() {
    game().scenario.defs.vehicles.reset();
    LoadCreateDefsText(game().scenario.defs, 'V', kFlyingDefs, "objdefs.dat");
    game().control = &control;
    control.mode = OverheadPlay;
    game().mapNumber = 1;
    game().displays_.overhead = &view;
    world.out.clear();
  }
  void SetUp() override {
    ItemsTest::SetUp();
    SetInputPump(nullptr, nullptr);  // keys come from the window's script
    ResetFrameForTests();
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    oldDir = buf;
    std::string tmpl = testing::TempDir() + "korva_flight_XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back(0);
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir = name.data();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    AMakeDir("DATA0");
    WriteFile("DATA0\\space.dat", kChart);
  }
  void TearDown() override {
    SetActiveApp(nullptr);
    SetBackend(nullptr);
    ResetFrameForTests();
    ASSERT_EQ(chdir(oldDir.c_str()), 0);
    ADeleteDir(dir);
    ItemsTest::TearDown();
  }
  // The keys of the flight to come.
  void Script(const std::string& keys) {
    std::string error;
    auto backend = CreateHeadlessBackend(keys, error);
    ASSERT_NE(backend, nullptr) << error;
    SetBackend(std::move(backend));
    ASSERT_EQ(CreateWindow(WindowCaption, false, false, 64, 48, nullptr), 1);
    SetActiveApp(&app);
    PumpMessage();  // the new window's focus
  }
  // The party aboard a new vehicle of definition `def`.
  void Aboard(int def) {
    const int id = CreateApplyVehicle(game(), uint16_t(def), game().playerX, game().playerY);
    ASSERT_NE(id, 0);
    RemoveObject(game(), KindVehicle, uint16_t(id), false);
    std::shared_ptr<VehicleObject> v(game().vehicles->Take(id));
    ASSERT_EQ(EnterVehicle(game(), v), 1);
    out().clear();
  }
  uint64_t Ticks() { return Backend()->Ticks(); }

  CGameUIControl control;
  CNullMapView view;
  KeyInputApp app;
  std::string oldDir, dir;
};
}  // namespace

TEST_F(FlightTest, LaunchNeedsAFlyingCraft) {
  Script("");
  HandleOverheadKey(game(), 'L');
  EXPECT_EQ(out(), "LAUNCH--WHAT?\nCMD: ");
  Aboard(1);
  HandleOverheadKey(game(), 'L');
  EXPECT_EQ(out(), "LAUNCH--WHAT?\nCMD: ");
  EXPECT_EQ(turns, 0);
}

// The balloon rises northwards over the wrapping edge, turns east on the
// arrow, is refused over the wall and comes down on the grass beyond it.
TEST_F(FlightTest, AircraftFliesWrapsSteersAndLands) {
  world.WrapAll();
  game().map->SetTile(4, 2, 2);  // a wall where the first landing is tried
  Aboard(2);
  game().options.screenLock.on = true;  // a locked view would keep the balloon in it
  Script("<wait:250> <Right> <wait:250> l l");
  HandleOverheadKey(game(), 'L');
  EXPECT_FALSE(game().options.screenLock.on);
  EXPECT_EQ(out(), "LAUNCH--Balloon\nCMD: EAST\nCMD: LAND--NOT HERE!\nCMD: LAND Balloon.\nCMD: ");
  EXPECT_EQ(game().playerX, 5);
  EXPECT_EQ(game().playerY, 2);
  EXPECT_EQ(pc().body.x, 5);
  EXPECT_EQ(Ticks(), 1250u);  // five steps of 250 ms
  ASSERT_NE(pc().vehicle, nullptr);  // still aboard, on the ground
  EXPECT_EQ(turns, 1);
}

TEST_F(FlightTest, AircraftStopsAtABlockedEdgeAndQuittingEndsTheFlight) {
  Aboard(2);
  Script("<wait:500>");
  HandleOverheadKey(game(), 'L');
  // North from row 1: row 0, then the edge refuses every step until the
  // script runs out and the window closes.
  EXPECT_EQ(game().playerY, 0);
  EXPECT_TRUE(Has("LAUNCH--Balloon\nCMD: --INVALID MOVE!\nCMD: "));
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(turns, 0);
}

TEST_F(FlightTest, LandingSweepGoesColumnByColumnAndCrashesWhereItCannotLand) {
  VehicleDef* pod = game().scenario.defs.vehicles->Get(4);
  VehicleObject craft;
  craft.def = game().scenario.defs.vehicles->Get(3);
  Script("<wait:300> l");
  ASSERT_EQ(LandingSweep(game(), craft), 1);
  EXPECT_EQ(game().playerX, 1);  // (0,1) (0,2) (1,0) (1,1)
  EXPECT_EQ(game().playerY, 1);
  EXPECT_TRUE(Has("CMD: LAND Starship.\n"));
  EXPECT_EQ(pc().body.hp, 30);

  game().map->SetTile(1, 2, 2);  // a wall
  SetBackend(nullptr);
  ResetFrameForTests();
  Script("<wait:400> l");
  ASSERT_EQ(LandingSweep(game(), craft), 1);
  EXPECT_EQ(game().playerY, 2);
  EXPECT_EQ(pc().body.hp, 0);  // crashed

  // A craft without a landing terrain crashes wherever it comes down.
  pc().body.hp = 30;
  craft.def = pod;
  SetBackend(nullptr);
  ResetFrameForTests();
  Script("l");
  ASSERT_EQ(LandingSweep(game(), craft), 1);
  EXPECT_EQ(pc().body.hp, 0);
}

TEST_F(FlightTest, SpaceCraftExplodesWithoutTheSuit) {
  Aboard(3);
  Script("x");
  HandleOverheadKey(game(), 'L');
  EXPECT_EQ(out(), "LAUNCH--Starship\nPREPARE FOR LAUNCH!\nHYPERWARP ENGAGED!\nYOU HAVE EXPLODED!\n");
  EXPECT_EQ(control.mode, Image);
  EXPECT_EQ(control.endMenuPending, 1);
  EXPECT_FALSE(game().playerMayAct);
}

// Orbit keys, an abandoned hyperwarp, a jump into deep space where there is
// nowhere to land, a jump to the moon, one without fuel, and the landing.
TEST_F(FlightTest, SpaceFlightHyperwarpsOnFuelAndLandsOnTheBodysMap) {
  pc().armour = Leather;
  Give(Rock, 3);
  Aboard(3);
  // The typed answers are echoed on the display, not in the transcript.
  const std::string keys =
      "<Up> <Space> h <Enter> "
      "h 7 <Enter> 7 <Enter> 7 <Enter> l "
      "h 3 <Enter> 3 <Enter> 3 <Enter> l "
      "h 5 <Enter> 5 <Enter> 5 <Enter> "
      "h 9 <Enter> 9 <Enter> 9 <Enter> "
      "l <wait:200> l";
  const std::string expected =
      "LAUNCH--Starship\nPREPARE FOR LAUNCH!\nHYPERWARP ENGAGED!\nYOU ARE ORBITTING Korva.\n"
      "CMD: CLIMB\nCMD: CENTER\n"
      "CMD: HYPERWARP TO:\nXENO="
      "CMD: HYPERWARP TO:\nXENO=YAKO=ZABO=PREPARE FOR HYPERWARP!\nHYPERWARP ENGAGED!\n"
      "CMD: LAND\nNOT HERE!\n"
      "CMD: HYPERWARP TO:\nXENO=YAKO=ZABO=PREPARE FOR HYPERWARP!\nHYPERWARP ENGAGED!\n"
      "YOU ARE IN DEEP SPACE.\n"
      "CMD: LAND\nNOT HERE!\n"
      "CMD: HYPERWARP TO:\nXENO=YAKO=ZABO=PREPARE FOR HYPERWARP!\nHYPERWARP ENGAGED!\n"
      "YOU ARE ORBITTING Moon.\n"
      "CMD: HYPERWARP TO:\nXENO=YAKO=ZABO=NO FUEL!\n"
      "CMD: LAND\nCMD: LAND Starship.\nCMD: ";
  Script(keys);
  HandleOverheadKey(game(), 'L');
  EXPECT_EQ(out(), expected);
  EXPECT_EQ(Held(Rock), 0);
  EXPECT_EQ(control.mode, OverheadPlay);
  EXPECT_EQ(game().playerX, 1);  // swept (0,1), (0,2), (1,0)
  EXPECT_EQ(game().playerY, 0);
  EXPECT_EQ(turns, 1);
  ASSERT_NE(pc().vehicle, nullptr);
  // The same keys fly the same flight to the millisecond.
  const uint64_t ticks = Ticks();
  out().clear();
  Give(Rock, 3);
  game().playerX = 2, game().playerY = 1;
  SetBackend(nullptr);
  ResetFrameForTests();
  Script(keys);
  HandleOverheadKey(game(), 'L');
  EXPECT_EQ(out(), expected);
  EXPECT_EQ(Ticks(), ticks);
}

TEST_F(FlightTest, HyperwarpIntoABodyThatWrecksTheCraft) {
  pc().armour = Leather;
  Give(Rock, 1);
  Aboard(3);
  Script("h 9 <Enter> 9 <Enter> 9 <Enter> x");
  HandleOverheadKey(game(), 'L');
  EXPECT_TRUE(Has("YOU HAVE HIT Sun!\n"));
  EXPECT_FALSE(Has("CMD: CMD:"));
  EXPECT_EQ(control.mode, Image);
  EXPECT_EQ(control.endMenuPending, 1);
}

TEST_F(FlightTest, NoLaunchFromAMapOffTheChart) {
  game().mapNumber = 2;
  pc().armour = Leather;
  Aboard(3);
  Script("");
  HandleOverheadKey(game(), 'L');
  EXPECT_EQ(out(), "LAUNCH--Starship\nNOT HERE!\nCMD: ");
  EXPECT_EQ(turns, 0);
  EXPECT_EQ(control.mode, OverheadPlay);
}

// The launch roars (31) to its end, the orbit hums (30) until the craft
// jumps, the jump (32, 33) plays through, and landing silences the hum.
TEST_F(FlightTest, SpaceFlightSounds) {
  pc().armour = Leather;
  Give(Rock, 1);
  Aboard(3);
  WriteFile("DATA0\\SSET.dat", "SS: 4\nS: 30\nS: 31\nS: 32\nS: 33\n");
  for (int id = 30; id <= 33; ++id)
    ASSERT_TRUE(AWriteFileAtomic("DATA0\\" + std::to_string(id) + ".wav", MakeWave(8000, 1, 8, 800 * size_t(id - 29))));
  Script("h 5 <Enter> 5 <Enter> 5 <Enter> l l");
  game().soundSet = LoadCreateSoundSet(&Backend()->Audio(), "DATA0", "SSET.dat");
  ASSERT_NE(game().soundSet, nullptr);
  std::string sounds;
  SetEventCapture(&sounds);
  HandleOverheadKey(game(), 'L');
  SetEventCapture(nullptr);
  EXPECT_TRUE(Has("YOU ARE ORBITTING Moon.\nCMD: LAND\nCMD: LAND Starship.\n"));
  EXPECT_EQ(sounds, "sound| 31 1\nsound| 30 3\nsound| 32 1\nsound| 33 1\nsound| 30 4\n");
  // The launch (200 ms) and the jump (300 + 400 ms) waited for their sounds.
  EXPECT_GE(Ticks(), 900u);
  game().soundSet.reset();
}

// Without a window to read keys from, a flight could never end: it fails.
TEST_F(FlightTest, NoKeysToSteerByFailsTheFlight) {
  Aboard(2);
  EXPECT_EQ(HandleOverheadKey(game(), 'L'), 0);
  EXPECT_TRUE(Has("LAUNCH--Balloon\nCMD: ERROR (Flight): No keys to steer by\n"));
  VehicleObject craft;
  craft.def = game().scenario.defs.vehicles->Get(3);
  EXPECT_EQ(LandingSweep(game(), craft), 0);
  ASSERT_NE(pc().vehicle, nullptr);
}

// F12 leaves a flight only when the scenario allows cheats.
TEST_F(FlightTest, DebugExitOnlyWithCheats) {
  world.WrapAll();
  pc().armour = Leather;
  Aboard(2);
  Script("<F12> <F12>");
  HandleOverheadKey(game(), 'L');
  EXPECT_FALSE(Has("(DEBUG EXIT)"));  // flew on until the keys ran out
  game().scenario.config.cheat = 1;
  SetBackend(nullptr);
  ResetFrameForTests();
  Script("<F12>");
  out().clear();
  HandleOverheadKey(game(), 'L');
  EXPECT_EQ(out(), "LAUNCH--Balloon\nCMD: (DEBUG EXIT)\nCMD: ");
  LeaveVehicle(game(), nullptr);
  Aboard(3);
  SetBackend(nullptr);
  ResetFrameForTests();
  Script("<F12>");
  HandleOverheadKey(game(), 'L');
  EXPECT_TRUE(Has("YOU ARE ORBITTING Korva.\nCMD: (DEBUG EXIT)\nCMD: ")) << out();
  EXPECT_EQ(control.mode, OverheadPlay);
}

TEST_F(FlightTest, SpaceStatusOnTheSidebar) {
  TestScreen screen(10, 4, 4);
  screen.display.AllocColourBuffer();
  SetSidebarDisplay(game(), &screen.display);
  DrawSidebar(game());  // food 0 of 100: shown inverse
  ShowSpaceStatus(game(), 123456, -5, 7, 99999);
  screen.display.Redraw();
  for (int c = 5; c <= 8; ++c) EXPECT_FALSE(screen.Inverse(1, c)) << c;
  auto row = [&](int r) {
    std::string s = screen.display.RowText(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  EXPECT_EQ(row(0), "FUEL=0123K");
  EXPECT_EQ(row(1), "XENO=-0005");
  EXPECT_EQ(row(2), "YAKO=0007");
  EXPECT_EQ(row(3), "ZABO=99999");
  SetSidebarDisplay(game(), nullptr);
}
