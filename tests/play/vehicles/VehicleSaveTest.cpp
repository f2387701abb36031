// Vehicles in map lists and saves: names, readied ammunition and cargo
// (with a craft in it) survive a save and a load; bad references in a map
// list load with error lines.
#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "../PlayFixture.h"
#include "play/vehicles/VehicleRules.h"
#include "play/vehicles/Vehicles.h"

namespace {
class VehicleSaveTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    WriteFile("DATA1\\objdefs.dat",
              "QUORVELLIAN914 DATA V1\n"
              "CLIST: 4\nC: 1 \"Rat\" 11 0 LAND HOSTILE 4 1 0 1 2 0 5 0\nEND\n"
              "ILIST: 6\nI: 1 \"Coin\" 12 CURRENCY 1\nI: 4 \"Ball\" 12 TOOL 1\nAMMO: 3\n"
              "I: 5 \"Skiff\" 12 VEHICLE 2\nVEHICLE: 2\nEND\n"
              "VLIST: 3\nV: 1 \"Galleon\" 12 0 LAND 1.0 0\nCARGOCAP: 50000\nHP: 60000\n"
              "V: 2 \"Skiff\" 12 0 WATER 1.0 0\nITEMDEF: 5\nHP: 5\nEND\n");
    // Vehicle 1 carries balls, an unknown item and a skiff stored without
    // its vehicle; vehicle 2 names no vehicle definition.
    WriteFile("DATA1\\map1.dat",
              "QUORVELLIAN914 DATA V1\nSAVE: 1\n"
              "VLIST: 4\nV: 1 1 4 4 -3\nINV: 0; 1 4 20; 2 9 1; 3 5 1\nEND\nAMMO: 4\nNAME: \"Sea Wolf\"\n"
              "V: 2 3 5 4 5\nEND\n");
  }
};

TEST_F(VehicleSaveTest, MapListsAndSavesKeepTheVehicle) {
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  displays.overhead = &view;
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  ASSERT_EQ(NewGameDChar(*game), 1);
  ASSERT_EQ(game->StartPlay(), 1);
  EXPECT_NE(out.find("ERROR (ApplyVehicleList): Could not get definition 3"), std::string::npos) << out;
  EXPECT_NE(out.find("ERROR (ApplyVehicleList): Vehicle 1 cargo item definition 9 missing; item removed"),
            std::string::npos)
      << out;
  VehicleObject* v = VehicleAt(*game, 4, 4);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(VehicleAt(*game, 5, 4), nullptr);
  EXPECT_EQ(v->hp, -3);
  ASSERT_EQ(v->cargo->entries.size(), 2u);
  EXPECT_EQ(v->cargo->weight, 20000 + 2000);
  ASSERT_NE(v->cargo->entries[1].vehicle, nullptr);
  EXPECT_EQ(v->cargo->entries[1].vehicle->defId, 2);
  v->cargo->entries[1].vehicle->name = "Gull";

  // Aboard, saved and loaded: the character keeps the vehicle whole.
  game->playerX = game->playerY = 4;
  HandleOverheadKey(*game, 'B');
  ASSERT_NE(game->pc->vehicle, nullptr);
  EXPECT_EQ(game->pc->vehicleAmmo, 4);
  ASSERT_EQ(SaveGame(*game), 1);
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  const VehicleObject* back = game->pc->vehicle.get();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(VehicleName(*back)), "Sea Wolf");
  EXPECT_EQ(back->ammo, 4);
  EXPECT_EQ(back->hp, -3);
  ASSERT_NE(back->cargo, nullptr);
  ASSERT_EQ(back->cargo->entries.size(), 2u);
  EXPECT_EQ(back->cargo->entries[0].quantity, 20);
  ASSERT_NE(back->cargo->entries[1].vehicle, nullptr);
  ASSERT_NE(back->cargo->entries[1].vehicle->def, nullptr);
  EXPECT_EQ(std::string(VehicleName(*back->cargo->entries[1].vehicle)), "Gull");

  // Left on the map, the map list keeps it the same way.
  ASSERT_EQ(game->StartPlay(), 1);
  HandleOverheadKey(*game, 'X');
  ASSERT_EQ(SaveGame(*game), 1);
  const std::string list = ReadAll("save\\Default1\\map1.dat");
  EXPECT_NE(list.find("AMMO: 4\nNAME: \"Sea Wolf\"\n"), std::string::npos) << list;
  EXPECT_NE(list.find("VNAME: \"Gull\"\n"), std::string::npos) << list;
}

TEST_F(VehicleSaveTest, HitPointsSaturate) {
  NewGame();
  // A definition's 60000 hit points do not wrap to a negative value.
  const int id = CreateApplyVehicle(*game, 1, 1, 1);
  ASSERT_NE(id, 0);
  EXPECT_EQ(game->vehicles->Get(id)->hp, INT16_MAX);
  EXPECT_EQ(VehicleHp(-100000), INT16_MIN);
  EXPECT_EQ(NewVehicleObject(*game->scenario.defs.vehicles->Find(1))->hp, INT16_MAX);
}
}  // namespace
