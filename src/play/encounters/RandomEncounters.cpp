/*
 * Parses an encounter table's text into entries with running weight totals, then picks from it and
 * generates what the pick names. LoadRandomEncTable replaces the game's table at a map start and,
 * with FILL on a first visit, generates up to the maximum at once. CheckRandomEnc makes the
 * per-turn pick, paced by the interval counter and the chance roll. PickRandomEnc raises the map's
 * encCount for each entry it returns; GenerateRandomEnc places a trigger or creature on a cell
 * from RandomPlace, or runs a script and lowers the count again. GetRandomEncCreature loads a
 * separate table only to query it, so the game's table and count stay as they are.
 */
#include "play/encounters/RandomEncounters.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/Files.h"
#include "platform/RandomInt.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/movement/Movement.h"
#include "scenario/Keywords.h"
#include "text/Output.h"
#include "world/WorldPaths.h"

namespace {
// Kind values as ParseWord gives them for the ENC: kind word; GenerateRandomEnc handles any kind
// other than these two as a creature.
constexpr int KindTrigger = 5, KindScript = 6;

// Both 0 and KindCreature mean a creature, so a search for one creature kind also matches entries
// of the other.
bool IsCreatureKind(int kind) { return kind == 0 || kind == KindCreature; }

// The first word of a line and the rest after it.
std::string FirstWord(const std::string& line, std::string* rest) {
  // Only spaces and tabs separate words; a blank line gives an empty word and leaves rest
  // untouched.
  size_t a = line.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  // The rest begins at the separator, so it keeps its leading blank, which sscanf skips.
  size_t b = line.find_first_of(" \t", a);
  if (b == std::string::npos) b = line.size();
  if (rest) *rest = line.substr(b);
  return line.substr(a, b - a);
}

}  // namespace

// Party members are numbered from 1 to party.size; a member marked gone does not occupy its cell.
bool CellFree(const CGame& game, int x, int y, int c) {
  if (x == game.playerX && y == game.playerY) return false;
  for (int k = 1; k <= game.party.size; ++k)
    if (const PCRecord* m = game.PartyMember(k); m && !m->gone && m->body.x == x && m->body.y == y) return false;
  return !CellBlockedFor(game, x, y, c);
}

bool RandomPlace(const CGame& game, int c, int* outX, int* outY) {
  if (!game.map) return false;
  if (c == 0) c = CapabilityEmpty;
  const int w = game.map->Width(), h = game.map->Height();
  const long long cells = (long long)w * h;
  // Fewer than two cells fail at once, even when the single cell would be free.
  if (cells < 2) return false;
  // At most ten random tries, fewer on tiny maps: a 2x1 map gets one (cells - 1 = 1).
  const int tries = int(std::min<long long>(10, cells - 1));
  int x = 0, y = 0;
  for (int i = 0; i < tries; ++i) {
    x = RandomInt(0, w - 1);
    y = RandomInt(0, h - 1);
    if (CellFree(game, x, y, c)) {
      *outX = x, *outY = y;
      return true;
    }
  }
  // Then the cells that follow the last one tried, in row order.
  for (long long i = 0; i < cells - 1; ++i) {
    // Past the row end the scan goes to the next row, and past the last row back to the first: on
    // a 3x2 map, (2, 1) is followed by (0, 0).
    if (++x >= w) {
      x = 0;
      if (++y >= h) y = 0;
    }
    if (CellFree(game, x, y, c)) {
      *outX = x, *outY = y;
      return true;
    }
  }
  return false;
}

// Two passes: the first finds the header anywhere, the second reads every line for entries, so an
// ENC: above ENCTABLE: still counts. Carriage returns are dropped first so CRLF text parses like
// LF text.
std::unique_ptr<RandomEncTable> LoadRandomEncTableText(const std::string& input) {
  std::string text = input;
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  auto table = std::make_unique<RandomEncTable>();
  bool haveHeader = false;
  std::istringstream lines(text);
  std::string line;
  // The ENCTABLE: line first, wherever it stands.
  while (std::getline(lines, line)) {
    std::string rest;
    if (FirstWord(line, &rest) != "ENCTABLE:") continue;
    // Only the first ENCTABLE: line is read and all four numbers must parse; interval and chance
    // are not range-checked.
    haveHeader = std::sscanf(rest.c_str(), "%d %d %d %d", &table->capacity, &table->interval, &table->chance,
                             &table->maximum) == 4;
    break;
  }
  // Any failure here rejects the whole table; no entries are read.
  if (!haveHeader || table->capacity < 0 || table->capacity > 65535 || table->maximum < 0) {
    PrintLine("ERROR (Random encounter table loader): Could not read ENCTABLE: line");
    return nullptr;
  }
  std::istringstream all(text);
  bool entryOpen = false;  // TCAP: and TEMPDEF apply to the latest stored entry
  while (std::getline(all, line)) {
    std::string rest;
    const std::string kw = FirstWord(line, &rest);
    if (kw == "ENC:") {
      int weight = 0;
      char kindWord[64] = {0};
      unsigned short id = 0;
      if (std::sscanf(rest.c_str(), "%d %63s %hu", &weight, kindWord, &id) != 3 || weight < 0) {
        PrintLine("ERROR (Random encounter table loader): Could not read entry");
        // A failed ENC: closes the previous entry, so a following TCAP: or TEMPDEF is reported
        // instead of applied to the wrong entry.
        entryOpen = false;
        continue;
      }
      // Checked before adding so the int32 total cannot overflow; the entry is skipped with its
      // weight left out.
      if (table->totalWeight > INT32_MAX - weight) {
        PrintLine("ERROR (Random encounter table loader): Weight total too large");
        entryOpen = false;
        continue;
      }
      // The total grows before the capacity check, so the weight of an entry refused for capacity
      // stays in totalWeight.
      table->totalWeight += weight;
      if (int(table->entries.size()) >= table->capacity) {
        PrintLine("ERROR (Random encounter table loader): Could not add entry");
        entryOpen = false;
        continue;
      }
      RandomEncEntry e;
      // The running total including this entry: weights 3, 5, 2 give 3, 8, 10, and a roll of 1 to
      // 10 selects the first entry whose value is at least the roll.
      e.cumulative = table->totalWeight;
      e.kind = uint8_t(ParseWord(WordTable::ObjectKind, kindWord));
      e.id = id;
      table->entries.push_back(e);
      entryOpen = true;
    } else if (kw == "TCAP:") {
      const std::string word = FirstWord(rest, nullptr);
      // Only the first word after TCAP: is parsed, as a terrain capability.
      if (entryOpen) table->entries.back().terrain = uint16_t(ParseWord(WordTable::TerrainCapability, word));
      else PrintLine("ERROR (Random encounter table loader): TCAP: without entry");
    } else if (kw == "TEMPDEF") {
      if (entryOpen) table->entries.back().placeholder = true;
      else PrintLine("ERROR (Random encounter table loader): TEMPDEF without entry");
    } else if (kw == "FILL") {
      // FILL and AGRO: are table-wide, valid before or after any entry.
      table->fill = true;
    } else if (kw == "AGRO:") {
      int d = 0;
      // Clamped to 0..255 to fit the byte; a line without a number is ignored without a message.
      if (std::sscanf(rest.c_str(), "%d", &d) == 1) table->aiDistance = uint8_t(std::clamp(d, 0, 255));
    }
  }
  // A table without a valid entry is still returned; its zero total makes every pick fail.
  return table;
}

namespace {
// Rows of keyword, values and meaning for the format reference; the parser above does not read
// them.
constexpr KeywordDoc kEncTableDocs[] = {
    {"ENCTABLE:", "<entries> <interval> <chance> <maximum>",
     "room for that many entries; every interval turns a chance in percent of an encounter; most alive at once"},
    {"ENC:", "<weight> <kind> <id>", "an encounter by weight: a CREATURE, TRIGGER or SCRIPT with its number"},
    {"TCAP:", "<terrain capability>", "the terrain the latest encounter may appear on (0: its own)"},
    {"TEMPDEF", kNoValues, "the latest encounter's creature waits off the map for a definition made by a script"},
    {"FILL", kNoValues, "the first visit fills the map up to the maximum"},
    {"AGRO:", "<distance>", "the AI distance of the creatures made (0: their own)"},
};
}  // namespace

std::vector<KeywordTableDocs> EncTableKeywordTables() {
  return {{"enctab<t>.dat", "random encounters", kEncTableDocs}};
}

// The path is ScenarioDirName(scenario), a backslash, then enctab<t>.dat; errors inside the text
// are reported by LoadRandomEncTableText.
std::unique_ptr<RandomEncTable> LoadRandomEncTableFile(int scenario, int t) {
  DebugPrintLine("Loading encounter table");
  const std::string path = ScenarioDirName(scenario) + "\\enctab" + std::to_string(t) + ".dat";
  std::string text;
  if (!AReadFile(path, text)) {
    DebugPrintLine("WARNING: Could not open file: %s", path.c_str());
    return nullptr;
  }
  return LoadRandomEncTableText(text);
}

const RandomEncEntry* PickRandomEnc(RandomEncTable& table, RandomEncPick kind, int32_t& count) {
  if (kind == PickPerTurn) {
    // The counter climbs from 0 to interval - 1 before a roll is allowed: interval 3 rolls on
    // every third call, interval 0 or 1 on every call.
    if (table.intervalCounter < table.interval - 1) {
      ++table.intervalCounter;
      return nullptr;
    }
    // Reset before the maximum and chance checks, so a roll that then fails still uses up the
    // wait.
    table.intervalCounter = 0;
    if (count >= table.maximum) return nullptr;
    // Chance is in percent: 100 always passes, 0 never does.
    if (RandomInt(1, 100) > table.chance) return nullptr;
  } else if (kind == PickFill) {
    // A fill stops at the maximum but ignores pace and chance; PickQuery skips both checks.
    if (count >= table.maximum) return nullptr;
  }
  // A table with no weight picks nothing and leaves count unchanged.
  if (table.totalWeight < 1) return nullptr;
  const int32_t r = RandomInt(1, table.totalWeight);
  for (const RandomEncEntry& e : table.entries)
    if (e.cumulative >= r) {
      ++count;
      return &e;
    }
  // Reached only when the roll is above every stored entry's running total.
  return nullptr;
}

void SetEncCount(CGame& game, int32_t n) {
  const int maximum = game.encTable ? game.encTable->maximum : 0;
  // A value out of range is reported but still stored; without a table the range is 0 to 0.
  if (n < 0 || n > maximum) PrintLine("ERROR (SetEncCount): Value outside limits (%d not in 0-%d)", n, maximum);
  game.mapData.encCount = n;
}

int LoadRandomEncTable(CGame& game) {
  // The previous table is always dropped, so a map naming table 0 ends with none and returns 1.
  game.encTable.reset();
  if (game.mapData.encTable == 0) return 1;
  game.encTable = LoadRandomEncTableFile(game.scenarioNumber, game.mapData.encTable);
  if (!game.encTable) return 0;
  // The saved count is already in mapData; this call only reports it when it is out of range.
  if (game.mapData.encCount != 0) SetEncCount(game, game.mapData.encCount);
  RandomEncTable& t = *game.encTable;
  if (t.maximum != 0 && t.fill && !(game.mapData.flags & MapDataInitDone)) {
    // At most maximum picks; the fill pick stops once encCount reaches the maximum, so a saved
    // count lowers how many are made.
    for (int i = 0; i < t.maximum; ++i) {
      const RandomEncEntry* e = PickRandomEnc(t, PickFill, game.mapData.encCount);
      if (!e) break;
      // One failed generation ends the load with 0; the table stays loaded and earlier encounters
      // stay in place.
      if (!GenerateRandomEnc(game, *e)) return 0;
    }
  }
  return 1;
}

void CheckRandomEnc(CGame& game) {
  if (!game.encTable) return;
  const RandomEncEntry* e = PickRandomEnc(*game.encTable, PickPerTurn, game.mapData.encCount);
  // A failed generation is only printed here; the count raised by the pick is left as it is.
  if (e) GenerateRandomEnc(game, *e);
}

int GenerateRandomEnc(CGame& game, const RandomEncEntry& e) {
  int x = 0, y = 0;
  if (e.kind == KindTrigger) {
    TriggerList* list = game.Scripts().MapTriggers();
    if (!list) {
      PrintLine("ERROR (GenerateRandomEnc): Trigger list undefined");
      return 0;
    }
    TriggerEntry* t = list->Find(e.id);
    if (!t) {
      PrintLine("ERROR (GenerateRandomEnc): Trigger %d undefined", e.id);
      return 0;
    }
    // The trigger is flagged with trigger::Remove before a cell is chosen.
    t->flags |= trigger::Remove;
    // The entry's TCAP: wins; otherwise the trigger's own capability.
    const int cap = e.terrain ? e.terrain : t->tcap;
    if (!RandomPlace(game, cap, &x, &y)) {
      PrintLine("ERROR (GenerateRandomEnc): Could not generate random location for trigger (terrain %d)", cap);
      return 0;
    }
    if (!game.qmap || !game.qmap->Inside(x, y)) {
      PrintLine("ERROR (GenerateRandomEnc): Could not set trigger at %d %d", x, y);
      return 0;
    }
    // A rectangle of one cell at (x, y).
    game.qmap->SetTriggerRect(x, y, x, y, e.id);
  } else if (e.kind == KindScript) {
    // A script entry is never counted as alive.
    if (game.mapData.encCount > 0) --game.mapData.encCount;
    // The count raised by the pick was lowered before the script runs; script state 1 is taken as
    // failure.
    const int state = game.Scripts().RunScript(ScriptRenc, e.id);
    if (state == 1) return 0;
  } else {
    const CreatureDef* def = game.scenario.defs.creatures ? game.scenario.defs.creatures->Find(e.id) : nullptr;
    if (!e.placeholder && !def) {
      PrintLine("ERROR (GenerateRandomEnc): Could not generate creature %d", e.id);
      return 0;
    }
    // A placeholder may have no definition; its capability is then 0 unless TCAP: set one, and
    // RandomPlace turns 0 into CapabilityEmpty.
    const int cap = e.terrain ? e.terrain : def ? def->terrainCap : 0;
    if (!RandomPlace(game, cap, &x, &y)) {
      PrintLine("ERROR (GenerateRandomEnc): Could not generate random location for %s (terrain %d)",
                def && def->name ? def->name->c_str() : "placeholder", cap);
      return 0;
    }
    int id = 0;
    if (e.placeholder) {
      // Its definition is attached later; until then it stays off the map.
      auto o = std::make_unique<CreatureObject>();
      o->defId = e.id;
      o->flags = CreatureTempDef;
      o->off = 1;
      o->x = int16_t(x);
      o->y = int16_t(y);
      // The first free creature slot; with no creature list or no free slot nothing is added and
      // generation fails.
      id = game.creatures ? game.creatures->FirstFree() : 0;
      if (!id) {
        PrintLine("ERROR (GenerateRandomEnc): Could not add creature to list");
        return 0;
      }
      o->id = uint16_t(id);
      game.creatures->Set(id, std::move(o));
    } else {
      id = CreateApplyCreature(game, e.id, x, y, 0);
      if (!id) {
        PrintLine("ERROR (GenerateRandomEnc): Could not push creature to map at %d %d", x, y);
        return 0;
      }
    }
    // AGRO: overrides the creature's AI distance only when nonzero, for placeholders as well.
    if (game.encTable && game.encTable->aiDistance)
      if (CreatureObject* c = game.creatures->Get(id)) c->aiDistance = game.encTable->aiDistance;
    game.redrawPending = true;
  }
  DebugPrintLine("Random enc generated: %d (type %d) at %d %d", e.id, e.kind, x, y);
  return 1;
}

const RandomEncEntry* GetRandomEncMatch(CGame& game, const RandomEncTable& table, int kind, int id, int v) {
  for (const RandomEncEntry& e : table.entries) {
    const bool creature = IsCreatureKind(e.kind);
    // A kind of -1 skips the kind test; a creature entry accepts either creature kind.
    if (kind >= 0 && (creature ? !IsCreatureKind(kind) : e.kind != kind)) continue;
    if (id >= 0 && e.id != id) continue;
    // Entries that are not creatures match on kind and ID alone.
    if (!creature) return &e;
    const CreatureDef* def = game.scenario.defs.creatures ? game.scenario.defs.creatures->Find(e.id) : nullptr;
    if (!def) {
      PrintLine("ERROR (GetRandomEncMatch): Could get def for creature %d", e.id);
      // A creature entry without a definition ends the search with null rather than trying later
      // entries.
      return nullptr;
    }
    // Returned when v is 0 or CheckTerrainForCap reports false for the creature's capability.
    if (v == 0 || !CheckTerrainForCap(game, v, def->terrainCap)) return &e;
  }
  return nullptr;
}

uint16_t GetRandomEncCreature(CGame& game, int t, int v) {
  // A table of its own, picked with PickQuery into a local count, so the game's table counter and
  // encCount stay untouched.
  auto table = LoadRandomEncTableFile(game.scenarioNumber, t);
  if (!table) {
    PrintLine("ERROR (GetRandomEncCreature): Could not load table %d", t);
    return 0;
  }
  int32_t count = 0;
  const RandomEncEntry* e = PickRandomEnc(*table, PickQuery, count);
  if (!e) {
    PrintLine("ERROR (GetRandomEncCreature): Check failed");
    return 0;
  }
  if (IsCreatureKind(e->kind)) {
    const CreatureDef* def = game.scenario.defs.creatures ? game.scenario.defs.creatures->Find(e->id) : nullptr;
    if (!def) {
      PrintLine("ERROR (GetRandomEncCreature): Could get def for creature %d", e->id);
      return 0;
    }
    // A picked creature with ID 0 or failing the terrain check falls back to the search below, as
    // does a picked trigger or script.
    if (e->id != 0 && !CheckTerrainForCap(game, v, def->terrainCap)) return e->id;
  }
  // ID -1 takes any creature ID; the first entry that passes wins.
  const RandomEncEntry* match = GetRandomEncMatch(game, *table, KindCreature, -1, v);
  return match ? match->id : 0;
}

void LowerEncCount(CGame& game) {
  // Never below zero; without a game table the count is not touched.
  if (game.encTable && game.mapData.encCount > 0) --game.mapData.encCount;
}
