// Creating characters before a game: the three input styles, exported
// character files, and the party built in the character menu.
#include "play/saves/Saves.h"
#include "../PlayFixture.h"

#include "play/party/CharacterCreation.h"
#include "play/party/Party.h"
#include "play/party/PartySetup.h"
#include "world/WorldPaths.h"

class CreationTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    WriteFile("DATA1\\scenario.dat",
              "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nCCPOINTS: 30\nCCMINATTRIB: 3\nCCMAXATTRIB: 18\nCCWEIGHTMULT 2\n"
              "VERBOSITY 2\nPARTY 3\nPARTYCC 2\nSCENARIOID vale-test\n");
    WriteFile("DATA1\\classes.dat",
              "QUORVELLIAN914 DATA V1\nLIST: 2\nC: 1 Fighter 0 100\nBCSTATS: 8 1 1 0 0 0\n"
              "C: 2 Mage 0 100\nSPATTRIB: 1\n"
              "RACES\nLIST: 1\nC: 1 Human 0 0\nBCSTATS: 10 0 0 1 6 0\n"
              "GENDER\nLIST: 2\nC: 1 Male 0 0\nC: 2 Female 0 0\nEND\n");
    game = std::make_unique<CGame>();
    fakes.Connect(*game);
    displays.overhead = &view;
    ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
    out.clear();
  }
  // Typed text: each character's key-down and character messages.
  void Type(const std::string& text) {
    for (char c : text) PlayKeys::Queue().push_back(-int(static_cast<unsigned char>(c)));
  }
  std::unique_ptr<PCRecord> Create(int* result) {
    std::unique_ptr<PCRecord> rec;
    *result = CreateCharacter(*game, &rec);
    return rec;
  }
};

TEST_F(CreationTest, PromptInterfaceAsksAgainAndRestartsTheAttributes) {
  Keys({'P'});
  Type("Aria\r9\r1\r1\r2\r");  // class 9 does not exist: asked again
  Type("10\r10\r11\r");       // 31 of 30 points: all again from STR
  Type("2\r20\r9\r5\r5\r4\r4\r3\r");  // below the minimum, above the maximum
  int result = 0;
  auto rec = Create(&result);
  ASSERT_EQ(result, 1) << out;
  EXPECT_NE(out.find("Classes:\n1-Fighter\n2-Mage\nClass? Class? Race"), std::string::npos) << out;
  EXPECT_NE(out.find("Points spent exceeds maximum; please try again.\nPoints remaining: 30\nSTR? "),
            std::string::npos);
  EXPECT_NE(out.find("Minimum of 3; please try again."), std::string::npos);
  EXPECT_NE(out.find("Maximum of 18; please try again."), std::string::npos);
  EXPECT_EQ(MemberName(*rec), "Aria");
  EXPECT_EQ(rec->cls, 1);
  EXPECT_EQ(rec->gender, 2);
  // STR AGI STA CHA WIS INT = 9 5 5 4 4 3: CHARISMA is asked fourth.
  EXPECT_EQ(rec->attrib[0], 9);
  EXPECT_EQ(rec->attrib[5], 4);
  EXPECT_EQ(rec->attrib[3], 3);
  // The derived values follow: race and class hit points, STAMINA in the AC.
  EXPECT_EQ(rec->def.maxHp, 18);
  EXPECT_EQ(rec->body.hp, 18);
  EXPECT_EQ(rec->baseAc, 1 + 5);
  EXPECT_EQ(rec->capacity, 2u * (9 + 5) * 1000u);
}

TEST_F(CreationTest, PromptInterfaceCancelsOnEmptyOrZero) {
  Keys({'P'});
  Type("\r");
  int result = 0;
  EXPECT_EQ(Create(&result), nullptr);
  EXPECT_EQ(result, 2);
  Keys({'P'});
  Type("Bo\r1\r1\r1\r0\r");
  Create(&result);
  EXPECT_EQ(result, 2);
  Keys({'Q'});
  Create(&result);
  EXPECT_EQ(result, 2);
}

TEST_F(CreationTest, TraditionalFormRestartsOnABadAttribute) {
  Keys({'T'});
  Type("5\r5\r5\r5\r5\r9\r");  // 9 is more than the 5 points left
  Type("5\r5\r5\r5\r5\r5\r");
  Keys({'Z', 'F'});            // no gender starts with Z
  Type("7\r1\r2\rBran\r");     // race 7 is asked again in place
  Keys({'N'});                 // not satisfactory: the whole form again
  Type("6\r6\r6\r4\r4\r4\r");
  Keys({'M'});
  Type("1\r1\rBran\r");
  Keys({'Y'});
  int result = 0;
  auto rec = Create(&result);
  ASSERT_EQ(result, 1) << out;
  EXPECT_NE(out.find("POINTS LEFT TO DISTRIBUTE :   30"), std::string::npos);
  EXPECT_NE(out.find("POINTS LEFT TO DISTRIBUTE :   05"), std::string::npos);
  EXPECT_NE(out.find("Female"), std::string::npos);
  EXPECT_EQ(rec->gender, 1);
  EXPECT_EQ(rec->cls, 1);
  EXPECT_EQ(rec->attrib[0], 6);
  EXPECT_EQ(rec->attrib[3], 4);  // INTELLIGENCE, the last line of the form
}

TEST_F(CreationTest, EnhancedFormMovesBetweenFieldsAndVerifies) {
  Keys({'E', 'X'});  // the instructions first, then the form
  Type("5\r5\r5\r5\r5\r");
  Type("40\r");          // more than the points left: cleared
  Keys({keys::Up});      // back to INTELLIGENCE
  Type("\r");            // left empty
  Type("f\rhu\r2\rCeri\r");
  Type("y");             // INTELLIGENCE is still empty: to that field
  Type("5\r");
  Keys({keys::Down, keys::Down, keys::Down, keys::Down});
  Type("y");
  int result = 0;
  auto rec = Create(&result);
  ASSERT_EQ(result, 1) << out;
  EXPECT_EQ(MemberName(*rec), "Ceri");
  EXPECT_EQ(rec->gender, 2);  // "f" corrected to Female
  EXPECT_EQ(rec->race, 1);
  EXPECT_EQ(rec->cls, 2);
  EXPECT_EQ(rec->attrib[3], 5);
  EXPECT_NE(out.find("- Points update only when changing entries"), std::string::npos);

  Keys({'E', 'X'});
  Type("\x1b");
  Create(&result);
  EXPECT_EQ(result, 2);
}

TEST_F(CreationTest, MenuRefusesASmallBudget) {
  game->scenario.config.ccPoints = 5;
  int result = 0;
  Create(&result);
  EXPECT_EQ(result, 0);
  EXPECT_NE(out.find("ERROR (CreateCharacter): Invalid point total defined: 5"), std::string::npos);
}

TEST_F(CreationTest, ExportedCharactersLoadBackOnlyInTheirScenario) {
  PartySetup setup;
  setup.character = LoadPCTemplate(*game);
  setup.character->def.name = "Exported";
  setup.character->race = setup.character->gender = 1;
  Type("hero\r");
  ASSERT_EQ(UISaveChar(*game, setup), 1);
  EXPECT_NE(out.find("save\\hero.dat\nDone"), std::string::npos) << out;
  std::string text;
  ASSERT_TRUE(AReadFile("save\\hero.dat", text));
  EXPECT_NE(text.find("SCENID: vale-test"), std::string::npos) << text;
  // The file exists: asked before it is overwritten; no asks again.
  Type("hero\rnhero.dat\ry");
  ASSERT_EQ(UISaveChar(*game, setup), 1);
  EXPECT_NE(out.find("Save to: save\\hero.dat\nFile exists, overwrite? "), std::string::npos);

  setup.character.reset();
  out.clear();
  Type("nobody\r");
  Keys({'X'});
  Type("..\\..\\etc\r");
  Keys({'X'});
  Type("hero\r");
  ASSERT_EQ(UILoadChar(*game, setup), 1);
  EXPECT_EQ(out.find("File does not exit\n"), std::string::npos);
  const size_t first = out.find("File does not exist\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(out.find("File does not exist\n", first + 1), std::string::npos);  // the path outside save too
  ASSERT_NE(setup.character, nullptr);
  EXPECT_EQ(MemberName(*setup.character), "Exported");

  WriteFile("save\\other.dat", std::string(text).replace(text.find("vale-test"), 9, "elsewhere"));
  WriteFile("save\\junk.dat", "not a character");
  out.clear();
  Type("other\r");
  Keys({'X'});
  Type("\r");
  EXPECT_EQ(UILoadChar(*game, setup), 2);
  EXPECT_NE(out.find("ERROR: Scenario mismatch of character"), std::string::npos);
  // Without a scenario identifier neither export nor import is offered.
  game->scenario.config.scenarioId.reset();
  out.clear();
  EXPECT_EQ(UILoadChar(*game, setup), 0);
  EXPECT_EQ(out, "This scenario does not allow this option (scenario missing required setup)\n");
}

TEST_F(CreationTest, PartyBuiltInTheMenuStartsTheGame) {
  PartySetup setup;
  EXPECT_EQ(UIPartyAddChar(*game, setup), 0);
  EXPECT_NE(out.find("ERROR (UIPartyAddChar): Missing param(s)"), std::string::npos);
  for (const char* name : {"First", "Second", "Third"}) {
    setup.character = LoadPCTemplate(*game);
    setup.character->def.name = std::string(name);
    UIPartyAddChar(*game, setup);
  }
  EXPECT_NE(out.find("ERROR: Could not add new party member; max initial exceeded (2/2)"), std::string::npos);
  ASSERT_EQ(setup.party.size(), 2u);
  out.clear();
  UIPartyList(*game, setup);
  EXPECT_EQ(out, "Party:\nAllowed: 2\n\n1: First\n2: Second\n");
  Type("2\r1\r\r");
  UIPartyReorder(*game, setup);
  EXPECT_EQ(MemberName(*setup.party[0]), "Second");

  ASSERT_EQ(StartWithParty(*game, setup), 1);
  EXPECT_TRUE(AFileExists(WorkingSaveDir(1) + "\\party.dat"));
  ASSERT_TRUE(HasParty(*game));
  EXPECT_EQ(game->party.active, 1);
  EXPECT_EQ(MemberName(*game->pc), "Second");
  EXPECT_EQ(MemberName(*game->PartyMember(2)), "First");
  EXPECT_EQ(game->arrival.mapLoadType, 2);
  ASSERT_EQ(game->StartPlay(), 1);

  // A party smaller than allowed asks first.
  PartySetup one;
  one.character = LoadPCTemplate(*game);
  UIPartyAddChar(*game, one);
  out.clear();
  Type("n");
  EXPECT_EQ(StartWithParty(*game, one), 2);
  EXPECT_NE(out.find("Warning: Your party of 1 is less than the 2 allowed\nAre you sure you wish to proceed? "),
            std::string::npos);
}

TEST_F(CreationTest, CreatedCharacterStartsANewGame) {
  Keys({'P'});
  Type("Dara\r1\r1\r1\r5\r5\r5\r5\r5\r5\r");
  int result = 0;
  auto rec = Create(&result);
  ASSERT_EQ(result, 1);
  ASSERT_EQ(NewGameCreated(*game, std::move(rec)), 1);
  EXPECT_EQ(MemberName(*game->pc), "Dara");
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->pc->def.maxHp, 18);
}
