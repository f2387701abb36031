// Reading and writing the treasure tables.
#include "play/trade/TreasureTables.h"

#include <cstdio>

#include "play/Combat.h"
#include "scenario/KeywordFile.h"
#include "scenario/LoadReport.h"
#include "scenario/ScanText.h"
#include "scenario/ScenarioFiles.h"
#include "text/Output.h"

namespace {
// Tables and lists are addressed by 16-bit IDs; a count beyond that cannot
// be used and would only cost memory.
constexpr int kMaxTables = 65535;
// Caps a treasure.dat TABLE: capacity; a larger one fails the whole load.
constexpr int kMaxSimpleEntries = 65535;

// Numbers read from one line: each missing value stays as it was.
class LineValues {
 public:
  // Fields initialize in declaration order, so text_ exists before c_ is built over it; declaring
  // c_ first would hand the cursor an unconstructed string.
  explicit LineValues(std::string text) : text_(std::move(text)), c_(text_) {}
  bool Int(int32_t& v) { return Read(c_.Int(v)); }
  bool U16(uint16_t& v) { return Read(c_.U16(v)); }
  bool S16(int16_t& v) { return Read(c_.S16(v)); }
  bool Word(std::string& w) { return Read(c_.Word(w, 255)); }
  int Count() const { return count_; }

 private:
  // The first failed read sets stopped_ for good, so Count() is the number of leading values read:
  // for "5 x 7" read as three ints it is 1, and the third read returns false even though it
  // converts.
  bool Read(bool ok) {
    if (!ok) stopped_ = true;
    else if (!stopped_) ++count_;
    return ok && !stopped_;
  }
  std::string text_;
  ScanCursor c_;
  int count_ = 0;
  bool stopped_ = false;
};

// The rest of the current line after a token (without its line end).
std::string RestOf(ScanCursor& c) {
  std::string rest;
  c.SkipSpaces();
  c.RestOfLine(rest);
  return rest;
}

// E:, A: and S: lines of an extended table; false when nothing converts.
bool ParseExEntry(const std::string& key, const std::string& rest, TreasureExEntry& e) {
  // Only the first value must convert and later values keep the entry's defaults, so an E: line
  // holding just a chance keeps id 0, which ApplyTreasureTableEx skips for item entries.
  LineValues v(rest);
  if (key == "A:") {
    e.kind = TreasureExAlways;
    (void)(v.U16(e.id) && v.Int(e.bonus));
    return v.Count() > 0;
  }
  e.kind = key == "S:" ? TreasureExSub : TreasureExItem;
  int32_t dice = 0, sides = 0;
  (void)(v.S16(e.chance) && v.U16(e.id) && v.Int(dice) && v.Int(sides) && v.Int(e.bonus));
  // dice and sides are read as 32-bit numbers and kept in 8 bits, so a value of 300 is stored as
  // 44.
  e.dice = uint8_t(dice);
  e.sides = uint8_t(sides);
  return v.Count() > 0;
}

bool IsExEntryKey(const std::string& k) { return k == "E:" || k == "A:" || k == "S:"; }

// The table type word: IND, SELECT or a number above 0 (any number but 2
// behaves as IND). 0 for a word that is none of these.
uint8_t TableType(const std::string& word) {
  // An omitted type word is IND; among numbers 2 is SELECT and 1 or 7 is IND, and any word
  // DecimalToInt does not turn into a number above 0 gives 0, which the callers refuse.
  if (word.empty() || word == "IND") return TreasureInd;
  if (word == "SELECT") return TreasureSelect;
  const int32_t n = DecimalToInt(word);
  return n > 0 ? (n == 2 ? TreasureSelect : TreasureInd) : 0;
}
}  // namespace

int TreasureExCount(const TreasureExEntry& e) {
  // A: 12 5 pays five of item 12 and A: 12 pays one; a count of 0 or less, from the dice or a
  // negative bonus, is skipped by ApplyTreasureTableEx.
  if (e.dice) return DiceRoll(e.dice, e.sides, e.bonus);
  return e.bonus ? e.bonus : 1;
}

int TreasureExTable::Add(TreasureExEntry entry) {
  // capacity comes from the table's head line; a full table refuses the entry, and both loaders
  // then fail the whole load.
  if (int(entries.size()) >= capacity) {
    ScenarioMessage("ERROR (Add): Too many entries (increase table size)");
    return 0;
  }
  if (Select()) {
    // A zero or negative weight is refused, as it would leave the running total flat and the entry
    // never reached by the roll.
    if (entry.chance <= 0) {
      ScenarioMessage("ERROR (Add): Invalid chance for SELECT");
      return 0;
    }
    // The running total is a 16-bit number: weights that would pass it
    // are refused rather than wrapping into a total nothing can reach.
    if (int(total) + entry.chance > INT16_MAX) {
      ScenarioMessage("ERROR (Add): Total of SELECT chances above %d", INT16_MAX);
      return 0;
    }
    total = int16_t(total + entry.chance);
    // chance now holds the running total: weights 3, 5 and 2 are stored as 3, 8 and 10 with total
    // 10, and PickEntries takes the first entry whose total reaches a roll of 1..10, so a roll of
    // 4 picks the second.
    entry.chance = total;
  }
  entries.push_back(entry);
  return 1;
}

int TreasureExTable::Weight(size_t index) const {
  // IND tables return the stored chance and out-of-range indexes 0; for SELECT the totals 3, 8, 10
  // give back the weights 3, 5, 2, which is what SaveTreasureExTable writes.
  if (!Select() || index >= entries.size()) return index < entries.size() ? entries[index].chance : 0;
  return entries[index].chance - (index ? entries[index - 1].chance : 0);
}

// ---- treasure.dat: token by token, the rest of each token's line skipped

std::unique_ptr<TreasureTables> LoadTreasureDefsText(const std::string& text, const std::string& path) {
  DebugPrintLine("Loading treasure definitions");
  LoadSite site(path, text);
  // The lambda returns nullptr_t, which the unique_ptr return type accepts; every fail ends the
  // load with no tables.
  auto fail = [](const char* what) {
    ScenarioMessage("ERROR (LoadTreasureDefs): %s", what);
    return nullptr;
  };
  // Stays null until LIST:, so text without a LIST: line returns null with no error line.
  std::unique_ptr<TreasureTables> set;
  TreasureTable* current = nullptr;
  ScanCursor c(text);
  std::string token;
  while (true) {
    c.SkipWhite();
    if (c.AtEnd()) break;
    site.Mark(c.pos);
    c.Word(token, 255);
    if (token == "LIST:") {
      LineValues v(RestOf(c));
      int32_t count = 0;
      if (!v.Int(count)) return fail("Invalid syntax in LIST command");
      if (count < 0 || count > kMaxTables) return fail("Could not init list");
      // A later LIST: replaces the whole set, dropping the tables read so far, and clears current
      // so entries need a fresh TABLE:.
      set = std::make_unique<TreasureTables>();
      set->tables.resize(size_t(count));
      current = nullptr;
    } else if (token == "TABLE:") {
      if (!set) return fail("List not defined");
      LineValues v(RestOf(c));
      uint16_t id = 0;
      int32_t capacity = 0;
      if (!v.U16(id) || !v.Int(capacity)) return fail("Invalid syntax in TABLE command");
      if (capacity < 1 || capacity > kMaxSimpleEntries) return fail("Could not init table");
      // A repeated ID replaces the earlier table, which is freed; current then points at the new
      // one.
      if (id == 0 || id > set->Count()) return fail("Could not add table to list");
      auto table = std::make_unique<TreasureTable>();
      table->capacity = capacity;
      current = table.get();
      set->tables[size_t(id - 1)] = std::move(table);
    } else if (token == "E:") {
      if (!current) return fail("Table not defined");
      LineValues v(RestOf(c));
      TreasureEntry e;
      // The second value of an E: line is read only to step past it.
      int32_t ignored = 0;
      uint16_t item = 0;
      (void)(v.Int(e.chance) && v.Int(ignored) && v.U16(item) && v.Int(e.dice) && v.Int(e.sides) && v.Int(e.bonus));
      // Only the chance must convert; values after the first failure keep their zero defaults.
      if (v.Count() == 0) return fail("Could not read entry");
      e.item = item;
      if (int(current->entries.size()) >= current->capacity) return fail("Could not add entry to table");
      current->entries.push_back(e);
    }
    c.SkipLine();
  }
  return set;
}

bool ReadTradeFile(int scenarioNumber, const char* name, std::string& path, std::string& text) {
  // path is set even when reading fails, so the caller still has the name for its warning.
  path = ScenarioPath(scenarioNumber, name);
  if (ReadScenarioText(path, text)) return true;
  DebugPrintLine("WARNING: Could not open file: %s", path.c_str());
  return false;
}

std::unique_ptr<TreasureTables> LoadTreasureDefs(int scenarioNumber) {
  std::string path, text;
  // A missing file gives null with only the debug warning, and the load hook then stores no simple
  // tables.
  return ReadTradeFile(scenarioNumber, "treasure.dat", path, text) ? LoadTreasureDefsText(text, path) : nullptr;
}

// ---- treasureex.dat: a keyword data file

std::unique_ptr<TreasureExTables> LoadTreasureExDefsText(const std::string& text, const std::string& path) {
  DebugPrintLine("Loading treasure (Ex) definitions");
  KeywordFile file(path, text);
  auto fail = [](const char* what) {
    if (what) ScenarioMessage("ERROR (LoadTreasureExDefs): %s", what);
    ScenarioMessage("ERROR (LoadTreasureExDefs): Failed");
    return nullptr;
  };
  int count = 0;
  if (!ScenarioListCount(file, "LoadTreasureExDefs", kMaxTables, count)) return fail(nullptr);
  auto set = std::make_unique<TreasureExTables>();
  set->tables.resize(size_t(count));
  TreasureExTable* current = nullptr;
  std::string k;
  while (file.Next(k)) {
    if (k == "END") break;
    if (k == "TABLE:") {
      std::string rest;
      file.RestOfLine(rest);
      LineValues v(rest);
      uint16_t id = 0;
      int32_t capacity = 0;
      std::string type;
      (void)(v.U16(id) && v.Int(capacity) && v.Word(type));
      // The type word is optional and reads as IND when absent; the ID and capacity must both
      // convert.
      if (v.Count() < 2 || id == 0 || capacity < 1) return fail(nullptr);
      // capacity is stored as int16_t, so larger sizes are refused rather than narrowed.
      if (capacity > INT16_MAX) return fail("Could not init table");
      const uint8_t t = TableType(type);
      if (t == 0) {
        ScenarioMessage("ERROR (LoadTreasureExDefs): Invalid table type: %s", type.c_str());
        return fail(nullptr);
      }
      if (id > set->Count()) return fail("Could not add table to list");
      auto table = std::make_unique<TreasureExTable>();
      table->capacity = int16_t(capacity);
      table->type = t;
      current = table.get();
      set->tables[size_t(id - 1)] = std::move(table);
    } else if (IsExEntryKey(k)) {
      if (!current) return fail("Table not defined");
      std::string rest;
      file.RestOfLine(rest);
      TreasureExEntry e;
      // Any bad entry drops the whole set: returning frees set and every table already in it.
      if (!ParseExEntry(k, rest, e)) return fail("Invalid syntax for entry");
      if (!current->Add(e)) return fail(nullptr);
    }
    file.SkipLine();
  }
  return set;
}

std::unique_ptr<TreasureExTables> LoadTreasureExDefs(int scenarioNumber) {
  std::string path, text;
  return ReadTradeFile(scenarioNumber, "treasureex.dat", path, text) ? LoadTreasureExDefsText(text, path) : nullptr;
}

// ---- a container's own table

std::unique_ptr<TreasureExTable> LoadTreasureExTable(const std::vector<std::string>& lines) {
  if (lines.empty()) {
    PrintLine("ERROR (LoadTreasureExTable): Missing parameter(s)");
    return nullptr;
  }
  // The head line holds the capacity and optional type without the TRTAB: key; a bad head returns
  // null without an error line.
  LineValues head(lines[0]);
  int32_t capacity = 0;
  std::string type;
  (void)(head.Int(capacity) && head.Word(type));
  const uint8_t t = TableType(type);
  if (head.Count() < 1 || capacity < 1 || capacity > INT16_MAX || t == 0) return nullptr;
  auto table = std::make_unique<TreasureExTable>();
  table->capacity = int16_t(capacity);
  table->type = t;
  for (size_t i = 1; i < lines.size(); ++i) {
    ScanCursor c(lines[i]);
    std::string k;
    // Blank lines are skipped, and keys other than END, TABLE: and the entry keys are ignored
    // below.
    if (!c.Word(k, 255)) continue;
    if (k == "END") return table;
    // A TABLE: line inside a container's block fails the whole table.
    if (k == "TABLE:") {
      PrintLine("ERROR (LoadTreasureExDefs): List not defined");
      return nullptr;
    }
    if (!IsExEntryKey(k)) continue;
    TreasureExEntry e;
    if (!ParseExEntry(k, RestOf(c), e)) {
      PrintLine("ERROR (LoadTreasureExDefs): Invalid syntax for entry");
      return nullptr;
    }
    if (!table->Add(e)) return nullptr;
  }
  return table;  // the object list only keeps blocks that reached END
}

std::vector<std::string> SaveTreasureExTable(const TreasureExTable* table, const std::string& key) {
  std::vector<std::string> out;
  if (!table) {
    PrintLine("ERROR (SaveTreasureExTable): Missing parameter(s)");
    return out;
  }
  if (table->capacity < 1) {
    PrintLine("ERROR (SaveTreasureExTable): Invalid table; size is %d", table->capacity);
    return out;
  }
  // Lines longer than 159 characters are cut by snprintf; with key TRTAB and capacity 10 a SELECT
  // table's head is "TRTAB: 10 SELECT", while an IND table writes no type word, which TableType
  // reads back as IND.
  char line[160];
  std::snprintf(line, sizeof line, "%s: %d%s", key.empty() ? "TABLE" : key.c_str(), table->capacity,
                table->Select() ? " SELECT" : "");
  out.push_back(line);
  for (size_t i = 0; i < table->entries.size(); ++i) {
    const TreasureExEntry& e = table->entries[i];
    // A: lines write the bonus as the amount and drop chance, dice and sides, matching what
    // ParseExEntry reads back.
    if (e.kind == TreasureExAlways)
      std::snprintf(line, sizeof line, "A: %d %d", e.id, e.bonus);
    else
      std::snprintf(line, sizeof line, "%s: %d %d %d %d %d", e.kind == TreasureExSub ? "S" : "E", table->Weight(i),
                    e.id, e.dice, e.sides, e.bonus);
    out.push_back(line);
  }
  // END closes the block so LoadTreasureExTable returns at it.
  out.push_back("END");
  return out;
}

// ---- the authors' format reference

namespace {
constexpr KeywordDoc kTreasureDocs[] = {
    {"LIST:", "<count>", "the number of tables"},
    {"TABLE:", "<id> <entries>", "a new table (ID 1 to the count) with room for that many entries"},
    {"E:", "<chance> <unused> <item> <dice> <sides> <bonus>", "an item with its chance in percent and amount dice"},
};
constexpr KeywordDoc kTreasureExDocs[] = {
    {"LIST:", "<count>", "the number of tables"},
    {"TABLE:", "<id> <entries> [IND|SELECT]",
     "a new table: IND tries every entry, SELECT chooses one by weight (a container's own TRTAB: table "
     "starts at <entries>)"},
    {"E:", "<chance> <item> <dice> <sides> <bonus>", "an item: IND chance in percent (0: always), SELECT weight"},
    {"A:", "<item> <amount>", "an item always given"},
    {"S:", "<chance> <table> <dice> <sides> <bonus>", "another table of the file, rolled that many times"},
    {"END", kNoValues, "ends the file (or a container's own table)"},
};
}  // namespace

std::vector<KeywordTableDocs> TreasureKeywordTables() {
  return {{"treasure.dat", "simple treasure tables", kTreasureDocs},
          {"treasureex.dat", "treasure tables", kTreasureExDocs}};
}
