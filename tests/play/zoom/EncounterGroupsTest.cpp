// Encounter groups: the egroup file reader with its references and errors,
// the amount of each entry, and the group's arithmetic into specs.
#include <gtest/gtest.h>

#include <map>

#include "platform/Random.h"
#include "play/zoom/EncounterGroups.h"
#include "text/Output.h"

namespace {
std::map<int, std::string> files;

std::unique_ptr<EncounterGroup> Load(int file, uint16_t id, std::string* out = nullptr) {
  std::string sink;
  SetOutputCapture(out ? out : &sink);
  auto read = [](int n, std::string& text) {
    auto it = files.find(n);
    if (it == files.end()) return false;
    text = it->second;
    return true;
  };
  auto g = LoadEGroupText(files[file], file, id, read);
  SetOutputCapture(nullptr);
  return g;
}

ZMSpecList Process(const std::string& body, uint16_t defaultCreature, int* total, std::string* out = nullptr) {
  files = {{1, "GROUP: 3 5\n" + body}};
  auto g = Load(1, 3, out);
  EXPECT_NE(g, nullptr) << body;
  ZMSpecList specs;
  if (g) {
    std::string sink;
    SetOutputCapture(out ? out : &sink);
    EXPECT_TRUE(ProcessEGroup(*g, defaultCreature, specs, *total)) << body;
    SetOutputCapture(nullptr);
  }
  return specs;
}
}  // namespace

TEST(EncounterGroups, LoaderFindsTheGroupAndFollowsReferences) {
  files = {{1, "GROUP: 2 1\nP: 9\nGROUP: 3 4\nADJTOTAL: 2 6 1\nP: 1 4 2\nID: 12\nS: %- 50 7 1 6 0\nGROUP: 4 1\nP: 1\n"},
           {2, "FILEIDREF: 3 1\nGROUP: 3 1\nP: 5\n"}};
  auto g = Load(2, 3);  // the reference comes first and wins
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->slots, 4);
  EXPECT_TRUE(g->hasAdjustment);
  EXPECT_EQ(g->adjustDiceCount, 2);
  EXPECT_EQ(g->adjustDiceSides, 6);
  EXPECT_EQ(g->adjustAmount, 1);
  ASSERT_EQ(g->entries.size(), 2u);
  EXPECT_EQ(g->entries[0].kind, EGroupDice);
  EXPECT_EQ(g->entries[0].creatureID, 12);
  EXPECT_EQ(g->entries[0].diceSides, 4);
  EXPECT_EQ(g->entries[1].kind, EGroupPercent);
  EXPECT_TRUE(g->entries[1].subtractive);
  EXPECT_EQ(g->entries[1].chance, 50);
  EXPECT_EQ(g->entries[1].creatureID, 7);
  EXPECT_EQ(Load(1, 5), nullptr);  // no such group

  files = {{1, "FILEIDREF: 3 1\n"}};
  std::string out;
  EXPECT_EQ(Load(1, 3, &out), nullptr);
  EXPECT_NE(out.find("ERROR (LoadEGroup FILEIDREF): Too many nested references"), std::string::npos);
}

TEST(EncounterGroups, LoaderErrorsEndTheLoad) {
  struct Case {
    const char* body;
    const char* message;
  } cases[] = {
      {"GROUP: 3 2\nADJTOTAL: 1 2\nP: 1\n", "ERROR (LoadEGroup/ADJTOTAL): Use 1 or 3 params"},
      {"GROUP: 3 2\nP: 1 2\n", "ERROR (LoadEGroup/P): Use 1 or 3 params"},
      {"GROUP: 3 2\nP: 1\nP: 2\n", "ERROR (LoadEGroup): Primary entry already defined"},
      {"GROUP: 3 0\nP: 1\n", "ERROR (LoadEGroup): List has not been defined"},
      {"GROUP: 3 2\nS: S 0 7 2\n", "ERROR (LoadEGroup): Primary entry not defined"},
      {"GROUP: 3 2\nID: 4\n", "ERROR (LoadEGroup): Primary entry not defined"},
      {"GROUP: 3 2\nP: 1\nS: X 0 7 2\n", "ERROR (LoadEGroup/S): Invalid type X"},
      {"GROUP: 3 2\nP: 1\nS: S 0 7\n", "ERROR (LoadEGroup/S): Use 4 or 6 params"},
      {"GROUP: 3 1\nP: 1\nS: S 0 7 2\n", "ERROR (LoadEGroup/S): List full (1 entries)"},
  };
  for (const Case& c : cases) {
    files = {{1, c.body}};
    std::string out;
    EXPECT_EQ(Load(1, 3, &out), nullptr) << c.body;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.body << "\n" << out;
  }
}

TEST(EncounterGroups, GroupArithmetic) {
  SeedRandom(3);
  int total = 0;
  // A subtractive entry is drawn from the primary creatures.
  EXPECT_EQ(Process("P: 4\nS: S- 0 7 2\n", 5, &total), (ZMSpecList{{5, 2}, {7, 2}}));
  EXPECT_EQ(total, 2);
  // ... never below one of them; a primary of 1 gives nothing away.
  EXPECT_EQ(Process("P: 3\nS: S- 0 7 9\n", 5, &total), (ZMSpecList{{5, 1}, {7, 2}}));
  EXPECT_EQ(Process("P: 1\nS: S- 0 7 9\n", 5, &total), (ZMSpecList{{5, 1}}));
  // A percentage of the primary amount, rounded: 7 x 50% = 3.5 -> 4; at least 1.
  EXPECT_EQ(Process("P: 7\nS: % 0 9 50\nS: % 0 8 1\n", 5, &total), (ZMSpecList{{5, 7}, {9, 4}, {8, 1}}));
  EXPECT_EQ(total, 12);
  // The adjusted total: P: 10 with ADJTOTAL: 5 gives one spec of 5.
  EXPECT_EQ(Process("ADJTOTAL: 5\nP: 10\n", 5, &total), (ZMSpecList{{5, 5}}));
  EXPECT_EQ(total, 5);
  // Scaled shares, the first taking up the rounding: 6+3 -> 4 -> 2+1, first +1.
  EXPECT_EQ(Process("ADJTOTAL: 4\nP: 6\nS: S 0 9 3\n", 5, &total), (ZMSpecList{{5, 3}, {9, 1}}));
  EXPECT_EQ(total, 4);
  // A total below the number of entries leaves every entry at least one.
  EXPECT_EQ(Process("ADJTOTAL: 1\nP: 2\nS: S 0 9 2\nS: S 0 8 2\n", 5, &total),
            (ZMSpecList{{5, 1}, {9, 1}, {8, 1}}));
  EXPECT_EQ(total, 3);
  // A chance of 1 in 100 almost never comes up.
  int kept = 0;
  for (int i = 0; i < 50; ++i) kept += Process("P: 2\nS: S 1 9 2\n", 5, &total).size() == 2;
  EXPECT_LT(kept, 5);
}

TEST(EncounterGroups, AmountErrors) {
  EGroupAmountState state;
  EGroupEntry percent;
  percent.kind = EGroupPercent, percent.amount = 50;
  EGroupEntry odd;
  odd.kind = 9;
  struct Case {
    const EGroupEntry& entry;
    bool primary;
    const char* message;
  } cases[] = {
      {percent, true, "ERROR (GetAmount): Entry type 3 not allowed for primary entry"},
      {percent, false, "ERROR (GetAmount): Primary entry not yet processed"},
      {odd, false, "ERROR (GetAmount): Entry type 9 not defined"},
  };
  for (const Case& c : cases) {
    std::string out;
    SetOutputCapture(&out);
    EXPECT_EQ(GetAmount(state, c.entry, c.primary), -1);
    SetOutputCapture(nullptr);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
  EncounterGroup g;
  g.entries.resize(1);
  g.entries[0].subtractive = true;
  std::string out;
  SetOutputCapture(&out);
  ZMSpecList specs;
  int total = 0;
  EXPECT_FALSE(ProcessEGroup(g, 1, specs, total));
  SetOutputCapture(nullptr);
  EXPECT_NE(out.find("ERROR (ProcessEGroup): Subtractive flag not allowed for primary entry"), std::string::npos);
  // A group that comes to nobody is no group.
  g.entries[0].subtractive = false;
  out.clear();
  SetOutputCapture(&out);
  EXPECT_FALSE(ProcessEGroup(g, 1, specs, total));
  SetOutputCapture(nullptr);
  EXPECT_EQ(out, "ERROR (ProcessEGroup): Group total is 0\n");
}
