// The zoom-fight tests of scripts outside a fight: the zoom start data a
// start script reads, the table tests, the failed jumps, and the enemy
// count of a fight a script counts.
#include "play/objects/Objects.h"
#include "ScriptCommandFixture.h"
#include "play/Combat.h"

namespace {
class ZoomScripts : public ScriptCommandTest {
 protected:
  // The zoom start data: party tile 11, its terrain 5, target tile 13.
  void ZoomStartData() {
    Context().targetValue = ObjectRef();
    Context().targetValue.kind = ScriptObjectKind::ZoomStart;
    Context().targetValue.key1 = 11u | uint64_t(5) << 16 | uint64_t(13) << 32;
  }
};

TEST_F(ZoomScripts, CheckZMComparesOneValueOfTheZoomStartData) {
  Start();
  ZoomStartData();
  const struct {
    const char* command;
    bool jumps;
  } cases[] = {
      {"CheckZM PTerrain 11 10", true}, {"CheckZM PTerrain 5 10", false}, {"CheckZM ETerrain 5 10", true},
      {"CheckZM TTile 13 10", true},    {"CheckZM TTile 11 10", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Jumps(c.command), c.jumps) << c.command << "\n" << out;
}

TEST_F(ZoomScripts, VerifyREMatchesTheEntriesOfATable) {
  Start();
  WriteFile("DATA1\\enctab6.dat", "ENCTABLE: 2 1 100 2\nENC: 1 ITEM 2\nENC: 1 CREATURE 1\n");
  const struct {
    const char* command;
    bool jumps;
  } cases[] = {
      {"VerifyRE 10 -ETAB 6", true},
      {"VerifyRE 10 -ETAB 6 -TYPE ITEM -ID 2", true},
      {"VerifyRE 10 -ETAB 6 -TYPE ITEM -ID 1", false},
      {"VerifyRE 10 -ETAB 6 -ID 1", true},
      {"VerifyRE 10 -ETAB 6 -TYPE VEHICLE", false},
      {"VerifyRE 10 -ETAB 6 -TYPE VEHICLE -NOT", true},
      {"VerifyRE 10 -ETAB 6 -TYPE CREATURE -TERRAIN LAND", true},  // the rat walks on land
      {"VerifyRE 10 -ETAB 6 -TERRAIN WATER -ID 1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Jumps(c.command), c.jumps) << c.command << "\n" << out;
  EXPECT_EQ(Fails("VerifyRE 10 -ETAB 7"), "SCRIPT ERROR (VerifyRE -ETAB): Could not load table 7\nSCRIPT ERROR: Line 0\n");
}

TEST_F(ZoomScripts, AJumpToAMissingTagEndsTheRunWithAnError) {
  Start();
  game->mapData.aiAttackType = 3;  // fights here go to zoom maps
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"CheckZoom ATTACKTYPE 77", "SCRIPT ERROR (CheckZoom): Invalid tag 77"},
      {"CheckZoom !ACTIVE 77", "SCRIPT ERROR (CheckZoom): Invalid tag 77"},
      {"CheckZM TTile 13 77", "SCRIPT ERROR (CheckZM): Invalid tag 77"},
      {"CheckZM Tile 13 77", "SCRIPT ERROR (CheckZM): Invalid type \"Tile\""},
      {"VerifyRE 77 -NOT", "SCRIPT ERROR (VerifyRE): Invalid tag 77"},
      {"VerifyRE 77 -ETAB 0", "SCRIPT ERROR (VerifyRE -ETAB): Invalid value 0"},
      {"VerifyRE 77 -ID", "SCRIPT ERROR (VerifyRE -ID): Argument underrun"},
      {"VerifyRE 77 -ALL", "SCRIPT ERROR (VerifyRE): Invalid option: -ALL"},
      {"InitZMEnemies", "SCRIPT ERROR (InitZMEnemies): Argument underrun"},
      {"InitZMEnemies 3 -TYPECOUNT", "SCRIPT ERROR (InitZMEnemies -TYPECOUNT): Argument underrun"},
      {"InitZMEnemies 3 -CREATURE", "SCRIPT ERROR (InitZMEnemies -CREATURE): Argument underrun"},
      {"InitZMEnemies 3 -ALL", "SCRIPT ERROR (InitZMEnemies): Invalid option: -ALL"},
      {"CreateZMEnemies -CTYPE 1 -NOCDFTYPE 0", "SCRIPT ERROR (CreateZMEnemies -NOCDFTYPE): Given value 0 invalid"},
      {"CreateZMEnemies -POS 1 1 -POS 2 2", "SCRIPT ERROR (CreateZMEnemies -POS): Pos list only allowed once"},
      {"CreateZMEnemies -POSDEF 40", "SCRIPT ERROR (CreateZMEnemies -POSDEF): Invalid DEF tag 40"},
      {"CreateZMEnemies -ETAB OMAP", "SCRIPT ERROR (CreateZMEnemies -ETAB OMAP): Could not get map from buffer"},
      {"CreateZMEnemies -EGTAB OMAP", "SCRIPT ERROR (CreateZMEnemies -EGTAB OMAP): Could not get map from buffer"},
      {"SetZMRetreat -CREATURE 1", "SCRIPT ERROR (SetZMRetreat -CREATURE): Could not get exit map"},
      {"SetZMRetreat -AGAIN", "SCRIPT ERROR (SetZMRetreat): Invalid option: -AGAIN"},
      {"EnterZM -DEFFILE", "SCRIPT ERROR (EnterZM -DEFFILE): Argument underrun"},
  };
  for (const auto& c : cases) {
    ZoomStartData();
    EXPECT_EQ(Fails(c.command), std::string(c.message) + "\nSCRIPT ERROR: Line 0\n") << c.command;
  }
}

TEST_F(ZoomScripts, AngeringACreatureKeepsTheFightsCount) {
  Start();
  // The fight counts the rat, peaceful as it is; angered, it is still the
  // one enemy whose death wins the fight.
  Rat()->state = StateWander;
  ASSERT_TRUE(Run("1 InitZMEnemies COUNT\n2 Anger ID 1\n"));
  EXPECT_EQ(game->zoom.enemyCount, 1);
  out.clear();
  ASSERT_TRUE(Run("1 CreatureDamage 1 DEATH -NOMESSAGE\n"));
  EXPECT_NE(out.find("Victory!"), std::string::npos) << out;
  EXPECT_EQ(game->zoom.enemyCount, 0);
}

// A creature the count does not hold (it came after the count began) is one
// more enemy once angered: the fight is won only when it falls too.
TEST_F(ZoomScripts, AngeringACreatureTheCountDoesNotHoldAddsIt) {
  Start();
  ASSERT_TRUE(Run("1 InitZMEnemies COUNT\n2 MakeMapObj Creature 1 2 3\n")) << out;
  ASSERT_EQ(game->zoom.enemyCount, 1);
  CreatureObject* bystander = CreatureAt(*game, 2, 3);
  ASSERT_NE(bystander, nullptr);
  bystander->state = StateWander;
  const std::string anger = "1 Anger ID " + std::to_string(bystander->id) + "\n";
  ASSERT_TRUE(Run(anger + anger)) << out;  // twice: counted once
  EXPECT_EQ(game->zoom.enemyCount, 2);
  out.clear();
  ASSERT_TRUE(Run("1 CreatureDamage 1 DEATH -NOMESSAGE\n"));
  EXPECT_EQ(out.find("Victory!"), std::string::npos) << out;
  ASSERT_TRUE(Run("1 CreatureDamage " + std::to_string(bystander->id) + " DEATH -NOMESSAGE\n"));
  EXPECT_NE(out.find("Victory!"), std::string::npos) << out;
}
}  // namespace
