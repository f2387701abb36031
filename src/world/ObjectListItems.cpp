// The vehicle (VLIST:) and item (ILIST:) sections of a map file.
#include "scenario/Keywords.h"
#include "world/ObjectListLoad.h"

namespace {

// ---- vehicles

bool ReadVehicleRecord(ObjectLine& l) {
  ObjectListLoad& load = l.load;
  auto obj = std::make_unique<VehicleObject>();
  // ReadVehicleLine fills the new object from the record line, its ID included; the record fails
  // the whole load only when no definition ID was read.
  ReadVehicleLine(l.line, *obj);
  if (obj->defId == 0) {
    PrintLine("ERROR: Must define type ID");
    return false;
  }
  // TakeId turns the record's ID into the one stored (0 takes the automatic counter). Store then
  // puts the object in the vehicle list, or keeps it in scratchVehicle when the ID is outside the
  // list. Either way it becomes the current vehicle, which the VDEFENDER:, INV:, AMMO: and NAME:
  // lines that follow change.
  uint16_t id = load.TakeId(obj->id);
  load.vehicle = load.Store(*load.out.vehicles, std::move(obj), id, load.scratchVehicle);
  return true;
}

// The cargo's entries run to their END line.
bool ReadCargo(ObjectLine& l) {
  auto box = std::make_unique<Container>();
  // Set before reading because ReadContainerEntries moves the section cursor on towards the END
  // line, so the line counts as consumed even when the entries fail.
  l.consumedLine = true;
  if (!ReadContainerEntries(l.load.c, *box, "LoadLLInventoryEntry")) return false;
  // Precondition: a current vehicle exists, since load.vehicle is used without a check (the
  // vehicle tables use WithoutObject::Fail). Any earlier cargo is replaced.
  l.load.vehicle->cargo = std::move(box);
  return true;
}

// The only record keyword of the vehicle list; every row of kVehicleRows changes the vehicle the
// last V: made.
constexpr KeywordRow<ObjectLine, bool> kVehicleRecordRows[] = {
    {"V:", "<ID> <definition> <x> <y> <hit points>", "a vehicle on the map (ID 0: the next free number)",
     &ReadVehicleRecord},
};

constexpr KeywordRow<ObjectLine, bool> kVehicleRows[] = {
    {"VDEFENDER:", "<group>", "the creature group that guards the vehicle",
     [](ObjectLine& l) {
       // LowByte keeps the low 8 bits of the value, so 300 stores 44, and it gives 0 when there is
       // no value.
       l.load.vehicle->defender = LowByte(l.line);
       return true;
     }},
    {"INV:", "<weight>; <entries> ... END", "the vehicle's cargo, up to its END line", &ReadCargo},
    {"AMMO:", "<item>", "the vehicle's readied ammunition",
     [](ObjectLine& l) {
       l.line.U16(l.load.vehicle->ammo);
       return true;
     }},
    {"NAME:", "\"<name>\"", "the vehicle's own name",
     [](ObjectLine& l) {
       QuotedText(l.line, l.load.vehicle->name);
       return true;
     }},
};

// ---- items

bool ReadItemRecord(ObjectLine& l) {
  ObjectListLoad& load = l.load;
  ScanCursor& line = l.line;
  uint16_t id = 0, def = 0, charges = 0;
  int16_t x = 0, y = 0;
  int32_t quantity = 1;
  // The && chain stops at the first value that fails to read, so that value and the ones after it
  // keep their zero defaults; a missing definition is caught below.
  line.U16(id) && line.U16(def) && line.S16(x) && line.S16(y);
  line.SkipWhite();
  // Quantity and charges come only after ';', and charges only when a quantity was read. Without
  // ';' the item is a single one with no charges. Example: "I: 5 120 10 20; 70000 3" stores ID 5,
  // definition 120 at 10,20, quantity 70000 and 3 charges.
  if (line.Literal(';')) {
    // The quantity is a full integer: stacks above 65535 keep their size.
    if (line.Int(quantity)) line.U16(charges);
  }
  if (def == 0) {
    PrintLine("ERROR: Must define type ID");
    return false;
  }
  auto obj = std::make_unique<ItemObject>();
  obj->defId = def;
  obj->x = x;
  obj->y = y;
  obj->quantity = quantity;
  obj->charges = charges;
  // As with vehicles, the stored or scratch item becomes the current item for the modifier
  // keywords that follow.
  load.item = load.Store(*load.out.items, std::move(obj), load.TakeId(id), load.scratchItem);
  return true;
}

// The current item of a keyword that fails the load without one.
ItemObject* NeedItem(ObjectLine& l) {
  // Items use WithoutObject::Ask, so handlers can meet a null item. This prints the keyword, e.g.
  // "SECCHECK", and returns null, and each caller then returns false so the load fails.
  if (!l.load.item) PrintLine("ERROR (LoadObjectList): No item defined for %s", l.keyword.c_str());
  return l.load.item;
}

bool AttachmentInUse(const ItemObject& o) {
  // True, with an error printed, when the item already carries an attachment; callers then drop
  // the new one and keep the old.
  if (!o.HasAttachment()) return false;
  PrintLine("ERROR (LoadObjectList): Object reference already in use");
  return true;
}

// TRAP:, CONKEY:, CONSCRIPT: a reference type and ID 2, unless a reference
// type is set already.
template <uint8_t Type>
bool ReadLock(ObjectLine& l) {
  ItemObject* o = l.load.item;
  // Without a current item a lock keyword is skipped silently and the load goes on.
  if (!o) return true;
  if (o->refType != 0) {
    // Example: CONKEY: on an item whose reference type is already set prints "CONKEY" (the keyword
    // without its colon) and the name of the kind already set, or "?" when WordName has none. The
    // item keeps its first lock and the load goes on.
    const char* name = WordName(WordTable::LockKind, o->refType);
    const std::string& kw = l.keyword;
    PrintLine("ERROR (LoadObjectList/%s): Reference field in use (%s)", kw.substr(0, kw.size() - 1).c_str(),
              name ? name : "?");
  } else {
    // Type is 1 for TRAP:, 2 for CONKEY: and 3 for CONSCRIPT:. The value goes to refId2, cut to 16
    // bits, and refId is left alone.
    o->refType = Type;
    o->refId2 = uint16_t(LineInt(l.line));
  }
  return true;
}

bool ReadItemVehicle(ObjectLine& l) {
  ItemObject* o = NeedItem(l);
  if (!o) return false;
  // A vehicle is refused when the item already holds contents or a treasure table. This is
  // reported, but the load continues with the item unchanged.
  if (o->contents || !o->treasureTable.empty()) {
    PrintLine("ERROR (LoadObjectList): Object reference already in use");
    return true;
  }
  auto v = std::make_unique<VehicleObject>();
  ReadVehicleLine(l.line, *v);
  if (v->defId == 0) {
    PrintLine("ERROR: Must define type ID");
    return false;
  }
  o->vehicle = std::move(v);
  return true;
}

bool ReadItemVehicleName(ObjectLine& l) {
  ItemObject* o = NeedItem(l);
  if (!o) return false;
  // VNAME: needs a V: line earlier for the same item; without one the load fails.
  if (!o->vehicle) {
    PrintLine("ERROR (LoadObjectList): No vehicle object for VNAME:");
    return false;
  }
  QuotedText(l.line, o->vehicle->name);
  return true;
}

// An interactive container's contents: entries up to their END line.
bool ReadContents(ObjectLine& l) {
  ItemObject* o = NeedItem(l);
  if (!o) return false;
  // Marked consumed first because reading the entries moves the cursor past this line whatever the
  // outcome.
  l.consumedLine = true;
  auto box = std::make_unique<Container>();
  if (!ReadContainerEntries(l.load.c, *box, "LoadLLInventoryEntry")) return false;
  // When the item already has an attachment, the entries are still read so that the cursor passes
  // END, but the new container is dropped.
  if (!AttachmentInUse(*o)) o->contents = std::move(box);
  return true;
}

// The lines of a treasure table up to its END line, trimmed; false when the
// table has no first line or no END.
bool ReadTreasureLines(ScanCursor& c, std::vector<std::string>& lines) {
  // The first table line is the rest of the TRTAB: line itself; an empty rest fails at once.
  ScanCursor head = TakeObjectLine(c);
  std::string first;
  head.SkipSpaces();
  head.RestOfLine(first);
  if (first.empty()) return false;
  lines.push_back(first);
  while (!c.AtEnd()) {
    ScanCursor l = TakeObjectLine(c);
    // Each later line is trimmed of spaces and tabs at both ends. Blank lines are kept as empty
    // strings, and END itself is kept as the last entry, so the table writes back whole.
    std::string text(l.pos, l.end);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    size_t lead = text.find_first_not_of(" \t");
    text = lead == std::string::npos ? std::string() : text.substr(lead);
    lines.push_back(text);
    if (text == "END") return true;
  }
  // The file ran out before END, which fails the load.
  return false;
}

// The container's own treasure table is kept as its lines up to END and
// written back unchanged.
bool ReadTreasureTable(ObjectLine& l) {
  ItemObject* o = NeedItem(l);
  if (!o) return false;
  l.consumedLine = true;
  std::vector<std::string> lines;
  if (!ReadTreasureLines(l.load.c, lines)) return false;
  // As with INV:, an item that already has an attachment keeps it, and the lines just read are
  // dropped.
  if (!AttachmentInUse(*o)) o->treasureTable = std::move(lines);
  return true;
}

template <uint8_t Bit>
bool SetItemFlag(ObjectLine& l) {
  ItemObject* o = NeedItem(l);
  // Flags only accumulate here; none is cleared.
  if (o) o->flags |= Bit;
  return o != nullptr;
}

constexpr KeywordRow<ObjectLine, bool> kItemRecordRows[] = {
    {"I:", "<ID> <definition> <x> <y>; <quantity> <charges>", "an item on the map (ID 0: the next free number)",
     &ReadItemRecord},
};

constexpr KeywordRow<ObjectLine, bool> kItemRows[] = {
    {"ISTATEOFF", kNoValues, "the item is kept but not on the map",
     [](ObjectLine& l) {
       // Most item modifiers skip silently without a current item. Only the keywords that go
       // through NeedItem fail the load.
       if (l.load.item) l.load.item->off = 1;
       return true;
     }},
    {"IREFTYPE:", "<TRAP|KEY|SCRIPT>", "the kind of the item's lock",
     [](ObjectLine& l) {
       std::string w;
       // Word reads at most 64 characters; when no word is read, the type stays as it was.
       if (l.load.item && l.line.Word(w, 64)) l.load.item->refType = uint8_t(ParseWord(WordTable::LockKind, w));
       return true;
     }},
    {"IREFID:", "<ID>", "the item's reference (the key, trap or script of its lock)",
     [](ObjectLine& l) {
       if (l.load.item) l.load.item->refId = uint16_t(LineInt(l.line));
       return true;
     }},
    {"ITREASURE:", "<table>", "the same as IREFID: (a container's treasure table)",
     [](ObjectLine& l) {
       // Writes refId exactly as IREFID: does, so the later of the two wins.
       if (l.load.item) l.load.item->refId = uint16_t(LineInt(l.line));
       return true;
     }},
    {"IREFID2:", "<ID>", "the item's second reference",
     [](ObjectLine& l) {
       if (l.load.item) l.load.item->refId2 = uint16_t(LineInt(l.line));
       return true;
     }},
    {"TRAP:", "<trap>", "the item is locked by a trap", &ReadLock<1>},
    {"CONKEY:", "<key>", "the item is locked with a key", &ReadLock<2>},
    {"CONSCRIPT:", "<script>", "the item is locked by a script", &ReadLock<3>},
    {"IDEFENDER:", "<group>", "the creature group that guards the item",
     [](ObjectLine& l) {
       ItemObject* o = NeedItem(l);
       if (o) o->defender = LowByte(l.line);
       return o != nullptr;
     }},
    {"BPARAM:", "<value>", "the item's behaviour parameter",
     [](ObjectLine& l) {
       // The cast keeps only the low 8 bits of the value.
       if (l.load.item) l.load.item->behaviourParam = uint8_t(LineInt(l.line));
       return true;
     }},
    {"SECCHECK", kNoValues, "the item's security check is pending", &SetItemFlag<ItemSecCheck>},
    {"USED", kNoValues, "the item has been used", &SetItemFlag<ItemUsed>},
    {"LOOKSCRIPT", kNoValues, "looking at the item runs its script", &SetItemFlag<ItemLookScript>},
    {"V:", "<ID> <definition> <x> <y> <hit points>", "the vehicle a portable vehicle item carries",
     &ReadItemVehicle},
    {"VNAME:", "\"<name>\"", "the name of the item's vehicle (after V:)", &ReadItemVehicleName},
    {"INV:", "<weight>; <entries> ... END", "an interactive container's contents, up to their END line",
     &ReadContents},
    {"TRTAB:", "<treasure table> ... END", "a container's own treasure table, up to its END line",
     &ReadTreasureTable},
};

}  // namespace

// Both tables are built once, on the first call; the returned struct holds references to these
// statics.
ObjectListTables VehicleListTables() {
  static const ObjectKeywords records("map<m>.dat", "vehicle list (VLIST:) records", kVehicleRecordRows);
  static const ObjectKeywords modifiers("map<m>.dat", "vehicle list (VLIST:)", kVehicleRows);
  return {records, modifiers, WithoutObject::Fail};
}

// WithoutObject::Ask hands a null item to the handlers above, which each decide whether to skip or
// fail.
ObjectListTables ItemListTables() {
  static const ObjectKeywords records("map<m>.dat", "item list (ILIST:) records", kItemRecordRows);
  static const ObjectKeywords modifiers("map<m>.dat", "item list (ILIST:)", kItemRows);
  return {records, modifiers, WithoutObject::Ask};
}
