// Entering and leaving vehicles, putting them back on the map, and the
// Board and X-it commands.
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/movement/Movement.h"
#include "../items/ItemsFixture.h"
#include "play/TurnCycle.h"
#include "play/vehicles/VehicleRules.h"
#include "play/vehicles/Vehicles.h"

namespace {
// The skiff of the item tests, a cart that halves the rates, with sounds
// and an armour class, a plain raft and a wagon that rattles all the way
// (sound 9, not in any sound set).
const char* const kVehicleDefs =
    "VLIST: 4\n"
    "V: 1 \"Skiff\" 12 0 WATER 1.0 0\n"
    "V: 2 \"Cart\" 20 0 LAND 0.5 0\nVSOUND: 7 0\nAC: 4\nHP: 12\n"
    "V: 3 \"Raft\" 21 0 LAND 1.0 0\n"
    "V: 4 \"Wagon\" 22 0 LAND 1.0 0\nVSOUND: 0 9\n"
    "END\n";

class VehiclesTest : public ItemsTest {
 protected:
  VehiclesTest() {
    game().scenario.defs.vehicles.reset();
    LoadCreateDefsText(game().scenario.defs, 'V', kVehicleDefs, "objdefs.dat");
    game().mapData.food = 30;
    ComputeFoodRate(game());
    world.out.clear();
  }
  // A vehicle of definition `def` on the player's cell; its list ID.
  int Park(int def) {
    const int id = CreateApplyVehicle(game(), uint16_t(def), game().playerX, game().playerY);
    EXPECT_NE(id, 0);
    return id;
  }
};

TEST_F(VehiclesTest, EnteringScalesRatesAndLeavingRestoresThem) {
  game().world.foodTimer = 20;
  pc().attrib[3] = 12;  // INTEL.
  pc().attrib[1] = 9;   // AGILITY
  game().scenario.config.pcAttribMod = 1;
  const int id = Park(2);
  std::shared_ptr<VehicleObject> v(game().vehicles->Take(id));
  ASSERT_EQ(EnterVehicle(game(), v), 1);
  EXPECT_EQ(game().world.foodRate, 15);
  EXPECT_EQ(game().world.foodTimer, 10);
  EXPECT_EQ(pc().vehicleAc, 4 + 1 + 10);
  EXPECT_EQ(PartyTile(game()), 20);
  EXPECT_EQ(game().Capability(), CapabilityLand);
  EXPECT_EQ(StepSound(game()), 7);

  std::shared_ptr<VehicleObject> back;
  ASSERT_EQ(LeaveVehicle(game(), &back), 1);
  EXPECT_EQ(back, v);
  EXPECT_EQ(pc().vehicle, nullptr);
  EXPECT_EQ(pc().vehicleAc, -1);
  EXPECT_EQ(game().world.foodRate, 30);
  EXPECT_EQ(game().world.foodTimer, 20);
  EXPECT_EQ(StepSound(game()), 2);
  EXPECT_EQ(LeaveVehicle(game(), nullptr), 0);  // on foot: nothing to leave
}

TEST_F(VehiclesTest, NegativeArmourClassKeepsTheCharactersOwn) {
  std::shared_ptr<VehicleObject> v(game().vehicles->Take(Park(3)));
  ASSERT_EQ(EnterVehicle(game(), v), 1);
  EXPECT_EQ(pc().vehicleAc, -1);
}

TEST_F(VehiclesTest, PlaceVehicleUsesFreeSlotAndNeverDropsOnAFullList) {
  std::shared_ptr<VehicleObject> v(game().vehicles->Take(Park(3)));
  for (int i = 0; i < game().vehicles->Size(); ++i) CreateApplyVehicle(game(), 2, 0, 0);
  ASSERT_EQ(game().vehicles->FirstFree(), 0);
  EXPECT_EQ(PlaceVehicle(game(), v, 4, 2), 0);
  EXPECT_EQ(v->defId, 3);  // still whole in the caller's hands
  RemoveObject(game(), KindVehicle, 2, true);
  ASSERT_EQ(PlaceVehicle(game(), v, 4, 2), 1);
  VehicleObject* placed = GetVehicleAt(game(), 4, 2);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->id, 2);
  EXPECT_EQ(placed->defId, 3);
}

TEST_F(VehiclesTest, BoardAndXit) {
  // Nothing to board, nothing to leave.
  HandleOverheadKey(game(), 'B');
  HandleOverheadKey(game(), 'X');
  EXPECT_TRUE(Has("BOARD WHAT?\n"));
  EXPECT_TRUE(Has("X-IT WHAT?\n"));
  EXPECT_EQ(turns, 0);

  const int id = Park(2);
  game().vehicles->Get(id)->name = "Old Rattler";
  out().clear();
  HandleOverheadKey(game(), 'B');
  EXPECT_TRUE(Has("BOARD Old Rattler\n"));
  ASSERT_NE(pc().vehicle, nullptr);
  EXPECT_EQ(game().vehicles->Get(id), nullptr);
  EXPECT_EQ(VehicleAt(game(), game().playerX, game().playerY), nullptr);
  EXPECT_EQ(turns, 1);

  // An object on the cell keeps the party aboard.
  Place(Rock, game().playerX, game().playerY);
  out().clear();
  HandleOverheadKey(game(), 'X');
  EXPECT_TRUE(Has("X-IT NOT HERE!\n"));
  ASSERT_NE(pc().vehicle, nullptr);
  RemoveObject(game(), KindItem, 1, true);

  // A full vehicle list does too: the vehicle is never lost.
  for (int i = 0; i < game().vehicles->Size(); ++i) CreateApplyVehicle(game(), 3, 0, 0);
  out().clear();
  HandleOverheadKey(game(), 'X');
  EXPECT_TRUE(Has("X-IT NOT HERE!\n"));
  ASSERT_NE(pc().vehicle, nullptr);
  RemoveObject(game(), KindVehicle, 3, true);

  out().clear();
  HandleOverheadKey(game(), 'X');
  EXPECT_TRUE(Has("X-IT\n"));
  EXPECT_EQ(pc().vehicle, nullptr);
  VehicleObject* back = VehicleAt(game(), game().playerX, game().playerY);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->id, 3);
  ASSERT_TRUE(back->name);
  EXPECT_EQ(*back->name, "Old Rattler");
  EXPECT_EQ(turns, 2);
}

TEST_F(VehiclesTest, ASoundThatCannotPlayNeverKeepsThePartyFromBoardingOrLeaving) {
  ASSERT_TRUE(game().options.soundOn);
  ASSERT_EQ(game().soundSet, nullptr);
  Park(4);
  HandleOverheadKey(game(), 'B');
  EXPECT_TRUE(Has("BOARD Wagon\nWARNING (EnterVehicle): Could not play sound 9\n")) << out();
  ASSERT_NE(pc().vehicle, nullptr);
  EXPECT_EQ(pc().vehicle->defId, 4);
  EXPECT_EQ(VehicleAt(game(), game().playerX, game().playerY), nullptr);

  out().clear();
  HandleOverheadKey(game(), 'X');
  // The sound was reported when it could not start: once in a game.
  EXPECT_TRUE(Has("X-IT\n")) << out();
  EXPECT_FALSE(Has("WARNING")) << out();
  EXPECT_EQ(pc().vehicle, nullptr);
  VehicleObject* back = VehicleAt(game(), game().playerX, game().playerY);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->defId, 4);
  EXPECT_EQ(turns, 2);

  // Boarding another vehicle from the wagon sets the wagon down.
  std::shared_ptr<VehicleObject> wagon(game().vehicles->Take(back->id));
  RemoveObject(game(), KindVehicle, wagon->id, true);
  ASSERT_EQ(EnterVehicle(game(), wagon), 1);
  std::shared_ptr<VehicleObject> raft(game().vehicles->Take(Park(3)));
  RemoveObject(game(), KindVehicle, raft->id, true);
  ASSERT_EQ(EnterVehicle(game(), raft), 1);
  EXPECT_EQ(pc().vehicle, raft);
  ASSERT_NE(VehicleAt(game(), game().playerX, game().playerY), nullptr);
  EXPECT_EQ(VehicleAt(game(), game().playerX, game().playerY)->defId, 4);
}

TEST_F(VehiclesTest, BoardingAGuardedVehicleCostsReputation) {
  const int id = Park(3);
  game().vehicles->Get(id)->defender = 5;
  game().mapData.pcRep = 10;
  HandleOverheadKey(game(), 'B');
  ASSERT_NE(pc().vehicle, nullptr);
  EXPECT_EQ(game().mapData.pcRep, 9);
}
TEST_F(VehiclesTest, ReadyVehicleAmmoListsEachKindOnce) {
  // Without a vehicle's cargo there is nothing to choose from.
  std::shared_ptr<VehicleObject> raft(game().vehicles->Take(Park(3)));
  ASSERT_EQ(EnterVehicle(game(), raft), 1);
  EXPECT_EQ(ReadyVehicleAmmo(game()), 1);
  EXPECT_TRUE(Has("You have no cargo\n"));

  game().scenario.defs.items->Find(Arrow)->subtype = ItemTypeAmmo;
  game().scenario.defs.items->Find(Rock)->subtype = ItemTypeAmmo;
  raft->cargo = std::make_unique<Container>();
  for (int def : {int(Arrow), int(Sword), int(Arrow), int(Rock)}) {
    InvEntry e;
    e.defId = uint16_t(def);
    e.quantity = 5;
    raft->cargo->entries.push_back(e);
  }
  out().clear();
  Type("2");
  EXPECT_EQ(ReadyVehicleAmmo(game()), 1);
  EXPECT_TRUE(Has("0: Unready\n1: Arrow\n2: Rock\n? "));
  EXPECT_FALSE(Has("3:"));
  EXPECT_TRUE(Has("Rock ready.\n"));
  EXPECT_EQ(raft->ammo, Rock);

  // An answer out of range changes nothing; 0 unloads.
  Type("7");
  EXPECT_EQ(ReadyVehicleAmmo(game()), 1);
  EXPECT_EQ(raft->ammo, Rock);
  out().clear();
  Type("0");
  EXPECT_EQ(ReadyVehicleAmmo(game()), 1);
  EXPECT_TRUE(Has("No ammo ready.\n"));
  EXPECT_EQ(raft->ammo, 0);
}
TEST_F(VehiclesTest, SecondaryCraftFromInventoryAndCargo) {
  // On foot with no craft: nothing to board.
  EXPECT_EQ(BoardSecondaryCraft(game(), 2), 3);
  EXPECT_TRUE(Has("Vehicles in standard inventory:\nNone\n"));

  // Aboard the cart with a skiff in the inventory and one in the cargo.
  std::shared_ptr<VehicleObject> cart(game().vehicles->Take(Park(2)));
  cart->cargo = std::make_unique<Container>();
  ASSERT_EQ(EnterVehicle(game(), cart), 1);
  Give(Skiff, 1);
  pc().inventory.Find(Skiff)->vehicle->name = "Swan";
  InvEntry carried;
  carried.defId = Skiff;
  carried.quantity = 1;
  carried.vehicle = std::make_shared<VehicleObject>();
  carried.vehicle->defId = 1;
  carried.vehicle->def = game().scenario.defs.vehicles->Find(1);
  carried.vehicle->name = "Gull";
  cart->cargo->entries.push_back(carried);

  out().clear();
  Type("3");
  EXPECT_EQ(BoardSecondaryCraft(game(), 2), 2);
  EXPECT_TRUE(Has("1: Skiff\nVehicles in cargo:\n2: Skiff\nWhich? INVALID SELECTION\n"));
  EXPECT_EQ(pc().vehicle, cart);

  // The cargo's craft: the cart is left on the party's cell.
  Type("2");
  ASSERT_EQ(BoardSecondaryCraft(game(), 2), 1);
  ASSERT_NE(pc().vehicle, nullptr);
  ASSERT_TRUE(pc().vehicle->name);
  EXPECT_EQ(*pc().vehicle->name, "Gull");
  VehicleObject* left = VehicleAt(game(), game().playerX, game().playerY);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->defId, 2);
  ASSERT_NE(left->cargo, nullptr);
  EXPECT_TRUE(left->cargo->entries.empty());

  // The inventory's craft, with a full vehicle list: refused, nothing lost.
  for (int i = 0; i < game().vehicles->Size(); ++i) CreateApplyVehicle(game(), 3, 0, 0);
  Type("1");
  EXPECT_EQ(BoardSecondaryCraft(game(), 2), 2);
  EXPECT_EQ(*pc().vehicle->name, "Gull");
  EXPECT_EQ(Held(Skiff), 1);
}
}  // namespace

namespace {
TEST_F(VehiclesTest, WindTypesHoldTheVehicle) {
  struct Case {
    int type, wind, dx, dy, result;
  };
  // Wind values: 1-4 blowing towards north, east, south, west; 5 calm.
  const Case cases[] = {
      {0, 5, 1, 0, 2},  // no wind type: the wind does not matter
      {1, 5, 1, 0, 3},  // sails: no headway in a calm
      {1, 2, 1, 0, 2},  // with the wind
      {1, 2, 0, -1, 2}, // across it
      {2, 5, -1, 0, 3}, // a kite: not in a calm
      {2, 2, 1, 0, 3},  // nor with the wind
      {2, 2, -1, 0, 2}, // but against it
      {3, 5, 0, 1, 3},
      {3, 3, 0, 1, 2},
      {1, 0, 1, 0, 2},  // no wind set
  };
  std::shared_ptr<VehicleObject> raft(game().vehicles->Take(Park(3)));
  RemoveObject(game(), KindVehicle, raft->id, true);
  ASSERT_EQ(EnterVehicle(game(), raft), 1);
  VehicleDef* def = game().scenario.defs.vehicles->Find(3);
  for (const Case& c : cases) {
    def->wind = uint8_t(c.type);
    game().currentWind = uint8_t(c.wind);
    game().playerX = 2, game().playerY = 1;
    EXPECT_EQ(MovePlayer(game(), c.dx, c.dy), c.result) << c.type << " " << c.wind << " " << c.dx << c.dy;
  }
}
}  // namespace

namespace {
TEST_F(VehiclesTest, ForceBoardOnlyWhereThePartyCannotStand) {
  EXPECT_EQ(ForceBoard(game()), 1);  // no vehicle here
  const int id = Park(3);
  pc().ownCap = CapabilityLand;
  EXPECT_EQ(ForceBoard(game()), 1);  // grass carries the party
  EXPECT_EQ(pc().vehicle, nullptr);
  pc().ownCap = CapabilityWater;
  EXPECT_EQ(ForceBoard(game()), 2);
  ASSERT_NE(pc().vehicle, nullptr);
  EXPECT_EQ(pc().vehicle->defId, 3);
  EXPECT_EQ(game().vehicles->Get(id), nullptr);
  EXPECT_EQ(ForceBoard(game()), 1);  // already aboard
}
}  // namespace
