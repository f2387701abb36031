// TerrainInfo.dat, resistance.dat and cspells.dat.
#include "scenario/RuleTables.h"

#include "platform/Random.h"
#include "scenario/KeywordFile.h"
#include "scenario/ScanText.h"
#include "scenario/ScenarioFiles.h"
#include "text/Output.h"

namespace {
// path is set even when reading fails, so callers can still name the file.
bool ReadText(int scenarioNumber, const char* name, std::string& path, std::string& text) {
  path = ScenarioPath(scenarioNumber, name);
  return ReadScenarioText(path, text);
}
}  // namespace

// ---- TerrainInfo.dat -------------------------------------------------------

std::unique_ptr<TerrainInfoTable> LoadTerrainGroupInfoText(const std::string& text, const std::string& fileName) {
  // Any missing value, an E: line before any T: line, or an overflow rejects the whole file with
  // nullptr. The declared count caps the number of T: records; for example, with a count of 2, the
  // third T: line fails.
  const char* op = "LoadTerrainGroupInfo";
  KeywordFile file(fileName, text);
  int count = 0;
  if (!ScenarioListCount(file, op, 65535, count)) return nullptr;
  auto table = std::make_unique<TerrainInfoTable>();
  table->capacity = count;
  TerrainDelayRecord* current = nullptr;
  std::string k;
  while (file.Next(k)) {
    if (k == "T:") {
      uint16_t capability, entries;
      if (!file.U16(capability) || !file.U16(entries)) {
        ScenarioMessage("ERROR (LoadTerrainGroupInfo): Missing value after T:");
        return nullptr;
      }
      if (int(table->records.size()) >= count) {
        ScenarioMessage("ERROR (LoadTerrainGroupInfo): Could not add terrain group capability (array overrun)");
        return nullptr;
      }
      // The entries value from the T: line becomes this record's capacity, which caps the E: lines
      // that follow it.
      table->records.push_back({capability, entries, {}});
      current = &table->records.back();
    } else if (k == "E:") {
      uint16_t terrain;
      int32_t delay;
      if (!file.U16(terrain) || !file.Int(delay)) {
        ScenarioMessage("ERROR (LoadTerrainGroupInfo): Missing value after E:");
        return nullptr;
      }
      if (!current) {
        ScenarioMessage("ERROR (LoadTerrainGroupInfo): Capability object has not been defined");
        return nullptr;
      }
      if (int(current->entries.size()) >= current->capacity) {
        ScenarioMessage("ERROR (LoadTerrainGroupInfo): Could not add terrain group entry (array overrun)");
        return nullptr;
      }
      // The delay is cut to 16 bits here, and TerrainDelay uses only its low 8 bits, so 300 gives
      // 44.
      current->entries.push_back({terrain, uint16_t(delay)});
    }
    // Other keywords are skipped along with their line.
    file.SkipLine();
  }
  return table;
}

std::unique_ptr<TerrainInfoTable> LoadTerrainGroupInfo(int scenarioNumber) {
  std::string path, text;
  if (!ReadText(scenarioNumber, "TerrainInfo.dat", path, text)) return nullptr;
  return LoadTerrainGroupInfoText(text, path);
}

// Records are searched in file order. The delay comes from the first record whose capability
// equals the query or is 0, and within it the first entry whose terrain equals the query or is 0.
// A matching record with no matching entry lets the search go on to the next record, so a wildcard
// record placed before an exact one wins. Capabilities below 1000 or terrains below 100 give 0
// without any search.
int TerrainDelay(const TerrainInfoTable* table, uint16_t capability, uint16_t terrain) {
  if (!table || capability < 1000 || terrain < 100) return 0;
  for (const TerrainDelayRecord& r : table->records) {
    if (r.capability != capability && r.capability != 0) continue;
    for (const TerrainDelayEntry& e : r.entries)
      if (e.terrain == terrain || e.terrain == 0) return e.delay & 0xFF;
  }
  return 0;
}

// ---- resistance.dat --------------------------------------------------------

namespace {
// Returns false without a message when there is no current group (an E: before any RG:), when
// number is 0, or when chance is over 100; the caller then prints its general failure.
bool AddResistance(ResistanceGroup* group, uint16_t groupId, uint16_t number, uint16_t chance) {
  if (!group || number == 0 || chance > 100) return false;
  if (int(group->entries.size()) >= group->size) {
    ScenarioMessage("ERROR (LoadResistanceList): Size %d exceeded for group %d", group->size, groupId);
    return false;
  }
  group->entries.push_back({number, uint8_t(chance)});
  return true;
}
}  // namespace

// Any failed line rejects the whole file.
std::unique_ptr<ResistanceTable> LoadResistanceListText(const std::string& text, const std::string& fileName) {
  DebugPrintLine("Loading resistances list");
  KeywordFile file(fileName, text);
  int count = 0;
  if (!ScenarioListCount(file, "LoadResistanceList", 65535, count)) return nullptr;
  auto table = std::make_unique<ResistanceTable>(count);
  ResistanceGroup* current = nullptr;
  uint16_t currentId = 0;
  std::string k, word;
  auto fail = [] {
    ScenarioMessage("ERROR (LoadResistanceList): Failed");
    return nullptr;
  };
  while (file.Next(k)) {
    if (k == "RG:") {
      uint16_t id;
      int32_t size;
      if (!file.U16(id) || !file.Int(size) || id == 0 || size < 1 || size > 65535) return fail();
      auto group = std::make_unique<ResistanceGroup>();
      group->size = size;
      ResistanceGroup* g = group.get();
      // An ID already present replaces its group, destroying the old entries, without taking a new
      // slot. A new ID fails once the table holds its count of groups; for example, a fourth
      // distinct ID fails when the count is 3.
      if (!table->Set(id, std::move(group))) {
        ScenarioMessage("ERROR (LoadResistanceList): Could not add group %d to list", id);
        return fail();
      }
      current = g;
      currentId = id;
    } else if (k == "E:") {
      uint16_t number, chance;
      if (!file.U16(number) || !file.U16(chance) || !AddResistance(current, currentId, number, chance)) return fail();
    } else if (k == "IMMUNE:") {
      // Each number gets chance 100 and counts toward the group's size, just like an E: entry.
      while (file.Word(word))
        if (!AddResistance(current, currentId, uint16_t(DecimalToInt(word)), 100)) return fail();
    }
    file.SkipLine();
  }
  return table;
}

std::unique_ptr<ResistanceTable> LoadResistanceList(int scenarioNumber) {
  std::string path, text;
  if (!ReadText(scenarioNumber, "resistance.dat", path, text)) return nullptr;
  return LoadResistanceListText(text, path);
}

// When a group lists a number twice, the first entry with that number wins.
const ResistanceEntry* FindResistance(const ResistanceTable* table, uint16_t group, uint16_t number) {
  if (!table || group == 0 || number == 0) return nullptr;
  const ResistanceGroup* g = table->Get(group);
  if (!g) return nullptr;
  for (const ResistanceEntry& e : g->entries)
    if (e.number == number) return &e;
  return nullptr;
}

bool IsResisted(const ResistanceEntry& entry) {
  if (entry.chance >= 100) return true;
  // The roll is 1 to 100, so chance 30 resists on rolls 1 to 30, and chance 0 never resists.
  return 1 + NextRandom15() % 100 <= entry.chance;
}

std::string FormatResistanceGroup(const ResistanceGroup& group) {
  std::string out;
  for (const ResistanceEntry& e : group.entries) {
    if (!out.empty()) out += ", ";
    out += std::to_string(e.number) + ": " + std::to_string(e.chance);
  }
  return out;
}

// ---- cspells.dat -----------------------------------------------------------

std::unique_ptr<CSpellTable> LoadCSpellListText(const std::string& text, const std::string& fileName) {
  // Values must be on the keyword's own line: the rest of the line is taken as a string and
  // scanned, and any error rejects the whole file. SP:, REFID: and BVALUE: apply to the record
  // from the latest SPELL: line.
  KeywordFile file(fileName, text);
  int count = 0;
  if (!ScenarioListCount(file, "LoadCSpellList", 65535, count)) return nullptr;
  auto table = std::make_unique<CSpellTable>(count);
  CSpell* current = nullptr;
  std::string k, name, rest;
  while (file.Next(k)) {
    ScanCursor c;
    // The rest of the line is read before the keyword is known, so every keyword's values come
    // from that one line.
    const bool haveLine = file.RestOfLine(rest);
    if (haveLine) c = ScanCursor(rest);
    if (k == "SPELL:") {
      if (!haveLine) {
        ScenarioMessage("ERROR (LoadCSpellList SPELL): Could not read line");
        return nullptr;
      }
      uint16_t id;
      bool ok = c.U16(id);
      if (ok) {
        c.SkipWhite();
        QuotedResult q = c.Quoted(name, false);
        if (q == QuotedUnterminated) ScenarioMessage("ERROR (LoadCSpellList SPELL): Unterminated quoted text");
        ok = q == QuotedOk;
      }
      if (!ok) {
        ScenarioMessage("ERROR (LoadCSpellList SPELL): Argument underrun");
        return nullptr;
      }
      auto spell = std::make_unique<CSpell>();
      SetQuotedText(spell->name, name);
      CSpell* s = spell.get();
      // current is taken from the raw pointer because the record is moved into the table here.
      if (!table->Set(id, std::move(spell))) {
        ScenarioMessage("ERROR (LoadCSpellList SPELL): Could not add object to list");
        return nullptr;
      }
      current = s;
    } else if (k == "SP:" || k == "REFID:" || k == "BVALUE:") {
      // The keyword without its colon, for use in messages.
      const char* tag = k == "SP:" ? "SP" : k == "REFID:" ? "REFID" : "BVALUE";
      if (!current) {
        ScenarioMessage("ERROR (LoadCSpellList %s): Spell object not defined", tag);
        return nullptr;
      }
      if (!haveLine) {
        ScenarioMessage("ERROR (LoadCSpellList %s): Could not read line", tag);
        return nullptr;
      }
      uint16_t v;
      if (!c.U16(v)) {
        ScenarioMessage("ERROR (LoadCSpellList %s): Argument underrun", tag);
        return nullptr;
      }
      // Cost and value keep only the low 8 bits, so SP: 260 gives 4; the script keeps all 16 bits.
      if (k == "SP:")
        current->cost = uint8_t(v & 0xFF);
      else if (k == "REFID:")
        current->script = v;
      else
        current->value = uint8_t(v & 0xFF);
    }
    file.SkipLine();
  }
  return table;
}

std::unique_ptr<CSpellTable> LoadCSpellList(int scenarioNumber) {
  std::string path, text;
  // A missing file gives only a debug warning and no table.
  if (!ReadText(scenarioNumber, "cspells.dat", path, text)) {
    DebugPrintLine("WARNING (LoadCSpellList): Could not open file: %s", path.c_str());
    return nullptr;
  }
  return LoadCSpellListText(text, path);
}

// ---- the authors' format reference -------------------------------------------

namespace {
constexpr KeywordDoc kTerrainDocs[] = {
    {"LIST:", "<count>", "the number of capability records"},
    {"T:", "<capability> <entries>", "a capability record (0 matches any) with room for that many entries"},
    {"E:", "<terrain> <delay>", "the movement delay on a terrain type (0 matches any)"},
};
constexpr KeywordDoc kResistanceDocs[] = {
    {"LIST:", "<count>", "the number of groups"},
    {"RG:", "<group> <size>", "a resistance group with room for that many entries"},
    {"E:", "<resistance> <chance>", "resists powers of that resistance number with the chance in percent"},
    {"IMMUNE:", "<resistance>...", "always resists powers of those resistance numbers"},
};
constexpr KeywordDoc kCSpellDocs[] = {
    {"LIST:", "<count>", "the number of spells"},
    {"SPELL:", "<id> \"<name>\"", "a new spell"},
    {"SP:", "<points>", "its spell-point cost"},
    {"REFID:", "<script>", "the number of the script that casting it runs"},
    {"BVALUE:", "<value>", "the spell's value (0-255)"},
};
}  // namespace

// One reference table per file, in the order terrain, resistance, spells.
std::vector<KeywordTableDocs> RuleTableKeywordTables() {
  return {{"TerrainInfo.dat", "terrain delays", kTerrainDocs},
          {"resistance.dat", "resistance groups", kResistanceDocs},
          {"cspells.dat", "spells", kCSpellDocs}};
}
