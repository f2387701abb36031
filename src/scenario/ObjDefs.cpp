#include "scenario/ObjDefs.h"

#include <cstring>
#include <string_view>

#include "scenario/ObjDefsReader.h"
#include "scenario/ScenarioFiles.h"
#include "text/Output.h"

const char* DefKindName(char kind) {
  switch (kind) {
    case 'C': return "creature";
    case 'N': return "NPC";
    case 'L': return "location";
    case 'V': return "vehicle";
    case 'I': return "item";
  }
  return "unknown";
}

// Prints the zero-based position, so ID 5 gives 4.
void PrintDefRangeError(int id) { PrintLine("ERROR (CVPList::Get): Position out of range: %d", id - 1); }

void ReportBadDefId(char kind, int id) {
  ScenarioMessage("ERROR (LoadCreateDefs): Could not load %s def %d", DefKindName(kind), id);
}

// Only the exact text <NULL> empties the slot; an empty text is stored as it is.
void SetQuotedText(OwnedText& slot, const std::string& text) {
  if (text == "<NULL>")
    slot.reset();
  else
    slot = text;
}

QuotedResult LineQuoted(ScanCursor& c, std::string& out) {
  QuotedResult q = c.Quoted(out, false);
  if (q == QuotedUnterminated) ScenarioMessage("ERROR (LoadCreateDefs): Unterminated quoted text");
  return q;
}

bool ObjDefsReader::NextWord(std::string& word) {
  bool inBlock = false;
  while (true) {
    cursor.SkipWhite();
    if (cursor.AtEnd()) return false;
    site.Mark(cursor.pos);
    cursor.LineWord(word, kMaxKeywordText);
    if (inBlock) {
      if (word == "*/") {
        inBlock = false;
        cursor.SkipLine();
      }
      continue;
    }
    if (word[0] == '#') {
      cursor.SkipLine();
      continue;
    }
    if (word == "/*") {
      inBlock = true;
      continue;
    }
    return true;
  }
}

namespace {
bool WordIs(const char* word, size_t length, const char* text) {
  return length == std::strlen(text) && std::memcmp(word, text, length) == 0;
}
}  // namespace

void ObjDefsReader::FindSectionHeaders(std::string_view text, const char* kinds, const char** found) {
  const size_t count = std::strlen(kinds);
  size_t missing = count;
  for (size_t i = 0; i < count; ++i) found[i] = nullptr;
  ScanCursor cursor(text);
  bool inBlock = false;
  // The first word of each line, outside block comments; a section header
  // is a kind's letter and "LIST:".
  while (missing > 0) {
    cursor.SkipWhite();
    if (cursor.AtEnd()) return;
    const char* word = cursor.pos;
    while (cursor.pos < cursor.end && !IsScanWhite(*cursor.pos)) ++cursor.pos;
    const size_t length = size_t(cursor.pos - word);
    if (inBlock) {
      if (WordIs(word, length, "*/")) inBlock = false;
    } else if (WordIs(word, length, "/*")) {
      inBlock = true;
    } else if (length == 6 && std::memcmp(word + 1, "LIST:", 5) == 0) {
      for (size_t i = 0; i < count; ++i)
        if (kinds[i] == word[0] && !found[i]) found[i] = word, --missing;
    }
    cursor.SkipLine();
  }
}

// When the header is missing, the cursor moves to the end so that later NextWord calls return
// false.
bool ObjDefsReader::FindSectionHeader() {
  const char kinds[2] = {kind, 0};
  const char* found = nullptr;
  FindSectionHeaders(std::string_view(cursor.pos, size_t(cursor.end - cursor.pos)), kinds, &found);
  if (!found) {
    cursor.pos = cursor.end;
    return false;
  }
  StartAtHeader(found);
  return true;
}

void ObjDefsReader::StartAtHeader(const char* header) {
  site.Mark(header);
  cursor.pos = header + 6;  // after "<kind>LIST:"
}

// The reader does not move until Consume takes the returned cursor's position.
ScanCursor ObjDefsReader::Line() const {
  const char* e = cursor.pos;
  while (e < cursor.end && *e != '\n') ++e;
  return ScanCursor(cursor.pos, e);
}

bool ObjDefsReader::LineU16(uint16_t& out) {
  ScanCursor c = Line();
  bool ok = c.U16(out);
  Consume(c);
  return ok;
}

// Works on a copy, so the reader moves only on success. Without leading blanks it returns
// QuotedNone and reads nothing.
QuotedResult ObjDefsReader::FileQuoted(std::string& out) {
  ScanCursor c = cursor;
  if (!c.Blanks()) return QuotedNone;
  QuotedResult q = c.Quoted(out, true);
  if (q == QuotedOk) cursor = c;
  if (q == QuotedUnterminated) ScenarioMessage("ERROR (LoadCreateDefs): Unterminated quoted text");
  return q;
}

namespace {
// Reads one section into a new table of `count` entries; the table replaces
// the old one only when the whole section was read.
template <typename Table>
int LoadSection(ObjDefsReader& r, int count, bool (*read)(ObjDefsReader&, std::unique_ptr<Table>&),
                std::unique_ptr<Table>& destination) {
  auto table = std::make_unique<Table>(count);
  if (!read(r, table)) return 0;
  destination = std::move(table);
  return 1;
}
}  // namespace

namespace {
// Loads the section whose header the reader has just taken.
int LoadFromHeader(ObjDefsReader& r, ObjDefTables& tables) {
  // The count comes from the header line and must be 0 to 65535. For example, CLIST: 70000 is
  // rejected and the old table is kept. An unknown kind gives 0.
  const char kind = r.kind;
  ScanCursor line = r.Line();
  int32_t count = 0;
  if (!line.Int(count)) {
    ScenarioMessage("ERROR (LoadCreateDefs): Missing count after %cLIST:", kind);
    return 0;
  }
  r.Consume(line);
  if (count < 0 || count > 65535) {
    ScenarioMessage("ERROR (LoadCreateDefs): Invalid %cLIST: count %d", kind, count);
    return 0;
  }
  switch (kind) {
    case 'C': return LoadSection(r, count, ReadCreatureSection, tables.creatures);
    case 'N': return LoadSection(r, count, ReadNpcSection, tables.npcs);
    case 'L': return LoadSection(r, count, ReadLocationSection, tables.locations);
    case 'V': return LoadSection(r, count, ReadVehicleSection, tables.vehicles);
    case 'I': return LoadSection(r, count, ReadItemSection, tables.items);
  }
  return 0;
}
}  // namespace

int LoadCreateDefsText(ObjDefTables& tables, char kind, const std::string& text, const std::string& fileName) {
  DebugPrintLine("Loading %c definitions", kind);
  ObjDefsReader r(fileName, text, kind);
  if (!r.FindSectionHeader()) return 0;
  return LoadFromHeader(r, tables);
}

// Missing sections and failed loads are skipped without reporting a result, and the debug line
// prints for every kind.
void LoadAllCreateDefsText(ObjDefTables& tables, const std::string& text, const std::string& fileName) {
  // Every section's header is found in one pass over the text, rather than
  // one pass from the start for each.
  const char kinds[] = "CNLVI";
  const char* found[5];
  ObjDefsReader::FindSectionHeaders(text, kinds, found);
  for (size_t i = 0; i < 5; ++i) {
    DebugPrintLine("Loading %c definitions", kinds[i]);
    ObjDefsReader r(fileName, text, kinds[i]);
    if (!found[i]) continue;
    r.StartAtHeader(found[i]);
    LoadFromHeader(r, tables);
  }
}

int LoadCreateDefs(ObjDefTables& tables, char kind, int scenarioNumber) {
  std::string path = ScenarioPath(scenarioNumber, "objdefs.dat");
  std::string text;
  if (!ReadScenarioText(path, text)) {
    LoadSite site(path);
    ScenarioMessage("WARNING (loading defs %c): Could not open file: %s", kind, path.c_str());
    return 0;
  }
  return LoadCreateDefsText(tables, kind, text, path);
}

// The tables come in this order: creatures, NPCs, items, then vehicles and locations.
std::vector<KeywordTableDocs> ObjDefsKeywordTables() {
  std::vector<KeywordTableDocs> tables = CreatureKeywordTables();
  for (auto more : {NpcKeywordTables, ItemKeywordTables, VehicleLocationKeywordTables})
    for (const KeywordTableDocs& t : more()) tables.push_back(t);
  return tables;
}
