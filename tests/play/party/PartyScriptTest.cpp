// The party family of script commands run by the game's interpreter.
#include "../PlayFixture.h"

#include "play/GameScripts.h"
#include "play/TurnCycle.h"
#include "play/party/Party.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptTypes.h"

class PartyScriptTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    WriteFile("DATA1\\scenario.dat",
              "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nCCPOINTS: 30\nVERBOSITY 2\nPARTY 2\nAIATTACKTYPE CLOSEST\n");
    WriteFile("DATA1\\companion.dat",
              "QUORVELLIAN914 DATA V1\n\n!GENERAL\nBDEF: 13 LAND\nDEF: 13 LAND\n\n!CHARACTER\nNAME: Mira\nHP: 9 9\n");
  }
  void Start() {
    NewGame();
    InstallTurnHooks(*game);
    scripts = std::make_unique<CGameScripts>(*game, 1);
    scripts->Attach();
    game->turn.npcAI = 0;
  }
  void Run(const std::string& lines) {
    WriteFile("DATA1\\script9.dat", "QUORVELLIAN914 DATA V1\nSCRIPT: 20\n" + lines + "END\n");
    out.clear();
    RunScriptNumber(scripts->Context(), 9, ScriptTypeNone);
  }
  void TearDown() override {
    scripts.reset();
    PlayTest::TearDown();
  }
  std::unique_ptr<CGameScripts> scripts;
};

TEST_F(PartyScriptTest, AddPCChecksAndTheMaximum) {
  Start();
  Run("1 Party -CHECK !5\n2 M \"party\"\n3 GOTO 0\n5 M \"none\"\n");
  EXPECT_NE(out.find("none"), std::string::npos);
  Run("1 Party -ADDPC companion.dat 7 -CHECKPC 5\n2 GOTO 0\n5 Party -CHECKID 7 6\n6 Party -PNAME -SETAMOUNT\n");
  ASSERT_TRUE(HasParty(*game));
  ASSERT_NE(game->PartyMember(2), nullptr);
  EXPECT_EQ(MemberName(*game->PartyMember(2)), "Mira");
  EXPECT_EQ(game->PartyMember(2)->recordId, 7);
  EXPECT_NE(out.find("Tester:"), std::string::npos);
  EXPECT_EQ(scripts->Context().amountValue, 2);
  Run("1 Party -ADDPC companion.dat 8\n");
  EXPECT_NE(out.find("PARTY SYSTEM: Failed to add new character.  If you have reached this scenario's party "
                     "maximum (2), you may be able to remove a character and try again."),
            std::string::npos);
  Run("1 Party -ADDPC missing.dat 9\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Party -ADDPC): Failed to load missing.dat"), std::string::npos);
  Run("1 Party -ADDPC companion.dat 0\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Party -ADDPC): An ID is required"), std::string::npos);
  Run("1 Party -BOGUS\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Party): Invalid option: -BOGUS"), std::string::npos);
  // The script world's party answers.
  ScriptWorld& world = scripts->Context().World();
  EXPECT_TRUE(world.HasParty());
  ObjectRef member;
  member.kind = ScriptObjectKind::PartyMember;
  member.key1 = 2;
  member.key2 = 7;
  EXPECT_TRUE(world.SetActiveCharacter(member));
  EXPECT_EQ(game->activeMember, 2);
}

TEST_F(PartyScriptTest, MovePassAndWin) {
  Start();
  const int x = game->playerX, y = game->playerY;
  Run("1 Move E -SIMPLE -NOTRIG\n");
  EXPECT_EQ(game->playerX, x + 1);
  Run("1 Move BACK -SIMPLE\n");
  EXPECT_EQ(game->playerX, x);
  EXPECT_EQ(game->playerY, y);
  Run("1 Move UP\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Move): Invalid direction UP"), std::string::npos);
  Run("1 Pass 32\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Pass): Argument out of range (32)"), std::string::npos);
  game->world.foodRate = 100;
  game->world.foodTimer = 0;
  Run("1 Pass 3\n");
  EXPECT_EQ(game->world.foodTimer, 3);
  Run("1 Win\n");
  EXPECT_EQ(game->world.won, 1);
}
