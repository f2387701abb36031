// Flights that leave the map they started on: an aircraft over a border
// that links to the next map, and a space craft that lands on the map of
// another world. A whole game on disk, its keys from the window's script.
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "../PlayFixture.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/HeadlessBackend.h"
#include "play/items/Inventory.h"
#include "play/vehicles/Vehicles.h"

namespace {
class ForwardKeys : public CAppBase {
 public:
  int HandleMessage(WindowId, uint32_t message, uint64_t wParam, int64_t, int64_t*) override {
    if (message == msg::Destroy) RequestQuit();
    else if (CGetString* input = GetKeyInput()) input->ProcessMessage(message, wParam);
    return 1;
  }
};

class FlightMapsTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ResetFrameForTests();
    std::string defs = ReadAll("DATA1\\objdefs.dat");
    defs += "VLIST: 2\nV: 1 \"Balloon\" 13 3 ALL 1.0 0\nVLTERRAIN: 5\n"
            "V: 2 \"Starship\" 13 4 ALL 1.0 0\nVLTERRAIN: 5\nITEMS: 0 0 2\nEND\n";
    WriteFile("DATA1\\objdefs.dat", defs);
    WriteFile("DATA1\\space.dat", "LIST: 2\nE: 0 0 0 1 \"Vale\" 2\nE: 4 4 4 1 \"Moon\" 3\n");
  }
  void TearDown() override {
    SetActiveApp(nullptr);
    SetBackend(nullptr);
    ResetFrameForTests();
    PlayTest::TearDown();
  }
  // A new game, the party aboard a craft of definition `def`, and the keys
  // of the flight to come.
  void AboardWith(int def, const std::string& keys) {
    NewGame();
    const int id = CreateApplyVehicle(*game, uint16_t(def), game->playerX, game->playerY);
    ASSERT_NE(id, 0);
    RemoveObject(*game, KindVehicle, uint16_t(id), false);
    std::shared_ptr<VehicleObject> v(game->vehicles->Take(id));
    ASSERT_EQ(EnterVehicle(*game, v), 1);
    std::string error;
    auto backend = CreateHeadlessBackend(keys, error);
    ASSERT_NE(backend, nullptr) << error;
    SetBackend(std::move(backend));
    ASSERT_EQ(CreateWindow(WindowCaption, false, false, 64, 48, nullptr), 1);
    SetActiveApp(&app);
    PumpMessage();
    SetInputPump(nullptr, nullptr);
    out.clear();
  }
  ForwardKeys app;
};
}  // namespace

// From (2, 2) east over the linked border of the 8-wide map 1 onto map 2,
// where the flight goes on and lands.
TEST_F(FlightMapsTest, AircraftCrossesALinkedBorderAndFliesOn) {
  AboardWith(1, "<Right> <wait:1500> <wait:250> l");
  ASSERT_EQ(game->mapNumber, 1);
  ASSERT_EQ(game->playerX, 2);
  ASSERT_EQ(HandleOverheadKey(*game, 'L'), 1);
  EXPECT_EQ(game->mapNumber, 2);
  EXPECT_TRUE(out.find("LAND Balloon.") != std::string::npos) << out;
  // The turn ended on arrival shows the one prompt the landing key answers.
  EXPECT_EQ(out.find("CMD: CMD: "), std::string::npos) << out;
  EXPECT_TRUE(out.find("CMD: \nCMD: LAND Balloon.") != std::string::npos) << out;
  EXPECT_EQ(game->playerX, 2);  // arrived on column 0, then two more steps
  EXPECT_EQ(game->playerY, 1);
  ASSERT_NE(game->pc->vehicle, nullptr);
  EXPECT_EQ(game->pc->vehicle->def->id, 1);
}

// Launch from map 1, jump to the moon on a gem of fuel, land on map 3 and
// sweep to a cell there.
TEST_F(FlightMapsTest, SpaceCraftLandsOnTheMapOfAnotherWorld) {
  AboardWith(2, "h 4 <Enter> 4 <Enter> 4 <Enter> l <wait:100> l");
  InvEntry* gems = GetInvItemObj(*game, *game->pc, 2);
  ASSERT_NE(gems, nullptr);
  ASSERT_EQ(ApplyIncInvItem(*game, *game->pc, gems, 1, 0), 1);
  // As if the party had come to map 1 through a location of map 2: the
  // launch is from map 2's place in the chart.
  game->world.exits.slots[0].map = 2;
  ASSERT_EQ(HandleOverheadKey(*game, 'L'), 1);
  EXPECT_TRUE(out.find("YOU ARE ORBITTING Vale.") != std::string::npos) << out;
  EXPECT_TRUE(out.find("YOU ARE ORBITTING Moon.\nCMD: LAND\nCMD: LAND Starship.\n") != std::string::npos) << out;
  EXPECT_EQ(game->mapNumber, 3);
  EXPECT_EQ(game->playerX, 0);
  EXPECT_EQ(game->playerY, 2);
  EXPECT_EQ(game->pc->inventory.Quantity(2), 0);
  EXPECT_EQ(game->world.exits.slots[0].map, 0);  // the way back is forgotten
  EXPECT_EQ(control.mode, OverheadPlay);
  ASSERT_NE(game->pc->vehicle, nullptr);
}
