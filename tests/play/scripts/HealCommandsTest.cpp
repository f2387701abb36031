// Heal and Cure on a creature of the map (CreatureValue) and the cures of
// the active character.
#include "ScriptCommandFixture.h"
#include "play/scripts/CreatureScripts.h"

namespace {
class HealScripts : public ScriptCommandTest {};

TEST_F(HealScripts, HealingACreatureShowsItsShareOfTheMaximum) {
  Start();
  // Four HP is the rat's maximum, so after `hp = 1` a heal of 2 leaves it at 3 of 4, which is
  // shown as 75%.
  CreatureObject& rat = *Rat();  // 4 HP at most
  rat.hp = 1;
  // TARGET resolves to `creatureValue`, and creature 1 of the list is the rat.
  Context().creatureValue = CreatureRef(*game, 1);
  ASSERT_TRUE(Run("1 Heal 2 TARGET\n"));
  EXPECT_EQ(out, "Rat gained 2 HP (total=75%)\n");
  out.clear();
  // With -SHOWHPM the line shows current and maximum HP instead of a share. A heal of 5 from 3
  // stops at the maximum of 4, so the gain is 1.
  ASSERT_TRUE(Run("1 Heal 5 TARGET -SHOWHPM\n"));
  EXPECT_EQ(out, "Rat gained 1 HP (4/4)\n");
  out.clear();
  // The rat is already full, so with SKIPNE the heal prints nothing and only sets `lastResult` to
  // StateInc.
  ASSERT_TRUE(Run("1 Heal MAX TARGET SKIPNE\n"));
  EXPECT_EQ(out, "");
  EXPECT_EQ(Context().lastResult, StateInc);
  // An empty reference leaves TARGET with no creature, so the command fails instead of acting.
  Context().creatureValue = ObjectRef();
  EXPECT_EQ(Fails("Heal 2 TARGET"), "SCRIPT ERROR (Heal): Target creature undefined\nSCRIPT ERROR: Line 0\n");
}

TEST_F(HealScripts, CureRemovesOnlyWhatIsThere) {
  Start();
  game->pc->body.poisonEffect = 3;
  ASSERT_TRUE(Run("1 Cure\n"));
  EXPECT_EQ(out, "You are cured!\n");
  EXPECT_EQ(game->pc->body.poisonEffect, 0);
  out.clear();
  // Curing a state the character does not have prints "No effect" and still counts as StateInc.
  ASSERT_TRUE(Run("1 Cure -SLEEP\n"));  // awake already
  EXPECT_EQ(out, "No effect\n");
  EXPECT_EQ(Context().lastResult, StateInc);

  CreatureObject& rat = *Rat();
  rat.moveImmobile = 2;
  rat.attackImmobile = 2;
  Context().creatureValue = CreatureRef(*game, 1);
  out.clear();
  // -NOMOVE clears only `moveImmobile`. `attackImmobile` stays at 2, as the next checks show.
  ASSERT_TRUE(Run("1 Cure TARGET -NOMOVE\n"));
  EXPECT_EQ(out, "Rat is cured!\n");
  EXPECT_EQ(rat.moveImmobile, 0);
  EXPECT_EQ(rat.attackImmobile, 2);
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"Cure -FAST", "SCRIPT ERROR (Cure): Invalid option: -FAST"},
      {"Heal", "SCRIPT ERROR (Heal): Argument underrun"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fails(c.command), std::string(c.message) + "\nSCRIPT ERROR: Line 0\n") << c.command;
  Context().creatureValue = ObjectRef();
  EXPECT_EQ(Fails("Cure TARGET"), "SCRIPT ERROR (Cure): Target creature undefined\nSCRIPT ERROR: Line 0\n");
}
}  // namespace
