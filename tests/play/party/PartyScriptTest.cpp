// The party family of script commands run by the game's interpreter.
#include "play/objects/Objects.h"
#include "../PlayFixture.h"

#include "play/GameScripts.h"
#include "play/TurnCycle.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "play/powers/KnownSpells.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptTypes.h"
#include "scripting/Triggers.h"

// Fixture for the party script commands: SetUp writes a two-member scenario and a companion file,
// Start builds the game and its scripts, and each Run writes and runs one fresh script 9. Start
// must come before Run, since Run uses scripts.
class PartyScriptTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // PARTY 2 caps the party at two members, which is the maximum the refused -ADDPC message
    // quotes as (2).
    WriteFile("DATA1\\scenario.dat",
              "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nCCPOINTS: 30\nVERBOSITY 2\nPARTY 2\nAIATTACKTYPE CLOSEST\n");
    // A character file named Mira with 9 of 9 HP; the -ADDPC tests load it as companion.dat.
    WriteFile("DATA1\\companion.dat",
              "QUORVELLIAN914 DATA V1\n\n!GENERAL\nBDEF: 13 LAND\nDEF: 13 LAND\n\n!CHARACTER\nNAME: Mira\nHP: 9 9\n");
  }
  void Start() {
    NewGame();
    UseTurnCycle();
    // The scripts object is built on *game, so the game must exist first.
    scripts = std::make_unique<CGameScripts>(*game, 1);
    UseScripts(*game, *scripts);
    game->turn.ai.npcAI = 0;
  }
  void Run(const std::string& lines) {
    // Each call overwrites script9.dat, so a run sees only its own lines. A line "N GOTO 0" ends
    // the run, which keeps the lines below it from running.
    WriteFile("DATA1\\script9.dat", "QUORVELLIAN914 DATA V1\nSCRIPT: 20\n" + lines + "END\n");
    out.clear();
    RunScriptNumber(scripts->Context(), 9, ScriptTypeNone);
  }
  // The scripts were built on *game, so they are released before the base teardown.
  void TearDown() override {
    scripts.reset();
    PlayTest::TearDown();
  }
  std::unique_ptr<CGameScripts> scripts;
};

TEST_F(PartyScriptTest, AddPCChecksAndTheMaximum) {
  Start();
  // With no party yet the check fails, and the "!" form jumps to 5 on that failure, printing
  // "none".
  Run("1 Party -CHECK !5\n2 M \"party\"\n3 GOTO 0\n5 M \"none\"\n");
  EXPECT_NE(out.find("none"), std::string::npos);
  // -ADDPC puts Mira at position 2 with record id 7. -PNAME prints the active member, Tester.
  // -SETAMOUNT leaves 2 in amountValue here, where the party has two members.
  Run("1 Party -ADDPC companion.dat 7 -CHECKPC 5\n2 GOTO 0\n5 Party -CHECKID 7 6\n6 Party -PNAME -SETAMOUNT\n");
  ASSERT_TRUE(HasParty(*game));
  ASSERT_NE(game->PartyMember(2), nullptr);
  EXPECT_EQ(MemberName(*game->PartyMember(2)), "Mira");
  EXPECT_EQ(game->PartyMember(2)->recordId, 7);
  EXPECT_NE(out.find("Tester:"), std::string::npos);
  EXPECT_EQ(scripts->Context().amountValue, 2);
  // The party is already at its maximum of two, so a third member is refused with the maximum
  // quoted.
  Run("1 Party -ADDPC companion.dat 8\n");
  EXPECT_NE(out.find("PARTY SYSTEM: Failed to add new character.  If you have reached this scenario's party "
                     "maximum (2), you may be able to remove a character and try again."),
            std::string::npos);
  Run("1 Party -ADDPC missing.dat 9\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Party -ADDPC): Failed to load missing.dat"), std::string::npos);
  // An id of 0 counts as no id.
  Run("1 Party -ADDPC companion.dat 0\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Party -ADDPC): An ID is required"), std::string::npos);
  Run("1 Party -BOGUS\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Party): Invalid option: -BOGUS"), std::string::npos);
  // The script world's party answers.
  ScriptWorld& world = scripts->Context().World();
  EXPECT_TRUE(world.HasParty());
  ObjectRef member;
  member.kind = ScriptObjectKind::PartyMember;
  // key1 is the party position and key2 the record id; together they must name Mira for
  // SetActiveCharacter to succeed.
  member.key1 = 2;
  member.key2 = 7;
  EXPECT_TRUE(world.SetActiveCharacter(member));
  EXPECT_EQ(game->party.active, 2);
}

TEST_F(PartyScriptTest, MovePassAndWin) {
  Start();
  const int x = game->playerX, y = game->playerY;
  // -NOTRIG is accepted together with -SIMPLE; the step east adds 1 to playerX.
  Run("1 Move E -SIMPLE -NOTRIG\n");
  EXPECT_EQ(game->playerX, x + 1);
  // BACK reverses the last step, returning to the saved x and y.
  Run("1 Move BACK -SIMPLE\n");
  EXPECT_EQ(game->playerX, x);
  EXPECT_EQ(game->playerY, y);
  Run("1 Move UP\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Move): Invalid direction UP"), std::string::npos);
  // Blocked, or off the map with -SIMPLE: nothing done, INC, the run goes on.
  game->playerX = 1, game->playerY = 2;  // the wall is south, at (1, 3)
  const std::string inc = "2 CheckState INC 5\n3 M \"moved\"\n4 GOTO 0\n5 M \"inc\"\n";
  Run("1 Move S\n" + inc);
  EXPECT_EQ(out, "inc\n");
  EXPECT_EQ(game->playerY, 2);
  // At x 0 a step west leaves the map; with -SIMPLE that counts as incomplete, not as an error.
  game->playerX = 0;
  Run("1 Move W -SIMPLE\n" + inc);
  EXPECT_EQ(out, "inc\n");
  EXPECT_EQ(game->playerX, 0);
  // The first word after Move is always taken as the direction, so an option there is reported as
  // a bad direction.
  Run("1 Move -SIMPLE\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Move): Invalid direction -SIMPLE"), std::string::npos);
  Run("1 Move N -FAST\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Move): Invalid option: -FAST"), std::string::npos);
  Run("1 Pass 32\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Pass): Argument out of range (32)"), std::string::npos);
  // The food timer starts at 0 with a rate of 100, so after Pass 3 it reads 3, one per passed
  // turn.
  game->world.foodRate = 100;
  game->world.foodTimer = 0;
  Run("1 Pass 3\n");
  EXPECT_EQ(game->world.foodTimer, 3);
  Run("1 Win\n");
  EXPECT_EQ(game->world.won, 1);
}

TEST_F(PartyScriptTest, LookShowsTheCreaturesLookText) {
  WriteFile("DATA1\\objdefs.dat",
            "QUORVELLIAN914 DATA V1\nCLIST: 4\nC: 1 \"Rat\" 11 0 LAND HOSTILE 4 1 0 1 2 0 5 0\n"
            "LOOK: \"A rat with a bent tail.\"\nEND\n");
  // Places one creature of type 1, the Rat, at (5, 2), where the test later finds it.
  WriteFile("DATA1\\map1.dat", "QUORVELLIAN914 DATA V1\nSAVE: 1\nCLIST: 4\nC: 0 1 5 2\nEND\n");
  Start();
  Run("1 Look\n");
  EXPECT_EQ(out, "");  // no creature in CreatureValue
  ObjectRef rat;
  rat.kind = ScriptObjectKind::Creature;
  rat.key1 = game->mapNumber;
  // key1 is the map number and key2 the creature's id; Look reads the creature through
  // creatureValue.
  rat.key2 = CreatureAt(*game, 5, 2)->id;
  scripts->Context().creatureValue = rat;
  Run("1 Look\n");
  EXPECT_EQ(out, "[A rat with a bent tail.]\n");
}

TEST_F(PartyScriptTest, ViewVerifiesOpensRedrawsAndCloses) {
  Start();
  bool allowed = false;
  int opened = 0, redrawn = 0, closed = 0, openResult = 1;
  FakeController& controller = fakes.controller;
  controller.viewMapAllowed = [&]() { return allowed; };
  // openResult sets what the open callback returns; setting it to 0 later makes the open fail.
  controller.openViewMap = [&]() { return ++opened, openResult; };
  controller.redrawViewMap = [&]() { return ++redrawn, 1; };
  controller.closeViewMap = [&]() { return ++closed, 1; };
  const std::string tail = "2 M \"shown\"\n3 GOTO 0\n5 M \"refused\"\n";
  // Not allowed here: the tag is taken silently and nothing opens.
  Run("1 View -POWER 2 -ITAG !5 -VERIFY -VIEW\n" + tail);
  EXPECT_EQ(out, "refused\n");
  EXPECT_EQ(opened, 0);
  // Allowed, but the map needs a stronger view.
  allowed = true;
  // The map needs a power of 3, so power 2 prints NOT HERE! and jumps to 5 even without "!".
  game->mapData.noViewMap = 3;
  Run("1 View -POWER 2 -ITAG 5 -VERIFY -VIEW\n" + tail);
  EXPECT_EQ(out, "NOT HERE!\nrefused\n");
  EXPECT_EQ(opened, 0);
  // Power 3 meets the map's 3, so no jump is taken, and each of -VIEW, -REDRAW and -DONE calls its
  // callback once.
  Run("1 View -POWER 3 -ITAG 5 -VERIFY -VIEW -REDRAW -DONE\n" + tail);
  EXPECT_EQ(out, "shown\n");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(redrawn, 1);
  EXPECT_EQ(closed, 1);
  // A failed open ends the run; bad options and tags fail.
  openResult = 0;
  Run("1 View -VIEW\n" + tail);
  EXPECT_EQ(out.find("shown"), std::string::npos) << out;
  EXPECT_NE(out.find("SCRIPT ERROR: Line 0"), std::string::npos) << out;
  Run("1 View -ZOOM\n");
  EXPECT_NE(out.find("SCRIPT ERROR (View): Invalid option: -ZOOM"), std::string::npos);
  // Tag 44 names no line in the script.
  Run("1 View -POWER 0 -ITAG 44 -VERIFY\n" + tail);
  EXPECT_NE(out.find("SCRIPT ERROR (View): Invalid tag 44"), std::string::npos);
  Run("1 View -POWER\n");
  EXPECT_NE(out.find("SCRIPT ERROR (View -POWER): Argument underrun"), std::string::npos);
}

class PartyOptionsTest : public PartyScriptTest {
 protected:
  // A party of three: Tester, Mira (id 7), Oren (id 8).
  void StartThree() {
    // PARTY 3 allows Oren as a third member, and CCWEIGHTMULT 2 is the factor in Oren's capacity.
    WriteFile("DATA1\\scenario.dat",
              "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nCCPOINTS: 30\nCCWEIGHTMULT 2\nVERBOSITY 2\nPARTY 3\n"
              "AIATTACKTYPE CLOSEST\n");
    WriteFile("DATA1\\map1.dat", "QUORVELLIAN914 DATA V1\nSAVE: 1\nPARTYSPLIT: ALLOWED\nCLIST: 4\nEND\n");
    WriteFile("DATA1\\oren.dat",
              "QUORVELLIAN914 DATA V1\n\n!GENERAL\nBDEF: 13 LAND\nDEF: 13 LAND\n\n!CHARACTER\nNAME: Oren\nHP: 9 9\n"
              "ATTRIB: 4 5 6 5 5 5\n\n!INVENTORY\nINV: 8; 2 2 3\n");
    Start();
    // Both -ADDPC options run in order on one line, so Mira takes position 2 and Oren position 3.
    Run("1 Party -ADDPC companion.dat 7 -ADDPC oren.dat 8\n");
    ASSERT_EQ(CountMembers(*game), 3);
  }
};

TEST_F(PartyOptionsTest, ACompanionFileWithoutWeightsGetsThemWhenItJoins) {
  StartThree();
  const PCRecord& oren = *game->PartyMember(3);
  EXPECT_EQ(oren.weight, 3000u);  // three gems of one unit each
  EXPECT_EQ(oren.capacity, 20000u);  // 2 x (stamina 6 + strength 4), in thousandths
}

TEST_F(PartyOptionsTest, IteratorVisitsTheLivingAndRestoresTheFirst) {
  StartThree();
  game->PartyMember(2)->body.hp = 0;
  game->PartyMember(2)->gone = true;
  // Member 2 is dead and gone, so only 1 and 3 are visited. Once the iterator runs out it makes
  // member 1 active again before -PNAME runs, which is why "Tester:" comes just before "done".
  Run("1 PartyIterator -INIT\n2 PartyIterator -PNAME -ETAG 9\n3 M \"visit\"\n4 GOTO 2\n9 M \"done\"\n");
  EXPECT_EQ(out, "Tester:\nvisit\nOren:\nvisit\nTester:\ndone\n");
  EXPECT_EQ(game->party.active, 1);
  EXPECT_TRUE(scripts->Context().targetValue.Empty());
  // Without -INIT there is no iterator to advance.
  Run("1 PartyIterator\n");
  EXPECT_NE(out.find("SCRIPT ERROR (PartyIterator): Could not get iterator object"), std::string::npos);
  Run("1 PartyIterator -ETAG\n");
  EXPECT_NE(out.find("SCRIPT ERROR (PartyIterator -TAG): Argument underrun"), std::string::npos);
}

TEST_F(PartyOptionsTest, SelectingTargetsAndTheActiveCharacter) {
  StartThree();
  // -GETACHAR selects the active member, so -CHECKISACHAR succeeds and jumps.
  Run("1 Party -GETACHAR -CHECKISACHAR 5\n2 GOTO 0\n5 M \"active\"\n");
  EXPECT_EQ(out, "active\n");
  // The selected character is alive: no jump, and the command ends at
  // -SETUPCHARDEATH (the message after it is not read).
  Run("1 Party -GETACHAR -CHECKPCDEAD 5 -SETUPCHARDEATH -PNAME\n2 GOTO 0\n5 M \"dead\"\n");
  EXPECT_EQ(out, "");
  Run("1 Party -ACHARTOTARGET\n");
  EXPECT_TRUE(scripts->Context().targetValue.Is(ScriptObjectKind::PartyMember));
  Keys({'3'});
  Run("1 Party -SELECT -SETACHAR -PNAME -TARGETTOACHAR -PNAME\n");
  EXPECT_EQ(out, "3\nOren:\nTester:\n");
  Run("1 Party -CHECKITEM 2 3 5 -CHECKITEM 2 4 !6\n2 GOTO 0\n5 M \"three\"\n6 M \"not four\"\n");
  EXPECT_EQ(out, "not four\n");  // the last jump taken wins
  Run("1 Party -CHECKITEM 2 3 5\n2 GOTO 0\n5 M \"three\"\n");
  EXPECT_EQ(out, "three\n");
}

TEST_F(PartyOptionsTest, PlacingAndSwappingMembers) {
  StartThree();
  // Split with every member on the player's cell, so -MOVEBYDEF can place them.
  ASSERT_EQ(SplitParty(*game, 4), 1);
  // -STARTCHAR 2 places members from 2 on, putting member 3 at (2, 1), the cell the swap below
  // brings the player to.
  Run("1 Def 1 1 2 1 3 1\n2 Party -STARTCHAR 2 -MOVEBYDEF 1\n");
  EXPECT_EQ(game->PartyMember(2)->body.x, 1);
  EXPECT_EQ(game->PartyMember(3)->body.x, 2);
  // Only three numbers are defined here, an odd count that cannot form x y pairs.
  Run("1 Def 1 1 2\n2 Party -MOVEBYDEF 1\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Party -MOVEBYDEF): Low or uneven number of args: 3"), std::string::npos);
  Run("1 Party -MOVEBYDEF 7\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Party -MOVEBYDEF): Invalid DEF tag 7"), std::string::npos);
  const int px = game->playerX, py = game->playerY;
  // The active member and member 3 trade cells.
  Run("1 Party -GETACHAR -SWAPPOS P3\n");
  EXPECT_EQ(game->playerX, 2);
  EXPECT_EQ(game->playerY, 1);
  EXPECT_EQ(game->PartyMember(3)->body.x, px);
  EXPECT_EQ(game->PartyMember(3)->body.y, py);
  Run("1 Party -GETACHAR -SWAPPOS P9\n");
  EXPECT_NE(out.find("SCRIPT ERROR (Party -SWAPPOS): Could not get party member 9"), std::string::npos);
  Run("1 Party -SPLITENDTURNS\n");
  EXPECT_NE(out.find("(TURN ENDS)"), std::string::npos);
}

class SpellScriptTest : public PartyScriptTest {
 protected:
  void SetUp() override {
    PartyScriptTest::SetUp();
    WriteFile("DATA1\\classes.dat",
              "QUORVELLIAN914 DATA V1\nLIST: 1\nC: 1 Mage 0 100\nSPELLS: 2 1 2\n"
              "RACES\nLIST: 1\nC: 1 Elf 0 0\nGENDER\nLIST: 1\nC: 1 Any 0 0\nEND\n");
    // Spell costs: Light 2, Fire 6, Storm 9. With sp 5 and spMax 8 set below, Fire is affordable
    // only against the maximum.
    WriteFile("DATA1\\cspells.dat",
              "QUORVELLIAN914 DATA V1\nLIST: 3\nSPELL: 1 \"Light\"\nSP: 2\nSPELL: 2 \"Fire\"\nSP: 6\n"
              "SPELL: 3 \"Storm\"\nSP: 9\n");
    Start();
    game->pc->cls = 1;
    game->pc->sp = 5;
    game->pc->spMax = 8;
  }
};

TEST_F(SpellScriptTest, GiveCSpellsVerifiesGivesAndJumps) {
  // Verification passes, -GIVE teaches Light, and the plain tag jumps on success. -RESULTFLAG
  // leaves 1 after a give.
  Run("1 GiveCSpells -ID 1 -TAG 5 -VERIFY -GIVE -RESULTFLAG\n2 GOTO 0\n5 M \"given\"\n");
  EXPECT_EQ(out, "given\n");
  EXPECT_EQ(KnownSpells(*game->pc), std::vector<uint16_t>{1});
  EXPECT_EQ(scripts->Context().sflag, 1);
  // Already known: the verification fails; the tag after it is never read.
  Run("1 GiveCSpells -ID 1 -VERIFY -TAG 5 -RESULTFLAG\n2 M \"no jump\"\n3 GOTO 0\n5 M \"jumped\"\n");
  EXPECT_EQ(out, "no jump\n");
  // Placed before it, "!" jumps on the failure; the result flag tells why.
  Run("1 GiveCSpells -RESULTFLAG -ID 3 -TAG !5 -VERIFY\n2 GOTO 0\n5 M \"refused\"\n");
  EXPECT_EQ(out, "refused\n");
  // Fire passes verification, but without -GIVE the flag stays 0 and nothing is learnt.
  Run("1 GiveCSpells -ID 2 -RESULTFLAG -VERIFY\n");
  EXPECT_EQ(scripts->Context().sflag, 0);  // verified, nothing given
  Run("1 GiveCSpells -VERIFY\n");
  EXPECT_NE(out.find("SCRIPT ERROR (GiveCSpells -VERIFY): ID undefined"), std::string::npos);

  game->pc->spMax = 4;
  // GiveCSpellsEx takes its spell ids as trailing numbers. Fire's 6 exceeds the new spMax of 4,
  // and the flag reads 4.
  Run("1 GiveCSpellsEx -RESULTFLAG -TAG !5 2\n2 GOTO 0\n5 M \"too costly\"\n");
  EXPECT_EQ(out, "too costly\n");
  EXPECT_EQ(scripts->Context().sflag, 4);
  // Both ids are given, and the known list keeps the ascending order 1, 2, 3.
  Run("1 GiveCSpellsEx -GIVE 2 3\n");
  EXPECT_EQ(KnownSpells(*game->pc), (std::vector<uint16_t>{1, 2, 3}));
  Run("1 GiveCSpellsEx -BAD\n");
  EXPECT_NE(out.find("SCRIPT ERROR (GiveCSpellsEx): Invalid option: -BAD"), std::string::npos);
  Run("1 GiveCSpellsEx 0\n");
  EXPECT_NE(out.find("SCRIPT ERROR (GiveCSpellsEx): ID undefined"), std::string::npos);
}

TEST_F(SpellScriptTest, CheckSPCostComparesTheMultipliedCost) {
  // Fire costs 6; doubled 12 is above the 8 maximum spell points.
  Run("1 CheckSPCost 2 > SPM 5 -MULT 2\n2 GOTO 0\n5 M \"too much\"\n");
  EXPECT_EQ(out, "too much\n");
  // SP compares against the current 5; Fire's 6 is not at most 5, so no jump.
  Run("1 CheckSPCost 2 <= SP 5\n2 GOTO 0\n5 M \"affordable\"\n");
  EXPECT_EQ(out, "");  // 6 against 5 spell points
  // A plain number is a literal: Light's cost 2 equals 2.
  Run("1 CheckSPCost 1 == 2 5\n2 GOTO 0\n5 M \"two\"\n");
  EXPECT_EQ(out, "two\n");
  // Spell 9 is not defined; the comparison neither jumps nor errors, and the run continues.
  Run("1 CheckSPCost 9 == 2 5\n2 M \"unknown spell\"\n");
  EXPECT_EQ(out, "unknown spell\n");
  Run("1 CheckSPCost 1 ~ 2 5\n");
  EXPECT_NE(out.find("SCRIPT ERROR (CheckSPCost): Unknown condition: ~"), std::string::npos);
}

TEST_F(PartyOptionsTest, SplitTriggerRunsForEachMemberWhoseTurnBegins) {
  // Trigger list 1 holds one trigger whose script prints the new-turn message.
  WriteFile("DATA1\\triglist1.dat",
            "QUORVELLIAN914 DATA V1\nLIST: 2\nT: 1 0 0\nSCRIPT: 4\n1 M \"A new turn begins.\"\nEND\n");
  StartThree();
  game->mapData.triggerList = 1;
  scripts->Context().triggerListNumber = 1;
  // The list number is set in the context before loading, so list 1 is the one read.
  LoadTriggerList(scripts->Context());
  game->mapData.partySplitTrigger = 1;
  ASSERT_EQ(SplitParty(*game, 4), 1);
  out.clear();
  ASSERT_EQ(EndPlayerTurnPM(*game), 1);
  // The trigger's message comes directly before the next member's TURN line.
  EXPECT_NE(out.find("A new turn begins.\nTURN: "), std::string::npos) << out;
  // Trigger 9 is not in the loaded list.
  game->mapData.partySplitTrigger = 9;
  out.clear();
  EndPlayerTurnPM(*game);
  EXPECT_NE(out.find("ERROR (EndPlayerTurnPM): Invalid trigger 9"), std::string::npos) << out;
}
