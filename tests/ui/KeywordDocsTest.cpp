// Every loader's keyword table (the one list of AllKeywordTables) describes
// each of its keywords: the format reference for scenario authors is printed from these.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/MapSet.h"
#include "graphics/TileSet.h"
#include "play/encounters/RandomEncounters.h"
#include "play/trade/TreasureTables.h"
#include "play/zoom/ZoomMapDefs.h"
#include "scenario/EffectTable.h"
#include "scenario/ObjDefs.h"
#include "scenario/RuleTables.h"
#include "scripting/ScriptCommands.h"
#include "scripting/Triggers.h"
#include "ui/KeyMap.h"
#include "ui/KeywordReference.h"

namespace {

TEST(KeywordDocs, EveryRowOfEveryLoaderHasAFormAndAMeaning) {
  size_t rows = 0;
  for (const KeywordTableDocs& table : AllKeywordTables()) {
    const std::string where = std::string(table.file) + ": " + std::string(table.section);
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
  EXPECT_GT(rows, 300u);
}

// Every command word is described exactly once, beside the code that runs
// it (a family's rows, or the engine's own list), and nothing else is.
TEST(KeywordDocs, EveryScriptCommandHasOneFormAndMeaning) {
  std::vector<int> described(cmd::LastCommand + 1, 0);
  for (const ScriptCommandDoc& doc : AllScriptCommandDocs()) {
    ASSERT_LE(doc.id, cmd::LastCommand);
    ++described[doc.id];
    const char* word = ScriptCommandName(doc.id);
    EXPECT_NE(word, nullptr) << "a description for id " << doc.id << ", which has no word";
    EXPECT_FALSE(doc.form.empty()) << (word ? word : "?");
    EXPECT_FALSE(doc.meaning.empty()) << (word ? word : "?");
    EXPECT_EQ(doc.meaning.find('\n'), std::string_view::npos) << (word ? word : "?");
  }
  for (uint16_t id = 1; id <= cmd::LastCommand; ++id)
    EXPECT_EQ(described[id], ScriptCommandName(id) ? 1 : 0) << id;
}

TEST(KeywordDocs, KeyMapCommandWordsAreTheWordsABindingNames) {
  const std::vector<KeywordTableDocs> tables = KeymapKeywordTables();
  ASSERT_EQ(tables.size(), 2u);
  ASSERT_EQ(tables[1].rows.size(), size_t(KeyCommandCount));
  for (int code = 1; code <= KeyCommandCount; ++code)
    EXPECT_EQ(tables[1].rows[code - 1].keyword, KeyCommandWord(code)) << code;
}

// Keywords as a reader compares them (kw == "B:", token == "END", w == "N:",
// k == "DEF:", key == "E:", FirstWord(line, &rest) != "ENCTABLE:") and the
// keys of FindKeyValue(lines, "TS", ...) and strncmp(s.p, "T:", 2); compared
// without the colon. A reader that reads its count with ScenarioListCount
// reads LIST:.
std::set<std::string> ReaderKeywords(const std::vector<std::string>& sources) {
  static const std::regex compared(R"re((?:\bkw|\btoken|\bw|\bk|\bkey|FirstWord\([^)]*\)) [!=]= "([A-Z0-9]+):?")re"
                                   R"re(|FindKeyValue\(lines, "([A-Z]+)"|ScenarioListCount\()re"
                                   R"re(|strncmp\(s\.p, "([A-Z]+):?")re");
  std::set<std::string> words;
  for (const std::string& source : sources) {
    std::ifstream in(std::string(KORVA_TEST_DATA) + "/../src/" + source);
    EXPECT_TRUE(in) << source;
    std::stringstream text;
    text << in.rdbuf();
    const std::string code = text.str();
    for (std::sregex_iterator it(code.begin(), code.end(), compared), end; it != end; ++it)
      words.insert((*it)[1].matched   ? (*it)[1].str()
                   : (*it)[2].matched ? (*it)[2].str()
                   : (*it)[3].matched ? (*it)[3].str()
                                      : "LIST");
  }
  return words;
}

std::set<std::string> DocumentedKeywords(const std::vector<KeywordTableDocs>& tables) {
  std::set<std::string> words;
  for (const KeywordTableDocs& t : tables)
    for (const KeywordDoc& row : t.rows) {
      std::string w(row.keyword);
      if (!w.empty() && w.back() == ':') w.pop_back();
      words.insert(w);
    }
  return words;
}

// The tables of objdefs.dat whose section names begin with `name` or `other`.
std::vector<KeywordTableDocs> Section(const std::vector<KeywordTableDocs>& all, std::string_view name,
                                      std::string_view other = "") {
  std::vector<KeywordTableDocs> out;
  for (const KeywordTableDocs& t : all)
    if (t.section.starts_with(name) || (!other.empty() && t.section.starts_with(other))) out.push_back(t);
  return out;
}

// Files whose readers do not read through keyword tables keep a table of
// descriptions beside the reader; it lists exactly the keywords read.
TEST(KeywordDocs, DescriptionTablesListExactlyTheKeywordsTheirReadersRead) {
  const struct {
    const char* file;
    std::vector<KeywordTableDocs> docs;
    std::vector<std::string> readers;
  } files[] = {
      {"tile set", TileSetKeywordTables(), {"graphics/TileSet.cpp", "graphics/FrameSet.cpp"}},
      {"map set", MapSetKeywordTables(), {"graphics/MapSet.cpp"}},
      {"NPC section", Section(ObjDefsKeywordTables(), "NPC"), {"scenario/NpcDefs.cpp"}},
      {"vehicle and location sections", Section(ObjDefsKeywordTables(), "vehicle", "location"),
       {"scenario/VehicleLocationDefs.cpp"}},
      {"effects", EffectKeywordTables(), {"scenario/EffectTable.cpp"}},
      {"classes", ClassListKeywordTables(), {"scenario/ClassList.cpp"}},
      {"rule tables", RuleTableKeywordTables(), {"scenario/RuleTables.cpp"}},
      {"zoom-map tables", ZoomMapDefKeywordTables(), {"play/zoom/ZoomMapDefs.cpp"}},
      {"treasure tables", TreasureKeywordTables(), {"play/trade/TreasureTables.cpp"}},
      {"encounter tables", EncTableKeywordTables(), {"play/encounters/RandomEncounters.cpp"}},
      {"trigger save", TriggerSaveKeywordTables(), {"scripting/TriggerLoader.cpp"}},
  };
  for (const auto& f : files) EXPECT_EQ(DocumentedKeywords(f.docs), ReaderKeywords(f.readers)) << f.file;
}

}  // namespace
