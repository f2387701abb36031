// Object list sections of a map file: reading (LoadObjectList) and writing.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "platform/Files.h"
#include "scenario/Keywords.h"
#include "scenario/ScanText.h"
#include "text/Output.h"
#include "world/MapFile.h"
#include "world/ObjectListLoad.h"

// Returns the text up to the next newline, without it, and moves `c` past that newline; on a last
// line with no newline the cursor stops at the end.
ScanCursor TakeObjectLine(ScanCursor& c) {
  const char* start = c.pos;
  while (c.pos < c.end && *c.pos != '\n') ++c.pos;
  ScanCursor line(start, c.pos);
  if (c.pos < c.end) ++c.pos;
  return line;
}

// The value is read as 16 bits and only the low byte is kept, so 300 gives 44. If the line holds
// no number, 0 is returned.
uint8_t LowByte(ScanCursor line) {
  uint16_t v = 0;
  line.U16(v);
  return uint8_t(v);
}

int32_t LineInt(ScanCursor line) {
  int32_t v = 0;
  line.Int(v);
  return v;
}

// The cursor is taken by value, so the caller's position does not move. On a missing or bad quote
// `out` is left as it was.
bool QuotedText(ScanCursor line, OwnedText& out) {
  std::string text;
  line.SkipWhite();
  if (line.Quoted(text, false) != QuotedOk) return false;
  SetQuotedText(out, text);
  return true;
}

void ReadVehicleLine(ScanCursor line, VehicleObject& v) {
  uint16_t x = 0, y = 0, hp = 0;
  // The && chain stops at the first field that fails. Fields after it keep their defaults: the id
  // and defId already in `v`, or 0 for x, y and hp. The casts below turn values over 32767
  // negative, so 65535 becomes -1.
  line.U16(v.id) && line.U16(v.defId) && line.U16(x) && line.U16(y) && line.U16(hp);
  v.x = int16_t(x);
  v.y = int16_t(y);
  v.hp = int16_t(hp);
}

// Only the list matching `kind` is created. Any kind other than C, L or V builds an item list.
ObjectListLoad::ObjectListLoad(ScanCursor c, char kind, int size) : c(c), kind(kind) {
  switch (kind) {
    case 'C': out.creatures = std::make_unique<CreatureList>(size); break;
    case 'L': out.locations = std::make_unique<LocationList>(size); break;
    case 'V': out.vehicles = std::make_unique<VehicleList>(size); break;
    default: out.items = std::make_unique<ItemList>(size); break;
  }
}

// An ID of 0 takes the next automatic number. An explicit ID pushes the counter past itself. With
// counter 5, id 0 returns 5 and leaves the counter at 6; id 9 returns 9 and sets the counter to
// 10.
uint16_t ObjectListLoad::TakeId(uint16_t id) {
  if (id == 0) return uint16_t(counter++);
  if (id >= counter) counter = id + 1;
  return id;
}

const char* ObjectKindWord(char kind) {
  switch (kind) {
    case 'C': return "creature";
    case 'L': return "location";
    case 'V': return "vehicle";
    default: return "item";
  }
}

namespace {
// Positions `c` after the keyword of the first line (comments honoured)
// whose first token is `key`.
bool FindSection(ScanCursor& c, const std::string& key) {
  bool inComment = false;
  while (!c.AtEnd()) {
    c.SkipWhite();
    if (c.AtEnd()) return false;
    std::string kw;
    c.LineWord(kw, 511);
    if (inComment) {
      if (kw == "*/") inComment = false;
    } else if (kw == "/*") {
      inComment = true;
    } else if (!kw.empty() && kw[0] != '#' && kw == key) {
      return true;
    }
    c.SkipLine();
  }
  return false;
}

ObjectListTables TablesOf(char kind) {
  switch (kind) {
    case 'C': return CreatureListTables();
    case 'L': return LocationListTables();
    case 'V': return VehicleListTables();
    default: return ItemListTables();
  }
}

bool HasCurrent(const ObjectListLoad& load) {
  switch (load.kind) {
    case 'C': return load.creature != nullptr;
    case 'L': return load.location != nullptr;
    case 'V': return load.vehicle != nullptr;
    default: return load.item != nullptr;
  }
}

// Reads the section's keywords up to END or the end of the file.
class ListReader {
 public:
  ListReader(ScanCursor c, char kind, int size) : load_(c, kind, size), tables_(TablesOf(kind)) {}

  bool Run() {
    ScanCursor& c = load_.c;
    bool inComment = false;
    for (;;) {
      std::string word;
      // Reaching the end of the text counts as success, so a section without END still loads.
      if (!c.Word(word, 511)) return true;  // end of file ends the section
      if (inComment) {
        if (word == "*/") inComment = false;
        continue;
      }
      if (word[0] == '#') {
        c.SkipLine();
        continue;
      }
      if (word == "/*") {
        inComment = true;
        continue;
      }
      if (word == "END") return true;
      // AUTOID: sets the number that TakeId hands to the next object whose ID is 0.
      if (word == "AUTOID:") {
        load_.counter = LineInt(TakeObjectLine(c));
        continue;
      }
      bool consumedLine = false;
      if (!Keyword(word, consumedLine)) return false;
      // A keyword whose reader did not take its whole line has the rest of the line skipped, so
      // the next word is read from a new line.
      if (!consumedLine) c.SkipLine();
    }
  }

  LoadedObjectList Take() { return std::move(load_.out); }

 private:
  // False when the whole load fails. Unknown keywords are passed over.
  bool Keyword(const std::string& kw, bool& consumedLine) {
    // Record keywords are looked up first. Modifier keywords apply to the current object, so with
    // none yet, the table's WithoutObject setting decides: Ignore passes over the keyword, Ask
    // lets the row's reader handle it, and anything else makes the load fail.
    const ObjectKeywords::Row* row = tables_.records.Find(kw);
    if (!row) {
      row = tables_.modifiers.Find(kw);
      if (!row) return true;
      if (!HasCurrent(load_) && tables_.without != WithoutObject::Ask) return NoCurrent(kw);
    }
    // The reader gets the rest of the line while the file cursor stays put. Its consumedLine tells
    // Run whether the line still has to be skipped.
    ObjectLine line{load_, kw, Rest()};
    const bool ok = row->read(line);
    consumedLine = line.consumedLine;
    return ok;
  }

  bool NoCurrent(const std::string& kw) const {
    if (tables_.without == WithoutObject::Ignore) return true;
    PrintLine("ERROR (LoadObjectList): No %s defined for %s", ObjectKindWord(load_.kind), kw.c_str());
    return false;
  }

  // The rest of the keyword's line, the file's position unchanged.
  ScanCursor Rest() const {
    const char* p = load_.c.pos;
    while (p < load_.c.end && *p != '\n') ++p;
    return ScanCursor(load_.c.pos, p);
  }

  ObjectListLoad load_;
  ObjectListTables tables_;
};
}  // namespace

bool LoadObjectListText(const std::string& text, char kind, LoadedObjectList& out, const ItemTable*,
                        const VehicleTable*) {
  DebugPrintLine("Loading %c list", kind);
  ScanCursor c(text);
  std::string key = std::string(1, kind) + "LIST:";
  if (!FindSection(c, key)) return false;
  ScanCursor line = TakeObjectLine(c);
  // The size defaults to 64 when the header line has nothing after the keyword or does not start
  // with a number. The probe copy checks for an empty line without moving `line`.
  int32_t size = 64;
  {
    ScanCursor probe = line;
    probe.SkipSpaces();
    if (!probe.AtLineEnd()) {
      if (!line.Int(size)) size = 64;
    }
  }
  // A size outside 0..65535 fails the whole load, for example "CLIST: 70000".
  if (size < 0 || size > MaxObjectListSize) {
    PrintLine("ERROR (LoadObjectList): Invalid list size %d", size);
    return false;
  }
  ListReader reader(c, kind, size);
  if (!reader.Run()) return false;
  // `out` is only assigned after a successful run, so a failed load leaves the caller's list
  // untouched.
  out = reader.Take();
  return true;
}

bool LoadObjectList(const std::string& path, char kind, LoadedObjectList& out, const ItemTable* items,
                    const VehicleTable* vehicles) {
  std::string text;
  if (!AReadFile(path, text)) {
    DebugPrintLine("LoadObjectList: Could not open file: %s", path.c_str());
    return false;
  }
  // Carriage returns are dropped so that every line ends in a bare '\n', which is the only line
  // end the line scanning looks for.
  DropLineEndCRs(text);
  return LoadObjectListText(text, kind, out, items, vehicles);
}

std::vector<KeywordTableDocs> ObjectListKeywordTables() {
  std::vector<KeywordTableDocs> docs;
  // Each kind adds its record table and then its modifier table, giving eight entries in the order
  // C, L, V, I.
  for (char kind : {'C', 'L', 'V', 'I'}) {
    const ObjectListTables tables = TablesOf(kind);
    docs.push_back(tables.records.Describe());
    docs.push_back(tables.modifiers.Describe());
  }
  return docs;
}

namespace {
// The value of an argument of a line: numbers as int (as "%d" takes them),
// texts as they are.
template <class T>
int LineArg(T v) requires std::is_integral_v<T> { return int(v); }
const char* LineArg(const char* v) { return v; }

void AppendArg(std::string& s, int v) {
  char buf[16];
  s.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
void AppendArg(std::string& s, const char* v) { s += v; }

// Appends a line: `fmt` with its conversions ("%d" for a number, "%s" for a
// text; no others are used) filled in from the arguments in order, and a
// line end.
template <class... A>
void Put(std::string& s, const char* fmt, A... v) {
  // Each argument takes the next '%' and skips the two characters of its conversion. Text before
  // and after is copied as is. Arguments beyond the last '%' are dropped. "V: %d %d" with 3 and 7
  // gives "V: 3 7\n".
  const char* p = fmt;
  auto next = [&](auto arg) {
    const char* conversion = std::strchr(p, '%');
    if (!conversion) return;
    s.append(p, size_t(conversion - p));
    AppendArg(s, arg);
    p = conversion + 2;
  };
  (next(LineArg(v)), ...);
  s += p;
  s += '\n';
}

// A vehicle carried by an item writes only its V: line and VNAME:. Its defender, cargo and ammo
// are written only for a vehicle in the map's list.
void PutVehicle(std::string& s, const VehicleObject& v, const ItemTable* items, bool asItem) {
  Put(s, "V: %d %d %d %d %d", v.id, v.defId, v.x, v.y, v.hp);
  if (asItem) {
    if (v.name) s += "VNAME: \"" + *v.name + "\"\n";
    return;
  }
  if (v.defender) Put(s, "VDEFENDER: %d", v.defender);
  if (v.cargo) s += WriteContainerEntries(*v.cargo, items);
  if (v.ammo) Put(s, "AMMO: %d", v.ammo);
  if (v.name) s += "NAME: \"" + *v.name + "\"\n";
}
}  // namespace

namespace {
// The lines of where the creature goes: its home, wandering and retreat.
void PutCreatureMovement(std::string& s, const CreatureObject& o) {
  const bool npcAnchor = o.npcDef && o.npcDef->anchor;
  // ANCHOR: is written when the creature is in state 5, has a wandering distance, has an anchored
  // NPC definition, or stands away from home. A creature at home in state 0 with no distance
  // writes none.
  if (o.state == 5 || o.aiDistance != 0 || npcAnchor || o.homeX != o.x || o.homeY != o.y)
    Put(s, "ANCHOR: %d %d", o.homeX, o.homeY);
  if (o.aiDistance) Put(s, "AIDIST: %d", o.aiDistance);
  // State 6 writes RETREAT: even with a count of 0.
  if (o.state == 6 || o.retreatCount) Put(s, "RETREAT: %d", o.retreatCount);
  if (o.aiDirection) Put(s, "AIDIR: %d", o.aiDirection);
  if (o.delay) Put(s, "DELAY: %d", o.delay);
}

// The lines of the creature's condition: held, poisoned, asleep.
void PutCreatureCondition(std::string& s, const CreatureObject& o) {
  if (o.attackImmobile || o.moveImmobile || o.poisonEffect || o.sleepEffect)
    Put(s, "CONDITION: %d %d %d %d", o.attackImmobile, o.moveImmobile, o.poisonEffect, o.sleepEffect);
  if (o.poisonTimer) Put(s, "POISON: %d", o.poisonTimer);
  if (o.sleepEffect || o.sleepTurns || o.sleepSave) Put(s, "SLEEP: %d %d", o.sleepTurns, o.sleepSave);
}

// The lines of the creature's groups, targets and flags.
void PutCreatureSides(std::string& s, const CreatureObject& o) {
  if (o.groupId) Put(s, "GROUPID: %d", o.groupId);
  if (o.targetGroup) Put(s, "TARGETGROUP: %d", o.targetGroup);
  // The cast writes a negative credit as its 16-bit pattern, so -1 becomes 65535.
  if (o.credit) Put(s, "CREDIT: %d", uint16_t(o.credit));
  // Bit 1 turns the line on, and bits 2, 4, 8 and 16 are written as four 0/1 values. An
  // attackTarget of 11 gives "ATTACKTARGET: 1 0 1 0".
  if (o.attackTarget & 1)
    Put(s, "ATTACKTARGET: %d %d %d %d", o.attackTarget & 2 ? 1 : 0, o.attackTarget & 4 ? 1 : 0,
        o.attackTarget & 8 ? 1 : 0, o.attackTarget & 16 ? 1 : 0);
  if (o.behaviour & 1) s += "DEFENDER\n";
  if (o.behaviour & 2) s += "AGROLOS\n";
  if (o.flags & CreaturePeaceful) s += "PEACEFUL\n";
  if (o.flags & CreatureNoGroupRewards) s += "NOGROUPREWARDS\n";
  if (o.flags & CreatureTempDef) s += "TEMPDEF\n";
  if (o.flags & CreatureTempRepDef) s += "TEMPREPDEF\n";
  if (o.flags & CreatureMet) s += "MET\n";
  if (o.flags & CreatureSavesPC) s += "SAVESPC\n";
  if (o.triggerScript) Put(s, "TRIGGER: %d", o.triggerScript);
}
}  // namespace

// Only the lines whose values are not the defaults follow a C: line.
std::string SaveCreatureListText(const CreatureList& list) {
  DebugPrintLine("Saving C list");
  std::string s;
  // The header gives the slot count, not the object count, so a reload rebuilds a list of the same
  // size. Empty slots write nothing.
  Put(s, "CLIST: %d", list.Size());
  for (int id = 1; id <= list.Size(); ++id) {
    const CreatureObject* o = list.Get(id);
    if (!o) continue;
    Put(s, "C: %d %d %d %d; %d %d %d", o->id, o->defId, o->x, o->y, o->hp, o->npcDefId, o->state);
    if (o->off) s += "CSTATEOFF\n";
    PutCreatureMovement(s, *o);
    PutCreatureCondition(s, *o);
    PutCreatureSides(s, *o);
  }
  s += "END\n";
  return s;
}

std::string SaveVehicleListText(const VehicleList& list, const ItemTable* items) {
  DebugPrintLine("Saving V list");
  std::string s;
  Put(s, "VLIST: %d", list.Size());
  for (int id = 1; id <= list.Size(); ++id)
    if (const VehicleObject* v = list.Get(id)) PutVehicle(s, *v, items, false);
  s += "END\n";
  return s;
}

std::string SaveItemListText(const ItemList& list, const ItemTable* items) {
  DebugPrintLine("Saving I list");
  std::string s;
  Put(s, "ILIST: %d", list.Size());
  for (int id = 1; id <= list.Size(); ++id) {
    const ItemObject* o = list.Get(id);
    if (!o) continue;
    Put(s, "I: %d %d %d %d; %d %d", o->id, o->defId, o->x, o->y, o->quantity, o->charges);
    if (o->off) s += "ISTATEOFF\n";
    // The reference type is written by its LockKind word when the table has one, else as a number.
    if (o->refType) {
      const char* name = WordName(WordTable::LockKind, o->refType);
      if (name) Put(s, "IREFTYPE: %s", name);
      else Put(s, "IREFTYPE: %d", o->refType);
    }
    if (o->refId) Put(s, "IREFID: %d", o->refId);
    if (o->refId2) Put(s, "IREFID2: %d", o->refId2);
    if (o->flags & ItemSecCheck) s += "SECCHECK\n";
    if (o->flags & ItemUsed) s += "USED\n";
    if (o->flags & ItemLookScript) s += "LOOKSCRIPT\n";
    if (o->defender) Put(s, "IDEFENDER: %d", o->defender);
    if (o->behaviourParam) Put(s, "BPARAM: %d", o->behaviourParam);
    // Only one attachment is written, tried in this order: treasure table, vehicle, contents. The
    // table's first line shares the TRTAB: line and the rest follow unchanged.
    if (!o->treasureTable.empty()) {
      s += "TRTAB: " + o->treasureTable[0] + "\n";
      for (size_t i = 1; i < o->treasureTable.size(); ++i) s += o->treasureTable[i] + "\n";
    } else if (o->vehicle) {
      PutVehicle(s, *o->vehicle, items, true);
    } else if (o->contents) {
      s += WriteContainerEntries(*o->contents, items);
    }
  }
  s += "END\n";
  return s;
}

bool HasObjectListSection(const std::string& text, char kind) {
  ScanCursor c(text);
  // The same search as loading is used, so a keyword inside a comment or after a '#' does not
  // count.
  return FindSection(c, std::string(1, kind) + "LIST:");
}
