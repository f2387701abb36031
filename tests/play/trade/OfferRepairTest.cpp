// Gifts and offers of NPCs, and the repair yard.
#include <string>

#include "play/objects/Objects.h"
#include "TradeFixture.h"
#include "play/ActionCommands.h"
#include "play/trade/Offers.h"
#include "play/trade/Store.h"

// Puts a healer NPC one square east of the player, who stands at (2, 1), so keys::Right aims at
// it. Its offer adds 20 hit points for at least 10 gold at chance 100 and sets flag 5 once. The
// player starts with 30 coins.
class OfferTest : public TradeTest {
 protected:
  OfferTest() {
    npc.name = "Healer";
    npc.offer = std::make_unique<OfferDef>();
    npc.offer->kind = RewardXhp;
    npc.offer->amount = 20;
    npc.offer->minimum = 10;
    npc.offer->chance = 100;
    npc.offer->acceptText = "You feel better.";
    npc.offer->onceFlag = 5;
    healer = world.Add(world.Def("Healer"), 3, 1, 0);
    healer->npcDef = &npc;
    // Each typed amount is multiplied by 5, as the prompt's "(*5)" shows, so typing 2 offers 10
    // gold, exactly the minimum of 10.
    game().scenario.config.offerMult = 5;
    Give(Coin, 30);
  }
  NpcDef npc;
  CreatureObject* healer = nullptr;
};

TEST_F(OfferTest, AcceptedOnceThenThanked) {
  Keys({keys::Right});
  Type("2");
  // 2 × 5 = 10 gold is taken, leaving 20 of 30; the offer sets flag 5 and costs one turn.
  ASSERT_EQ(FinishCommand(game(), OfferCommand(game())), 1);
  EXPECT_EQ(out(), "OFFER GOLD DIRECT-EAST -- Healer\nHow much (*5)? You feel better.\nCMD: ");
  EXPECT_EQ(pc().body.hp, 50);  // beyond the maximum
  EXPECT_EQ(Held(Coin), 20);
  EXPECT_EQ(Flag(5), 1);
  EXPECT_EQ(turns, 1);
  // Once only: the gold is taken, the decline text or the thanks answer.
  out().clear();
  Keys({keys::Right});
  Type("2");
  // With flag 5 already set the 10 gold is still taken (20 → 10) but no hit points are added, and
  // with no decline text the thanks line is printed.
  ASSERT_EQ(FinishCommand(game(), OfferCommand(game())), 1);
  EXPECT_TRUE(Has("Thank you very much!\n"));
  EXPECT_EQ(Held(Coin), 10);
  // Once a decline text is set it is printed in place of the thanks.
  npc.offer->declineText = "I have done what I can.";
  out().clear();
  Keys({keys::Right});
  Type("1");
  ASSERT_EQ(FinishCommand(game(), OfferCommand(game())), 1);
  EXPECT_TRUE(Has("I have done what I can.\n"));
}

TEST_F(OfferTest, ChanceZeroAcceptsAlwaysWithoutARoll) {
  npc.offer->chance = 0;
  // The generator is seeded, drawn once to learn its first value, then seeded again; had the offer
  // rolled, the draw after it would no longer equal that first value.
  SeedRandom(7);
  const int first = RandomInt(1, 100);
  SeedRandom(7);
  Keys({keys::Right});
  Type("2");
  ASSERT_EQ(FinishCommand(game(), OfferCommand(game())), 1);
  EXPECT_EQ(out(), "OFFER GOLD DIRECT-EAST -- Healer\nHow much (*5)? You feel better.\nCMD: ");
  EXPECT_EQ(pc().body.hp, 50);
  EXPECT_EQ(Held(Coin), 20);
  EXPECT_EQ(Flag(5), 1);
  EXPECT_EQ(RandomInt(1, 100), first);  // the generator was not drawn on
}

TEST_F(OfferTest, NothingOrTooMuchCostsNoTurn) {
  // An amount of 0 and an empty answer both end the offer without taking any gold.
  for (const char* typed : {"0", ""}) {
    out().clear();
    Keys({keys::Right});
    Type(typed);
    ASSERT_EQ(FinishCommand(game(), OfferCommand(game())), 1);
    EXPECT_EQ(Held(Coin), 30) << typed;
  }
  Keys({keys::Right});
  // 7 × 5 = 35 is more than the 30 held, so the offer is refused.
  Type("7");
  ASSERT_EQ(FinishCommand(game(), OfferCommand(game())), 1);
  EXPECT_TRUE(Has("You don't have that much!\n"));
  out().clear();
  // No creature stands west of the player, so the command asks whom to offer to.
  Keys({keys::Left});
  ASSERT_EQ(FinishCommand(game(), OfferCommand(game())), 1);
  EXPECT_TRUE(Has("\nOFFER TO WHOM?\n"));
  // None of these refusals used a turn or spent gold.
  EXPECT_EQ(turns, 0);
  EXPECT_EQ(Held(Coin), 30);
}

TEST_F(OfferTest, GiftGivenOnceWhenItsFlagIsSet) {
  npc.give = std::make_unique<GiveDef>();
  npc.give->kind = RewardItem;
  npc.give->id = Torch;
  npc.give->amount = 2;
  npc.give->doneFlag = 7;
  // Flag 8 must be set before the gift is given, and flag 7 records that it has been given.
  npc.give->requiredFlag = 8;
  npc.give->givenText = "Take these.";
  npc.give->refusalText = "Not now.";
  ASSERT_EQ(GiveGift(game(), *healer), 1);
  EXPECT_EQ(out(), "Not now.\n");
  ctx().World().SetFlag(8, 1);
  out().clear();
  ASSERT_EQ(GiveGift(game(), *healer), 1);
  EXPECT_EQ(out(), "Take these.\n");
  EXPECT_EQ(Held(Torch), 2);
  // Flag 7 is now set, so a third call gives nothing more and the torch count stays 2.
  ASSERT_EQ(GiveGift(game(), *healer), 1);
  EXPECT_EQ(Held(Torch), 2);
}

class RepairTest : public TradeTest {
 protected:
  // The maximum of 100 is set on the definition before the skiff is made at (5, 0), which the
  // store lists as 3E 1N from the player at (2, 1).
  RepairTest() {
    game().scenario.defs.vehicles->Find(1)->maxHp = 100;
    boat = game().vehicles->Get(CreateApplyVehicle(game(), 1, 5, 0));
  }
  VehicleObject* boat = nullptr;
};

TEST_F(RepairTest, MaximumPercentAndFullRepair) {
  // REPSTORE gives store 1 a cost of 1 per point, and MAXP caps repair at 80 per cent.
  Stores("LIST: 1\nREPSTORE: 1 1\nMAXP: 80\nUSEPRICEMOD: 0\n");
  Give(Coin, 100);
  boat->hp = 50;
  Keys({'Y'});
  // Repair stops at 79, so 79 − 50 = 29 points at 1 each cost 29, and 100 − 29 = 71 coins remain.
  ASSERT_EQ(DoStore(game(), 1, nullptr, 0), 1);
  EXPECT_EQ(out(), "Vehicles:\n1: Skiff 50/100 (3E 1N)\nCost: 29, pay? YES\nDone\n");  // 80 per cent of 100 is 79
  EXPECT_EQ(boat->hp, 79);
  EXPECT_EQ(Held(Coin), 71);
  out().clear();
  // At 79 the cap is already reached, so no cost is offered.
  ASSERT_EQ(DoStore(game(), 1, nullptr, 0), 1);
  EXPECT_EQ(out(), "Vehicles:\n1: Skiff 79/100 (3E 1N)\nNo more can be done\n");
}

TEST_F(RepairTest, PartialWork) {
  // 40 missing points at 1 each, times the 0.5 modifier, cost 20.
  Stores("LIST: 1\nREPSTORE: 1 1\nPRICEMOD: 0.5\nUSEPRICEMOD: 0\n");
  Give(Coin, 10);
  boat->hp = 60;
  Keys({'Y', 'Y'});
  // Only 10 is held, so the partial offer buys 10 / 0.5 = 20 points: 60 + 20 = 80, and all the
  // gold is spent.
  ASSERT_EQ(DoStore(game(), 1, nullptr, 0), 1);
  EXPECT_EQ(out(),
            "Vehicles:\n1: Skiff 60/100 (3E 1N)\nCost: 20, pay? YES\n"
            "You don't have that much! (costs 20, you have 10)\nPartial work for 10? YES\nDone\n");
  EXPECT_EQ(boat->hp, 80);
  EXPECT_EQ(Held(Coin), 0);
  // TYPES lists only type 9, so the skiff is not offered for repair.
  Stores("LIST: 1\nREPSTORE: 1 1\nTYPES: 1 9\n");
  out().clear();
  ASSERT_EQ(DoStore(game(), 1, nullptr, 0), 1);
  EXPECT_EQ(out(), "Vehicles:\nNone\n");
  Stores("LIST: 1\nREPSTORE: 1 1\n");
  // A skiff at full strength is still listed but not repaired.
  boat->hp = 100;
  out().clear();
  ASSERT_EQ(DoStore(game(), 1, nullptr, 0), 1);
  EXPECT_EQ(out(), "Vehicles:\n1: Skiff 100/100 (3E 1N)\nNot damaged\n");
}
