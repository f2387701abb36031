/*
 * Loads the two keyword tables that steer zoom fights and answers lookups in them. Both loaders
 * share LoadDefTable, which walks keywords in file order, creates the table on DEFS: and appends
 * an entry on each E:. Every other keyword goes to a per-file lambda that writes into the open
 * entry, or into a throwaway object when there is none, so the value is still consumed.
 * FindZoomMapDef picks a prepared map by first fit, DynamicMapDefSet::Find looks up a world tile,
 * and the doc arrays describe both formats.
 */
#include "play/zoom/ZoomMapDefs.h"

#include "platform/RandomInt.h"
#include "scenario/KeywordFile.h"
#include "scenario/LoadReport.h"
#include "scenario/ScenarioFiles.h"
#include "scripting/Triggers.h"

namespace {
// A terrain class: a word (BLOCKED, LAND, ...) or a number.
bool TerrainValue(KeywordFile& file, uint16_t& out) {
  std::string word;
  // A missing word returns false, which the caller reads as result 0, the missing-value case.
  if (!file.Word(word)) return false;
  out = ParseTerrainClass(word.c_str());
  return true;
}

bool ByteValue(KeywordFile& file, uint8_t& out) {
  uint16_t v = 0;
  if (!file.U16(v)) return false;
  // Only the low 8 bits are kept: a value of 300 is stored as 44.
  out = uint8_t(v);
  return true;
}

// Reads the value of one entry keyword; -1 not an entry keyword, 0 the value
// is missing, 1 read.
int ReadZoomEntryValue(KeywordFile& file, const std::string& key, ZoomMapDef& e) {
  if (key == "PTERRAIN:") return TerrainValue(file, e.partyTerrain);
  if (key == "ETERRAIN:") return TerrainValue(file, e.enemyTerrain);
  if (key == "PTILE:") return file.U16(e.partyTile);
  if (key == "ETILE:") return file.U16(e.enemyTile);
  if (key == "TTILE:") return file.U16(e.targetTile);
  if (key == "EDEF:") return file.U16(e.encounterDef);
  if (key == "VTYPE:") return ByteValue(file, e.vehicleType);
  if (key == "ETYPE:") return ByteValue(file, e.encounterType);
  if (key == "RANDOM:") return ByteValue(file, e.randomChance);
  if (key == "MAP:") return file.U16(e.zoomMap);
  if (key == "DEDEF:") return file.U16(e.enemyDefOverride);
  // EBMCOL takes no value and only sets a flag, so it always reports success.
  if (key == "EBMCOL") {
    e.flags |= ZoomDefEnemyBlocked;
    return 1;
  }
  // -1 lets the caller skip an unknown keyword's line without any message.
  return -1;
}

int ReadDynamicEntryValue(KeywordFile& file, const std::string& key, DynamicMapDef& e) {
  if (key == "TILE:") return file.U16(e.worldTile);
  if (key == "DTILE:") return file.U16(e.featureTile);
  if (key == "DTYPE:") return ByteValue(file, e.featureType);
  if (key == "WPARAM:") return file.U16(e.featureSize);
  if (key == "EFLOOR:") return file.U16(e.floor);
  return -1;
}

// The shared shape of both files: a DEFS: line makes the table, E: opens the
// next free slot (a full table ends the reading), entry keywords need an
// open entry, and a missing value drops the whole table.
template <class Table, class ReadDefs, class ReadEntry>
std::unique_ptr<Table> LoadDefTable(KeywordFile& file, const char* op, ReadDefs readDefs, ReadEntry readEntry) {
  std::unique_ptr<Table> table;
  bool open = false;
  std::string key;
  while (file.Next(key)) {
    if (key == "DEFS:") {
      // A later DEFS: replaces the table, dropping the entries read so far, and closes the open
      // entry.
      table = std::make_unique<Table>();
      open = false;
      // A bad DEFS: line abandons the whole file; its message comes from readDefs.
      if (!readDefs(*table)) return nullptr;
      file.SkipLine();
      continue;
    }
    if (key == "E:") {
      if (!table) {
        ScenarioMessage("ERROR (%s): Main object has not been defined", op);
        file.SkipLine();
        continue;
      }
      // Once the table holds `slots` entries, reading stops and what was read is returned, so
      // DEFS: 0 keeps no entry at all.
      if (int(table->entries.size()) >= table->slots) break;
      table->entries.emplace_back();
      open = true;
      file.SkipLine();
      continue;
    }
    // Without a table the keyword is still read, so that its error names it.
    Table scratch;
    // Results: 1 read, -1 unknown keyword, 0 missing value, -2 no table yet, -3 no open entry; -2
    // and -3 print an error but reading goes on.
    int r = readEntry(table ? *table : scratch, key, open, table != nullptr);
    if (r == -2) ScenarioMessage("ERROR (%s): Main object has not been defined", op);
    if (r == -3) ScenarioMessage("ERROR (%s): Entry object has not been defined", op);
    // A missing value discards everything read, even entries already complete.
    if (r == 0) {
      ScenarioMessage("ERROR (%s): Missing value for %s", op, key.c_str());
      return nullptr;
    }
    file.SkipLine();
  }
  return table;
}
}  // namespace

std::unique_ptr<ZoomMapDefTable> LoadZoomMapDefsText(const std::string& text, const std::string& fileName) {
  KeywordFile file(fileName, text);
  const char* op = "LoadZoomMapDefs";
  auto defs = [&](ZoomMapDefTable& t) {
    uint16_t n = 0;
    if (!file.U16(n)) {
      ScenarioMessage("ERROR (%s): Missing value for DEFS:", op);
      return false;
    }
    t.slots = n;
    return true;
  };
  auto entry = [&](ZoomMapDefTable& t, const std::string& key, bool open, bool haveTable) {
    ZoomMapDef probe;
    int r = ReadZoomEntryValue(file, key, open ? t.entries.back() : probe);
    // A value read outside an entry is kept only in `probe` and reported as -3, or as -2 before
    // any DEFS:.
    return r == 1 && !open ? (haveTable ? -3 : -2) : r;
  };
  return LoadDefTable<ZoomMapDefTable>(file, op, defs, entry);
}

std::unique_ptr<ZoomMapDefTable> LoadZoomMapDefs(int scenario, int k) {
  std::string path = ScenarioPath(scenario, "zoommapdef" + std::to_string(k) + ".dat");
  std::string text;
  if (!ReadScenarioText(path, text)) return nullptr;
  return LoadZoomMapDefsText(text, path);
}

const ZoomMapDef* FindZoomMapDef(const ZoomMapDefTable& table, const ZoomMapQuery& q) {
  // A zero field is a wildcard: an entry with PTERRAIN: 0 fits any party terrain.
  auto fits = [](unsigned field, unsigned value) { return field == 0 || field == value; };
  for (const ZoomMapDef& e : table.entries) {
    if (!fits(e.partyTerrain, q.partyTerrain) || !fits(e.enemyTerrain, q.enemyTerrain) ||
        !fits(e.partyTile, q.partyTile) || !fits(e.enemyTile, q.enemyTile) || !fits(e.targetTile, q.targetTile) ||
        !fits(e.encounterDef, q.encounterDef) || !fits(e.vehicleType, q.vehicleType) ||
        !fits(e.encounterType, q.encounterType))
      continue;
    if ((e.flags & ZoomDefEnemyBlocked) && !q.enemyTerrainBlocksEnemy) continue;
    // The chance is rolled only once everything else fits, and a failed roll moves on to later
    // entries; RANDOM: 30 keeps the entry only when the roll is 30 or less.
    if (e.randomChance != 0 && e.randomChance < RandomInt(1, 100)) continue;
    return &e;
  }
  return nullptr;
}

const DynamicMapDef* DynamicMapDefSet::Find(uint16_t worldTile) const {
  // Entries are searched in file order, so a later entry for the same world tile is never
  // returned.
  for (const DynamicMapDef& e : entries)
    if (e.worldTile == worldTile) return &e;
  return nullptr;
}

std::unique_ptr<DynamicMapDefSet> LoadDynamicMapDefsText(const std::string& text, const std::string& fileName) {
  KeywordFile file(fileName, text);
  const char* op = "LoadDynamicMapDefs";
  auto defs = [&](DynamicMapDefSet& t) {
    uint16_t n = 0, w = 0, h = 0;
    if (!file.U16(n) || !file.U16(w) || !file.U16(h)) {
      ScenarioMessage("ERROR (%s): Missing value for DEFS:", op);
      return false;
    }
    // A generated map needs corners, edges and a middle.
    if (w < 3 || h < 3) {
      ScenarioMessage("ERROR (%s): Invalid map size %dx%d", op, w, h);
      return false;
    }
    t.slots = n, t.width = w, t.height = h;
    return true;
  };
  auto entry = [&](DynamicMapDefSet& t, const std::string& key, bool open, bool haveTable) {
    if (key == "FLOOR:" || key == "WALL:") {
      // FLOOR: and WALL: belong to the set, not to an entry, so they are accepted inside or
      // outside an entry once DEFS: has been read.
      int r = file.U16(key == "FLOOR:" ? t.floorTile : t.wallTile);
      // Before DEFS: the value lands in the scratch set and -2 is returned.
      return r == 1 && !haveTable ? -2 : r;
    }
    DynamicMapDef probe;
    int r = ReadDynamicEntryValue(file, key, open ? t.entries.back() : probe);
    return r == 1 && !open ? (haveTable ? -3 : -2) : r;
  };
  return LoadDefTable<DynamicMapDefSet>(file, op, defs, entry);
}

std::unique_ptr<DynamicMapDefSet> LoadDynamicMapDefs(int scenario, int k) {
  std::string path = ScenarioPath(scenario, "dynmapdef" + std::to_string(k) + ".dat");
  std::string text;
  // An unreadable file yields no set and no message from here.
  if (!ReadScenarioText(path, text)) return nullptr;
  return LoadDynamicMapDefsText(text, path);
}

namespace {
// Documentation rows: the keyword, the values it takes (kNoValues for none), and what it means;
// the parsing above does not read these rows.
constexpr KeywordDoc kZoomMapDocs[] = {
    {"DEFS:", "<count>", "the number of entries; the first entry that fits a fight chooses its zoom map"},
    {"E:", kNoValues, "begins the next entry; in it a value of 0 matches anything"},
    {"PTERRAIN:", "<terrain class>", "the party's terrain (a word such as LAND, or a number)"},
    {"ETERRAIN:", "<terrain class>", "the enemy's terrain"},
    {"PTILE:", "<tile>", "the tile under the party"},
    {"ETILE:", "<tile>", "the tile under the enemy"},
    {"TTILE:", "<tile>", "the ground tile of the fight"},
    {"EDEF:", "<creature>", "the enemy's creature definition"},
    {"VTYPE:", "<type>", "the party's vehicle type"},
    {"ETYPE:", "<type>", "the kind of encounter"},
    {"EBMCOL", kNoValues, "fits only when the enemy stands on terrain it could not enter"},
    {"RANDOM:", "<percent>", "the chance the entry is taken when it fits (0: always)"},
    {"MAP:", "<map>", "the zoom map of the fight"},
    {"DEDEF:", "<creature>", "the creature definition the enemies take instead"},
};
constexpr KeywordDoc kDynamicMapDocs[] = {
    {"DEFS:", "<count> <width> <height>", "the number of entries and the size of a generated zoom map (3x3 at least)"},
    {"FLOOR:", "<tile>", "the floor tile"},
    {"WALL:", "<tile>", "the wall tile"},
    {"E:", kNoValues, "begins the next entry"},
    {"TILE:", "<tile>", "the world tile the entry draws"},
    {"DTILE:", "<tile>", "its feature tile"},
    {"DTYPE:", "<type>", "1 middle, 3 corridor, 4 square, 5 open ground; other types are solid"},
    {"WPARAM:", "<size>", "half the side of a square feature"},
    {"EFLOOR:", "<tile>", "the floor under the feature (0: the set's floor)"},
};
}  // namespace

std::vector<KeywordTableDocs> ZoomMapDefKeywordTables() {
  return {{"zoommapdef<k>.dat", "zoom-map choice", kZoomMapDocs},
          {"dynmapdef<k>.dat", "generated zoom maps", kDynamicMapDocs}};
}
