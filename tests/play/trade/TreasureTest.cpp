// Paying out treasure: kill spoils, scripts and chests opened with Get.
#include <string>

#include "play/objects/Objects.h"
#include "TradeFixture.h"
#include "play/items/ItemCommands.h"
#include "play/trade/Treasure.h"

namespace {
// Tables 1..n: each pays one coin and opens the next, the last pays a rock.
std::string Chain(int n) {
  // Tables 1 to n−1 each hold a single S entry naming the next table; only table n pays anything,
  // item 10 once.
  std::string t = "LIST: " + std::to_string(n) + "\n";
  for (int i = 1; i < n; ++i) t += "TABLE: " + std::to_string(i) + " 1\nS: 0 " + std::to_string(i + 1) + "\n";
  return t + "TABLE: " + std::to_string(n) + " 1\nA: 10 1\n";
}
}  // namespace

TEST_F(TradeTest, KillSpoilsAtEachVerbosity) {
  // Table 1 pays 3 arrows and 12 coins through A entries, and bread through an E entry whose dice
  // and bonus are 0, yet one loaf is still given.
  TreasureEx("LIST: 1\nTABLE: 1 3\nA: 7 3\nA: 1 12\nE: 0 14 0 0 0\n");
  // Verbosity 1 prints compact --Name+NN tags, with coin shown as GOLD; verbosity 2 prints one
  // "You gain" line per item.
  game().verbosity = 1;
  ASSERT_EQ(ApplyTreasure(game(), 1, nullptr, TreasureKill), 1);
  EXPECT_EQ(out(), "--Arrow+03--Bread+01--GOLD+12");
  EXPECT_EQ(Held(Coin), 12);
  EXPECT_EQ(Held(Arrow), 3);
  out().clear();
  game().verbosity = 2;
  ASSERT_EQ(ApplyTreasure(game(), 1, nullptr, TreasureKill), 1);
  EXPECT_EQ(out(), "You gain: Arrow: 3\nYou gain: Coin: 12\nYou gain: Bread\n");
}

TEST_F(TradeTest, SelectPicksByRunningTotal) {
  // With weights 1, 1 and 1 the running totals are 1, 2 and 3.
  TreasureEx("LIST: 1\nTABLE: 1 3 SELECT\nE: 1 2\nE: 1 3\nE: 1 14\n");  // weights 1, 1, 1
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(ApplyTreasure(game(), 1, nullptr, TreasurePlain), 1);
    EXPECT_EQ(Held(Potion) + Held(Sword) + Held(Bread), i + 1);  // exactly one each time
  }
  EXPECT_GT(Held(Potion), 0);
  EXPECT_GT(Held(Bread), 0);
}

TEST_F(TradeTest, NestedTablesStopAtSixtyFourLevels) {
  TreasureEx(Chain(64));  // 63 levels below the first: paid
  EXPECT_EQ(ApplyTreasure(game(), 1, nullptr, TreasurePlain), 1);
  EXPECT_EQ(Held(Rock), 1);
  TreasureEx(Chain(65));
  out().clear();
  // One more level makes the run stop with 0 and pay nothing, so the rock count stays 1.
  EXPECT_EQ(ApplyTreasure(game(), 1, nullptr, TreasurePlain), 0);
  EXPECT_EQ(out(), "ERROR (ApplyTreasureTableEx): Too many recursive calls\n");
  EXPECT_EQ(Held(Rock), 1);
}

TEST_F(TradeTest, SimpleTablesWhenNoExtendedSet) {
  // No treasure set is loaded at all.
  EXPECT_EQ(ApplyTreasure(game(), 1, nullptr, TreasureReport), 0);
  EXPECT_EQ(out(), "ERROR (ApplyTreasure): Missing treasure definitions\n");
  // Table 1 holds a rock at chance 0, one sword at chance 100, and item 99, which is not defined;
  // table 2 is listed but never defined.
  Treasure("LIST: 2\nTABLE: 1 3\nE: 0 0 10 0 0 5\nE: 100 0 3 0 0 1\nE: 100 0 99 0 0 1\n");
  out().clear();
  EXPECT_EQ(ApplyTreasure(game(), 1, nullptr, TreasureReport), 0);  // item 99 is missing; the rest is paid
  EXPECT_EQ(Held(Rock), 0);  // chance 0 never pays in the simple tables
  EXPECT_EQ(Held(Sword), 1);
  EXPECT_TRUE(Has("You gain: Sword: 1\n"));
  EXPECT_TRUE(Has("ERROR (ApplyTreasure): Could not get item 99\n"));
  out().clear();
  EXPECT_EQ(ApplyTreasure(game(), 2, nullptr, TreasureReport), 0);
  EXPECT_EQ(out(), "ERROR (ApplyTreasure): Missing treasure table 2\n");
}

TEST_F(TradeTest, WhatCannotBeCarriedGoesToTheGround) {
  TreasureEx("LIST: 1\nTABLE: 1 1\nA: 2 15\n");  // potions: 12 at most
  // 12 potions are carried, and the other 15 − 12 = 3 are put down on the player's square at (2,
  // 1).
  ASSERT_EQ(ApplyTreasure(game(), 1, nullptr, TreasurePlain), 1);
  EXPECT_EQ(Held(Potion), 12);
  ASSERT_NE(ItemAt(game(), 2, 1), nullptr);
  EXPECT_EQ(ItemAt(game(), 2, 1)->quantity, 3);
}

TEST_F(TradeTest, ChestOpensAndLeavesTheMap) {
  TreasureEx("LIST: 2\nTABLE: 2 2\nA: 1 12\nA: 3 1\n");
  game().verbosity = 1;
  // The chest is placed on the player's square at (2, 1), so Get takes it.
  const int id = Place(Chest, 2, 1);
  MapItem(id)->refId = 2;  // ITREASURE:
  // Opening pays table 2 (12 coins and a sword), removes the chest and uses a turn.
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest!\nIt contains coin! (12)\nIt contains a weapon (Sword)\nCMD: ");
  EXPECT_EQ(MapItem(id), nullptr);
  EXPECT_EQ(turns, 1);
  // A chest's own table; one with nothing to give.
  const int own = Place(Chest, 2, 1);
  // The chest's own lines stand in for ITREASURE: size 1 and one bread entry with bonus 2. Here
  // chance 0 still pays, unlike in the simple tables.
  MapItem(own)->treasureTable = {"1", "E: 0 14 0 0 2", "END"};
  out().clear();
  game().verbosity = 2;
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest\nYou gain: Bread: 2\nCMD: ");
  // A chest with neither setting gives nothing.
  Place(Chest, 2, 1);
  out().clear();
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest\nYou gain: Nothing!\nCMD: ");
}

TEST_F(TradeTest, LockedChestNeedsTheKeyCONKEYNames) {
  TreasureEx("LIST: 1\nTABLE: 1 1\nA: 1 5\n");
  const int id = Place(Chest, 2, 1);
  MapItem(id)->refType = 2;  // CONKEY: 12
  MapItem(id)->refId2 = Key;
  MapItem(id)->refId = 1;  // ITREASURE: 1: never taken for the key
  // Without the key in hand the chest cannot be opened.
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest\nLocked!  No key will fit.\nCMD: ");
  ASSERT_NE(MapItem(id), nullptr);  // it stays, and the turn passes
  EXPECT_EQ(turns, 1);
  Give(Key, 1);
  out().clear();
  // The key opens the lock and stays held; table 1 then pays 5 coins and the chest is gone.
  Keys({' '});
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest\nLocked!  Unlocked with Key\nYou gain: Coin: 5\nCMD: ");
  EXPECT_EQ(MapItem(id), nullptr);
  EXPECT_EQ(Held(Key), 1);
}

TEST_F(TradeTest, TrapWithoutEffectsTableIsReported) {
  const int id = Place(Chest, 2, 1);
  MapItem(id)->refType = 1;  // TRAP: 5
  MapItem(id)->refId2 = 5;
  // Trap 5 cannot be looked up without an effects table, so the command returns 0 and the chest
  // stays.
  EXPECT_EQ(FinishCommand(game(), GetCommand(game())), 0);
  EXPECT_EQ(out(), "GET Chest\nERROR (PreprocessGetContainer): Trap 5 undefined\n");
  ASSERT_NE(MapItem(id), nullptr);
  // Locked as well, without the key: the player may leave it.
  MapItem(id)->refType = 2;
  MapItem(id)->refId2 = Key;
  game().scenario.defs.items->Find(Chest)->attackEffect = 5;
  out().clear();
  // 'N' declines to bypass the lock, so nothing is opened.
  Keys({'N'});
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest\nLocked!  No key will fit.\nBypass lock? NO\nCMD: ");
}
