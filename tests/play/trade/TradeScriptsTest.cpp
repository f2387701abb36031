// The store, treasure and cargo script commands.
#include <string>

#include "play/objects/Objects.h"
#include "TradeFixture.h"

// Vehicle definition 1 gets 100 hit points, room for 5000 cargo and type 3. BoatHere puts one on
// the player's square at (2, 1).
class TradeScriptsTest : public TradeTest {
 protected:
  TradeScriptsTest() {
    VehicleDef* def = game().scenario.defs.vehicles->Find(1);
    def->maxHp = 100;
    def->cargo = 5000;
    def->type = 3;
  }
  VehicleObject* BoatHere() { return game().vehicles->Get(CreateApplyVehicle(game(), 1, 2, 1)); }
};

TEST_F(TradeScriptsTest, TreasureAndBuy) {
  TreasureEx("LIST: 1\nTABLE: 1 1\nA: 1 7\n");
  // Table 1 pays 7 coins, and a successful run returns 0.
  EXPECT_EQ(Run("1 Treasure 1"), 0);
  EXPECT_EQ(Held(Coin), 7);
  out().clear();
  // Table 2 lies beyond the list, so the treasure error is followed by the script error and the
  // run fails.
  EXPECT_EQ(Run("1 Treasure 2"), Failed);
  EXPECT_EQ(out(), "ERROR (ApplyTreasureTableEx): Missing treasure table 2\nSCRIPT ERROR: Line 0\n");
  Stores("LIST: 1\nSTORE: 1 1\nE: ITEM 3 5 1 \"Sword\" <NULL>\nPROMPT: 0 0 0\nSELL: 100\n");
  out().clear();
  // The sword costs 5, leaving 2 of the 7 coins.
  EXPECT_NE(Run("1 Buy 1 -BUY"), Failed);
  EXPECT_EQ(Held(Sword), 1);
  EXPECT_EQ(Held(Coin), 2);
  // With SELL: 100 the sword sells back for the full 5, restoring 7 coins.
  EXPECT_NE(Run("1 Buy 1 -SELL"), Failed);
  EXPECT_EQ(Held(Sword), 0);
  EXPECT_EQ(Held(Coin), 7);
  out().clear();
  EXPECT_EQ(Run("1 Buy 1 -LEND"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (Buy): Invalid option: -LEND\nSCRIPT ERROR: Line 0\n");
  out().clear();
  EXPECT_EQ(Run("1 Buy 2\n2 GiveItem 3"), Failed);  // a failing store ends the run
  EXPECT_EQ(out(), "ERROR (DoStore): Store 2 undefined\nSCRIPT ERROR: Line 0\n");
}

TEST_F(TradeScriptsTest, CargoGivenSelectedAndSold) {
  // No vehicle here: the jump.
  EXPECT_NE(Run("1 GiveCargo 14 3 3\n2 GiveItem 3\n3 NOOP"), Failed);
  EXPECT_EQ(Held(Sword), 0);
  VehicleObject* boat = BoatHere();
  ctx().amountValue = 4;
  EXPECT_NE(Run("1 GiveCargo 14 3 3 -QMULT\n2 GiveItem 3\n3 NOOP"), Failed);
  ASSERT_NE(boat->cargo, nullptr);
  EXPECT_EQ(boat->cargo->entries[0].quantity, 12);
  EXPECT_EQ(Held(Sword), 1);
  EXPECT_NE(Run("1 GiveCargo 10 600 3\n2 GiveItem 3\n3 NOOP"), Failed);  // not enough room: the jump
  EXPECT_TRUE(Has("There is not enough room"));
  EXPECT_EQ(Held(Sword), 1);
  // Select the bread, sell 5 of it at 3 each (price factor off).
  out().clear();
  Type("1");
  Type("5");
  Keys({'Y'});
  EXPECT_NE(Run("1 SelectCargo 2 4 14 3\n2 BREAK\n3 SellSelectedCargo 3 4 -EXACT\n4 NOOP"), Failed);
  EXPECT_TRUE(Has("0: None\n1: 12 Bread\nWhich? How many (you have 12)? "));
  EXPECT_TRUE(Has("One of those is worth 3, so for 5 that is 15.  Sell? YES\n"));
  EXPECT_EQ(boat->cargo->entries[0].quantity, 7);
  EXPECT_EQ(Held(Coin), 15);
  EXPECT_EQ(ctx().numberValue, 0);
  out().clear();
  // Without a SelectCargo earlier in the run, the sell fails.
  EXPECT_EQ(Run("1 SellSelectedCargo 3 2\n2 NOOP"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (SellSelectedCargo): SelectCargo has not been run\nSCRIPT ERROR: Line 0\n");
}

TEST_F(TradeScriptsTest, CheckVehicleConditions) {
  // Each case: the script line's words; whether it jumps (GiveItem 3 skipped).
  VehicleObject* boat = BoatHere();
  // The boat has 49 of its 100 hit points.
  boat->hp = 49;
  const struct {
    const char* words;
    bool jumps;
  } cases[] = {
      {"CPOS NONE", false},      {"CPOS !NONE", true},   {"PC NONE", true},
      {"CPOS VTYPE 3", true},    {"CPOS VTYPE 2", false}, {"CPOS HASHP", true},
      {"CPOS HP 50%", true},     {"CPOS HP 50", false},   {"CPOS !HP 50", true},
      {"CPOS DEFID 2 DEFID 1", true}, {"CURRENT NONE", true}, {"CPOS -INCZM NONE", false},
  };
  for (const auto& c : cases) {
    pc().inventory.Remove(Sword);
    EXPECT_NE(Run(std::string("1 CheckVehicle ") + c.words + " 3\n2 GiveItem 3\n3 NOOP"), Failed) << c.words;
    EXPECT_EQ(Held(Sword), c.jumps ? 0 : 1) << c.words;
  }
  out().clear();
  // BOAT is not a vehicle word the command accepts, and WET below is not an accepted condition.
  EXPECT_EQ(Run("1 CheckVehicle BOAT NONE 3"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (CheckVehicle): Invalid vehicle: BOAT\nSCRIPT ERROR: Line 0\n");
  out().clear();
  EXPECT_EQ(Run("1 CheckVehicle CPOS WET 3"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (CheckVehicle): Invalid option: WET\nSCRIPT ERROR: Line 0\n");
}

TEST_F(TradeScriptsTest, CheckVehicleForceBoard) {
  // Each case: the character's own capability, the script line's words,
  // whether it jumps and whether the party ends aboard.
  const struct {
    int capability;
    const char* words;
    bool jumps, aboard;
  } cases[] = {
      {CapabilityLand, "PC -FORCEBOARD DEFID 1", false, false},  // it stands on grass by itself
      {CapabilityWater, "PC -FORCEBOARD DEFID 1", true, true},
      {CapabilityWater, "PC !NONE -FORCEBOARD NONE", false, true},  // each test of its own subject
      {CapabilityWater, "CPOS -FORCEBOARD NONE", false, true},
  };
  for (const auto& c : cases) {
    // Every vehicle is removed, the party is set ashore at (2, 1) and a fresh boat is placed
    // there, so each case starts the same.
    for (int id = 1; id <= game().vehicles->Size(); ++id) RemoveObject(game(), KindVehicle, uint16_t(id), true);
    pc().vehicle.reset();
    pc().inventory.Remove(Sword);
    game().playerX = 2;
    game().playerY = 1;
    BoatHere();
    // In these cases the character boards only when water is its own capability; on land it stays
    // put.
    pc().ownCap = uint16_t(c.capability);
    EXPECT_NE(Run(std::string("1 CheckVehicle ") + c.words + " 3\n2 GiveItem 3\n3 NOOP"), Failed) << c.words;
    EXPECT_EQ(Held(Sword), c.jumps ? 0 : 1) << c.words;
    EXPECT_EQ(pc().vehicle != nullptr, c.aboard) << c.words;
    // Boarding takes the boat off the map, so a boat still at (2, 1) must go with the party not
    // being aboard.
    EXPECT_EQ(VehicleAt(game(), 2, 1) == nullptr, c.aboard) << c.words;
  }
}
