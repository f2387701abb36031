// SetCreature, SetMapCreatures and SetItem.
#include "play/objects/Objects.h"
#include "ScriptCommandFixture.h"
#include "play/Combat.h"
#include "play/items/ItemRefs.h"

namespace {
// The script command fixture is reused as it stands. In these tests creature 1 is the rat and
// creature 3 does not exist.
class CreatureSets : public ScriptCommandTest {};

// Several options can be applied in one SetCreature. A value with a "+" is added to the current
// one: a delay of 2 plus 3 gives 5, and an hp of 9 plus 2 gives 11. "MIN n" only raises a value,
// and it is accepted with or without the space.
TEST_F(CreatureSets, SetCreatureOptions) {
  Start();
  CreatureObject& rat = *Rat();
  ASSERT_TRUE(Run("1 SetCreature 1 -BEHAVIOR WANDER -TARGET SETALLY -GROUP 3 -TGROUP 5 -DELAY 2 -HP 9 -MET\n"));
  EXPECT_EQ(rat.state, StateWander);
  EXPECT_TRUE(IsAlly(rat));
  // SETALLY leaves the party out of the rat's targets.
  EXPECT_FALSE(rat.attackTarget & TargetPCs);
  EXPECT_EQ(rat.groupId, 3);
  EXPECT_EQ(rat.targetGroup, 5);
  EXPECT_EQ(rat.delay, 2);
  EXPECT_EQ(rat.hp, 9);
  EXPECT_TRUE(rat.flags & CreatureMet);
  ASSERT_TRUE(Run("1 SetCreature 1 -DELAY +3 -HP +2 -TARGET SETENEMY\n"));
  EXPECT_EQ(rat.delay, 5);
  EXPECT_EQ(rat.hp, 11);
  EXPECT_FALSE(IsAlly(rat));
  ASSERT_TRUE(Run("1 SetCreature 1 -DELAY MIN 4\n2 SetCreature 1 -DELAY MIN7 -TARGET NOTPC\n"));
  EXPECT_EQ(rat.delay, 7);  // 5 stays at least 4, then is raised to 7
  EXPECT_FALSE(rat.attackTarget & TargetPCs);

  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"SetCreature 3 -MET", "SCRIPT ERROR (SetCreature): Could not get creature 3"},
      {"SetCreature 1 -BEHAVIOR SLEEPY", "SCRIPT ERROR (SetCreature -BEHAVIOR): Invalid value: SLEEPY"},
      {"SetCreature 1 -TARGET ALL", "SCRIPT ERROR (SetCreature -TARGET): Invalid value: ALL"},
      {"SetCreature 1 -HP", "SCRIPT ERROR (SetCreature -HP): Argument underrun"},
      {"SetCreature 1 -COLOUR 3", "SCRIPT ERROR (SetCreature): Invalid option: -COLOUR"},
      {"SetMapCreatures SHUFFLE", "SCRIPT ERROR (SetMapCreatures): Invalid option: SHUFFLE"},
      {"SetMapCreatures RESETPOS 8 0", "SCRIPT ERROR (SetMapCreatures): Start X 8 out of range (width 8)"},
      {"SetMapCreatures RESETPOS 2 2 1 3", "SCRIPT ERROR (SetMapCreatures): End X 1 less than start X 2"},
      {"SetItem HAND", "SCRIPT ERROR (SetItem): Invalid item option: HAND"},
      {"SetItem TARGET -CHARGES 2", "SCRIPT ERROR (SetItem TARGET): Could not get item from script target object"},
      {"SetItem INV", "SCRIPT ERROR (SetItem INV): Argument underrun"},
      {"SetItem INV 2 -QUANTITY 1", "SCRIPT ERROR (SetItem INV): Could not get item 2"},
      {"SetItem INV 1 -CHARGES", "SCRIPT ERROR (SetItem -CHARGES): Argument underrun"},
      {"SetItem INV 1 -QUANTITY", "SCRIPT ERROR (SetItem -QUANTITY): Argument underrun"},
      {"SetItem INV 1 -COLOUR 2", "SCRIPT ERROR (SetItem): Invalid option: -COLOUR"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fails(c.command), std::string(c.message) + "\nSCRIPT ERROR: Line 0\n") << c.command;
}

TEST_F(CreatureSets, ShiftedCreaturesAreMetAgainUntilBlocked) {
  Start();
  // The rat on (5, 2) shifted east over the rectangle (4, 2)-(5, 2) moves
  // on with every cell it reaches: to (6, 2), one beyond the right edge.
  ASSERT_TRUE(Run("1 SetMapCreatures SHIFTPOS 1 0 4 2 5 2\n")) << out;
  EXPECT_EQ(Rat()->x, 6);
  EXPECT_EQ(CreatureAt(*game, 6, 2), Rat());
  EXPECT_EQ(CreatureAt(*game, 5, 2), nullptr);
  // Over the whole row it runs to the map's edge.
  ASSERT_TRUE(Run("1 SetMapCreatures SHIFTPOS 1 0 0 2 7 2\n"));
  EXPECT_EQ(Rat()->x, 7);
  // Westward it is not met again: one shift per command, until the cave's
  // entrance on (4, 2) stops it.
  ASSERT_TRUE(Run("1 SetMapCreatures SHIFTPOS -1 0\n"));
  EXPECT_EQ(Rat()->x, 6);
  // The first shift moves the rat from 6 to 5. The second is blocked by the entrance on (4, 2).
  ASSERT_TRUE(Run("1 SetMapCreatures SHIFTPOS -1 0\n2 SetMapCreatures SHIFTPOS -1 0\n"));
  EXPECT_EQ(Rat()->x, 5);
  // Home again, then calmed.
  ASSERT_TRUE(Run("1 SetMapCreatures RESETPOS\n2 SetMapCreatures BEHAVIOR-STATIC PC 7 5\n"));
  EXPECT_EQ(Rat()->x, Rat()->homeX);
  EXPECT_EQ(Rat()->y, Rat()->homeY);
  EXPECT_EQ(Rat()->state, StateStatic);
  ASSERT_TRUE(Run("1 SetMapCreatures BEHAVIOR-WANDER 0 0 4 5\n"));  // the rat is outside
  EXPECT_EQ(Rat()->state, StateStatic);
}

// SetItem sets quantities and charges to the given values rather than adding to them. INV picks an
// item from the character's inventory by definition id, and TARGET uses the item held in the
// script context's target value. MAX restores the charges of the item's definition.
TEST_F(CreatureSets, SetItemChangesChargesAndQuantity) {
  Start();
  ASSERT_TRUE(Run("1 SetItem INV 1 -QUANTITY 25 -CHARGES 3\n")) << out;  // 10 coins held
  EXPECT_EQ(game->pc->inventory.Quantity(1), 25);
  EXPECT_EQ(game->pc->inventory.Find(1)->charges, 3);
  ASSERT_TRUE(Run("1 SetItem INV 1 -QUANTITY 4\n"));
  EXPECT_EQ(game->pc->inventory.Quantity(1), 4);
  Context().targetValue = MapItemRef(*game, 1);
  ASSERT_TRUE(Run("1 SetItem TARGET -QUANTITY 7 -CHARGES MAX\n"));
  EXPECT_EQ(game->items->Get(1)->quantity, 7);
  EXPECT_EQ(game->items->Get(1)->charges, game->items->Get(1)->def->charges);
}
}  // namespace
