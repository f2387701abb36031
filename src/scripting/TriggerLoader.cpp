// The triglist reader and the trigsave file.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/DataFileReader.h"
#include "data/DataReaders.h"
#include "data/DataScan.h"
#include "data/DataStrings.h"
#include "data/TextDataFile.h"
#include "platform/Files.h"
#include "platform/SaveTransaction.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptLoader.h"
#include "scripting/Triggers.h"
#include "text/Output.h"

bool TriggerList::Add(uint16_t id, std::unique_ptr<TriggerEntry> entry) {
  // ID 0 is refused, since a cell holding 0 has no trigger, and so is any entry once the list is
  // full; duplicate IDs are not checked.
  if (count_ >= Capacity() || id == 0) return false;
  ids_[static_cast<size_t>(count_)] = id;
  entries_[static_cast<size_t>(count_)] = std::move(entry);
  ++count_;
  return true;
}

TriggerEntry* TriggerList::Find(uint16_t id) const {
  if (id == 0) return nullptr;
  // A linear search in the order of adding, so if an ID occurs twice the first entry is found.
  for (int i = 0; i < count_; ++i)
    if (ids_[static_cast<size_t>(i)] == id) return entries_[static_cast<size_t>(i)].get();
  return nullptr;
}

uint16_t ParseTerrainClass(const char* word) {
  // The words map to 1 through 6 in this order, so LAND gives 5; any other word is read as a
  // number by TextToInt.
  static const char* const words[] = {"BLOCKED", "UNBLOCKED", "ALL", "EMPTY", "LAND", "WATER"};
  for (uint16_t i = 0; i < 6; ++i)
    if (std::strcmp(word, words[i]) == 0) return static_cast<uint16_t>(i + 1);
  return static_cast<uint16_t>(datascan::TextToInt(word));
}

namespace {
// Numbers of a value text, read one after another as "%d" reads them.
struct NumberScan {
  // p moves past each number as it is read, so calls read the numbers of a line one after another.
  const char* p;
  bool Next(int64_t* out) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    const char* q = p;
    bool negative = false;
    // One sign is allowed.
    if (*q == '-' || *q == '+') negative = *q++ == '-';
    // Without a digit, the call fails and p stays after the skipped spaces, so a later read of a
    // word starts there.
    if (*q < '0' || *q > '9') return false;
    int64_t v = 0;
    for (; *q >= '0' && *q <= '9'; ++q)
      if (v < (1LL << 40)) v = v * 10 + (*q - '0');
    p = q;
    *out = negative ? -v : v;
    return true;
  }
  // "%d": saturating at 32 bits.
  bool Int(int* out) {
    int64_t v;
    if (!Next(&v)) return false;
    *out = static_cast<int>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    return true;
  }
  // "%hu": wraps into 16 bits.
  bool U16(uint16_t* out) {
    int64_t v;
    if (!Next(&v)) return false;
    *out = static_cast<uint16_t>(v);
    return true;
  }
};

// The state of one triglist load, shared by every keyword reader. current and currentId are set by
// each T: line and cleared by LIST:; the keywords that describe a trigger write into current.
struct TriggerLoad {
  DataFileReader reader;
  const std::string* raw = nullptr;  // the top file's text, for line numbers
  std::string path;
  uint16_t scenario = 0;
  TriggerCells* cells = nullptr;
  ZoneList* zones = nullptr;
  std::unique_ptr<TriggerList> list;
  TriggerEntry* current = nullptr;  // the trigger the lines after T: describe
  uint16_t currentId = 0;
  uint32_t autoId = 1;  // the ID "T: 0" gives
  bool zonesCreated = false;

  int Line() {
    // Line numbers are given only for the top file; inside an included file, or without a file,
    // the line is 0.
    if (!raw || reader.Including() || !reader.File()) return 0;
    return LineOfPosition(*raw, reader.File()->Tell());
  }
  void Report(const char* format, ...) KORVA_PRINTF(2, 3) {
    char text[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    // Inside an included file the path is left empty, so the message does not name the top file
    // with a wrong line.
    ReportScriptLoad(reader.Including() ? std::string() : path, Line(), text);
  }
  // Empties the caller's zone list; the load does this at its start, on failure and when no list
  // was made.
  void ClearZones() {
    if (!zones) return;
    zones->capacity = 0;
    zones->zones.clear();
  }
};

// Passes the rest of a failed internal script, up to its "END" line.
void SkipScriptRest(TextDataFile& f) {
  // Reads the first token of each line and passes the rest of the line; it stops after the END
  // line or at a line with no token.
  char token[TextDataFile::TokenCapacity];
  while (!f.AtEnd()) {
    if (!datascan::ScanToken(f, token, sizeof token)) return;
    datascan::SkipLine(f);
    if (std::strcmp(token, "END") == 0) return;
  }
}

// ---- the keywords that read the lines after them themselves

void ReadInternalScript(TriggerLoad& t) {
  TextDataFile* f = t.reader.File();
  // The body reader gets the trigger file's current line, so its messages point into this file.
  const int first = t.Line();
  std::unique_ptr<ScriptList> script(
      ReadScriptBody(*f, t.scenario, first, t.reader.Including() ? f->Path() : t.path));
  if (!script) {
    t.Report("ERROR (Trigger loader): Could not load internal script (trigger %d)", t.currentId);
    // After a failure, the rest of the body up to END is passed, so its lines are not read as
    // keywords.
    SkipScriptRest(*f);
    return;
  }
  // An internal script replaces any external script the T: line loaded.
  t.current->script = std::move(script);
  t.reader.SkipLine();
}

void ReadInclude(TriggerLoad& t) {
  const char* name = t.reader.ReadWordLoose();
  const std::string file = name ? name : "";
  // A name outside the scenario is reported and nothing is included; the rest of the line is
  // passed either way.
  if (!IsScenarioRelativeName(file))
    t.Report("ERROR (Trigger loader): Invalid include file name \"%s\"", file.c_str());
  else
    t.reader.Include(ScenarioFile(t.scenario, file));
  t.reader.SkipLine();
}

// ---- the keywords with values on their line; false ends the load

bool ReadListSize(TriggerLoad& t, NumberScan& scan) {
  int n = 0;
  if (!scan.Int(&n)) return false;
  // A size from 0 to MaxListCount is allowed. A later LIST: replaces the list, dropping its
  // triggers, and clears current so the next describing keyword needs a new T:.
  if (n < 0 || n > DataFileReader::MaxListCount) {
    t.Report("ERROR (Trigger loader): Invalid list size %d", n);
    return false;
  }
  t.list = std::make_unique<TriggerList>(n);
  t.current = nullptr;
  t.currentId = 0;
  return true;
}

// The ID of "T:": 0 takes the next automatic ID; a larger given ID moves
// the automatic IDs past it.
uint16_t TriggerId(TriggerLoad& t, uint16_t id) {
  // Starting from autoId 1, "T: 0" gives 1, "T: 5" gives 5 and moves autoId to 6, and the next "T:
  // 0" gives 6.
  if (id == 0) return static_cast<uint16_t>(t.autoId++);
  if (id >= t.autoId) t.autoId = static_cast<uint32_t>(id) + 1;
  return id;
}

bool ReadTrigger(TriggerLoad& t, NumberScan& scan) {
  if (!t.list) {
    t.Report("ERROR (Trigger loader): List not created");
    // A T: line before LIST: is reported and skipped, and loading goes on.
    return true;
  }
  uint16_t id = 0, script = 0, once = 0;
  // Reads up to three numbers and stops at the first one missing; the rest stay 0, so "T:" alone
  // makes a trigger with the next automatic ID and no script.
  scan.U16(&id) && scan.U16(&script) && scan.U16(&once);
  id = TriggerId(t, id);
  auto entry = std::make_unique<TriggerEntry>();
  if (script != 0) {
    entry->script.reset(LoadScriptNumber(t.scenario, script));
    // A failed external script is reported, but the trigger is still added without one.
    if (!entry->script) t.Report("ERROR (Trigger loader): Could not load external script %d (trigger %d)", script, id);
  }
  if (once != 0) entry->flags |= trigger::Once;
  TriggerEntry* added = entry.get();
  // A failed add ends the whole load.
  if (!t.list->Add(id, std::move(entry))) {
    t.Report("ERROR (Trigger loader): Could not add trigger ID %d", id);
    return false;
  }
  // current points into the entry the list now owns; it stays valid because the list holds the
  // entry through its own unique_ptr.
  t.current = added;
  t.currentId = id;
  return true;
}

bool ReadPlacement(TriggerLoad& t, NumberScan& scan) {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  if (!scan.Int(&x1) || !scan.Int(&y1)) {
    t.Report("ERROR (Trigger loader): Must provide x,y pair (trigger %d)", t.currentId);
    return true;
  }
  if (!t.cells) {
    t.Report("ERROR (Trigger loader): Invalid quality map preventing setting position");
    return true;
  }
  // The second corner is optional; a missing or negative value takes the first corner's value, so
  // "P: 3 4" sets one cell and "P: 3 4 5 6" sets a 3 by 3 block.
  if (scan.Int(&x2)) scan.Int(&y2);
  if (x2 < 0) x2 = x1;
  if (y2 < 0) y2 = y1;
  // Both corners must lie inside the cell map; a failure is reported and loading goes on.
  if (!t.cells->Inside(x1, y1) || !t.cells->Inside(x2, y2)) {
    t.Report("ERROR (Trigger loader): Failed to set triggers into qmap (trigger %d)", t.currentId);
    return true;
  }
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) t.cells->Set(x, y, t.currentId);
  return true;
}

// ONCE, REMOVE, ... : bits of the current trigger's flags.
template <uint8_t TriggerEntry::*field, uint8_t bits>
bool SetsBits(TriggerLoad& t, NumberScan&) {
  // Bits are only ever added while loading; nothing in the loader clears them.
  t.current->*field |= bits;
  return true;
}

// REDRAW:, SFLAG:: a number of the current trigger.
template <uint8_t TriggerEntry::*field>
bool ReadsByte(TriggerLoad& t, NumberScan& scan) {
  uint16_t v = 0;
  // Only the low 8 bits are kept; a missing number leaves the field as it was.
  if (scan.U16(&v)) t.current->*field = static_cast<uint8_t>(v);
  return true;
}

// TCAP:, NPCTERRAIN:: a terrain class word or number.
template <uint16_t TriggerEntry::*field>
bool ReadsTerrainClass(TriggerLoad& t, NumberScan& scan) {
  char word[64] = "";
  // Reads the next word without moving the scan, up to a space or a tab and at most 63 characters.
  const char* p = scan.p;
  while (*p == ' ' || *p == '\t') ++p;
  size_t n = 0;
  while (p[n] && p[n] != ' ' && p[n] != '\t' && n + 1 < sizeof word) {
    word[n] = p[n];
    ++n;
  }
  word[n] = 0;
  t.current->*field = ParseTerrainClass(word);
  return true;
}

bool ReadZoneListSize(TriggerLoad& t, NumberScan& scan) {
  int n = 0;
  if (!t.zones) {
    t.Report("ERROR (Trigger loader): Missing zone trigger param");
  } else if (scan.Int(&n) && n >= 0 && n <= DataFileReader::MaxListCount) {
    t.zones->capacity = n;
    t.zones->zones.clear();
    t.zonesCreated = true;
  } else {
    t.Report("ERROR (Trigger loader): Invalid zone list size");
  }
  return true;
}

// The corners of "ZONE:": four numbers, or ALL for the whole map.
bool ReadZoneCorners(TriggerLoad& t, NumberScan& scan, int v[4]) {
  const char* p = scan.p;
  while (*p == ' ' || *p == '\t') ++p;
  // ALL must stand as a whole word; it gives the corners 0,0 and width-1,height-1 of the cell map,
  // or -1,-1 without one.
  if (std::strncmp(p, "ALL", 3) == 0 && (p[3] == 0 || p[3] == ' ' || p[3] == '\t')) {
    v[0] = v[1] = 0;
    v[2] = (t.cells ? t.cells->Width() : 0) - 1;
    v[3] = (t.cells ? t.cells->Height() : 0) - 1;
    return true;
  }
  for (int i = 0; i < 4; ++i)
    if (!scan.Int(&v[i])) return false;
  return true;
}

bool ReadZone(TriggerLoad& t, NumberScan& scan) {
  int v[4];
  if (!ReadZoneCorners(t, scan, v)) {
    t.Report("ERROR (Trigger loader): Missing params (trigger %d)", t.currentId);
  } else if (!t.zones || !t.zonesCreated) {
    t.Report("ERROR (Trigger loader): Zone list not created");
  } else if (static_cast<int>(t.zones->zones.size()) >= t.zones->capacity) {
    t.Report("ERROR (Trigger loader): Zone list full (trigger %d)", t.currentId);
  } else {
    TriggerZone z;
    z.trigger = t.currentId;
    // The corners are narrowed to 16 bits.
    z.x1 = static_cast<int16_t>(v[0]);
    z.y1 = static_cast<int16_t>(v[1]);
    z.x2 = static_cast<int16_t>(v[2]);
    z.y2 = static_cast<int16_t>(v[3]);
    t.zones->zones.push_back(z);
  }
  return true;
}

bool ReadAutoId(TriggerLoad& t, NumberScan& scan) {
  uint16_t v = 0;
  // Sets the next automatic ID directly, which can also move it below IDs already given.
  if (scan.U16(&v)) t.autoId = v;
  return true;
}

// The keywords of a triglist file, with the form of their values and what
// they mean. A keyword that describes a trigger needs one made by "T:"
// before it. A keyword reads either the lines after it itself (`lines`) or
// the values on its line (`values`).
struct TriggerKeyword {
  const char* word;
  const char* form;
  const char* meaning;
  bool needsTrigger;
  // Exactly one of lines and values is set in each row of the table.
  void (*lines)(TriggerLoad& t);
  bool (*values)(TriggerLoad& t, NumberScan& scan);
};

// Lookup is by exact word, so the order of the rows does not matter; the form and meaning texts
// also feed TriggerListKeywordTables.
const TriggerKeyword triggerKeywords[] = {
    {"LIST:", "count", "starts the list, with room for count triggers", false, nullptr, ReadListSize},
    {"T:", "id script once", "a new trigger: its ID (0: the next one), an external script (0: none), 1 for ONCE",
     false, nullptr, ReadTrigger},
    {"P:", "x y [x2 y2]", "the trigger's cell, or a rectangle of cells", true, nullptr, ReadPlacement},
    {"SCRIPT:", "lines up to END", "the trigger's own script", true, ReadInternalScript, nullptr},
    {"INCLUDE:", "file", "reads another file of the scenario here (no deeper)", false, ReadInclude, nullptr},
    {"ONCE", "", "runs only until it is done", true, nullptr, SetsBits<&TriggerEntry::flags, trigger::Once>},
    {"REMOVE", "", "leaves its cell once it has run", true, nullptr, SetsBits<&TriggerEntry::flags, trigger::Remove>},
    {"NOINCAP", "", "does not run while the party is incapacitated", true, nullptr,
     SetsBits<&TriggerEntry::flags, trigger::NoIncap>},
    {"MOVEONLY", "", "runs only when the party moved onto the cell", true, nullptr,
     SetsBits<&TriggerEntry::flags, trigger::MoveOnly>},
    {"IMMEDIATE", "", "runs on arrival also right after a game is loaded", true, nullptr,
     SetsBits<&TriggerEntry::flags, trigger::Immediate>},
    {"NODARK", "", "does not run while the party is in the dark", true, nullptr,
     SetsBits<&TriggerEntry::flags2, trigger::NoDark>},
    {"DONE", "", "a ONCE trigger that has run already", true, nullptr,
     SetsBits<&TriggerEntry::flags, trigger::Once | trigger::Done>},
    {"REDRAW:", "mode", "the redraw mode of its run (0: no redraw first and no text pause)", true, nullptr,
     ReadsByte<&TriggerEntry::redraw>},
    {"SFLAG:", "value", "the SFLAG its script starts with", true, nullptr, ReadsByte<&TriggerEntry::sflag>},
    {"TCAP:", "terrain class", "where a random encounter places the trigger", true, nullptr,
     ReadsTerrainClass<&TriggerEntry::tcap>},
    {"NPCTERRAIN:", "terrain class", "a terrain class kept with the trigger", true, nullptr,
     ReadsTerrainClass<&TriggerEntry::npcTerrain>},
    {"ZLIST:", "count", "starts the zone list, with room for count zones", false, nullptr, ReadZoneListSize},
    {"ZONE:", "x1 y1 x2 y2 | ALL", "a rectangle of the map where the trigger runs", true, nullptr, ReadZone},
    {"AUTOID:", "id", "the ID the next \"T: 0\" takes", false, nullptr, ReadAutoId},
};

const TriggerKeyword* FindTriggerKeyword(const char* word) {
  for (const TriggerKeyword& k : triggerKeywords)
    if (std::strcmp(word, k.word) == 0) return &k;
  return nullptr;
}

// One keyword line (the keyword read); false when the load fails.
bool ReadKeywordLine(TriggerLoad& t, const char* word) {
  const TriggerKeyword* k = FindTriggerKeyword(word);
  // A describing keyword before any T: is reported and its line passed.
  if (k && k->needsTrigger && !t.current) {
    t.Report("ERROR (Trigger loader): Trigger not created");
    t.reader.SkipLine();
    return true;
  }
  // A lines reader consumes its own lines, so no line is skipped after it.
  if (k && k->lines) {
    k->lines(t);
    return true;
  }
  // An unknown keyword passes here with no table row: its line is read and skipped without a
  // message.
  const char* rest = t.reader.ReadRestOfLine();
  NumberScan scan{rest ? rest : ""};
  // Only a values reader that returns false ends the load; among them, only ReadListSize and
  // ReadTrigger ever do.
  if (k && !k->values(t, scan)) return false;
  t.reader.SkipLine();
  return true;
}
}  // namespace

std::unique_ptr<TriggerList> LoadTriggerListText(const std::string& text, const std::string& path, uint16_t scenario,
                                                 TriggerCells* cells, ZoneList* zones) {
  TriggerLoad t;
  t.reader.OpenText(text);
  t.raw = &text;
  t.path = path;
  t.scenario = scenario;
  t.cells = cells;
  t.zones = zones;
  // Zones left from an earlier load are dropped before reading.
  t.ClearZones();
  while (const char* token = t.reader.NextKeyword()) {
    // END stops the load; any text after it is ignored.
    if (std::strcmp(token, "END") == 0) break;
    if (!ReadKeywordLine(t, token)) {
      t.ClearZones();
      return nullptr;
    }
  }
  // A file with no LIST: gives no list and leaves the zones empty, with no message of its own.
  if (!t.list) t.ClearZones();
  return std::move(t.list);
}

std::unique_ptr<TriggerList> LoadTriggerListFile(const std::string& path, uint16_t scenario, TriggerCells* cells,
                                                 ZoneList* zones) {
  std::string text;
  if (!AReadFile(path, text)) {
    ReportScriptLoad(path, 0, "ERROR (Trigger loader): Could not open file \"" + path + "\"");
    return nullptr;
  }
  return LoadTriggerListText(text, path, scenario, cells, zones);
}

// List number 3 gives "trigsave3.dat".
std::string TriggerSaveName(uint16_t listNumber) { return "trigsave" + std::to_string(listNumber) + ".dat"; }

std::string TriggerSavePath(uint16_t scenario, uint16_t listNumber) {
  // Scenario 2 and list 3 give "save\Default2\trigsave3.dat".
  return "save\\Default" + std::to_string(scenario) + "\\" + TriggerSaveName(listNumber);
}

std::string TriggerSaveText(const TriggerList& list, const TriggerCells& cells) {
  std::string out = "QUORVELLIAN914 DATA V1\n\n";
  char buffer[96];
  // The capacity is written, not the count, because reading compares it with the capacity of the
  // list just loaded.
  std::snprintf(buffer, sizeof buffer, "TRIGGERS: %d\n", list.Capacity());
  out += buffer;
  for (int i = 0; i < list.Capacity(); ++i) {
    const TriggerEntry* e = list.At(i);
    if (!e) continue;
    // Each entry is written with its slot, ID and Done bit as 1 or 0; only Done and REMOVE are
    // saved, and every other flag comes again from the triglist.
    std::snprintf(buffer, sizeof buffer, "T: %d %d %d\n", i, list.IdAt(i), (e->flags & trigger::Done) ? 1 : 0);
    out += buffer;
    if (e->flags & trigger::Remove) out += "REMOVE\n";
  }
  std::snprintf(buffer, sizeof buffer, "\nPOSITIONS: %d %d\n", cells.Width(), cells.Height());
  out += buffer;
  // Only cells holding a trigger are written, row by row; reading clears all the cells first, so
  // the cells left out end empty.
  for (int y = 0; y < cells.Height(); ++y)
    for (int x = 0; x < cells.Width(); ++x) {
      const uint16_t id = cells.Get(x, y);
      if (id == 0) continue;
      std::snprintf(buffer, sizeof buffer, "P: %d %d %d\n", x, y, id);
      out += buffer;
    }
  return out;
}

bool SaveTriggerList(SaveTransaction& save, uint16_t listNumber, const TriggerList* list, const TriggerCells* cells) {
  // List 0 means the map has no triggers, so there is nothing to save.
  if (listNumber == 0) return true;
  if (!list || !cells) return false;
  const std::string name = TriggerSaveName(listNumber);
  if (!save.Put(name, TriggerSaveText(*list, *cells))) {
    PrintLine("ERROR (SaveTriggerList): Could not open file: %s", save.PathOf(name).c_str());
    return false;
  }
  return true;
}

// Applies a save onto a list freshly loaded from its triglist, in three passes through the text:
// the size line, then the triggers up to POSITIONS:, then the cells.
bool ApplySavedTriggerText(const std::string& text, TriggerList* list, TriggerCells* cells) {
  if (!list || !cells) return false;
  TextDataFile f;
  f.OpenText(text);
  auto fail = [] {
    PrintLine("ERROR (LoadSavedTriggerList): Trigger load of save file failed");
    return false;
  };
  std::string line;
  // 1. The size line.
  bool found = false;
  while (f.ReadLine(line)) {
    NumberScan s{line.c_str()};
    while (*s.p == ' ' || *s.p == '\t') ++s.p;
    // Lines before TRIGGERS: are passed.
    if (std::strncmp(s.p, "TRIGGERS:", 9) != 0) continue;
    s.p += 9;
    int size = 0;
    if (!s.Int(&size)) return fail();
    // A size that differs from the loaded list's capacity rejects the whole save with its own
    // message.
    if (size != list->Capacity()) {
      PrintLine("ERROR (LoadSavedTriggerList): Size %d of saved list mismatch, %d expected", size, list->Capacity());
      return false;
    }
    found = true;
    break;
  }
  if (!found) return fail();
  // 2. Trigger lines up to POSITIONS:.
  TriggerEntry* latest = nullptr;
  bool positions = false;
  while (!positions && f.ReadLine(line)) {
    NumberScan s{line.c_str()};
    while (*s.p == ' ' || *s.p == '\t') ++s.p;
    // T: must be followed by a space, a tab or the end of the line.
    if (std::strncmp(s.p, "T:", 2) == 0 && (s.p[2] == ' ' || s.p[2] == '\t' || s.p[2] == 0)) {
      s.p += 2;
      int slot = 0;
      uint16_t id = 0, done = 0;
      if (!s.Int(&slot) || !s.U16(&id) || !s.U16(&done)) return fail();
      TriggerEntry* e = list->At(slot);
      // Both the slot and its ID must agree with the loaded list.
      if (!e || list->IdAt(slot) != id) return fail();
      // A saved 0 clears DONE: the trigger was re-armed during play.
      if (done == 1)
        e->flags |= trigger::Done;
      else if (done == 0)
        e->flags &= static_cast<uint8_t>(~trigger::Done);
      latest = e;
    } else if (std::strncmp(s.p, "REMOVE", 6) == 0 && (s.p[6] == 0 || s.p[6] == ' ' || s.p[6] == '\t')) {
      // A REMOVE before any T: line fails the apply.
      if (!latest) return fail();
      latest->flags |= trigger::Remove;
    } else if (std::strncmp(s.p, "POSITIONS:", 10) == 0) {
      s.p += 10;
      int w = 0, h = 0;
      if (!s.Int(&w) || !s.Int(&h)) return fail();
      positions = true;
    }
  }
  if (!positions) return fail();
  // 3. The cells.
  for (int y = 0; y < cells->Height(); ++y)
    for (int x = 0; x < cells->Width(); ++x) cells->Set(x, y, 0);
  while (f.ReadLine(line)) {
    NumberScan s{line.c_str()};
    while (*s.p == ' ' || *s.p == '\t') ++s.p;
    // Lines other than P: are passed.
    if (std::strncmp(s.p, "P:", 2) != 0) continue;
    s.p += 2;
    int x = 0, y = 0;
    uint16_t id = 0;
    // A malformed or off-map P: line fails the apply; the cells written before it keep their new
    // values.
    if (!s.Int(&x) || !s.Int(&y) || !s.U16(&id) || !cells->Inside(x, y)) return fail();
    cells->Set(x, y, id);
  }
  return true;
}

bool LoadSavedTriggerList(uint16_t scenario, uint16_t listNumber, TriggerList* list, TriggerCells* cells) {
  if (listNumber == 0) return true;
  if (!list || !cells) return false;
  const std::string path = TriggerSavePath(scenario, listNumber);
  std::string text;
  // A missing save file is not an error: the triglist's own state stays, and only a debug line is
  // printed.
  if (!AReadFile(path, text)) {
    DebugPrintLine("Could not open %s", path.c_str());
    return true;
  }
  return ApplySavedTriggerText(text, list, cells);
}

bool LoadTriggerList(ScriptContext& game) {
  // The old list and zones are dropped first, so a failed load leaves the context without
  // triggers.
  game.triggers.reset();
  game.zones.reset();
  if (game.triggerListNumber == 0) return true;
  TriggerCells* cells = game.World().TriggerCellMap();
  auto zones = std::make_unique<ZoneList>();
  const std::string path =
      ScenarioFile(game.Scenario(), "triglist" + std::to_string(game.triggerListNumber) + ".dat");
  std::unique_ptr<TriggerList> list = LoadTriggerListFile(path, game.Scenario(), cells, zones.get());
  // The zones are kept only together with a loaded list.
  if (!list) return false;
  game.triggers = std::move(list);
  game.zones = std::move(zones);
  // The list stays loaded even when the saved state cannot be applied; only the result reports it.
  return LoadSavedTriggerList(game.Scenario(), game.triggerListNumber, game.triggers.get(), cells);
}

bool SaveGameTriggers(ScriptContext& game, SaveTransaction& save) {
  if (game.triggerListNumber == 0) return true;
  TriggerCells* cells = game.World().TriggerCellMap();
  // Without a list or cells, this only warns and returns true, so the rest of the save goes on.
  if (!game.triggers || !cells) {
    PrintLine("WARNING (SaveTriggerList): No trigger list %d loaded, the saved trigger state is kept",
              game.triggerListNumber);
    return true;
  }
  return SaveTriggerList(save, game.triggerListNumber, game.triggers.get(), cells);
}

std::vector<KeywordTableDocs> TriggerListKeywordTables() {
  // Built once from the loader's own rows.
  static const std::vector<KeywordDoc> docs = [] {
    std::vector<KeywordDoc> rows;
    for (const TriggerKeyword& k : triggerKeywords)
      rows.push_back({k.word, *k.form ? std::string_view(k.form) : kNoValues, k.meaning});
    return rows;
  }();
  return {{"triglist<n>.dat", "triggers", docs}};
}

namespace {
// Describes the lines that TriggerSaveText writes and ApplySavedTriggerText reads.
constexpr KeywordDoc kTriggerSaveDocs[] = {
    {"TRIGGERS:", "<size>", "the size of the trigger list (must match triglist<n>.dat)"},
    {"T:", "<slot> <id> <done>", "a trigger's slot, ID and whether it is done (0 re-arms it)"},
    {"REMOVE", kNoValues, "the trigger above is removed after it has run"},
    {"POSITIONS:", "<width> <height>", "begins the cells; cells not listed hold no trigger"},
    {"P:", "<x> <y> <id>", "the trigger ID on a cell"},
};
}  // namespace

std::vector<KeywordTableDocs> TriggerSaveKeywordTables() {
  return {{"trigsave<n>.dat", "trigger state in a save", kTriggerSaveDocs}};
}
