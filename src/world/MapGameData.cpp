// The map game data block of a map file.
#include <cstdio>
#include <cstring>

#include "data/KeywordTable.h"
#include "platform/Files.h"
#include "scenario/Keywords.h"
#include "scenario/ScanText.h"
#include "text/Output.h"
#include "world/MapFile.h"
#include "world/WorldPaths.h"

namespace {
// The rest of the current line as its own cursor; the outer cursor moves to
// the start of the next line.
ScanCursor TakeLine(ScanCursor& c) {
  const char* start = c.pos;
  while (c.pos < c.end && *c.pos != '\n') ++c.pos;
  ScanCursor line(start, c.pos);
  // Skipping the newline only when one is there keeps the outer cursor inside the text on a last
  // line without one.
  if (c.pos < c.end) ++c.pos;
  return line;
}

// A missing number gives 0, so a keyword written without a value sets its field to 0.
int32_t IntOf(ScanCursor line) {
  int32_t v = 0;
  line.Int(v);
  return v;
}

// A missing or unreadable value gives 0, like IntOf.
uint16_t U16Of(ScanCursor line) {
  uint16_t v = 0;
  line.U16(v);
  return v;
}

// A word of a table or a number.
int WordOrNumber(ScanCursor line, WordTable table) {
  std::string w;
  // A line with no word gives 0.
  if (!line.Word(w, 64)) return 0;
  return ParseWord(table, w);
}

// UPMAP:/DOWNMAP: one word: a non-zero number is the map, otherwise an
// entry type word.
void UpDown(ScanCursor line, uint8_t& type, uint16_t& map) {
  std::string w;
  if (!line.Word(w, 64)) return;
  // A non-zero number sets only the map: "UPMAP: 12" sets the map to 12 and keeps the type.
  // Neither field is ever cleared here, so "0" or an unlisted word changes nothing.
  int32_t n = DecimalToInt(w);
  if (n != 0) {
    map = uint16_t(n);
    return;
  }
  for (const char* word : {"NORMAL", "ENTER", "EXIT", "BORDER", "ENTERBORDER"})
    if (w == word) type = uint8_t(ParseWord(WordTable::EntryType, w));
}

// Any six-character keyword ending in "LIST:" matches, such as "CLIST:" or "ILIST:"; the first
// character is not checked.
bool IsListKeyword(const std::string& kw) { return kw.size() == 6 && kw.compare(1, 5, "LIST:") == 0; }

// Declared ahead because Include reads an included file through ReadBlock, which is defined after
// the keyword table.
bool ReadBlock(const std::string& text, int scenario, MapGameData& d, bool included);

// One keyword line of the block: the data, a cursor on the rest of the line,
// and where GINCLUDE: files are read from.
struct MapDataLine {
  MapGameData& d;
  ScanCursor line;
  int scenario;
  // True while an included file is being read; Include refuses to nest when it is set.
  bool included;
};

template <uint8_t MapGameData::*Field>
void SetByte(MapDataLine& l) {
  // Keeps the low 8 bits: 300 is stored as 44, and a missing value stores 0.
  l.d.*Field = uint8_t(IntOf(l.line));
}
template <uint16_t MapGameData::*Field>
void SetU16(MapDataLine& l) {
  l.d.*Field = U16Of(l.line);
}
// A signed 16-bit value, when one is there.
template <int16_t MapGameData::*Field>
void SetS16(MapDataLine& l) {
  int16_t v = 0;
  // Unlike SetByte and SetU16, a missing value leaves the field as it was.
  if (l.line.S16(v)) l.d.*Field = v;
}
template <uint8_t MapGameData::*Field, WordTable Words>
void SetWord(MapDataLine& l) {
  l.d.*Field = uint8_t(WordOrNumber(l.line, Words));
}
// The number's low bit sets or clears the flag.
template <uint8_t Flag>
void SetFlagByValue(MapDataLine& l) {
  // "INITDONE: 2" clears the flag because its low bit is 0, and so does a line with no number.
  if (IntOf(l.line) & 1) l.d.flags |= Flag;
  else l.d.flags &= uint8_t(~Flag);
}
template <uint8_t Flag>
void SetFlag(MapDataLine& l) {
  // A bare keyword can only set its flag. SaveMapGameDataText writes the line only while the flag
  // is set.
  l.d.flags |= Flag;
}

// The named file of the scenario directory is read as part of the block;
// one level only. A list section inside it ends only the include.
void Include(MapDataLine& l) {
  std::string name;
  // The nesting check comes first, so an include inside an include is refused before its name is
  // looked at.
  if (l.included) {
    PrintLine("ERROR (Include): Cannot include from an include");
    return;
  }
  if (!l.line.Word(name, 255)) return;
  // Only names that pass IsConfinedName are joined to the scenario directory.
  if (!IsConfinedName(name)) {
    PrintLine("ERROR (LoadMapGameData): Invalid include file name: %s", name.c_str());
    return;
  }
  std::string inc;
  std::string path = ScenarioDirName(l.scenario) + "\\" + name;
  // A file that cannot be read is reported, and the including block goes on with its next line.
  // ReadBlock's result is ignored, so a list section inside the include ends only the include.
  if (!AReadFile(path, inc)) PrintLine("ERROR (Include): Could not open file %s", path.c_str());
  else ReadBlock(inc, l.scenario, l.d, true);
}

using MD = MapGameData;

// Keywords are matched with their colon, so "NOVM:" with a power and bare "NOVM" (power 255) are
// separate rows.
constexpr KeywordRow<MapDataLine> kMapDataRows[] = {
    {"INITDONE:", "<0 or 1>", "the map has been set up (its first start is over)", &SetFlagByValue<MapDataInitDone>},
    {"NOEXITMAPISC:", "<0 or 1>", "leaving the map skips the item security check",
     &SetFlagByValue<MapDataNoExitMapIsc>},
    {"DOTRIGGERS", kNoValues, "run the triggers of the player's cell on arrival", &SetFlag<MapDataDoTriggers>},
    {"NOGROUPRETREAT", kNoValues, "hostile groups on the map never retreat together",
     &SetFlag<MapDataNoGroupRetreat>},
    {"ZMCBACK", kNoValues, "on a zoom map the enemy group starts further back", &SetFlag<MapDataZmcBack>},
    {"DARK:", "<darkness>", "how dark the map is", &SetByte<&MD::dark>},
    {"WIND:", "<direction>", "the map's wind", &SetByte<&MD::wind>},
    {"FOOD:", "<turns>", "turns between meals on the map (negative: the scenario's)", &SetS16<&MD::food>},
    {"ENCTABLE:", "<table>", "random encounter table of the map", &SetU16<&MD::encTable>},
    {"EGTABLE:", "<table>", "encounter-group table of the map", &SetByte<&MD::egTable>},
    {"TRIGGERLIST:", "<list>", "trigger list of the map", &SetU16<&MD::triggerList>},
    {"STARTSCRIPT:", "<script>", "script run when the map starts", &SetU16<&MD::startScript>},
    {"EXITSCRIPT:", "<script>", "script run when the map is left", &SetU16<&MD::exitScript>},
    {"TURNSCRIPT:", "<script>", "script run every turn on the map", &SetU16<&MD::turnScript>},
    {"AIMOVETYPE:", "<type>", "creature movement rule of the map (0: the scenario's)", &SetByte<&MD::aiMoveType>},
    {"AIATTACKTYPE:", "<NORMAL|CLOSEST|ZOOM>", "attack targeting of the map (0: the scenario's)",
     &SetWord<&MD::aiAttackType, WordTable::AttackTargeting>},
    {"AIATTACKMAPVEHICLE:", "<0 or 1>", "a creature that cannot reach its target attacks a vehicle instead",
     &SetByte<&MD::aiAttackMapVehicle>},
    {"RANGEDATTACK:", "<0 or 1>", "ranged attacks are allowed on the map", &SetByte<&MD::rangedAttack>},
    {"NOVM:", "<power>", "view items of no more than this power do not work here", &SetByte<&MD::noViewMap>},
    {"NOVM", kNoValues, "no view item works here",
     [](MapDataLine& l) { l.d.noViewMap = 255; }},
    {"NOREPGROUP:", "<group>", "alerting this creature group costs the player no reputation",
     &SetByte<&MD::noRepGroup>},
    {"RANGEDRETREAT", kNoValues, "sets the map's ranged-retreat setting",
     [](MapDataLine& l) { l.d.rangedRetreat = 1; }},
    {"SECURITY:", "<SAFE|UNSAFE|percent>", "the map's security", &SetWord<&MD::security, WordTable::Security>},
    {"ZMFLOOR:", "<tile>", "floor tile of the zoom maps made here", &SetU16<&MD::zmFloor>},
    {"ZMWALL:", "<tile>", "wall tile of the zoom maps made here", &SetU16<&MD::zmWall>},
    {"ZMCWOS:", "<count>", "on a zoom map, each enemy row holds twice this many more", &SetByte<&MD::zmCwos>},
    {"ZMSTARTSCRIPT:", "<script>", "script run when a zoom fight starts here", &SetU16<&MD::zmStartScript>},
    {"BSTART:", "<text>", "the map's start string (the rest of the line)",
     [](MapDataLine& l) {
       std::string rest;
       l.line.SkipSpaces();
       // The start string is replaced only when RestOfLine yields text after the skipped spaces.
       if (l.line.RestOfLine(rest)) l.d.startString = rest;
     }},
    {"UPMAP:", "<map> | <entry type>", "the map above, or how the way up is entered",
     [](MapDataLine& l) { UpDown(l.line, l.d.upType, l.d.upMap); }},
    {"DOWNMAP:", "<map> | <entry type>", "the map below, or how the way down is entered",
     [](MapDataLine& l) { UpDown(l.line, l.d.downType, l.d.downMap); }},
    {"EXITMAP:", "<map> <x> <y>", "where leaving the map over its edge leads",
     [](MapDataLine& l) { l.line.U16(l.d.exitMap) && l.line.U16(l.d.exitX) && l.line.U16(l.d.exitY); }},
    {"EXITOBJ:", "<map> <object>", "leaving the map leads to that map's object",
     [](MapDataLine& l) { l.line.U16(l.d.exitMap) && l.line.U16(l.d.exitObject); }},
    {"SAVE:", "<0 or 1>", "the game may be saved here, and is saved when the map is left", &SetByte<&MD::save>},
    {"GROUP:", "<group>", "group buffer the map belongs to", &SetU16<&MD::group>},
    {"MBUFFER:", "<0 or 1>", "keep the map in memory when it is left", &SetByte<&MD::memoryBuffer>},
    {"FBUFFER:", "<0 or 1>", "keep the map in its group's buffer files when it is left", &SetByte<&MD::fileBuffer>},
    {"USECBUFFERING:", "<0, 1 or 2>", "the way the map is left decides whether it is saved and buffered",
     &SetByte<&MD::condBuffer>},
    {"ENCCOUNT:", "<count>", "random encounters met on the map",
     [](MapDataLine& l) { l.d.encCount = IntOf(l.line); }},
    {"CRTURN:", "<creature>", "the creature whose turn it is", &SetS16<&MD::crTurn>},
    {"PCREP:", "<reputation>", "the player's reputation on the map", &SetS16<&MD::pcRep>},
    {"PARTYSPLIT:", "<NEVER|ALLOWED|ALWAYS|ECHECK|HOSTILE>", "when the party may split on the map",
     &SetWord<&MD::partySplit, WordTable::Permission>},
    {"PSTTRIGGER:", "<trigger>", "trigger run when the party splits", &SetU16<&MD::partySplitTrigger>},
    {"GINCLUDE:", "<file>", "reads a file of the scenario directory here (one level)", &Include},
};

// Built on the first call and shared by every later read.
const KeywordTable<MapDataLine>& MapDataKeywords() {
  static const KeywordTable<MapDataLine> table("map<m>.dat", "map game data", kMapDataRows);
  return table;
}

// Returns false when an object list section starts.
bool ReadBlock(const std::string& text, int scenario, MapGameData& d, bool included) {
  const KeywordTable<MapDataLine>& keywords = MapDataKeywords();
  ScanCursor c(text);
  bool inComment = false;
  while (!c.AtEnd()) {
    c.SkipWhite();
    if (c.AtEnd()) break;
    std::string kw;
    c.LineWord(kw, 511);
    ScanCursor line = TakeLine(c);
    if (inComment) {
      if (kw == "*/") inComment = false;
      continue;
    }
    if (kw == "/*") {
      inComment = true;
      continue;
    }
    // Empty keywords and lines starting with '#' are skipped.
    if (kw.empty() || kw[0] == '#') continue;
    // Checked after the comment rules, so a list keyword inside a comment does not end the block.
    if (IsListKeyword(kw)) return false;
    // Unknown keywords are skipped without a message.
    if (const KeywordTable<MapDataLine>::Row* row = keywords.Find(kw)) {
      MapDataLine l{d, line, scenario, included};
      row->read(l);
    }
  }
  return true;
}
}  // namespace

// Only the fields named in the text are written; every other field of out keeps its value.
void LoadMapGameDataText(const std::string& text, int scenario, MapGameData& out) {
  DebugPrintLine("Loading map game data");
  ReadBlock(text, scenario, out, false);
}

bool LoadMapGameData(const std::string& path, int scenario, MapGameData& out) {
  std::string text;
  // Line-end CRs are dropped before parsing so that they do not end up inside words.
  if (!AReadFile(path, text)) return false;
  DropLineEndCRs(text);
  LoadMapGameDataText(text, scenario, out);
  return true;
}

std::string SaveMapGameDataText(const MapGameData& d) {
  std::string s;
  char line[160];
  auto put = [&](const char* fmt, auto... v) {
    std::snprintf(line, sizeof line, fmt, v...);
    s += line;
    s += '\n';
  };
  // Every field is written, so that a re-read gives the same record.
  put("INITDONE: %d", d.flags & MapDataInitDone ? 1 : 0);
  put("NOEXITMAPISC: %d", d.flags & MapDataNoExitMapIsc ? 1 : 0);
  if (d.flags & MapDataDoTriggers) s += "DOTRIGGERS\n";
  if (d.flags & MapDataNoGroupRetreat) s += "NOGROUPRETREAT\n";
  if (d.flags & MapDataZmcBack) s += "ZMCBACK\n";
  put("DARK: %d", d.dark);
  put("WIND: %d", d.wind);
  put("FOOD: %d", d.food);
  put("ENCTABLE: %d", d.encTable);
  put("EGTABLE: %d", d.egTable);
  put("TRIGGERLIST: %d", d.triggerList);
  put("STARTSCRIPT: %d", d.startScript);
  put("EXITSCRIPT: %d", d.exitScript);
  put("TURNSCRIPT: %d", d.turnScript);
  put("AIMOVETYPE: %d", d.aiMoveType);
  put("AIATTACKTYPE: %d", d.aiAttackType);
  put("AIATTACKMAPVEHICLE: %d", d.aiAttackMapVehicle);
  put("RANGEDATTACK: %d", d.rangedAttack);
  // Written in the colon form, so a power of 255 from bare NOVM reads back as 255 through SetByte.
  put("NOVM: %d", d.noViewMap);
  put("NOREPGROUP: %d", d.noRepGroup);
  if (d.rangedRetreat) s += "RANGEDRETREAT\n";
  put("SECURITY: %d", d.security);
  put("ZMFLOOR: %d", d.zmFloor);
  put("ZMWALL: %d", d.zmWall);
  put("ZMCWOS: %d", d.zmCwos);
  put("ZMSTARTSCRIPT: %d", d.zmStartScript);
  if (d.startString) s += "BSTART: " + *d.startString + "\n";
  // A map number takes precedence, and the type is then not written. A type without a name in the
  // table is written as "0", which UpDown ignores.
  if (d.upMap) put("UPMAP: %d", d.upMap);
  else if (d.upType) put("UPMAP: %s", WordName(WordTable::EntryType, d.upType) ? WordName(WordTable::EntryType, d.upType) : "0");
  if (d.downMap) put("DOWNMAP: %d", d.downMap);
  else if (d.downType)
    put("DOWNMAP: %s", WordName(WordTable::EntryType, d.downType) ? WordName(WordTable::EntryType, d.downType) : "0");
  // A non-zero exit object selects EXITOBJ. For example, map 5 with object 3 writes "EXITOBJ: 5
  // 3", and exitX and exitY are not saved.
  if (d.exitObject) put("EXITOBJ: %d %d", d.exitMap, d.exitObject);
  else put("EXITMAP: %d %d %d", d.exitMap, d.exitX, d.exitY);
  put("SAVE: %d", d.save);
  put("GROUP: %d", d.group);
  put("MBUFFER: %d", d.memoryBuffer);
  put("FBUFFER: %d", d.fileBuffer);
  put("USECBUFFERING: %d", d.condBuffer);
  put("ENCCOUNT: %d", d.encCount);
  put("CRTURN: %d", d.crTurn);
  put("PCREP: %d", d.pcRep);
  put("PARTYSPLIT: %d", d.partySplit);
  put("PSTTRIGGER: %d", d.partySplitTrigger);
  return s;
}

// The same table that drives reading supplies the reference text.
std::vector<KeywordTableDocs> MapGameDataKeywordTables() { return {MapDataKeywords().Describe()}; }
