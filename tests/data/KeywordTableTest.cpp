/*
 * Checks a KeywordTable built from a constant array of KeywordRow entries, each holding a keyword,
 * a value form, a meaning and a reader called with the record by reference. Find matches whole
 * keywords exactly, case included, and returns the row whose read callback the caller runs.
 * Describe and Docs expose the rows for documentation in the order they were declared, with Docs
 * handing out the same storage Describe's rows use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/KeywordTable.h"

namespace {

// Records which row readers ran, in call order.
struct Line {
  std::vector<std::string> seen;
};

// Declared out of keyword order, with one keyword the prefix of another.
constexpr KeywordRow<Line, int> kRows[] = {
    {"WIND:", "<value>", "non-zero: the wind moves it",
     [](Line& l) {
       l.seen.push_back("WIND:");
       return 1;
     }},
    {"AC:", "<armour>", "its armour class",
     [](Line& l) {
       l.seen.push_back("AC:");
       return 2;
     }},
    {"AC", kNoValues, "a bare word beside the keyword",
     [](Line& l) {
       l.seen.push_back("AC");
       return 3;
     }},
};

const KeywordTable<Line, int>& Table() {
  // Built on the first call and shared by every later call and test.
  static const KeywordTable<Line, int> table("test.dat", "records", kRows);
  return table;
}

TEST(KeywordTable, FindsExactKeywordsOnly) {
  Line line;
  for (const char* k : {"AC", "WIND:", "AC:"}) {
    const auto* row = Table().Find(k);
    ASSERT_NE(row, nullptr) << k;
    EXPECT_EQ(row->keyword, k);
    row->read(line);
  }
  EXPECT_EQ(line.seen, (std::vector<std::string>{"AC", "WIND:", "AC:"}));
  EXPECT_EQ(Table().Find("AC:")->read(line), 2);
  // Empty text, lower case, a prefix of a keyword, a trailing space and a leading # all find no
  // row.
  for (const char* k : {"", "ac:", "A", "WIND", "WIND: ", "ZZZ", "#AC:"}) EXPECT_EQ(Table().Find(k), nullptr) << k;
}

TEST(KeywordTable, DocsListTheRowsInDeclaredOrder) {
  const KeywordTableDocs docs = Table().Describe();
  EXPECT_EQ(docs.file, "test.dat");
  EXPECT_EQ(docs.section, "records");
  ASSERT_EQ(docs.rows.size(), 3u);
  EXPECT_EQ(docs.rows[0].keyword, "WIND:");
  EXPECT_EQ(docs.rows[0].form, "<value>");
  EXPECT_EQ(docs.rows[0].meaning, "non-zero: the wind moves it");
  EXPECT_EQ(docs.rows[1].keyword, "AC:");
  EXPECT_EQ(docs.rows[2].keyword, "AC");
  EXPECT_EQ(docs.rows[2].form, kNoValues);
  EXPECT_EQ(Table().Docs().data(), docs.rows.data());
}

}  // namespace
