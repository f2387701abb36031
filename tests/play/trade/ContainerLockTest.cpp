// Traps on chests opened with Get: found and disarmed, or sprung on the
// party, after which the chest may still open.
#include <string>
#include <vector>

#include "play/objects/Objects.h"
#include "TradeFixture.h"
#include "play/items/ItemCommands.h"
#include "platform/Random.h"
#include "platform/RandomInt.h"
#include "scenario/EffectTable.h"
#include "scenario/RuleTables.h"

namespace {
// 1 a needle (4 damage; difficulty 200, so that every save against it
// fails); 2 the same with TRAPMULTI; 3 a cell mark without a power.
const char kTraps[] =
    "LIST: 3\n"
    "DEF: 1 POWER\nPOWER: DAMAGE \"Needle\"\nDAMAGE: 0 0 4\nSAVE: 200\n"
    "DEF: 2 POWER\nTRAPMULTI\nPOWER: DAMAGE \"Blade\"\nDAMAGE: 0 0 4\nSAVE: 200\n"
    "DEF: 3 LDOOR\n";

class ChestTrapTest : public TradeTest {
 protected:
  ChestTrapTest() {
    game().scenario.effects = LoadEffectTableText(kTraps, "effects.dat", 65000);
    TreasureEx("LIST: 1\nTABLE: 1 1\nA: 1 5\n");
    game().scenario.classes = std::make_unique<ClassTable>(1);
    game().scenario.classes->Set(1, std::make_unique<ClassRecord>());
    pc().cls = 1;
    pc().level = 1;
    pc().body.hp = 20;
    Attributes(0, 0);
    out().clear();
  }
  // A chest paying table 1 (five coins) with the trap `effect` (TRAP:).
  int TrappedChest(int effect) {
    const int id = Place(Chest, 2, 1);
    MapItem(id)->refType = 1;
    MapItem(id)->refId2 = uint16_t(effect);
    MapItem(id)->refId = 1;
    return id;
  }
  void Skill(int traps) { game().scenario.classes->Get(1)->traps = uint8_t(traps); }
  // Seeds the generator so that the next rolls of RandomInt(1, 100) are `rolls`.
  static void NextRolls(const std::vector<int>& rolls) {
    for (uint32_t seed = 0;; ++seed) {
      SeedRandom(seed);
      bool all = true;
      for (int r : rolls) all = all && RandomInt(1, 100) == r;
      if (all) return SeedRandom(seed);
    }
  }
};
}  // namespace

TEST_F(ChestTrapTest, FoundAndDisarmedOrSprung) {
  const std::string sprung = "Needle causes 4 damage!\n";
  struct Case {
    int skill, unskilled;
    std::vector<int> rolls;  // the chance without skill, the disarm roll, the save
    std::string text;
  } cases[] = {
      // Trap skill 100 at level 1: 50 + 200 beats the difficulty of 200.
      {100, 0, {50}, "Needle found and disarmed!\n"},
      {100, 0, {100}, "Needle found and disarmed! (critical success)\n"},
      {100, 0, {1, 50}, sprung},  // a roll of 1 always fails
      {1, 0, {99, 50}, sprung},   // 99 + 2 falls short
      // Without skill: never by default, by the scenario's chance otherwise.
      {0, 0, {50}, sprung},
      {0, 50, {50, 100}, "Needle found and disarmed! (critical success)\n"},
      {0, 50, {51, 50}, sprung},
  };
  for (const Case& c : cases) {
    Skill(c.skill);
    game().scenario.config.trapUnskilled = uint8_t(c.unskilled);
    pc().body.hp = 20;
    const int id = TrappedChest(1);
    out().clear();
    Keys({' '});
    NextRolls(c.rolls);
    ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
    // Disarmed or sprung, the chest opens and pays.
    EXPECT_EQ(out(), "GET Chest\n" + c.text + "You gain: Coin: 5\nCMD: ") << c.skill << " " << c.rolls[0];
    EXPECT_EQ(pc().body.hp, c.text == sprung ? 16 : 20);
    EXPECT_EQ(MapItem(id), nullptr);
  }
  EXPECT_EQ(Held(Coin), 35);
  EXPECT_EQ(turns, 7);
  // At verbosity 3 the roll is shown.
  game().verbosity = 3;
  Skill(100);
  TrappedChest(1);
  out().clear();
  Keys({' '});
  NextRolls({50});
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest\nFind/disarm trap roll: 50  Modified: 250\nNeedle found and disarmed!\n"
                   "You gain: Coin: 5\nCMD: ");
}

TEST_F(ChestTrapTest, ASprungTrapMayKeepTheChestShut) {
  // It brings the character down: the chest stays.
  pc().body.hp = 3;
  int id = TrappedChest(1);
  NextRolls({50});
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest\nNeedle causes 4 damage!\nCMD: ");
  EXPECT_EQ(pc().body.hp, 0);
  EXPECT_NE(MapItem(id), nullptr);
  RemoveObject(game(), KindItem, uint16_t(id), true);
  // TRAPMULTI: a failed save keeps it shut; a save made lets it open.
  pc().body.hp = 20;
  id = TrappedChest(2);
  out().clear();
  NextRolls({50});
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest\nBlade causes 4 damage!\nCMD: ");
  EXPECT_NE(MapItem(id), nullptr);
  out().clear();
  Keys({' '});
  NextRolls({100});
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest\nCritical success!\nBlade evaded!\nYou gain: Coin: 5\nCMD: ");
  EXPECT_EQ(MapItem(id), nullptr);
  EXPECT_EQ(Held(Coin), 5);
  EXPECT_EQ(turns, 3);
}

TEST_F(ChestTrapTest, TrapsThatAreNotPowers) {
  // A trap the table does not hold, and a non-power trap that is searched.
  for (int trap : {9, 3}) {
    Skill(trap == 3 ? 1 : 0);
    const int id = TrappedChest(trap);
    out().clear();
    EXPECT_EQ(FinishCommand(game(), GetCommand(game())), 0);
    EXPECT_EQ(out(), "GET Chest\nERROR (PreprocessGetContainer): " +
                         std::string(trap == 9 ? "Trap 9 undefined\n" : "Power for trap 3 undefined\n"));
    EXPECT_NE(MapItem(id), nullptr);
    RemoveObject(game(), KindItem, uint16_t(id), true);
  }
  // Not searched, a non-power trap does nothing and the chest opens.
  Skill(0);
  TrappedChest(3);
  out().clear();
  Keys({' '});
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest\nYou gain: Coin: 5\nCMD: ");
}

TEST_F(ChestTrapTest, TheKeyPassesTheTrapAndForcingTheLockSpringsIt) {
  // Locked with CONKEY:, trapped by the definition's EFFECT:.
  game().scenario.defs.items->Find(Chest)->attackEffect = 1;
  auto locked = [&] {
    const int id = Place(Chest, 2, 1);
    MapItem(id)->refType = 2;
    MapItem(id)->refId2 = Key;
    MapItem(id)->refId = 1;
    return id;
  };
  locked();
  Keys({'Y', ' '});
  NextRolls({50});
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest\nLocked!  No key will fit.\nBypass lock? YES\nNeedle causes 4 damage!\nYou gain: Coin: 5\n"
                   "CMD: ");
  EXPECT_EQ(pc().body.hp, 16);
  Give(Key, 1);
  const int id = locked();
  out().clear();
  Keys({' '});
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET Chest\nLocked!  Unlocked with Key\nYou gain: Coin: 5\nCMD: ");
  EXPECT_EQ(pc().body.hp, 16);
  EXPECT_EQ(MapItem(id), nullptr);
}
