// Creature, item and condition tests of scripts, and Anger.
#include "ScriptCommandFixture.h"
#include "play/Combat.h"
#include "play/scripts/CreatureScripts.h"

namespace {
// Fixture for the script test commands and Anger. In these tests creature 1 is the rat, creature 3
// does not exist, and Jumps reports whether a command jumps to tag 10.
class CreatureTests : public ScriptCommandTest {};

// Each case is checked against the untouched start state, so only the rat and map items 1 and 2
// are present.
TEST_F(CreatureTests, CreatureAndItemTestsJumpWhenTheyHold) {
  Start();
  const struct {
    const char* command;
    bool jumps;
  } cases[] = {
      {"CheckCreature GONE 1 10", false},
      {"CheckCreature !GONE 1 10", true},
      {"CheckCreature GONE 3 10", true},
      {"CheckCreature GONE 0 10", true},  // no CreatureValue
      {"CheckCreature PEACEFUL 1 10", false},
      {"CheckCreature !RETREAT 1 10", true},
      {"CheckCreature PEACEFUL 3 10", false},
      {"CheckCreatureEx 1 PEACEFUL ENEMY 10", true},
      {"CheckCreatureEx 1 DEFID 2 TYPE 9 10", false},
      {"CheckCreatureEx 1 DEFID 1 10", true},
      {"CheckCreatureEx 1 !MET 10", true},
      {"CheckCreatureEx 1 PC FEARLESS 10", false},
      {"CheckCreatureEx 3 GONE 10", true},
      {"CheckCreatureEx 3 ENEMY !ENEMY 10", true},
      {"CheckCreatures 1-4 ENEMY 10", true},
      {"CheckCreatures 2-4 ENEMY RETREAT 10", false},
      {"CheckCreatures 2-4 !ENEMY 10", true},  // a missing creature is no enemy
      {"CheckCreatures 2-4 SKIPGONE !ENEMY 10", false},
      {"CheckCreatures 1 ATTACKINGPC 10", true},
      {"CheckCreatures 3-1 ENEMY 10", false},  // the high end counts as the low end
      {"CheckMapItemEx 1 GONE 10", false},
      {"CheckMapItemEx 5 GONE 10", true},
      {"CheckMapItemEx 1 POS 3 2 10", true},
      {"CheckMapItemEx 1 POS -1 2 10", true},
      {"CheckMapItemEx 1 POS 4 -1 10", false},
      {"CheckMapItemEx 1 !POS 4 -1 10", true},
      {"CheckMapItemEx 5 POS -1 -1 10", false},
      {"CheckMapItemEx 5 !POS -1 -1 10", false},  // off the map: no jump either way
      {"CheckMapItemEx 2 DEFID 2 10", true},
      {"CheckMapItemEx 2 !DEFID 2 10", false},
      {"CheckCombat 1 10", true},
      {"CheckCombat 3 10", false},
      {"CheckIncap 10", false},
      {"CheckCondition WOUNDED 10", false},
      {"CheckCondition POISONED 10", false},
  };
  // The accumulated output is streamed on failure to show what the command printed.
  for (const auto& c : cases) EXPECT_EQ(Jumps(c.command), c.jumps) << c.command << "\n" << out;

  // A retreating rat, known by the cell it stands on; a wounded, poisoned,
  // delayed character.
  Rat()->state = StateCornered;
  // Setting the script position to the rat's cell is what lets TARGET find the rat.
  Context().positionX = 5, Context().positionY = 2;
  EXPECT_TRUE(Jumps("CheckCreature RETREAT 1 10"));
  EXPECT_TRUE(Jumps("CheckCreatureEx TARGET RETREAT 10"));
  EXPECT_FALSE(Jumps("CheckCreatures 1 ATTACKINGPC 10"));
  EXPECT_TRUE(Jumps("CheckCreatures 1 RETREAT 10"));
  // hp 3 makes the character wounded, and one delay turn makes it incapacitated.
  game->pc->body.hp = 3;
  game->pc->body.poisonEffect = 2;
  game->turn.wait.delayTurns = 1;
  EXPECT_TRUE(Jumps("CheckCondition WOUNDED 10"));
  EXPECT_TRUE(Jumps("CheckCondition POISONED 10"));
  EXPECT_TRUE(Jumps("CheckIncap 10"));
  // A static rat is out of combat and counts as peaceful.
  Rat()->state = StateStatic;
  EXPECT_FALSE(Jumps("CheckCombat 1 10"));
  EXPECT_TRUE(Jumps("CheckCreature PEACEFUL 1 10"));
}

// Each bad argument ends the run with a message naming the command, and with the option where it
// has one.
TEST_F(CreatureTests, BadArgumentsEndTheRun) {
  Start();
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"CheckCreature ANGRY 1 10", "SCRIPT ERROR (CheckCreature): Invalid type \"ANGRY\""},
      {"CheckCreature GONE 1", "SCRIPT ERROR (CheckCreature): Argument underrun"},
      {"CheckCreature GONE 3 77", "SCRIPT ERROR (CheckCreature): Invalid tag 77"},
      {"CheckCreatureEx 1 HUNGRY 10", "SCRIPT ERROR (CheckCreatureEx): Invalid condition: HUNGRY"},
      {"CheckCreatureEx 1 DEFID 10", "SCRIPT ERROR (CheckCreatureEx DEFID): Argument underrun"},
      {"CheckCreatureEx 1 TYPE 10", "SCRIPT ERROR (CheckCreatureEx TYPE): Argument underrun"},
      {"CheckCreatures 1 HUNGRY 10", "SCRIPT ERROR (CheckCreatures): Invalid condition: HUNGRY"},
      {"CheckCreatures 1 ENEMY 77", "SCRIPT ERROR (CheckCreatures): Invalid tag 77"},
      {"CheckMapItemEx 1 NEAR 10", "SCRIPT ERROR (CheckMapItemEx): Invalid condition \"NEAR\""},
      {"CheckMapItemEx 1 POS 3 10", "SCRIPT ERROR (CheckMapItemEx POS): Argument underrun"},
      {"CheckMapItemEx 1 DEFID 10", "SCRIPT ERROR (CheckMapItemEx DEFID): Argument underrun"},
      {"CheckCombat 0 10", "SCRIPT ERROR (CheckCombat): Current creature undefined"},
      {"CheckCombat 1 77", "SCRIPT ERROR (CheckCombat): Invalid tag 77"},
      {"CheckCondition HAPPY 10", "SCRIPT ERROR (CheckCondition): Invalid type \"HAPPY\""},
      {"Anger", "SCRIPT ERROR (Anger): Current creature undefined"},
      {"Anger ID 0", "SCRIPT ERROR (Anger): Invalid ID"},
      {"Anger ALL", "SCRIPT ERROR (Anger): Invalid type \"ALL\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fails(c.command), std::string(c.message) + "\nSCRIPT ERROR: Line 0\n") << c.command;
}

// Anger turns creatures into enemies of the party. ID picks one creature, DEFENDERS picks a group,
// and CURRENT picks the script's current creature.
TEST_F(CreatureTests, AngerTurnsCreaturesOnTheParty) {
  Start();
  CreatureObject& rat = *Rat();
  rat.state = StateStatic;
  rat.attackTarget = TargetPCEnemies;
  // Angering the missing creature 3 does nothing and raises no error. Angering creature 1 then
  // proceeds.
  ASSERT_TRUE(Run("1 Anger ID 3\n2 Anger ID 1\n"));  // a missing creature: nothing
  EXPECT_TRUE(rat.attackTarget & TargetPCs);
  EXPECT_FALSE(IsAlly(rat));
  // The rat was static, and so peaceful, when it was angered, and it keeps the CreaturePeaceful
  // flag.
  EXPECT_TRUE(rat.flags & CreaturePeaceful);  // it was peaceful when angered
  rat.attackTarget = TargetPCEnemies;
  rat.groupId = 4;
  // DEFENDERS 3 does not touch the rat, whose group is 4.
  ASSERT_TRUE(Run("1 Anger DEFENDERS 3\n"));
  EXPECT_TRUE(IsAlly(rat));
  ASSERT_TRUE(Run("1 Anger DEFENDERS 4\n"));
  EXPECT_FALSE(IsAlly(rat));
  rat.attackTarget = TargetPCEnemies;
  // CURRENT reads the creature from the script context's creature value.
  Context().creatureValue = CreatureRef(*game, 1);
  ASSERT_TRUE(Run("1 Anger CURRENT\n"));
  EXPECT_FALSE(IsAlly(rat));
}
}  // namespace
