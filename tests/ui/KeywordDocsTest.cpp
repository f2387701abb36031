// Every loader that reads through keyword tables describes each of its
// keywords: the format reference for scenario authors is printed from these.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "play/trade/StoreTables.h"
#include "play/zoom/EncounterGroups.h"
#include "scenario/ObjDefs.h"
#include "scenario/ScenarioConfig.h"
#include "ui/MainConfig.h"
#include "scenario/SoundSet.h"
#include "vector/VFDisplay.h"
#include "vector/VFrame.h"
#include "world/CharacterFile.h"
#include "world/GameDat.h"
#include "world/MapFile.h"

namespace {

struct LoaderTables {
  const char* loader;
  std::vector<KeywordTableDocs> tables;
};

std::vector<LoaderTables> AllLoaders() {
  return {
      {"objdefs", ObjDefsKeywordTables()},
      {"scenario config", ScenarioConfigKeywordTables()},
      {"main config", MainConfigKeywordTables()},
      {"sound set", SoundSetKeywordTables()},
      {"character file", CharacterFileKeywordTables()},
      {"map game data", MapGameDataKeywordTables()},
      {"object lists", ObjectListKeywordTables()},
      {"save.dat", GameDatKeywordTables()},
      {"vector frames", VFrameSetKeywordTables()},
      {"vector frame display", VFDisplayKeywordTables()},
      {"stores", StoreDefsKeywordTables()},
      {"encounter groups", EGroupKeywordTables()},
  };
}

TEST(KeywordDocs, EveryRowOfEveryLoaderHasAFormAndAMeaning) {
  size_t rows = 0;
  for (const LoaderTables& loader : AllLoaders()) {
    ASSERT_FALSE(loader.tables.empty()) << loader.loader;
    for (const KeywordTableDocs& table : loader.tables) {
      const std::string where = std::string(loader.loader) + ": " + std::string(table.section);
      EXPECT_FALSE(table.file.empty()) << where;
      EXPECT_FALSE(table.section.empty()) << where;
      EXPECT_FALSE(table.rows.empty()) << where;
      std::set<std::string_view> seen;
      for (const KeywordDoc& row : table.rows) {
        ++rows;
        EXPECT_FALSE(row.keyword.empty()) << where;
        EXPECT_TRUE(seen.insert(row.keyword).second) << where << ": " << row.keyword << " twice";
        EXPECT_FALSE(row.form.empty()) << where << ": " << row.keyword;
        EXPECT_FALSE(row.meaning.empty()) << where << ": " << row.keyword;
        EXPECT_EQ(row.meaning.find('\n'), std::string_view::npos) << where << ": " << row.keyword;
      }
    }
  }
  EXPECT_GT(rows, 300u);
}

}  // namespace
