// Boarding with a craft to store, mounts, the escape craft and the vehicle
// weapon.
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "../items/ItemsFixture.h"
#include "play/TurnCycle.h"
#include "play/items/ItemCommands.h"
#include "scenario/EffectTable.h"
#include "play/vehicles/VehicleRules.h"
#include "play/vehicles/Vehicles.h"

namespace {
// The item fixture's definitions with a cannon, its balls and a saddle.
const char* const kDefs =
    "ILIST: 18\n"
    "I: 1 \"Coin\" 12 CURRENCY 0\n"
    "I: 3 \"Sword\" 12 WEAPON 3\nWEAPON: 2 1 8 2 1 0\n"
    "I: 10 \"Rock\" 12 TOOL 10\n"
    "I: 11 \"Skiff\" 12 VEHICLE 2\nVEHICLE: 1\n"
    "I: 15 \"Cannon\" 12 WEAPON 0\nWEAPON: 50 3 6 4 6 2\nAMMOTYPE: 3\n"
    "I: 16 \"Ball\" 12 TOOL 1\nWEAPON: 10 0 0 1 0 0\nAMMO: 3\n"
    "I: 17 \"Saddle\" 12 TOOL 1\n"
    "I: 18 \"Ram\" 12 WEAPON 0\nWEAPON: 0 1 1 0 1 3\nAMMOTYPE: 3\n"
    "END\n"
    "VLIST: 4\n"
    "V: 1 \"Skiff\" 12 0 WATER 1.0 0\nITEMDEF: 11\nHP: 5\n"
    "V: 2 \"Galleon\" 20 0 LAND 1.0 0\nCARGOCAP: 6000\nITEMS: 15 0 0\nHP: 40\n"
    "V: 3 \"Horse\" 21 0 LAND 0.5 0\nHP: 10\nITEMS: 18 0 0\n"
    "V: 4 \"Raft\" 22 0 LAND 1.0 0\n"
    "END\n";

// Item definition ids as numbered in kDefs; the Ball's AMMO 3 matches the AMMOTYPE 3 of both the
// Cannon and the Ram, so either can fire it.
enum { Cannon = 15, Ball = 16, Saddle = 17 };

// Item fixture whose item and vehicle tables come from kDefs, with helpers that park a vehicle on
// the party's cell, board one and fill a vehicle's hold.
class BoardFireTest : public ItemsTest {
 protected:
  BoardFireTest() {
    // Drops the fixture's item and vehicle tables and reloads both from kDefs, then resizes the
    // inventory to the new item count so it matches the reloaded table; the transcript is cleared
    // so each test starts from empty output.
    ObjDefTables& defs = game().scenario.defs;
    defs.items.reset();
    defs.vehicles.reset();
    LoadCreateDefsText(defs, 'I', kDefs, "objdefs.dat");
    LoadCreateDefsText(defs, 'V', kDefs, "objdefs.dat");
    pc().inventory.Resize(defs.items->Count());
    world.out.clear();
  }
  // Creates a vehicle of `def` on the party's cell and returns the id CreateApplyVehicle gives it
  // in the map's list.
  int Park(int def) { return CreateApplyVehicle(game(), uint16_t(def), game().playerX, game().playerY); }
  // Aboard a vehicle of `def` (taken from the party's cell).
  VehicleObject& Aboard(int def) {
    // Take moves the vehicle out of the map list into a shared_ptr and RemoveObject clears it from
    // the cell, so EnterVehicle boards it. The returned reference relies on the party keeping its
    // share; once the party leaves the vehicle it must not be used.
    std::shared_ptr<VehicleObject> v(game().vehicles->Take(Park(def)));
    RemoveObject(game(), KindVehicle, v->id, true);
    EXPECT_EQ(EnterVehicle(game(), v), 1);
    return *v;
  }
  // Appends `n` of item `def` to the hold, making the container on first use; the hold's weight is
  // not changed here, which is why CargoRefusals sets it by hand.
  void Load(VehicleObject& v, int def, int n) {
    InvEntry e;
    e.id = e.defId = uint16_t(def);
    e.quantity = n;
    if (!v.cargo) v.cargo = std::make_unique<Container>();
    v.cargo->entries.push_back(e);
  }
};

// The raft has no ITEMDEF, so boarding the galleon from it is refused; the skiff (ITEMDEF 11) can
// be stored.
TEST_F(BoardFireTest, StoringTheCraftInTheCargoOrTheInventory) {
  // A raft cannot be carried.
  Aboard(4);
  Park(2);
  HandleOverheadKey(game(), 'B');
  EXPECT_TRUE(Has("BOARD Galleon\nTHINK AGAIN Hero\n"));
  EXPECT_EQ(pc().vehicle->defId, 4);
  std::shared_ptr<VehicleObject> raft;
  LeaveVehicle(game(), &raft);

  // In the skiff: another key aborts, C stores it in the galleon's cargo.
  Aboard(1).name = "Swan";
  out().clear();
  Keys({'Q'});
  HandleOverheadKey(game(), 'B');
  EXPECT_TRUE(Has("Store craft:\nI: Inventory\nC: Cargo\nWhere? NONE\nAborted!\n"));
  EXPECT_EQ(pc().vehicle->defId, 1);
  Keys({'C'});
  HandleOverheadKey(game(), 'B');
  EXPECT_TRUE(Has("Where? CARGO\n"));
  ASSERT_EQ(pc().vehicle->defId, 2);
  ASSERT_EQ(pc().vehicle->cargo->entries.size(), 1u);
  const InvEntry& stored = pc().vehicle->cargo->entries[0];
  EXPECT_EQ(stored.defId, Skiff);
  ASSERT_NE(stored.vehicle, nullptr);
  EXPECT_EQ(*stored.vehicle->name, "Swan");
  EXPECT_EQ(pc().vehicle->cargo->weight, 2000);
  // Only the store into the cargo took a turn: the refused raft and the aborted prompt took none.
  EXPECT_EQ(turns, 1);

  // Back into the skiff from the cargo (the galleon stays on the cell),
  // then I stores it in the inventory.
  Type("1");
  ASSERT_EQ(BoardSecondaryCraft(game(), 2), 1);
  EXPECT_EQ(pc().vehicle->defId, 1);
  out().clear();
  Keys({'I'});
  HandleOverheadKey(game(), 'B');
  EXPECT_TRUE(Has("Where? INVENTORY\n"));
  EXPECT_EQ(pc().vehicle->defId, 2);
  ASSERT_EQ(Held(Skiff), 1);
  EXPECT_EQ(*pc().inventory.Find(Skiff)->vehicle->name, "Swan");
}

// The galleon's CARGOCAP is 6000; with 5000 already aboard, the skiff's 2000 (the weight the
// previous test shows) would make 7000, so it is refused.
TEST_F(BoardFireTest, CargoRefusals) {
  // No room in a full hold; the raft has no hold at all.
  const int galleon = Park(2);
  Load(*game().vehicles->Get(galleon), Rock, 1);
  game().vehicles->Get(galleon)->cargo->weight = 5000;
  Aboard(1);
  Keys({'C'});
  HandleOverheadKey(game(), 'B');
  EXPECT_TRUE(Has("Where? CARGO\nThere is not enough room\n"));
  EXPECT_EQ(pc().vehicle->defId, 1);
  ASSERT_NE(game().vehicles->Get(galleon), nullptr);
  RemoveObject(game(), KindVehicle, uint16_t(galleon), true);
  // The raft has no CARGOCAP, so it is refused for another reason than weight.
  Park(4);
  out().clear();
  Keys({'C'});
  HandleOverheadKey(game(), 'B');
  EXPECT_TRUE(Has("Where? CARGO\nNo cargo capacity\n"));
  EXPECT_EQ(pc().vehicle->defId, 1);
  // Neither refusal takes a turn.
  EXPECT_EQ(turns, 0);
}

TEST_F(BoardFireTest, MountsNeedTheirBoardingItem) {
  CreatureDef* horse = world.Def("Horse", 20);
  // boardValue1 is the vehicle definition the party boards (the Horse, def 3, as checked below)
  // and boardValue2 the item needed for it, the Saddle.
  horse->boardFlags = BoardFlagBoard | BoardFlagVehicle;
  horse->boardValue1 = 3;
  horse->boardValue2 = Saddle;
  CreatureObject* c = world.Add(horse, game().playerX, game().playerY, StateStatic);
  c->hp = 15;
  HandleOverheadKey(game(), 'B');
  EXPECT_TRUE(Has("BOARD WHAT?\n"));
  EXPECT_EQ(pc().vehicle, nullptr);

  Give(Saddle, 1);
  out().clear();
  HandleOverheadKey(game(), 'B');
  EXPECT_TRUE(Has("BOARD Horse\n"));
  ASSERT_NE(pc().vehicle, nullptr);
  EXPECT_EQ(pc().vehicle->defId, 3);
  EXPECT_EQ(pc().vehicle->hp, 7);  // three quarters of the mount's strength
  // Once boarded, the mount is no longer a creature on the cell.
  EXPECT_EQ(CreatureAt(game(), game().playerX, game().playerY), nullptr);
  EXPECT_EQ(Held(Saddle), 0);  // used up as its definition says

  // A creature that is not a mount cannot be boarded.
  std::shared_ptr<VehicleObject> v;
  LeaveVehicle(game(), &v);
  world.Add(world.Def("Rat"), game().playerX, game().playerY, StateStatic);
  out().clear();
  HandleOverheadKey(game(), 'B');
  EXPECT_TRUE(Has("BOARD WHAT?\n"));
}

TEST_F(BoardFireTest, EscapeCraftReplacesALostVehicle) {
  VehicleObject& galleon = Aboard(2);
  InvEntry craft;
  craft.id = craft.defId = Skiff;
  craft.quantity = 1;
  craft.vehicle = NewVehicleObject(*game().scenario.defs.vehicles->Find(1));
  if (!galleon.cargo) galleon.cargo = std::make_unique<Container>();
  galleon.cargo->entries.push_back(craft);
  galleon.hp = 0;
  // An answer out of range asks again; the skiff needs water and the cell
  // is grass, so it is refused until the party gives up.
  Type("5");
  Type("1");
  Type("0");
  CheckPCVehicle(game());
  EXPECT_TRUE(Has("Your Galleon has been destroyed!\nChecking for escape craft...\n"));
  EXPECT_TRUE(Has("INVALID SELECTION\n"));
  EXPECT_TRUE(Has("NOT HERE!\n"));
  EXPECT_EQ(pc().body.hp, 0);

  // On water the skiff is boarded and the galleon is gone.
  pc().body.hp = 30;
  game().playerMayAct = true;
  // Tile 1 turned to water lets the skiff be set down on the party's cell.
  world.tiles.Find(1)->terrain = CapabilityWater;
  Type("1");
  CheckPCVehicle(game());
  ASSERT_NE(pc().vehicle, nullptr);
  EXPECT_EQ(pc().vehicle->defId, 1);
  EXPECT_EQ(pc().body.hp, 30);
  EXPECT_EQ(VehicleAt(game(), game().playerX, game().playerY), nullptr);
}

TEST_F(BoardFireTest, FireRefusals) {
  struct Case {
    int vehicle;
    int ammo;   // readied
    int balls;  // in the cargo
    const char* text;
  };
  // In order: afoot, the raft with no weapon, the galleon with nothing readied, with a Rock
  // readied (not of ammo type 3), and with Balls readied but none in the hold.
  const Case cases[] = {
      {0, 0, 0, "FIRE WHAT?\n"},
      {4, 0, 0, "FIRE WHAT?\n"},
      {2, 0, 5, "FIRE Ammo not readied!\n"},
      {2, Rock, 5, "FIRE Ammo not readied!\n"},
      {2, Ball, 0, "FIRE Out of ammo!\n"},
  };
  for (const Case& c : cases) {
    if (c.vehicle) {
      VehicleObject& v = Aboard(c.vehicle);
      v.ammo = uint16_t(c.ammo);
      if (c.balls) Load(v, Ball, c.balls);
    }
    out().clear();
    HandleOverheadKey(game(), 'F');
    // Each refusal prints its text and then the next command prompt, nothing more.
    EXPECT_EQ(out(), std::string(c.text) + "CMD: ") << c.text;
    std::shared_ptr<VehicleObject> v;
    // Leaves the vehicle so the next case boards a fresh one.
    LeaveVehicle(game(), &v);
  }
  // No refusal takes a turn.
  EXPECT_EQ(turns, 0);
}

TEST_F(BoardFireTest, DirectShotUsesTheVehicleWeaponAndPaysNoExperience) {
  // The horse carries the Ram (1d1, ammo type 3), so it fires the readied Balls from its own hold.
  VehicleObject& horse = Aboard(3);
  horse.ammo = Ball;
  Load(horse, Ball, 50);
  // The member's own attack and damage values are set so the checks below show the Ram's values
  // were lent only for the shot and then put back.
  pc().def.attackBonus = 7;
  pc().def.damageSides = 9;
  pc().baseAb = 7;
  CreatureDef* rat = world.Def("Rat", 1);
  rat->experience = 50;
  rat->armourClass = 0;
  world.Add(rat, game().playerX + 1, game().playerY, StateHostile);
  game().mapData.food = 30;
  // Seed until the ram (1d1) hits and kills the rat.
  for (uint32_t seed = 1; seed < 200 && CreatureAt(game(), game().playerX + 1, game().playerY); ++seed) {
    SeedRandom(seed);
    Keys({keys::Right});
    HandleOverheadKey(game(), 'F');
  }
  EXPECT_TRUE(Has("FIRE DIRECT-EAST"));
  EXPECT_TRUE(Has("Rat KILLED!"));
  EXPECT_EQ(CreatureAt(game(), game().playerX + 1, game().playerY), nullptr);
  EXPECT_EQ(pc().xp, 0);
  // The member's own values are back, the ram's delay is set.
  EXPECT_EQ(pc().def.attackBonus, 7);
  EXPECT_EQ(pc().def.damageSides, 9);
  EXPECT_EQ(pc().weapon, 0);
  EXPECT_EQ(game().turn.wait.delayTurns, 3);
  // One ball a shot.
  EXPECT_GE(turns, 1);
  // One Ball per turn taken, so the hold holds 50 minus the turns spent.
  EXPECT_EQ(horse.cargo->entries[0].quantity, 50 - turns);
}

TEST_F(BoardFireTest, CancelledTargetUsesNoRound) {
  VehicleObject& galleon = Aboard(2);
  galleon.ammo = Ball;
  Load(galleon, Ball, 2);
  // With rangedAttack set, firing asks for a target; Escape cancels it.
  game().mapData.rangedAttack = 1;
  Keys({keys::Escape});
  HandleOverheadKey(game(), 'F');
  EXPECT_TRUE(Has("FIRE TARGET-\n"));
  EXPECT_TRUE(Has("FIRE--NONE!\n"));
  // The cancelled shot keeps both Balls, takes no turn, puts the member's range back to 0 and
  // clears the firing flag.
  EXPECT_EQ(galleon.cargo->entries[0].quantity, 2);
  EXPECT_EQ(turns, 0);
  EXPECT_EQ(pc().def.range, 0);
  EXPECT_FALSE(game().turn.attack.vehicleFiring);
}
}  // namespace

namespace {
// A parked skiff picked up keeps its name and hp in the inventory entry's vehicle, and the same
// vehicle comes back when it is set down.
TEST_F(BoardFireTest, CarriedCraftIsPickedUpAndSetDown) {
  const int id = Park(1);
  game().vehicles->Get(id)->name = "Swan";
  game().vehicles->Get(id)->hp = 3;
  HandleOverheadKey(game(), 'G');
  EXPECT_TRUE(Has("GET Skiff\n"));
  ASSERT_EQ(Held(Skiff), 1);
  EXPECT_EQ(VehicleAt(game(), game().playerX, game().playerY), nullptr);
  ASSERT_NE(pc().inventory.Find(Skiff)->vehicle, nullptr);

  // The skiff needs water: the grass to the east refuses it.
  out().clear();
  Type("1");
  Keys({keys::Right});
  FinishCommand(game(), UseCommand(game(), 1));
  EXPECT_TRUE(Has("USE Skiff WHERE-EAST\nNOT HERE!\n"));
  EXPECT_EQ(Held(Skiff), 1);
  world.tiles.Find(1)->terrain = CapabilityWater;
  Type("1");
  Keys({keys::Right});
  FinishCommand(game(), UseCommand(game(), 1));
  EXPECT_EQ(Held(Skiff), 0);
  VehicleObject* back = VehicleAt(game(), game().playerX + 1, game().playerY);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(VehicleName(*back)), "Swan");
  EXPECT_EQ(back->hp, 3);

  // Use on the map vehicle opens its cargo (the skiff has none).
  out().clear();
  Keys({keys::Right});
  // Using the map vehicle to the east opens its cargo rather than picking it up.
  FinishCommand(game(), UseCommand(game(), 0));
  EXPECT_TRUE(Has("USE-EAST-Swan\nCARGO\n"));
}
}  // namespace

namespace {
// N then N asks for a new name; N then D goes back to the default and clears the name; an empty
// name cancels and changes nothing.
TEST_F(BoardFireTest, RenamingTheVehicle) {
  VehicleObject& galleon = Aboard(2);
  Keys({'N', 'N'});
  Type("Osprey");
  FinishCommand(game(), UseCommand(game(), 2));
  EXPECT_TRUE(Has("WHICH? RENAME\nDefault: Galleon\nNew (N), default (D), or cancel (other)? NEW\nName? "));
  ASSERT_TRUE(galleon.name);
  EXPECT_EQ(*galleon.name, "Osprey");
  out().clear();
  Keys({'N', 'D'});
  FinishCommand(game(), UseCommand(game(), 2));
  EXPECT_TRUE(Has("VEHICLE: Osprey\n"));
  EXPECT_TRUE(Has("Current: Osprey\nDefault: Galleon\n"));
  EXPECT_FALSE(galleon.name);
  out().clear();
  Keys({'N', 'N'});
  Type("");
  FinishCommand(game(), UseCommand(game(), 2));
  EXPECT_TRUE(Has("Canceled\n"));
  EXPECT_FALSE(galleon.name);
  // Three uses, two turns: the cancelled rename took none.
  EXPECT_EQ(turns, 2);
}
}  // namespace

namespace {
TEST_F(BoardFireTest, ABoardingPointSpeaksForItsTile) {
  // Effect 2 is a BOARD effect with a message; tile 1 carries it, so B with nothing to board on
  // the cell shows the tile's message and takes a turn.
  game().scenario.effects =
      LoadEffectTableText("LIST: 2\nDEF: 2 BOARD\nMESSAGE: \"The ferry has left.\"\n", "effects.dat", 1);
  ASSERT_NE(game().scenario.effects, nullptr);
  world.tiles.Find(1)->effect = 2;
  HandleOverheadKey(game(), 'B');
  EXPECT_TRUE(Has("BOARD \nThe ferry has left.\n")) << out();
  EXPECT_EQ(turns, 1);
}
}  // namespace
