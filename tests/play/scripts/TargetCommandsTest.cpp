// SelectTarget and SelectTargetEx, and the commands that act on the chosen
// cell: SetAttackTargetCreature, DamageSelectedTarget,
// DoEffectSelectedTarget, SelectCreateAlly and CreateAlly.
#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "ScriptCommandFixture.h"
#include "play/Combat.h"
#include "play/scripts/CreatureScripts.h"
#include "scenario/EffectTable.h"

namespace {
// Adds a selection runner and a cell check to the script fixture. Every selection starts from the
// invalid cell (-1, -1).
class TargetScripts : public ScriptCommandTest {
 protected:
  // Runs a selection: line 10 tells whether it was called off.
  void Select(const std::string& command) {
    out.clear();
    // Starting at (-1, -1) means `At` passes only when the selection wrote a cell.
    Context().positionX = Context().positionY = -1;
    EXPECT_TRUE(Run("1 " + command + "\n2 GOTO 0\n10 CheckState ABORT 20\n11 GOTO 0\n20 M ABORTED\n")) << out;
  }
  bool At(int x, int y) { return Context().positionX == x && Context().positionY == y; }
};

TEST_F(TargetScripts, ADirectionPicksTheNeighbouringCell) {
  Start();
  // From the party on (2, 2), Right picks the east neighbour (3, 2) without any jump.
  Keys({keys::Right});
  Select("SelectTarget 10");
  EXPECT_EQ(out, "-EAST");
  EXPECT_TRUE(At(3, 2));
  // Escape calls the spell off: a jump with ABORT.
  Keys({keys::Escape});
  Select("SelectTarget 10");
  EXPECT_EQ(out, "-NOTHING!\nABORTED\n");
  // Over the west edge, which wraps, onto the far side; the north edge does not.
  game->playerX = 0;
  game->playerY = 0;
  Keys({keys::Left});
  Select("SelectTarget 10");
  EXPECT_TRUE(At(7, 0));
  // Up from row 0 crosses the north edge, which does not wrap. The result is "NOT HERE!" and an
  // aborted jump.
  Keys({keys::Up});
  Select("SelectTargetEx -TAG 10");
  EXPECT_EQ(out, "-NORTHNOT HERE!\nABORTED\n");
  // With a range the target cursor picks the cell; without a drawn map it
  // cannot, and the selection is called off.
  Select("SelectTargetEx -TAG 10 -RANGE 3");
  EXPECT_EQ(out, "-ABORTED\n");
}

TEST_F(TargetScripts, FirstPersonTakesTheCellAhead) {
  Start();
  // A `viewMode` of 2 takes the first-person path. The cell ahead of (2, 2) facing east is (3, 2),
  // and no key is read.
  game->viewMode = 2;
  game->facing = 1;  // east
  Select("SelectTarget 10");
  EXPECT_EQ(out, "-");
  EXPECT_TRUE(At(3, 2));
  // Giving a range in first person is an error, not a selection.
  EXPECT_EQ(Fails("SelectTarget 10 3"), "SCRIPT ERROR (SelectTarget): Range unsupported for FP\nSCRIPT ERROR: Line 0\n");
  // -FPMODE 1 reads one key: Space is the party's cell, Up the cell ahead,
  // every other key calls it off.
  Keys({keys::Space});
  Select("SelectTargetEx -TAG 10 -FPMODE 1");
  EXPECT_TRUE(At(2, 2));
  Keys({keys::Up});
  Select("SelectTargetEx -TAG 10 -FPMODE 1");
  EXPECT_EQ(out, "-AHEAD");
  EXPECT_TRUE(At(3, 2));
  Keys({keys::Left});
  Select("SelectTargetEx -TAG 10 -FPMODE 1");
  EXPECT_EQ(out, "-NOTHING!\nABORTED\n");
}

TEST_F(TargetScripts, NoZoomRefusesOnZoomMaps) {
  Start();
  // With `aiAttackType` 3 fights go to zoom maps. NOZOOM then refuses with "NOT HERE!" and jumps
  // to its tag 10.
  game->mapData.aiAttackType = 3;
  EXPECT_TRUE(Jumps("SelectTarget 9 0 NOZOOM 10"));
  EXPECT_EQ(out, "-NOT HERE!\nJUMP\n");
  EXPECT_TRUE(Jumps("SelectTargetEx -TAG 9 -NOZOOM 10"));
  // Back at 0, the Down key selects normally and the NOZOOM tag is not taken.
  game->mapData.aiAttackType = 0;
  Keys({keys::Down});
  EXPECT_FALSE(Jumps("SelectTarget 9 0 NOZOOM 10"));
  EXPECT_EQ(Fails("SelectTargetEx -WIDE 3"), "SCRIPT ERROR (SelectTargetEx): Invalid option: -WIDE\nSCRIPT ERROR: Line 0\n");
  Keys({keys::Escape});
  // Only the error text is searched for, because the selection may print before the tag is
  // rejected.
  EXPECT_NE(Fails("SelectTargetEx -TAG 77").find("SCRIPT ERROR (SelectTargetEx): Invalid tag 77"), std::string::npos);
}

TEST_F(TargetScripts, AttacksOnTheChosenCell) {
  Start();
  CreatureObject& rat = *Rat();
  // Nothing stands on (6, 2), since the rat is on (5, 2), so the attack misses and jumps.
  Context().positionX = 6, Context().positionY = 2;
  EXPECT_TRUE(Jumps("SetAttackTargetCreature 10"));
  EXPECT_EQ(out, "--MISS\nJUMP\n");
  Context().positionX = 5;
  EXPECT_FALSE(Jumps("SetAttackTargetCreature 10"));
  // A hit on the rat's cell makes the rat script creature 0, which the damage commands then act
  // on.
  EXPECT_EQ(ScriptCreature(*game, Context(), 0), &rat);

  rat.hp = 4;
  // 1d1+1 always rolls 2, taking the rat from 4 to 2 HP. That is 50%, and it sends the rat into
  // retreat.
  ASSERT_TRUE(Run("1 DamageSelectedTarget 1d1+1\n"));
  EXPECT_EQ(out, "--HIT!!! (50% Rat)\n");
  EXPECT_EQ(rat.hp, 2);
  EXPECT_EQ(rat.state, StateRetreat);
  // At verbosity 3 a Damage line follows the hit. Here 1 damage leaves 1 of 4 HP, shown as 25%.
  game->verbosity = 3;
  out.clear();
  ASSERT_TRUE(Run("1 DamageSelectedTarget 1d1\n"));
  EXPECT_EQ(out, "--HIT!!! (Rat)\nDamage: 1 (HP:25%)\n");
  out.clear();
  ASSERT_TRUE(Run("1 DamageSelectedTarget 1d1\n"));
  // The last point of HP kills the rat, and it is removed from the creature list.
  EXPECT_EQ(out.find("--HIT!!! (Rat)\nDamage: 1 (HP:0%)\nRat KILLED!\n"), 0u) << out;
  EXPECT_EQ(game->creatures->Get(1), nullptr);
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"DamageSelectedTarget 5", "SCRIPT ERROR (DamageSelectedTarget): Invalid amount argument \"5\""},
      {"DamageSelectedTarget 1d4 -POISON", "SCRIPT ERROR (DamageSelectedTarget): Invalid option: -POISON"},
      {"DoEffectSelectedTarget 3 -LOUD", "SCRIPT ERROR (DoEffectSelectedTarget): Invalid option: -LOUD"},
      {"DoEffectSelectedTarget 3 -SAVEMOD", "SCRIPT ERROR (DoEffectSelectedTarget -SAVEMOD): Argument underrun"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fails(c.command), std::string(c.message) + "\nSCRIPT ERROR: Line 0\n") << c.command;
  // Nothing stands there now: the effect has nothing to act on.
  ASSERT_TRUE(Run("1 DoEffectSelectedTarget 3\n"));
  EXPECT_EQ(Context().lastResult, StateInc);
}

TEST_F(TargetScripts, EffectsOnTheChosenCellAndOnTheCharacter) {
  Start();
  // Effect 1 does a fixed 9 damage ("Fire"). Effect 2 paralyses movement for 2 ("Web").
  game->scenario.effects = LoadEffectTableText(
      "LIST: 2\nDEF: 1 POWER\nPOWER: DAMAGE \"Fire\"\nDAMAGE: 0 0 9\n"
      "DEF: 2 POWER\nPOWER: LPARALYZE \"Web\"\nDURATION: 2\n",
      "effects.dat", 65000);
  ASSERT_NE(game->scenario.effects, nullptr);
  CreatureObject& rat = *Rat();
  Context().positionX = 5, Context().positionY = 2;
  // -DURMOD 3 adds to the base duration of 2, giving 5. -QUIET drops the hit line, and the rat
  // lives, so the death tag 10 is not taken.
  ASSERT_TRUE(Run("1 DoEffectSelectedTarget 2 -DURMOD 3 -QUIET -DTAG 10\n2 GOTO 0\n10 M DIED\n")) << out;
  EXPECT_EQ(rat.moveImmobile, 5);
  EXPECT_EQ(out.find("--HIT!!!"), std::string::npos);
  EXPECT_EQ(out.find("DIED"), std::string::npos);
  out.clear();
  ASSERT_TRUE(Run("1 DoEffectSelectedTarget 1 -CASTERMOD -CMTL 3 -DTAG 10\n2 GOTO 0\n10 M DIED\n")) << out;
  EXPECT_EQ(out.find("--HIT!!!\n"), 0u) << out;
  EXPECT_NE(out.find("Rat KILLED!"), std::string::npos);
  EXPECT_NE(out.find("DIED"), std::string::npos);
  EXPECT_EQ(game->creatures->Get(1), nullptr);
  // The active character's own effect.
  ASSERT_TRUE(Run("1 Effect 2\n")) << out;
  // Without a modifier the character gets the base duration of 2.
  EXPECT_EQ(game->pc->body.moveImmobile, 2);
  // The table lists only effects 1 and 2, so effect 7 fails.
  EXPECT_NE(Fails("Effect 7").find("SCRIPT ERROR (Effect): Effect 7 failed\n"), std::string::npos);
}

TEST(CasterBonusLevels, LevelsAboveTheLimitCountByThresholds) {
  // Each row is level, limit and expected count. A limit of 0 leaves the level as it is, and so do
  // levels up to 7 with limit 5. Past that the count grows more slowly: 9 still gives 7, 10 gives
  // 8, 14 gives 9 and 19 gives 10.
  const int cases[][3] = {{7, 0, 7}, {3, 5, 3}, {6, 5, 6}, {7, 5, 7}, {9, 5, 7}, {10, 5, 8}, {14, 5, 9}, {19, 5, 10}};
  for (const auto& c : cases) EXPECT_EQ(CasterBonusLevels(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST_F(TargetScripts, AlliesAreMadeBesideTheParty) {
  Start();
  // Without closest targeting, the selection refuses and jumps.
  EXPECT_TRUE(Jumps("SelectCreateAlly C1 10"));
  EXPECT_EQ(out, "-NOT HERE!\nJUMP\n");  // only with closest targeting
  game->turn.ai.closestTargeting = true;
  Keys({keys::Down});
  // Down picks (2, 3), south of the party. The cell is free, so there is no jump.
  EXPECT_FALSE(Jumps("SelectCreateAlly C1 10"));
  EXPECT_EQ(out, "-SOUTH\n");
  EXPECT_TRUE(At(2, 3));
  Keys({keys::Down});
  // For WATER the same southern cell is reported blocked and the command jumps.
  EXPECT_TRUE(Jumps("SelectCreateAlly WATER 10"));
  EXPECT_EQ(out, "-SOUTH-BLOCKED!\nJUMP\n");
  EXPECT_EQ(Fails("SelectCreateAlly C9 10"), "SCRIPT ERROR (SelectCreateAlly): Could not get creature 9\nSCRIPT ERROR: Line 0\n");

  // The ally is made on the chosen cell (2, 3). -SETTARGET makes it script creature 0, and
  // -SETHOSTILE makes it hostile without making it an enemy of the party.
  ASSERT_TRUE(Run("1 CreateAlly 1 -SETTARGET -SETHOSTILE\n")) << out;
  CreatureObject* ally = CreatureAt(*game, 2, 3);
  ASSERT_NE(ally, nullptr);
  EXPECT_TRUE(IsAlly(*ally));
  EXPECT_FALSE(ally->attackTarget & TargetPCs);
  EXPECT_FALSE(IsPartyEnemy(*game, *ally));
  EXPECT_EQ(ally->state, StateHostile);
  EXPECT_EQ(ScriptCreature(*game, Context(), 0), ally);
  // The error is searched for rather than compared whole, since other output may come before it.
  const std::string failed = Fails("CreateAlly 9");
  EXPECT_NE(failed.find("SCRIPT ERROR (CreateAlly): Failed to create and apply creature to map\n"), std::string::npos);

  // A member of a split party standing there keeps the cell taken.
  Keys({keys::Left});
  // West of the party, (1, 2) is free at first.
  EXPECT_FALSE(Jumps("SelectCreateAlly C1 10"));
  game->party.active = 1;
  game->party.size = 2;
  game->party.members.resize(2);
  game->party.members[1] = LoadPCTemplate(*game);
  // The second member stands on (1, 2), so the same selection now finds that cell blocked.
  game->party.members[1]->body.x = 1, game->party.members[1]->body.y = 2;
  Keys({keys::Left});
  EXPECT_TRUE(Jumps("SelectCreateAlly C1 10"));
  EXPECT_EQ(out, "-WEST-BLOCKED!\nJUMP\n");
}
}  // namespace
