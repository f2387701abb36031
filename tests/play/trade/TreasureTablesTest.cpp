// Reading treasure.dat, treasureex.dat and a chest's own table.
#include <gtest/gtest.h>

#include <string>

#include "play/trade/TreasureTables.h"
#include "text/Output.h"

namespace {
// Captures all output for its lifetime and restores normal output when destroyed, also when an
// ASSERT ends the test early.
struct Captured {
  Captured() { SetOutputCapture(&out); }
  ~Captured() { SetOutputCapture(nullptr); }
  std::string out;
};
}  // namespace

TEST(TreasureDefs, SimpleTablesAndTheirErrors) {
  Captured c;
  // One table, id 2 in a list of 2, holds two entries; the comment line is skipped and words after
  // the last value are ignored.
  auto set = LoadTreasureDefsText(
      "QUORVELLIAN914 DATA V1\n# comment\nLIST: 2\nTABLE: 2 2\nE: 50 9 4 1 6 2 trailing words\nE: 100 0 1\n", "t");
  ASSERT_NE(set, nullptr);
  ASSERT_NE(set->Find(2), nullptr);
  // Table 1 is inside the list but never defined.
  EXPECT_EQ(set->Find(1), nullptr);
  const TreasureEntry& e = set->Find(2)->entries[0];
  EXPECT_EQ(e.chance, 50);
  EXPECT_EQ(e.item, 4);  // the second value is read and ignored
  EXPECT_EQ(e.dice, 1);
  EXPECT_EQ(e.sides, 6);
  EXPECT_EQ(e.bonus, 2);
  EXPECT_EQ(set->Find(2)->entries[1].dice, 0);  // missing values stay 0
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"LIST:\n", "Invalid syntax in LIST command"},
      {"TABLE: 1 2\n", "List not defined"},
      {"LIST: 2\nTABLE: 1\n", "Invalid syntax in TABLE command"},
      {"LIST: 2\nTABLE: 3 2\n", "Could not add table to list"},
      {"LIST: 2\nTABLE: 0 2\n", "Could not add table to list"},
      {"LIST: 2\nTABLE: 1 0\n", "Could not init table"},
      {"LIST: 2\nE: 1 0 1 1 1 1\n", "Table not defined"},
      {"LIST: 2\nTABLE: 1 1\nE: 1 0 1 1 1 1\nE: 1 0 1 1 1 1\n", "Could not add entry to table"},
      {"LIST: 2\nTABLE: 1 1\nE:\n", "Could not read entry"},
      {"LIST: -1\n", "Could not init list"},
  };
  // Each bad text returns null with exactly one error line. Examples are TABLE 3 or 0 outside a
  // list of 2, a size of 0, a second entry in a table of size 1, or LIST: -1.
  for (const auto& b : bad) {
    c.out.clear();
    EXPECT_EQ(LoadTreasureDefsText(b.text, "t"), nullptr) << b.text;
    EXPECT_EQ(c.out, std::string("ERROR (LoadTreasureDefs): ") + b.error + "\n") << b.text;
  }
}

TEST(TreasureDefs, ExtendedTablesAndTheirErrors) {
  Captured c;
  // Table 1 is SELECT with weights 10, 20 and 70. Table 2 has type word 7 and so is IND. Table 3
  // comes after END and is never defined.
  auto set = LoadTreasureExDefsText(
      "QUORVELLIAN914 DATA V1\nTABLE: 9 1\nLIST: 3\nTABLE: 1 3 SELECT\nE: 10 4\nE: 20 5 1 6 2\nS: 70 2\n"
      "TABLE: 2 2 7\nA: 3\nEND\nTABLE: 3 1 nonsense\n",
      "t");
  ASSERT_NE(set, nullptr);  // lines before LIST: and after END are not read
  const TreasureExTable& sel = *set->Find(1);
  EXPECT_TRUE(sel.Select());
  // SELECT chances are kept as running totals: 10, then 10 + 20 = 30, then 30 + 70 = 100, and the
  // last is the total.
  EXPECT_EQ(sel.total, 100);
  EXPECT_EQ(sel.entries[1].chance, 30);  // running totals 10, 30, 100
  EXPECT_EQ(sel.entries[2].chance, 100);
  EXPECT_EQ(sel.entries[2].kind, TreasureExSub);
  // Weight recovers the single weight from the totals: 30 − 10 = 20.
  EXPECT_EQ(sel.Weight(1), 20);
  EXPECT_FALSE(set->Find(2)->Select());  // any number but 2 is IND
  EXPECT_EQ(TreasureExCount(set->Find(2)->entries[0]), 1);  // A: without amount pays one
  EXPECT_EQ(set->Find(3), nullptr);

  const struct {
    const char* text;
    const char* error;  // before the closing "Failed"; empty for none
  } bad[] = {
      {"TABLE: 1 1\n", "ERROR (LoadTreasureExDefs): Could not get list"},
      {"LIST: 2\nTABLE: 1\n", ""},
      {"LIST: 2\nTABLE: 0 2\n", ""},
      {"LIST: 2\nTABLE: 1 0\n", ""},
      {"LIST: 2\nTABLE: 1 2 RANDOM\n", "ERROR (LoadTreasureExDefs): Invalid table type: RANDOM"},
      {"LIST: 2\nTABLE: 3 2\n", "ERROR (LoadTreasureExDefs): Could not add table to list"},
      {"LIST: 2\nE: 1 1\n", "ERROR (LoadTreasureExDefs): Table not defined"},
      {"LIST: 2\nTABLE: 1 2\nE:\n", "ERROR (LoadTreasureExDefs): Invalid syntax for entry"},
      {"LIST: 2\nTABLE: 1 2 SELECT\nE: 0 1\n", "ERROR (Add): Invalid chance for SELECT"},
      {"LIST: 2\nTABLE: 1 1\nA: 1\nA: 1\n", "ERROR (Add): Too many entries (increase table size)"},
      {"LIST: 2\nTABLE: 1 2 SELECT\nE: 30000 1\nE: 30000 1\n", "ERROR (Add): Total of SELECT chances above 32767"},
  };
  // Some failures print only the closing Failed line, such as a TABLE without a size or with size
  // 0. The total check catches 30000 + 30000 = 60000.
  for (const auto& b : bad) {
    c.out.clear();
    EXPECT_EQ(LoadTreasureExDefsText(b.text, "t"), nullptr) << b.text;
    const std::string first = *b.error ? std::string(b.error) + "\n" : "";
    EXPECT_EQ(c.out, first + "ERROR (LoadTreasureExDefs): Failed\n") << b.text;
  }
}

TEST(TreasureDefs, OwnTableWritesBackItsWeights) {
  Captured c;
  // The first line gives size 3 and the SELECT type with no keyword; the weights 10 + 20 + 5 give
  // a total of 35.
  auto t = LoadTreasureExTable({"3 SELECT", "E: 10 4 0 0 1", "S: 20 1 2 6 0", "E: 5 7 0 0 5", "END"});
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->total, 35);
  // Saving writes each entry's own weight, not its running total, so S: 20 comes back even though
  // the stored chance is 30.
  const std::vector<std::string> saved = SaveTreasureExTable(t.get(), "TRTAB");
  EXPECT_EQ(saved, (std::vector<std::string>{"TRTAB: 3 SELECT", "E: 10 4 0 0 1", "S: 20 1 2 6 0", "E: 5 7 0 0 5", "END"}));
  auto ind = LoadTreasureExTable({"1", "A: 7 5", "END"});
  ASSERT_NE(ind, nullptr);
  EXPECT_EQ(SaveTreasureExTable(ind.get(), "TRTAB"), (std::vector<std::string>{"TRTAB: 1", "A: 7 5", "END"}));
  // With an empty prefix the first line starts with TABLE.
  EXPECT_EQ(SaveTreasureExTable(t.get(), "")[0], "TABLE: 3 SELECT");
  // Read back, the table is the same.
  std::vector<std::string> again = saved;
  // The prefix is removed because the loader takes the first line without a keyword.
  again[0] = "3 SELECT";
  auto back = LoadTreasureExTable(again);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->entries[1].chance, 30);
  EXPECT_EQ(LoadTreasureExTable({"0", "END"}), nullptr);  // no size: no table, no message
  EXPECT_EQ(c.out, "");
  // A TABLE line inside an own table is refused as if no list existed.
  EXPECT_EQ(LoadTreasureExTable({"2", "TABLE: 1 2", "END"}), nullptr);
  EXPECT_EQ(c.out, "ERROR (LoadTreasureExDefs): List not defined\n");
}
