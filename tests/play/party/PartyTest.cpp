// The party: its files, the party command, the display, splitting and the
// split turns, deaths.
#include "../FakeGameServices.h"
#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/maps/Maps.h"
#include "../PlayFixture.h"

#include <functional>

#include "play/CharacterSheets.h"
#include "play/Combat.h"
#include "play/CreatureTurns.h"
#include "play/TurnCycle.h"
#include "play/items/Inventory.h"
#include "play/party/Party.h"
#include "play/party/PartyCommands.h"
#include "play/party/SplitTurns.h"
#include "text/TextDisplay.h"
#include "world/WorldPaths.h"

namespace {
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
  return n;
}
}  // namespace

class PartyTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    WriteFile("DATA1\\scenario.dat",
              "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nCCPOINTS: 30\nCCWEIGHTMULT 2\nVERBOSITY 2\nPARTY 4\n"
              "AIATTACKTYPE CLOSEST\n");
    // The rat is asleep far away; the party may split here (ALLOWED).
    WriteFile("DATA1\\map1.dat",
              "QUORVELLIAN914 DATA V1\nSAVE: 1\nPARTYSPLIT: ALLOWED\nCLIST: 4\nEND\n");
  }

  // A new game whose party has `n` members: "Tester", then "Member2" ...
  void StartParty(int n) {
    NewGame();
    UseTurnCycle();
    TurnMapStart(*game);
    game->turn.ai.npcAI = 0;
    ASSERT_EQ(CreateParty(*game), 1);
    for (int i = 2; i <= n; ++i) {
      auto m = LoadPCTemplate(*game);
      m->def.name = "Member" + std::to_string(i);
      m->body.hp = 10;
      ASSERT_EQ(AddPartyMember(*game, std::move(m)), i);
    }
    out.clear();
  }
  std::string SaveDir() const { return WorkingSaveDir(1); }
};

TEST_F(PartyTest, FilesSaveAndLoadTheParty) {
  StartParty(3);
  game->PartyMember(3)->body.hp = 0;
  ASSERT_EQ(SetActiveChar(*game, 2), 1);
  ASSERT_EQ(SaveGame(*game), 1);
  std::string text;
  ASSERT_TRUE(AReadFile(SaveDir() + "\\party.dat", text));
  EXPECT_NE(text.find("LIST: 4\nPC: 1\nPC: 2\nACTIVE\nPC: 3\n"), std::string::npos);
  EXPECT_TRUE(AFileExists(SaveDir() + "\\pc2.dat"));
  EXPECT_TRUE(AFileExists(SaveDir() + "\\pc3.dat"));

  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_EQ(game->party.active, 2);
  EXPECT_EQ(MemberName(*game->pc), "Member2");
  ASSERT_NE(game->PartyMember(3), nullptr);
  EXPECT_TRUE(game->PartyMember(3)->gone);  // saved with 0 HP: gone
  EXPECT_FALSE(game->PartyMember(1)->gone);

  // A member file that went missing: the others load, with an error line.
  ADeleteFile(SaveDir() + "\\pc3.dat");
  out.clear();
  Keys({'Y'});  // the save no longer matches its manifest: loaded on purpose
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_NE(out.find("WARNING (LoadCurrentGame): save\\Default1\\pc3.dat is missing"), std::string::npos);
  EXPECT_NE(out.find("ERROR (LoadParty PC): Failed to load character 3"), std::string::npos);
  EXPECT_EQ(game->PartyMember(3), nullptr);
  EXPECT_EQ(game->party.active, 2);

  // Bad positions in party.dat are refused before use.
  WriteFile(SaveDir() + "\\party.dat", "QUORVELLIAN914 DATA V1\nLIST: 4\nPC: 9\n");
  out.clear();
  Keys({'Y'});
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_NE(out.find("ERROR (LoadParty PC): Failed to add to party character 9"), std::string::npos);
  EXPECT_FALSE(HasParty(*game));
}

TEST_F(PartyTest, SplitWaitingAndGatheredStatesAcrossSaveAndLoad) {
  StartParty(3);
  ASSERT_EQ(SetActiveChar(*game, 2), 1);
  game->playerX = game->playerY = 4;
  ASSERT_EQ(SplitParty(*game, 1), 1);
  Keys({'W', 'A'});
  HandleOverheadKey(*game, 'P');
  EXPECT_TRUE(game->PartyMember(2)->waiting);
  EXPECT_FALSE(game->pc->waiting);
  // No save while split (the waiting marks exist only then).
  out.clear();
  EXPECT_EQ(OfferSave(*game), 1);
  EXPECT_EQ(out, "SAVE: NOT WHEN PARTY SPLIT!\n");
  // Gathered: the leader before the split, nobody waiting, one cell.
  Keys({'W', 'U'});
  HandleOverheadKey(*game, 'P');
  game->PartyMember(3)->waiting = true;
  game->PartyMember(3)->body.x = int16_t(game->playerX);
  game->PartyMember(3)->body.y = int16_t(game->playerY + 1);
  game->PartyMember(2)->body.x = int16_t(game->playerX);
  game->PartyMember(2)->body.y = int16_t(game->playerY - 1);
  ASSERT_TRUE(UnsplitPartyValid(*game));
  GatherParty(*game);
  ASSERT_EQ(SaveGame(*game), 1);
  const int x = game->playerX, y = game->playerY;
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_FALSE(PartySplit(*game));
  EXPECT_EQ(game->party.active, 2);
  EXPECT_EQ(game->playerX, x);
  EXPECT_EQ(game->playerY, y);
  for (int k = 1; k <= 3; ++k) {
    const PCRecord& m = *game->PartyMember(k);
    EXPECT_FALSE(m.waiting) << k;
    EXPECT_FALSE(m.gone) << k;
    EXPECT_EQ(m.body.x, x) << k;
    EXPECT_EQ(m.body.y, y) << k;
  }
  // The loaded party splits again as any party does.
  EXPECT_EQ(SplitParty(*game, 4), 1);
}

TEST_F(PartyTest, AScriptedMapChangeTakesASplitPartyAlongTogether) {
  StartParty(3);
  ASSERT_EQ(SetActiveChar(*game, 2), 1);
  game->playerX = game->playerY = 4;
  ASSERT_EQ(SplitParty(*game, 1), 1);
  HandleOverheadKey(*game, keys::Space);  // member 1 passes; member 2's turn
  game->PartyMember(3)->gone = true;     // left by an exit earlier
  ASSERT_EQ(ChangeMap(*game, 2, 2, 2, false), 1);
  EXPECT_FALSE(PartySplit(*game));
  EXPECT_EQ(game->mapNumber, 2);
  EXPECT_EQ(game->party.active, 2);  // the leader from before the split
  for (int k = 1; k <= 3; ++k) {
    const PCRecord& m = *game->PartyMember(k);
    EXPECT_FALSE(m.gone) << k;
    EXPECT_EQ(m.body.x, 2) << k;
    EXPECT_EQ(m.body.y, 2) << k;
  }
  // The save made on leaving is of the party together.
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_EQ(game->party.active, 2);
}

TEST_F(PartyTest, DisbandingThenSavingDeletesThePartyFiles) {
  StartParty(2);
  ASSERT_EQ(SaveGame(*game), 1);
  ASSERT_TRUE(AFileExists(SaveDir() + "\\pc2.dat"));
  // Delete member 2, then disband.
  Keys({'O', 'X', -'2', -'\r', ' ', 'Y'});
  ASSERT_EQ(FinishCommand(*game, PartyCommand(*game)), 1);
  EXPECT_NE(out.find("Are you sure you wish to delete Member2 from the party? "), std::string::npos);
  Keys({'O', 'D', 'Y'});
  ASSERT_EQ(FinishCommand(*game, PartyCommand(*game)), 1);
  EXPECT_NE(out.find("Disband party? "), std::string::npos);
  EXPECT_FALSE(HasParty(*game));
  ASSERT_EQ(SaveGame(*game), 1);
  EXPECT_FALSE(AFileExists(SaveDir() + "\\party.dat"));
  EXPECT_FALSE(AFileExists(SaveDir() + "\\pc2.dat"));
  EXPECT_TRUE(AFileExists(SaveDir() + "\\pc.dat"));
}

TEST_F(PartyTest, PartyCommandSetsListsAndRefuses) {
  StartParty(3);
  struct Case {
    std::vector<int> keys;
    const char* expected;
  } cases[] = {
      {{'7'}, "PARTY -- SET 7 -- INVALID\n"},
      {{'2'}, "PARTY -- SET 2 -- Member2\n"},
      {{'0', -'3', -'\r'}, "PARTY -- SET --\n1: Tester\n2: Member2\n3: Member3\n4: UNDEFINED\nWhich? "},
      {{'Q'}, "PARTY -- WHAT?\n"},
      {{'P'}, "PARTY -- Member3\n"},
  };
  for (const Case& c : cases) {
    out.clear();
    for (int k : c.keys) PlayKeys::Queue().push_back(k);
    ASSERT_EQ(HandleOverheadKey(*game, 'P'), 1);
    EXPECT_EQ(out.substr(0, std::string(c.expected).size()), c.expected) << out;
  }
  EXPECT_EQ(game->party.active, 3);
  // A sleeping member cannot be made active.
  game->PartyMember(1)->body.sleepEffect = 1;
  game->PartyMember(1)->asleepMark = true;
  out.clear();
  Keys({'1'});
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("SET 1 -- INVALID"), std::string::npos);
  out.clear();
  Keys({'L'});
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("LIST\nActive: Member3\nParty: (unsplit)\n1: Tester  HP 20/20\nASLEEP\n2: Member2  HP 10/20\n"),
            std::string::npos)
      << out;
  DropParty(*game);
  out.clear();
  Keys({'L'});
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("LIST\nNO PARTY!"), std::string::npos);
}

TEST_F(PartyTest, OptionsRemoveAndDeleteWithTheirRefusals) {
  StartParty(3);
  PCRecord& mira = *game->PartyMember(2);
  mira.recordId = 7;  // joined; member 3 stays a main character
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::vector<int> keys;
    const char* expected;
  } cases[] = {
      {"main", [] {}, {'R', -'3', -'\r'},
       "You may not remove a main character\nYou may delete it from the party (although it will be lost if you do "
       "so)\n"},
      {"no type", [&] { mira.creatureDef = 0; }, {'R', -'2', -'\r'},
       "This character cannot be removed from the party (missing creature type ID)\n"},
      {"dead", [&] { mira.creatureDef = 1, mira.body.hp = 0; }, {'R', -'2', -'\r'},
       "This character is dead or going to die without help and therefore cannot be removed from the party\n"},
      {"missing", [] {}, {'R', -'4', -'\r'}, "Could not get character 4\n"},
      {"unsaved map", [&] { game->mapData.save = 0; }, {'R'}, "Not here (this map is not saved)\n"},
      {"split", [&] { game->party.split = 1; }, {'R'}, "Not when party is split\n"},
      {"active", [&] { game->party.split = 0, game->mapData.save = 1; }, {'X', -'1', -'\r'},
       "You may not delete the active character\n"},
      {"missing", [] {}, {'X', -'9', -'\r'}, "Could not get character 9\n"},
      {"toggle", [] {}, {'V'}, "Skip view change of disabled characters: 1\n"},
  };
  for (const Case& c : cases) {
    c.setUp();
    out.clear();
    std::vector<int> keys = {'O'};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    for (int k : keys) PlayKeys::Queue().push_back(k);
    ASSERT_EQ(HandleOverheadKey(*game, 'P'), 1) << c.what;
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.what << "\n" << out;
  }
  EXPECT_EQ(CountMembers(*game), 3);

  // A joined member leaves as a creature on the party's cell and its record
  // is written with the next save; the last main character stays.
  mira.body.hp = 10;
  out.clear();
  Keys({'O', 'R', -'2', -'\r', 'Y'});
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("Are you sure you wish to remove Member2 from the party? YES\nDone\n"), std::string::npos) << out;
  EXPECT_EQ(CountMembers(*game), 2);
  const CreatureObject* left = CreatureAt(*game, game->playerX, game->playerY);
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(left->flags & CreatureSavesPC);
  ASSERT_EQ(SaveGame(*game), 1);
  std::string text;
  ASSERT_TRUE(AReadFile(SaveDir() + "\\pcid1.dat", text));
  EXPECT_NE(text.find("Member2"), std::string::npos);
  out.clear();
  Keys({'O', 'X', -'2', -'\r', ' ', 'Y'});  // member 3 moved up to position 2
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("!!!WARNING: This option is for special purposes only."), std::string::npos) << out;
  EXPECT_NE(out.find("Are you sure you wish to delete Member3 from the party? YES\nDone\n"), std::string::npos);
  EXPECT_EQ(CountMembers(*game), 1);
  out.clear();
  Keys({'O', 'X', -'1', -'\r'});
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("You may not delete the last main character\n"), std::string::npos) << out;
}

TEST_F(PartyTest, KillingTheStuckActiveMemberWhileSplit) {
  StartParty(2);
  ASSERT_EQ(SplitParty(*game, 4), 1);
  Keys({'O', 'X', -'1', -'\r', ' ', 'Y'});
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("You may not delete the active character\nHowever, you may kill this character."),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Do you wish to kill this character? YES"), std::string::npos);
  EXPECT_LE(game->PartyMember(1)->body.hp, 0);
  EXPECT_EQ(game->party.active, 2);  // the turn passed to the living member
}

namespace {
// Whether the cell shows in inverse video: attribute 1 toggles it from its
// cell on, and every line starts in normal video.
bool Inverted(const TextDisplay& d, size_t line, int column) {
  bool inverse = false;
  for (int c = 0; c <= column; ++c)
    if (d.CellAttribute(line, c) == 1) inverse = !inverse;
  return inverse;
}
}  // namespace

TEST_F(PartyTest, DisplayShowsPositionsNamesAndTheActiveMemberInverted) {
  StartParty(2);
  game->PartyMember(2)->def.name = "Bartholomew";
  TextDisplay d("party");
  d.SetSize(11, 4);
  ASSERT_TRUE(d.InitBuffer(4));
  d.AllocColourBuffer();
  game->party.display = &d;
  DrawPartyDisplay(*game);
  EXPECT_EQ(d.RowText(0), "1 Tester");
  EXPECT_EQ(d.RowText(1), "2 Bartholo");  // cut to 8 columns
  EXPECT_EQ(d.RowText(2), "");
  for (int c = 0; c < 11; ++c) {
    EXPECT_EQ(Inverted(d, 0, c), c >= 2 && c < 10) << c;  // the active member's name only
    EXPECT_FALSE(Inverted(d, 1, c)) << c;
  }
  game->party.display = nullptr;
}

// A full party on a display of exactly as many rows and lines as the party
// has places (as the game sets it up): every member from the top row, in
// every party size, whoever is active.
TEST_F(PartyTest, DisplayOfAFullPartyShowsEveryMemberFromTheTopRow) {
  for (int size : {3, 10}) {
    WriteFile("DATA1\\scenario.dat",
              "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nCCPOINTS: 30\nPARTY " + std::to_string(size) + "\n");
    StartParty(size);
    TextDisplay d("party");
    d.SetSize(11, size);
    ASSERT_TRUE(d.InitBuffer(size));
    d.AllocColourBuffer();
    game->party.display = &d;
    for (int active : {1, size}) {
      MakeActive(*game, active, true);
      DrawPartyDisplay(*game);
      for (int k = 1; k <= size; ++k) {
        const std::string name = k == 1 ? "Tester" : "Member" + std::to_string(k);
        const char position = k <= 9 ? char('0' + k) : char('A' + k - 10);
        EXPECT_EQ(d.RowText(k - 1), std::string(1, position) + " " + name.substr(0, 8))
            << "party of " << size << ", active " << active;
        EXPECT_EQ(Inverted(d, size_t(k - 1), 2), k == active)
            << "party of " << size << ", active " << active << ", member " << k;
      }
    }
    game->party.display = nullptr;
  }
}

TEST_F(PartyTest, SplitPlacesMembersInTurnsAndGatherChecksTheLine) {
  StartParty(4);
  game->playerX = 4;
  game->playerY = 4;
  ASSERT_EQ(SplitParty(*game, 0), 1);
  const int xs[] = {4, 3, 5, 2};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(game->PartyMember(k)->body.x, xs[k - 1]) << k;
    EXPECT_EQ(game->PartyMember(k)->body.y, 4) << k;
  }
  EXPECT_TRUE(UnsplitPartyValid(*game));
  GatherParty(*game);
  EXPECT_FALSE(PartySplit(*game));
  // Split west from (1, 2): the wall at (1, 3) blocks the south side, so
  // the members placed on it stay on the player's cell.
  game->playerX = 1;
  game->playerY = 2;
  ASSERT_EQ(SplitParty(*game, 3), 1);
  EXPECT_EQ(game->PartyMember(2)->body.y, 2);  // n = 1 south: the wall
  EXPECT_EQ(game->PartyMember(3)->body.y, 1);  // n = 2 north
  EXPECT_EQ(game->PartyMember(4)->body.y, 2);  // n = 3 south: that side is blocked
  GatherParty(*game);
}

TEST_F(PartyTest, SplitCommandRefusalsAndGatherMessage) {
  StartParty(2);
  game->mapData.partySplit = 1;  // NEVER
  Keys({'S'});
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("PARTY -- SPLIT -- NOT HERE!"), std::string::npos);
  game->mapData.partySplit = 2;
  out.clear();
  Keys({'S', keys::Right});
  HandleOverheadKey(*game, 'P');
  EXPECT_TRUE(PartySplit(*game));
  // Member 2 two cells away in a party of two: no gather.
  game->PartyMember(2)->body.x = int16_t(game->playerX + 2);
  out.clear();
  Keys({'S'});
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("UNSPLIT\nYou must gather your party before you can unsplit"), std::string::npos) << out;
  EXPECT_TRUE(PartySplit(*game));
  // Saving waits while split.
  out.clear();
  EXPECT_EQ(SaveNamedGame(*game), 2);
  EXPECT_NE(out.find("NOT WHEN PARTY SPLIT!"), std::string::npos);
}

TEST_F(PartyTest, SplitTurnsRotateWithOneWorldTurnPerRound) {
  StartParty(3);
  game->world.foodRate = 100;
  game->world.foodTimer = 0;
  game->playerX = 4;
  game->playerY = 4;
  ASSERT_EQ(SplitParty(*game, 0), 1);
  ASSERT_EQ(game->party.active, 1);
  HandleOverheadKey(*game, keys::Space);
  EXPECT_NE(out.find("TURN: Member2"), std::string::npos);
  EXPECT_EQ(game->party.active, 2);
  EXPECT_EQ(game->playerX, 3);
  EXPECT_EQ(game->world.foodTimer, 0);
  HandleOverheadKey(*game, keys::Space);
  EXPECT_EQ(game->party.active, 3);
  HandleOverheadKey(*game, keys::Space);
  EXPECT_EQ(game->party.active, 1);
  EXPECT_EQ(game->world.foodTimer, 1);  // one world turn for the round
  // Members block each other's steps.
  out.clear();
  HandleOverheadKey(*game, keys::Left);  // (3, 4) holds member 2
  EXPECT_NE(out.find("WEST--INVALID MOVE!"), std::string::npos) << out;
  // Waiting: everyone else waits, then the current one may not.
  out.clear();
  Keys({'W', 'A'});
  HandleOverheadKey(*game, 'P');
  Keys({'W', 'C'});
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("The last character may not wait"), std::string::npos) << out;
  // A sleeping member is passed over with its message.
  Keys({'W', 'U'});
  HandleOverheadKey(*game, 'P');
  game->PartyMember(2)->body.sleepEffect = 99;  // no effect record: it sleeps on
  game->PartyMember(2)->asleepMark = true;
  out.clear();
  HandleOverheadKey(*game, keys::Space);
  EXPECT_NE(out.find("TURN: Member2\nMember2 is asleep!\nTURN: Member3"), std::string::npos) << out;
}

TEST_F(PartyTest, MembersStackedOnAnEarlierMembersCellArePassedOver) {
  StartParty(3);
  game->world.foodRate = 100;
  game->world.foodTimer = 0;
  game->playerX = game->playerY = 4;
  ASSERT_EQ(SplitParty(*game, 4), 1);  // HERE: all on one cell
  HandleOverheadKey(*game, keys::Right);
  EXPECT_EQ(game->party.active, 2);  // member 2 stood alone on (4, 4) now
  EXPECT_EQ(game->world.foodTimer, 0);
  HandleOverheadKey(*game, keys::Space);
  EXPECT_EQ(game->party.active, 1);  // member 3 shares member 2's cell: passed over
  EXPECT_EQ(game->world.foodTimer, 1);
  // Once member 2 steps off, member 3 has its own turn.
  HandleOverheadKey(*game, keys::Space);
  HandleOverheadKey(*game, keys::Down);
  EXPECT_EQ(game->party.active, 3);
}

TEST_F(PartyTest, DeathsPassActivityOnAndTheLastEndsTheGame) {
  StartParty(2);
  game->pc->body.hp = 0;
  HandleOverheadKey(*game, keys::Space);
  EXPECT_NE(out.find("Tester is dead!\nMember2:"), std::string::npos) << out;
  EXPECT_EQ(game->party.active, 2);
  EXPECT_TRUE(game->playerMayAct);
  game->pc->body.hp = 0;
  out.clear();
  Keys({'X'});
  HandleOverheadKey(*game, keys::Space);
  EXPECT_EQ(Count(out, "Member2 is dead!"), 1) << out;
  EXPECT_FALSE(game->playerMayAct);
  EXPECT_EQ(control.endMenuPending, 1);
}

TEST_F(PartyTest, LastMemberOverTheEdgeBringsTheWholeParty) {
  StartParty(3);
  // The east border links to map 2; split east-west along the edge.
  game->playerX = 7;
  game->playerY = 2;
  ASSERT_EQ(SplitParty(*game, 1), 1);  // members at (7,2), (7,1), (7,3)
  // Member 1 leaves east; the others follow one by one.
  Keys({'Y'});
  HandleOverheadKey(*game, keys::Right);
  EXPECT_TRUE(game->PartyMember(1)->gone);
  EXPECT_EQ(game->party.active, 2);
  // Another exit than the first member's is refused.
  game->party.exitMarker = 3;
  out.clear();
  HandleOverheadKey(*game, keys::Right);
  EXPECT_NE(out.find("You must use the same exit as the rest of your party"), std::string::npos) << out;
  game->party.exitMarker = 2;
  Keys({'Y'});
  HandleOverheadKey(*game, keys::Right);
  EXPECT_EQ(game->party.active, 3);
  out.clear();
  Keys({'Y'});
  HandleOverheadKey(*game, keys::Right);
  EXPECT_EQ(game->mapNumber, 2);
  EXPECT_FALSE(PartySplit(*game));
  EXPECT_EQ(game->party.active, 1);  // active before the split
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FALSE(game->PartyMember(k)->gone) << k;
    EXPECT_EQ(game->PartyMember(k)->body.x, game->playerX) << k;
  }
}

TEST_F(PartyTest, SheetsWalkTheMembersAndThePartyView) {
  StartParty(3);
  FakeController ui;
  Keys({keys::Right, keys::Right, keys::Right, 'P'});
  ASSERT_EQ(StatsFullScreen(*game, ui, 1, game->pc.get()), 1);
  const size_t first = out.find("Tester"), second = out.find("Member2"), third = out.find("Member3"),
               view = out.find("PARTY\nActive: Tester\n\n1: Tester  HP");
  ASSERT_NE(view, std::string::npos) << out;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_LT(third, view);
  EXPECT_TRUE(PlayKeys::Queue().empty());  // P in the party view closed the sheet

  // Left from the first member passes the start: the party view; digits
  // jump; a missing member closes.
  out.clear();
  Keys({keys::Left, '2', 'P', '9', 'X'});
  StatsFullScreen(*game, ui, 1, game->pc.get());
  EXPECT_EQ(Count(out, "PARTY\n"), 2);
  EXPECT_EQ(Count(out, "Member2"), 3);  // in both party views and its own sheet
  EXPECT_EQ(PlayKeys::Queue().size(), 1u);
}

TEST_F(PartyTest, CreaturesHuntTheNearestMemberOfASplitParty) {
  StartParty(3);
  ASSERT_EQ(SplitParty(*game, 4), 1);
  game->playerX = 1, game->playerY = 1;
  game->PartyMember(2)->body.x = 6, game->PartyMember(2)->body.y = 4;
  game->PartyMember(3)->body.x = 1, game->PartyMember(3)->body.y = 2;
  game->turn.ai.closestTargeting = true;
  game->turn.ai.findEnemyDist = 10;
  ASSERT_TRUE(CreateApplyCreature(*game, 1, 6, 2, 0));
  CreatureObject* rat = CreatureAt(*game, 6, 2);
  ASSERT_NE(rat, nullptr);
  rat->state = StateHostile;
  rat->attackTarget = TargetPCs;
  const_cast<CreatureDef*>(rat->def)->attackBonus = 100;
  const int activeHp = game->pc->body.hp, memberHp = game->PartyMember(2)->body.hp;
  ASSERT_EQ(NPCTurn(*game, *rat), 2);
  EXPECT_EQ(rat->y, 3);  // towards member 2, not the active member
  game->verbosity = 4;
  out.clear();
  NPCTurn(*game, *rat);
  EXPECT_NE(out.find("Rat attacks Member2!"), std::string::npos) << out;
  EXPECT_LT(game->PartyMember(2)->body.hp, memberHp);
  EXPECT_EQ(game->pc->body.hp, activeHp);
}

TEST_F(PartyTest, TradeTakesItemsFromAnotherMember) {
  StartParty(2);
  PCRecord& other = *game->PartyMember(2);
  InvEntry gem;
  gem.id = gem.defId = 2;
  gem.quantity = 1;
  other.inventory.Put(gem);
  other.weapon = 2;  // in use: it stays
  other.capacity = 50000;
  other.weight = TotalWeight(*game, other);
  Keys({-'1', -'\r', -'4', -'\r'});
  ASSERT_EQ(PartyTakeInv(*game, 2), 1);
  EXPECT_EQ(out, "0: None\n1: Coin (10)\n2: Gem (1)\nWhich? There are 10; move how many? ");
  EXPECT_EQ(game->pc->inventory.Quantity(1), 14);
  EXPECT_EQ(other.inventory.Quantity(1), 6);
  out.clear();
  Keys({-'2', -'\r'});
  ASSERT_EQ(PartyTakeInv(*game, 2), 2);
  EXPECT_EQ(out, "0: None\n1: Coin (6)\n2: Gem (1)\nWhich? In use!  You may not take this item.\n");
  out.clear();
  Keys({-'1', -'\r', -'9', -'\r'});
  ASSERT_EQ(PartyTakeInv(*game, 2), 2);
  EXPECT_NE(out.find("There are 6; move how many? NONE!\n"), std::string::npos);
  EXPECT_EQ(other.inventory.Quantity(1), 6);
}

TEST_F(PartyTest, TradeCommandTogetherAndSplit) {
  StartParty(2);
  PCRecord& other = *game->PartyMember(2);
  other.capacity = 50000;
  // Together: the list, then the member; not oneself.
  Keys({'T', -'1', -'\r'});
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("PARTY -- TRADE FROM --\n1: Tester\n2: Member2\n3: UNDEFINED\n4: UNDEFINED\nWhich? "
                     "You cannot trade to yourself!\n"),
            std::string::npos)
      << out;
  // Split: the member on the neighbouring cell gives, and the turn ends.
  ASSERT_EQ(SplitParty(*game, 1), 1);
  other.body.x = int16_t(game->playerX + 1);
  other.body.y = int16_t(game->playerY);
  const int before = game->pc->inventory.Quantity(1);
  out.clear();
  Keys({'T', keys::Right, -'1', -'\r', -'2', -'\r'});
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("TRADE FROM -- EAST -- Member2\n0: None\n1: Coin (10)\n"), std::string::npos) << out;
  EXPECT_EQ(game->PartyMember(1)->inventory.Quantity(1), before + 2);
  EXPECT_EQ(other.inventory.Quantity(1), 8);
  EXPECT_EQ(game->party.active, 2);  // the split turn passed on
  out.clear();
  Keys({'T', keys::Up});
  HandleOverheadKey(*game, 'P');
  EXPECT_NE(out.find("TRADE FROM -- NORTH -- \nNONE!\n"), std::string::npos) << out;
}
