// Rest, Yell and MoveNPC.
#include "play/objects/Objects.h"
#include "PlayFixture.h"

#include "play/GameScripts.h"
#include "play/RestYellMove.h"
#include "play/TurnCycle.h"

// Tests here run with the real turn cycle and scripts, and count world turns on the way to the
// cycle.
class RestYellMoveTest : public PlayTest {
 protected:
  void Start(const char* attackType = "CLOSEST") {
    // scenario.dat is rewritten before NewGame so the new game reads the chosen AIATTACKTYPE.
    WriteFile("DATA1\\scenario.dat", std::string("QUORVELLIAN914 DATA V1\nSTARTMAP 1\nCCPOINTS: 30\nVERBOSITY 2\n"
                                                 "AIATTACKTYPE ") + attackType + "\n");
    NewGame();
    UseTurnCycle();
    scripts = std::make_unique<CGameScripts>(*game, 1);
    UseScripts(*game, *scripts);
    game->turn.ai.npcAI = 0;
    // The turns are counted on their way to the turn rules.
    fakes.turns.worldTurn = [this]() {
      ++turns;
      return turnCycle->WorldTurn();
    };
    UseTurns(*game, fakes.turns);
    out.clear();
  }
  int turns = 0;
  // Unlike TypeLine, no Return is queued after the characters.
  void Type(const std::string& text) {
    for (char c : text) PlayKeys::Queue().push_back(-int(static_cast<unsigned char>(c)));
  }
  void TearDown() override {
    // Scripts are released before the base TearDown releases the game they were built with.
    scripts.reset();
    PlayTest::TearDown();
  }
  std::unique_ptr<CGameScripts> scripts;
};

TEST_F(RestYellMoveTest, RestOnlyWhereFightsGoToZoomMaps) {
  Start();
  EXPECT_EQ(FinishCommand(*game, RestCommand(*game)), 1);
  EXPECT_EQ(out, "REST\nNOT HERE!\nCMD: ");
  // Old scripts are released before Start builds a new game and new scripts.
  scripts.reset();
  Start("ZOOM");
  WriteFile("DATA1\\script-rest.dat", "QUORVELLIAN914 DATA V1\nSCRIPT: 5\n1 M \"You rest a while.\"\nEND\n");
  const int before = turns;
  EXPECT_EQ(FinishCommand(*game, RestCommand(*game)), 1);
  EXPECT_EQ(out.rfind("REST\nYou rest a while.\n", 0), 0u) << out;
  EXPECT_EQ(turns, before + 1);  // the turn ended
  // A script that breaks with ABORT prints nothing and ends the command with no turn message.
  WriteFile("DATA1\\script-rest.dat", "QUORVELLIAN914 DATA V1\nSCRIPT: 5\n1 BREAK ABORT\nEND\n");
  out.clear();
  FinishCommand(*game, RestCommand(*game));
  EXPECT_EQ(out, "REST\nCMD: ");
}

TEST_F(RestYellMoveTest, YellRunsItsScriptOrIgnoresTheWords) {
  Start();
  Type("hello\r");
  const int before = turns;
  EXPECT_EQ(FinishCommand(*game, YellCommand(*game)), 1);
  EXPECT_EQ(out.rfind("YELL WHAT? ", 0), 0u);
  EXPECT_EQ(turns, before + 1);
  // An empty queue shows that the whole line, including the Return, was consumed by the prompt.
  EXPECT_TRUE(PlayKeys::Queue().empty());  // the line was read
  WriteFile("DATA1\\script-yell.dat", "QUORVELLIAN914 DATA V1\nSCRIPT: 5\n1 M \"Echoes answer.\"\nEND\n");
  out.clear();
  FinishCommand(*game, YellCommand(*game));
  EXPECT_EQ(out.rfind("YELL WHAT? Echoes answer.\n", 0), 0u) << out;
}

TEST_F(RestYellMoveTest, MoveNPCAsksTheCreatureAndThePlayer) {
  WriteFile("DATA1\\map1.dat",
            "QUORVELLIAN914 DATA V1\nSAVE: 1\nCLIST: 4\nC: 0 1 3 2; 4 0 WANDER\nC: 0 1 5 2\n"
            "C: 0 1 2 4; 4 0 STATIC\nEND\n");
  Start();
  game->playerX = 2, game->playerY = 2;
  CreatureObject* peaceful = CreatureAt(*game, 3, 2);
  ASSERT_NE(peaceful, nullptr);
  Keys({keys::Right, keys::Down});
  FinishCommand(*game, MoveNPCCommand(*game));
  EXPECT_EQ(out.rfind("MOVE NPC -- EAST -- Rat\nWHERE -- SOUTH\n", 0), 0u) << out;
  EXPECT_EQ(peaceful->x, 3);
  EXPECT_EQ(peaceful->y, 3);
  EXPECT_EQ(peaceful->delay, 1);

  // Asked onto the player's cell: the player steps aside first.
  peaceful->delay = 0;
  out.clear();
  // With the player at (3,2), Down picks the rat at (3,3), Up asks it onto the player's cell, and
  // Left sends the player west to (2,2) first.
  Keys({keys::Down, keys::Up, keys::Left});
  game->playerX = 3, game->playerY = 2;
  FinishCommand(*game, MoveNPCCommand(*game));
  EXPECT_NE(out.find("You move where? WEST"), std::string::npos) << out;
  EXPECT_EQ(game->playerX, 2);
  EXPECT_EQ(peaceful->y, 2);

  out.clear();
  game->playerX = 4, game->playerY = 2;
  Keys({keys::Right});
  FinishCommand(*game, MoveNPCCommand(*game));  // the hostile rat
  EXPECT_EQ(out.rfind("MOVE NPC -- EAST -- Rat\nNo response\n", 0), 0u) << out;
  out.clear();
  // Down from (2,3) picks the static rat at (2,4).
  game->playerX = 2, game->playerY = 3;
  Keys({keys::Down});
  FinishCommand(*game, MoveNPCCommand(*game));
  EXPECT_EQ(out.rfind("MOVE NPC -- SOUTH -- Rat\nTarget declines to move\n", 0), 0u) << out;
  out.clear();
  // West of (2,3) is (1,3), where no creature stands.
  Keys({keys::Left});
  FinishCommand(*game, MoveNPCCommand(*game));
  EXPECT_EQ(out, "MOVE NPC -- WEST -- NONE!\nCMD: ");
}
