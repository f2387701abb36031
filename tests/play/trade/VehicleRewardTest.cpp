// Vehicle rewards: the character boards a new vehicle, and a vehicle is
// never lost; a store's or an offer's vehicle that cannot be given is not
// paid for.
#include <functional>
#include <string>

#include "play/objects/Objects.h"
#include "TradeFixture.h"
#include "play/trade/Offers.h"
#include "play/trade/Reward.h"
#include "play/trade/Store.h"
#include "play/vehicles/Vehicles.h"

class VehicleRewardTest : public TradeTest {
 protected:
  VehicleRewardTest() { game().scenario.defs.vehicles->Find(1)->maxHp = 40; }
  static Reward Boat() { return Reward{RewardVehicle, 1, 3}; }
  // Fills the map's vehicle list but for `free` slots.
  void FillVehicles(int free) {
    while (game().vehicles->Count() < game().vehicles->Size() - free) CreateApplyVehicle(game(), 1, 0, 0);
  }
  int Aboard() const { return world.game.pc->vehicle ? world.game.pc->vehicle->defId : 0; }
};

TEST_F(VehicleRewardTest, TheCharacterBoardsANewVehicle) {
  FillVehicles(0);
  ASSERT_EQ(ApplyReward(game(), Boat()), 1);
  ASSERT_EQ(Aboard(), 1);
  EXPECT_EQ(pc().vehicle->hp, 40);
  EXPECT_EQ(game().Capability(), CapabilityWater);
  // Aboard, it is in no map list and on no cell; none was needed free.
  EXPECT_EQ(game().vehicles->Count(), game().vehicles->Size());
  EXPECT_EQ(GetVehicleAt(game(), game().playerX, game().playerY), nullptr);
  EXPECT_EQ(out(), "");
}

TEST_F(VehicleRewardTest, TheVehicleAboardIsSetDownOnTheCell) {
  ASSERT_EQ(ApplyReward(game(), Boat()), 1);
  pc().vehicle->name = "Old Gull";
  // One free slot is enough: the new vehicle needs none.
  FillVehicles(1);
  ASSERT_EQ(ApplyReward(game(), Boat()), 1);
  ASSERT_NE(pc().vehicle, nullptr);
  EXPECT_FALSE(pc().vehicle->name);
  VehicleObject* old = GetVehicleAt(game(), game().playerX, game().playerY);
  ASSERT_NE(old, nullptr);
  ASSERT_TRUE(old->name);
  EXPECT_EQ(*old->name, "Old Gull");
}

TEST_F(VehicleRewardTest, NothingGivenWhenItCannotBePlacedOrBoarded) {
  const struct {
    const char* name;
    std::function<void(CGame&)> setUp;
    Reward reward;
    const char* message;
  } cases[] = {
      {"undefined", [](CGame&) {}, Reward{RewardVehicle, 9, 1},
       "ERROR (ApplyReward): Could not get vehicle definition 9\n"},
      {"split party",
       [](CGame& g) {
         g.party.active = 1;
         g.party.size = 2;
         g.party.split = 1;
       },
       Boat(), "You must gather your party before you can board\n"},
  };
  for (const auto& c : cases) {
    c.setUp(game());
    const int before = game().vehicles->Count();
    out().clear();
    EXPECT_EQ(ApplyReward(game(), c.reward), 0) << c.name;
    EXPECT_EQ(out(), c.message) << c.name;
    EXPECT_EQ(Aboard(), 0) << c.name;
    EXPECT_EQ(game().vehicles->Count(), before) << c.name;
    game().party.split = 0;
    game().party.size = 0;
    for (int id = 1; id <= game().vehicles->Size(); ++id) RemoveObject(game(), KindVehicle, uint16_t(id), true);
  }
  // Aboard with a full list: the vehicle aboard cannot be set down, so it
  // stays and nothing new is given.
  ASSERT_EQ(ApplyReward(game(), Boat()), 1);
  pc().vehicle->name = "Old Gull";
  FillVehicles(0);
  out().clear();
  EXPECT_EQ(ApplyReward(game(), Boat()), 0);
  EXPECT_EQ(out(), "ERROR (ApplyReward): Could not place vehicle on map\n");
  ASSERT_NE(pc().vehicle, nullptr);
  ASSERT_TRUE(pc().vehicle->name);
  EXPECT_EQ(*pc().vehicle->name, "Old Gull");
  EXPECT_EQ(game().vehicles->Count(), game().vehicles->Size());
}

TEST_F(VehicleRewardTest, AStoreSellsOneVehicleAndRefundsOneItCannotGive) {
  Stores("LIST: 1\nSTORE: 1 3 1.0\nE: VEHICLE 1 30 1 \"Skiff\" <NULL>\nPROMPT: 1 0 0\nUSECREDIT: 1\n");
  CreatureObject* merchant = world.Add(world.Def("Shipwright"), 3, 1, 0);
  Give(Coin, 50);
  const CGStore& store = *game().trade.stores->Find(1)->store;
  const int held = 50 - int(store.BuyPrice(store.entries[0], StorePriceFactor(game())));
  // No "How many?": one vehicle is boarded, so one is paid for.
  Type("1");
  ASSERT_EQ(DoStore(game(), 1, merchant, StoreBuyOnly), 1);
  EXPECT_FALSE(Has("How many?"));
  EXPECT_EQ(Aboard(), 1);
  EXPECT_EQ(Held(Coin), held);

  // With no room for the vehicle aboard, neither the gold nor the credit
  // is taken.
  FillVehicles(0);
  merchant->credit = 15;
  out().clear();
  Type("1");
  EXPECT_EQ(DoStore(game(), 1, merchant, StoreBuyOnly), 0);
  EXPECT_TRUE(Has("ERROR (DoStore): Could not give result\n"));
  EXPECT_EQ(Held(Coin), held);
  EXPECT_EQ(merchant->credit, 15);
}

TEST_F(VehicleRewardTest, AnOfferThatCannotBeGivenIsNotPaid) {
  NpcDef npc;
  npc.name = "Ferryman";
  npc.offer = std::make_unique<OfferDef>();
  npc.offer->kind = RewardVehicle;
  npc.offer->id = 1;
  npc.offer->chance = 100;
  npc.offer->onceFlag = 5;
  CreatureObject* ferryman = world.Add(world.Def("Ferryman"), 3, 1, 0);
  ferryman->npcDef = &npc;
  game().scenario.config.offerMult = 1;
  Give(Coin, 30);
  // Aboard a boat on a map whose vehicle list is full: it cannot be set
  // down, so the new one cannot be given.
  ASSERT_EQ(ApplyReward(game(), Boat()), 1);
  pc().vehicle->name = "Old Gull";
  FillVehicles(0);
  Keys({keys::Right});
  Type("10");
  EXPECT_EQ(FinishCommand(game(), OfferCommand(game())), 0);
  EXPECT_EQ(Held(Coin), 30);
  EXPECT_EQ(Flag(5), 0);
  ASSERT_TRUE(pc().vehicle->name);
  EXPECT_EQ(*pc().vehicle->name, "Old Gull");
  // With room, the same offer boards the ferryman's vehicle.
  RemoveObject(game(), KindVehicle, 1, true);
  Keys({keys::Right});
  Type("10");
  EXPECT_EQ(FinishCommand(game(), OfferCommand(game())), 1);
  EXPECT_EQ(Held(Coin), 20);
  EXPECT_EQ(Flag(5), 1);
  ASSERT_NE(pc().vehicle, nullptr);
  EXPECT_FALSE(pc().vehicle->name);
}
