// The vehicle (V) and location (L) sections of objdefs.dat.
#include "scenario/Keywords.h"
#include "scenario/ObjDefsReader.h"

namespace {
// The largest int16_t value; HP: clamps larger readings to it.
constexpr uint16_t kMaxHitPoints = 32767;

// Common record handling: the new definition is stored under its ID, or kept
// as the (discarded) current definition when the ID does not fit the table.
template <class T>
struct RecordLoad {
  // current is the record that later keywords write to; it lives either in the table or in
  // discarded, which keeps an unusable record alive until the next record line, so its keywords
  // still have a target and are thrown away with it.
  RecordLoad(ObjDefsReader& r, DefTable<T>& t, char k) : r(r), table(t), kind(k) {}
  ObjDefsReader& r;
  DefTable<T>& table;
  char kind;
  T* current = nullptr;
  std::unique_ptr<T> discarded;

  // Scans ID and quoted name from `c`; false when no record is to be made.
  bool Begin(ScanCursor& c, std::unique_ptr<T>& def, bool& nameOk, bool& broken) {
    discarded.reset();
    // Both are reset first, so after a record line missing its values current is null and the
    // keywords that follow are ignored.
    current = nullptr;
    if (c.AtEnd()) {
      ScenarioMessage("ERROR (LoadCreateDefs): Missing values on %s record line", DefKindName(kind));
      return false;
    }
    def = std::make_unique<T>();
    nameOk = broken = false;
    // An unreadable ID still yields a record for Store to judge; nothing else on the line is read.
    if (!c.U16(def->id)) return true;
    c.SkipWhite();
    std::string text;
    QuotedResult q = LineQuoted(c, text);
    // An unclosed quote marks the record broken, and Store discards it without a bad-ID report.
    broken = q == QuotedUnterminated;
    nameOk = q == QuotedOk;
    if (nameOk) SetQuotedText(def->name, text);
    return true;
  }
  void Store(std::unique_ptr<T> def, bool broken) {
    int id = def->id;
    current = def.get();
    // IDs run from 1 to the table's Count; e.g. with Count 10, ID 11 is reported and discarded.
    if (broken || id < 1 || id > table.Count()) {
      if (!broken) ReportBadDefId(kind, id);
      discarded = std::move(def);
      return;
    }
    table.Set(id, std::move(def));
  }
};

void VehicleRecord(RecordLoad<VehicleDef>& load) {
  ScanCursor c = load.r.Line();
  std::unique_ptr<VehicleDef> def;
  bool nameOk, broken;
  if (!load.Begin(c, def, nameOk, broken)) return;
  std::string word;
  // Fields are read in order and reading stops at the first that fails, leaving the rest at their
  // defaults; without a closed name none are read.
  if (nameOk && c.U16(def->tile) && c.U16(def->subtype) && c.Word(word)) {
    def->terrainCap = uint16_t(ParseWord(WordTable::TerrainCapability, word));
    if (c.Float(def->foodFactor)) c.U16(def->value);
  }
  load.Store(std::move(def), broken);
}

void VehicleKeyword(RecordLoad<VehicleDef>& load, const std::string& w) {
  // Keywords act on the current record, a discarded one included; with no record, or for an
  // unlisted word, the line does nothing.
  VehicleDef* d = load.current;
  if (!d) return;
  ScanCursor c = load.r.Line();
  if (w == "LOOK:") {
    std::string text;
    if (load.r.FileQuoted(text) == QuotedOk) SetQuotedText(d->look, text);
  } else if (w == "VTILE:") {
    c.U16(d->vectorTile);
  } else if (w == "VLTERRAIN:") {
    c.U16(d->landingTerrain);
  } else if (w == "VSOUND:") {
    if (c.U16(d->sound1)) c.U16(d->sound2);
  } else if (w == "ITEMS:") {
    // Stops at the first missing value; e.g. a single number sets items[0] only.
    if (c.U16(d->items[0]) && c.U16(d->items[1])) c.U16(d->items[2]);
  } else if (w == "ITEMDEF:") {
    uint16_t v;
    if (!c.U16(v)) return;
    // ITEMDEF: and CARGOCAP: exclude each other by order: whichever comes first with a non-zero
    // value makes the other an error, and the later one is ignored. A value of 0 blocks nothing.
    if (d->cargo != 0)
      ScenarioMessage("ERROR (LoadCreateDefs): A vehicle that holds cargo may not be portable");
    else
      d->portableItem = v;
  } else if (w == "HP:") {
    if (c.U16(d->maxHp) && d->maxHp > kMaxHitPoints) d->maxHp = kMaxHitPoints;
  } else if (w == "AC:") {
    uint16_t v;
    // Read unsigned, then converted: values above 32767 become negative, so 65535 gives -1.
    if (c.U16(v)) d->armourClass = int16_t(v);
  } else if (w == "WIND:" || w == "TYPE:") {
    uint16_t v;
    // Only the low byte is kept: 300 gives 44.
    if (c.U16(v)) (w == "WIND:" ? d->wind : d->type) = uint8_t(v & 0xFF);
  } else if (w == "CARGOCAP:") {
    int32_t v;
    if (!c.Int(v)) return;
    if (d->portableItem != 0)
      ScenarioMessage("ERROR (LoadCreateDefs): A portable vehicle may not hold cargo");
    else
      d->cargo = v;
  }
}

void LocationRecord(RecordLoad<LocationDef>& load) {
  ScanCursor c = load.r.Line();
  std::unique_ptr<LocationDef> def;
  bool nameOk, broken;
  if (!load.Begin(c, def, nameOk, broken)) return;
  std::string word;
  if (nameOk && c.U16(def->tile) && c.Word(word)) {
    // The same stop-at-first-failure order as V: applies: the kind word, then the entry type word,
    // then the value's low byte, so 257 gives 1.
    def->subtype = uint16_t(ParseWord(WordTable::LocationKind, word));
    if (c.Word(word)) {
      def->entryType = uint8_t(ParseWord(WordTable::EntryType, word));
      int32_t v;
      if (c.Int(v)) def->value = uint8_t(v & 0xFF);
    }
  }
  load.Store(std::move(def), broken);
}

void LocationKeyword(RecordLoad<LocationDef>& load, const std::string& w) {
  LocationDef* d = load.current;
  if (!d) return;
  ScanCursor c = load.r.Line();
  if (w == "ENTER") {
    d->flags |= LocationEnter;
  } else if (w == "LOOK:" || w == "BMESSAGE:" || w == "AMESSAGE:") {
    std::string text;
    // One reader serves three texts, and the keyword picks the field.
    if (load.r.FileQuoted(text) == QuotedOk)
      SetQuotedText(w == "LOOK:" ? d->look : w == "BMESSAGE:" ? d->beforeMessage : d->afterMessage, text);
  } else if (w == "VTILE:") {
    c.U16(d->vectorTile);
  } else if (w == "LSOUND:") {
    if (c.U16(d->soundBefore)) c.U16(d->soundAfter);
  } else if (w == "LFX:") {
    if (c.U16(d->effectBefore)) c.U16(d->effectAfter);
  } else if (w == "VEHICLES") {
    d->flags |= LocationVehicles;
  } else if (w == "WAIT:") {
    c.U16(d->wait);
  } else if (w == "CBUFFERING") {
    d->buffering = 1;
  } else if (w == "NOBASETILE") {
    d->flags |= LocationNoBaseTile;
  } else if (w == "AMESSAGEDARK") {
    d->flags |= LocationAMessageDark;
  }
}
}  // namespace

// Each line's first word is a record or a keyword, and SkipLine then drops whatever the handler
// left unread. Reading ends at END or when the words run out, and the result is always true. The
// table must exist.
bool ReadVehicleSection(ObjDefsReader& r, std::unique_ptr<VehicleTable>& table) {
  RecordLoad<VehicleDef> load(r, *table, 'V');
  std::string w;
  while (r.NextWord(w)) {
    if (w == "END") break;
    if (w == "V:")
      VehicleRecord(load);
    else
      VehicleKeyword(load, w);
    r.SkipLine();
  }
  return true;
}

bool ReadLocationSection(ObjDefsReader& r, std::unique_ptr<LocationTable>& table) {
  // The same loop as the vehicle section, with L: records.
  RecordLoad<LocationDef> load(r, *table, 'L');
  std::string w;
  while (r.NextWord(w)) {
    if (w == "END") break;
    if (w == "L:")
      LocationRecord(load);
    else
      LocationKeyword(load, w);
    r.SkipLine();
  }
  return true;
}

namespace {
// The keywords VehicleRecord, VehicleKeyword, LocationRecord and
// LocationKeyword read.
constexpr KeywordDoc kVehicleDocs[] = {
    {"V:", "<id> \"<name>\" <tile> <subtype> <terrain capability> <food factor> <value>",
     "a vehicle: what it can move on and the factor on food and light used while travelling in it"},
    {"LOOK:", "\"<text>\"", "what the party sees when it looks at the vehicle"},
    {"VTILE:", "<tile>", "its tile in the first-person view"},
    {"VLTERRAIN:", "<terrain>", "the terrain it may land on"},
    {"VSOUND:", "<sound1> <sound2>", "its sounds"},
    {"ITEMS:", "<item1> <item2> <item3>", "its three item values"},
    {"ITEMDEF:", "<item>", "the item it becomes when carried (not with cargo)"},
    {"HP:", "<points>", "its hit points, shown instead of the character's while aboard"},
    {"AC:", "<class>", "its armour class"},
    {"WIND:", "<value>", "how the wind moves it"},
    {"TYPE:", "<type>", "its vehicle type"},
    {"CARGOCAP:", "<capacity>", "how much cargo it holds (not when portable)"},
    {"END", kNoValues, "ends the section"},
};
constexpr KeywordDoc kLocationDocs[] = {
    {"L:", "<id> \"<name>\" <tile> <kind> <entry type> <value>",
     "a location: its kind (UP, DOWN, UPDOWN and SIGN mean something to the commands) and how entering it "
     "moves the party"},
    {"LOOK:", "\"<text>\"", "what the party sees when it looks at the location"},
    {"BMESSAGE:", "\"<text>\"", "printed before the party uses it"},
    {"AMESSAGE:", "\"<text>\"", "printed after the party arrived"},
    {"AMESSAGEDARK", kNoValues, "the after message only when it is dark"},
    {"ENTER", kNoValues, "remembers the map and position left, to come back to"},
    {"VTILE:", "<tile>", "its tile in the first-person view"},
    {"LSOUND:", "<before> <after>", "sounds played before and after its use"},
    {"LFX:", "<before> <after>", "effects shown before and after its use"},
    {"VEHICLES", kNoValues, "vehicles may use it"},
    {"WAIT:", "<time>", "the pause before the party moves"},
    {"CBUFFERING", kNoValues, "the map left is buffered on condition"},
    {"NOBASETILE", kNoValues, "no base tile is drawn under it"},
    {"END", kNoValues, "ends the section"},
};
}  // namespace

std::vector<KeywordTableDocs> VehicleLocationKeywordTables() {
  return {{"objdefs.dat", "vehicle records (V:)", kVehicleDocs}, {"objdefs.dat", "location records (L:)", kLocationDocs}};
}
