// Random encounter tables: the loader, the pace of the checks, the maximum,
// script entries, the fill of a first visit and the count.
#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "play/maps/Maps.h"
#include "../PlayFixture.h"

#include "platform/Random.h"
#include "play/GameScripts.h"
#include "play/TurnCycle.h"
#include "play/encounters/RandomEncounters.h"
#include "scenario/Keywords.h"

TEST(EncounterTable, LoaderReadsEntriesAndReportsErrors) {
  std::string out;
  SetOutputCapture(&out);
  // TCAP: LAND comes before any ENC: line and is reported; TCAP: WATER and TEMPDEF apply to the
  // entry above them. The table has room for 2 entries, so the TRIGGER entry is not added, but its
  // weight of 7 still counts toward the total: 10 + 5 + 7 = 22.
  auto t = LoadRandomEncTableText(
      "QUORVELLIAN914 DATA V1\nTCAP: LAND\nENCTABLE: 2 3 50 4\nENC: 10 CREATURE 1\nTCAP: WATER\nTEMPDEF\n"
      "ENC: 5 SCRIPT 7\nENC: 7 TRIGGER 2\nFILL\nAGRO: 6\nJUNK 1\n");
  SetOutputCapture(nullptr);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->entries.size(), 2u);
  EXPECT_EQ(t->entries[0].cumulative, 10);
  EXPECT_EQ(t->entries[0].terrain, CapabilityWater);
  EXPECT_TRUE(t->entries[0].placeholder);
  EXPECT_EQ(t->entries[1].kind, 6);
  EXPECT_EQ(t->totalWeight, 22);  // the entry that did not fit still weighs
  EXPECT_TRUE(t->fill);
  EXPECT_EQ(t->aiDistance, 6);
  EXPECT_NE(out.find("ERROR (Random encounter table loader): TCAP: without entry"), std::string::npos);
  EXPECT_NE(out.find("ERROR (Random encounter table loader): Could not add entry"), std::string::npos);
  out.clear();
  SetOutputCapture(&out);
  // Text with no ENCTABLE: line gives no table and a read error.
  EXPECT_EQ(LoadRandomEncTableText("ENC: 1 CREATURE 1\n"), nullptr);
  SetOutputCapture(nullptr);
  EXPECT_NE(out.find("Could not read ENCTABLE: line"), std::string::npos);
}

TEST(EncounterTable, IntervalChanceAndMaximum) {
  RandomEncTable t;
  // A single entry of weight 1 and a chance of 100 mean that every check reached picks that entry.
  t.capacity = 1, t.interval = 3, t.chance = 100, t.maximum = 2, t.totalWeight = 1;
  t.entries.push_back({1, 1, 1, 0, false});
  int32_t count = 0;
  int picks = 0;
  for (int turn = 0; turn < 9; ++turn) picks += PickRandomEnc(t, PickPerTurn, count) != nullptr;
  EXPECT_EQ(picks, 2);  // checks on turns 3 and 6; the maximum stops the third
  EXPECT_EQ(count, 2);
  // With the count at the maximum of 2, a fill pick returns nothing, while a query pick still
  // returns the entry.
  EXPECT_EQ(PickRandomEnc(t, PickFill, count), nullptr);
  EXPECT_NE(PickRandomEnc(t, PickQuery, count), nullptr);
}

class EncounterPlay : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // Map 2 uses table 5, which fills to its maximum of 2 and gives its creatures an AGRO distance
    // of 6.
    WriteFile("DATA1\\map2.dat", "QUORVELLIAN914 DATA V1\nSAVE: 1\nENCTABLE: 5\nCLIST: 8\nEND\n");
    WriteFile("DATA1\\enctab5.dat", "ENCTABLE: 2 1 100 2\nENC: 1 CREATURE 1\nFILL\nAGRO: 6\n");
  }
};

TEST_F(EncounterPlay, FillOnFirstVisitAndTheCountFollowsDeletions) {
  NewGame();
  // A fixed seed makes where the fill places its creatures repeatable.
  SeedRandom(5);
  ASSERT_EQ(ChangeMap(*game, 2, 1, 1, false), 1);
  ASSERT_NE(game->encTable, nullptr);
  EXPECT_EQ(game->mapData.encCount, 2);
  EXPECT_EQ(game->creatures->Count(), 2);
  int id = 0;
  // Creature IDs can have gaps, so the scan takes the first ID from 1 up that holds a creature.
  for (int i = 1; i <= game->creatures->Size() && !id; ++i)
    if (game->creatures->Get(i)) id = i;
  const CreatureObject& wanderer = *game->creatures->Get(id);
  EXPECT_EQ(wanderer.aiDistance, 6);  // AGRO:
  EXPECT_FALSE(wanderer.x == game->playerX && wanderer.y == game->playerY);  // never the player's cell
  // Removing a counted creature takes one off the encounter count.
  ASSERT_EQ(RemoveObject(*game, KindCreature, uint16_t(id), true), 1);
  EXPECT_EQ(game->mapData.encCount, 1);
  // A count above the maximum is reported and kept.
  SetEncCount(*game, 9);
  EXPECT_NE(out.find("ERROR (SetEncCount): Value outside limits (9 not in 0-2)"), std::string::npos);
  // A count of 9 is above the maximum of 2, so this check adds no creature and the count stays at
  // 9.
  CheckRandomEnc(*game);
  EXPECT_EQ(game->mapData.encCount, 9);  // blocked until creatures go
}

TEST_F(EncounterPlay, ScriptEntriesRunAsEncountersAndAreNeverCounted) {
  WriteFile("DATA1\\enctab5.dat", "ENCTABLE: 1 1 100 1\nENC: 1 SCRIPT 4\n");
  // CheckScriptType RENC jumps to label 5, so a run started by an encounter prints "encounter" and
  // any other run prints "other".
  WriteFile("DATA1\\script4.dat",
            "QUORVELLIAN914 DATA V1\nSCRIPT: 20\n1 CheckScriptType RENC 5\n2 M \"other\"\n3 GOTO 0\n"
            "5 M \"encounter\"\nEND\n");
  NewGame();
  CGameScripts scripts(*game, 1);
  UseScripts(*game, scripts);
  ASSERT_EQ(ChangeMap(*game, 2, 1, 1, false), 1);
  out.clear();
  // Interval 1 and chance 100 make every check run the script.
  for (int turn = 0; turn < 3; ++turn) CheckRandomEnc(*game);
  EXPECT_EQ(out, "encounter\nencounter\nencounter\n");  // the maximum of 1 never reached
  EXPECT_EQ(game->mapData.encCount, 0);
}

TEST_F(EncounterPlay, TheCountIsSavedAndAVisitedMapIsNotFilledAgain) {
  NewGame();
  SeedRandom(5);
  ASSERT_EQ(ChangeMap(*game, 2, 1, 1, false), 1);
  ASSERT_EQ(game->mapData.encCount, 2);
  int id = 0;
  for (int i = 1; i <= game->creatures->Size() && !id; ++i)
    if (game->creatures->Get(i)) id = i;
  // Leaves one creature and a count of 1 to survive the save and reload.
  ASSERT_EQ(RemoveObject(*game, KindCreature, uint16_t(id), true), 1);
  ASSERT_EQ(SaveGame(*game), 1);
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_EQ(game->mapNumber, 2);
  EXPECT_EQ(game->mapData.encCount, 1);
  // Only one creature comes back, so the map was not filled again on the reload.
  EXPECT_EQ(game->creatures->Count(), 1);
}

