/*
 * Decodes the keyword lines of a character file's !GENERAL and !CHARACTER sections into a
 * PCRecord. Each section has a table of rows, and each row pairs a keyword with its value syntax,
 * a description and a handler. ReadPCKeyword picks the table, looks up the keyword and runs the
 * handler on a PCLine. A PCLine bundles the record, the keyword and a cursor placed just after the
 * keyword. Most handlers read the numbers that are present, in order, and stop at the first
 * missing one, so a short line fills only its leading fields. Only a V: line without a vehicle
 * definition returns false and stops the load, and the same rows also produce the reference tables
 * that CharacterFileKeywordTables returns.
 */
#include "world/CharacterKeywords.h"

#include "scenario/Keywords.h"
#include "text/Output.h"
#include "world/CharacterMods.h"

namespace {

// One keyword line: the record, the keyword and a cursor on the rest of the
// line. A handler returns false when the whole load fails.
struct PCLine {
  // These are references only. A PCLine lives for one handler call inside ReadPCKeyword, and the
  // handlers move the caller's cursor forward.
  PCRecord& pc;
  const std::string& keyword;
  ScanCursor& line;
  // This is null when the caller does not want SCENID:. The SCENID: handler then reads the word
  // and drops it.
  std::string* scenarioId;

  // A terrain capability word (or number).
  uint16_t Capability() {
    std::string w;
    // With no word, the capability is 0 rather than the field's old value.
    if (!line.Word(w, 64)) return 0;
    return uint16_t(ParseWord(WordTable::TerrainCapability, w));
  }
  // The low 8 bits of a number, when one is there.
  void Byte(uint8_t& field) {
    uint16_t a = 0;
    // A missing number leaves the field unchanged. A number of 300 would store 44.
    if (line.U16(a)) field = uint8_t(a);
  }
  // The rest of the line.
  std::string Rest() {
    std::string rest;
    line.RestOfLine(rest);
    return rest;
  }
};

// ---- !GENERAL

bool ReadPosition(PCLine& l) {
  uint16_t f = 255;
  // The && chain stops at the first failed read, yet the facing is always written. For example,
  // "POS: 3 10 12" sets map 3, x 10, y 12 and facing 255.
  l.line.U16(l.pc.posMap) && l.line.S16(l.pc.posX) && l.line.S16(l.pc.posY) && l.line.U16(f);
  l.pc.posFacing = uint8_t(f);
  return true;
}

constexpr KeywordRow<PCLine, bool> kGeneralRows[] = {
    {"BDEF:", "<tile> <capability>", "the character's own tile and terrain capability",
     [](PCLine& l) {
       l.line.U16(l.pc.ownTile);
       l.pc.ownCap = l.Capability();
       return true;
     }},
    {"DEF:", "<tile> <capability>", "the tile and terrain capability the character is drawn and moves with",
     [](PCLine& l) {
       l.line.U16(l.pc.def.tile);
       l.pc.def.terrainCap = l.Capability();
       return true;
     }},
    {"POS:", "<map> <x> <y> [<facing>]", "where the character stands", &ReadPosition},
    {"SCENID:", "<identifier>", "the scenario an exported character belongs to",
     [](PCLine& l) {
       std::string w;
       // The identifier is consumed even when the caller passed no scenarioId.
       if (l.line.Word(w, 255) && l.scenarioId) *l.scenarioId = w;
       return true;
     }},
};

// ---- !CHARACTER

// A name ends at the first control character: it is written back as one
// line of text.
bool ReadName(PCLine& l) {
  std::string name;
  // Leading spaces are skipped so they do not become part of the name. If nothing is left, the old
  // name stays.
  l.line.SkipSpaces();
  if (!l.line.RestOfLine(name, 255)) return true;
  // Bytes of 32 and above are kept, including those above 127, because of the unsigned cast. A tab
  // or a carriage return ends the name, so "Ann\tX" becomes "Ann".
  size_t end = 0;
  while (end < name.size() && static_cast<unsigned char>(name[end]) >= 32) ++end;
  l.pc.def.name = name.substr(0, end);
  return true;
}

bool ReadBaseStats(PCLine& l) {
  PCRecord& pc = l.pc;
  ScanCursor& line = l.line;
  uint16_t a = 0, b = 0, d = 0, e = 0;
  int16_t db = 0;
  // The damage bonus is stored only when all five values parse, while the other four are always
  // overwritten, with 0 for any that is missing. For example, "BCSTATS: 5 2" gives AC 5, attack
  // bonus 2, dice 0 and sides 0, and leaves baseDb as it was.
  if (line.U16(a) && line.U16(b) && line.U16(d) && line.U16(e) && line.S16(db)) pc.baseDb = db;
  pc.baseAc = a;
  pc.baseAb = b;
  pc.baseDice = d;
  pc.baseSides = e;
  return true;
}

bool ReadCondition(PCLine& l) {
  CreatureObject& body = l.pc.body;
  uint16_t a = 0, b = 0;
  l.line.U16(a) && l.line.U16(b) && l.line.U16(body.poisonEffect) && l.line.U16(body.sleepEffect);
  // The two hold counts are truncated to 8 bits, and they become 0 when missing.
  body.attackImmobile = uint8_t(a);
  body.moveImmobile = uint8_t(b);
  return true;
}

bool ReadSleep(PCLine& l) {
  uint16_t a = 0, b = 0;
  l.line.U16(a) && l.line.U16(b);
  // Both values are truncated to their 8-bit fields, and missing ones become 0.
  l.pc.body.sleepTurns = uint8_t(a);
  l.pc.body.sleepSave = uint8_t(b);
  return true;
}

bool ReadWeight(PCLine& l) {
  int32_t w = 0, cap = 0;
  l.line.Int(w) && l.line.Int(cap);
  l.pc.weight = uint32_t(w);
  l.pc.capacity = uint32_t(cap);
  return true;
}

// "<count>; <flag> <value>; ...": the flags whose value is not 0.
bool ReadFlags(PCLine& l) {
  PCRecord& pc = l.pc;
  ScanCursor& line = l.line;
  int32_t n = 0;
  line.Int(n);
  // A new FLAGS: line replaces all earlier flags. hasFlags records that the line was seen, even
  // when the count is 0.
  pc.flagCount = uint16_t(n);
  pc.hasFlags = true;
  pc.flags.clear();
  for (;;) {
    line.SkipSpaces();
    // Each pair must be preceded by ';'. The first segment without one, or without two integers,
    // ends the list without a message.
    if (!line.Literal(';')) break;
    int32_t f = 0, v = 0;
    if (!line.Int(f) || !line.Int(v)) break;
    // Numbers outside 1..count are reported and skipped, and reading goes on. For example, "FLAGS:
    // 5; 2 7; 9 1" keeps only (2, 7).
    if (f < 1 || f > n) {
      PrintLine("ERROR (LoadCreateBListOpenFile): Could not load %d", f);
      continue;
    }
    pc.flags.emplace_back(uint16_t(f), v);
  }
  return true;
}

bool ReadVehicle(PCLine& l) {
  // A fresh object is made for each line, so a rejected line leaves any earlier vehicle in place.
  auto v = std::make_shared<VehicleObject>();
  uint16_t x = 0, y = 0, hp = 0;
  l.line.U16(v->id) && l.line.U16(v->defId) && l.line.U16(x) && l.line.U16(y) && l.line.U16(hp);
  // These values are read unsigned and reinterpreted as int16, so 65535 becomes -1.
  v->x = int16_t(x);
  v->y = int16_t(y);
  v->hp = int16_t(hp);
  // This is the only handler that fails the whole load.
  if (v->defId == 0) {
    PrintLine("ERROR: Must define type ID");
    return false;
  }
  l.pc.vehicle = v;
  return true;
}

bool ReadVehicleAmmo(PCLine& l) {
  PCRecord& pc = l.pc;
  // VAMMO: depends on an earlier V: line; without one, the line is reported and ignored. The value
  // goes both to the record and to the vehicle object.
  if (!pc.vehicle)
    PrintLine("ERROR (LoadPC): Could not load vehicle readied ammo, no vehicle object defined; ignoring");
  else if (l.line.U16(pc.vehicleAmmo))
    pc.vehicle->ammo = pc.vehicleAmmo;
  return true;
}

bool ReadVehicleName(PCLine& l) {
  if (!l.pc.vehicle) {
    PrintLine("ERROR (LoadPC): Could not load vehicle name, no vehicle object defined; ignoring");
    return true;
  }
  std::string name;
  l.line.SkipWhite();
  // Only a well-formed quoted string changes the vehicle's name.
  if (l.line.Quoted(name, false) == QuotedOk) SetQuotedText(l.pc.vehicle->name, name);
  return true;
}

// A modifier line: the store is replaced by what the line gives, or dropped
// when it cannot be read.
template <class Store, bool (*Parse)(const std::string&, Store&), std::shared_ptr<Store> PCRecord::*Field>
bool ReadModifiers(PCLine& l) {
  // The parser fills a new store, so a failed line never leaves a half-filled store in the record.
  // A failure also drops any store set by an earlier line with the same keyword, and the load
  // itself goes on.
  auto store = std::make_shared<Store>();
  if (Parse(l.Rest(), *store))
    l.pc.*Field = std::move(store);
  else
    (l.pc.*Field).reset();
  return true;
}

constexpr KeywordRow<PCLine, bool> kCharacterRows[] = {
    {"NAME:", "<name>", "the character's name (the rest of the line)", &ReadName},
    {"TYPE:", "<class> <race> <gender>", "the character's class, race and gender",
     [](PCLine& l) {
       l.line.U16(l.pc.cls) && l.line.U16(l.pc.race) && l.line.U16(l.pc.gender);
       return true;
     }},
    {"LVLXP:", "<level> <experience>", "level and experience points",
     [](PCLine& l) {
       l.line.Int(l.pc.level) && l.line.Int(l.pc.xp);
       return true;
     }},
    {"ATTRIB:", "<STR> <AGI> <STA> <INT> <WIS> <CHA>", "the six attributes",
     [](PCLine& l) {
       // Values are taken in order until one is missing, and the remaining attributes keep what
       // they had.
       for (uint16_t& v : l.pc.attrib)
         if (!l.line.U16(v)) break;
       return true;
     }},
    {"BCSTATS:", "<armour class> <attack bonus> <dice> <sides> <damage bonus>",
     "base combat values without equipment", &ReadBaseStats},
    {"CSTATS:", "<armour class> <attack bonus> <dice> <sides> <damage bonus>", "combat values as equipped",
     [](PCLine& l) {
       CreatureDef& d = l.pc.def;
       l.line.U16(d.armourClass) && l.line.U16(d.attackBonus) && l.line.U16(d.damageDice) &&
           l.line.U16(d.damageSides) && l.line.U16(d.damageBonus);
       return true;
     }},
    {"RANGE:", "<tiles>", "how far the character's attack reaches",
     [](PCLine& l) {
       l.line.U16(l.pc.def.range);
       return true;
     }},
    {"ATTACKDELAY:", "<turns>", "turns the character waits after each attack",
     [](PCLine& l) {
       l.Byte(l.pc.def.attackDelay);
       return true;
     }},
    {"AREFFECT:", "<effect>", "effect applied to the target when the character's attack hits",
     [](PCLine& l) {
       l.line.U16(l.pc.def.attackEffect);
       return true;
     }},
    {"SAVES:", "<reflex> <fortitude> <will>", "the three saving throws",
     [](PCLine& l) {
       CreatureDef& d = l.pc.def;
       l.line.U16(d.saveReflex) && l.line.U16(d.saveFortitude) && l.line.U16(d.saveWill);
       return true;
     }},
    {"HP:", "<hit points> <maximum>", "hit points and their maximum",
     [](PCLine& l) {
       uint16_t a = 0;
       // Current hit points are read unsigned and stored as int16, while the maximum goes to the
       // definition.
       if (l.line.U16(a)) l.pc.body.hp = int16_t(a);
       l.line.U16(l.pc.def.maxHp);
       return true;
     }},
    {"SP:", "<spell points> <maximum>", "spell points and their maximum",
     [](PCLine& l) {
       l.line.U16(l.pc.sp) && l.line.U16(l.pc.spMax);
       return true;
     }},
    {"CONDITION:", "<attack held> <movement held> <poison effect> <sleep effect>",
     "turns the character cannot attack or move, and its poison and sleep effects", &ReadCondition},
    {"POISON:", "<turns>", "turns of poison left",
     [](PCLine& l) {
       l.Byte(l.pc.body.poisonTimer);
       return true;
     }},
    {"SLEEP:", "<turns> <save>", "turns of sleep left and the save that wakes", &ReadSleep},
    {"SLEEPEX", kNoValues, "the character is marked asleep",
     [](PCLine& l) {
       l.pc.asleepMark = true;
       return true;
     }},
    {"EQUIPMENT:", "<weapon> <armour> <spell>", "readied weapon, worn armour and readied spell (item definitions)",
     [](PCLine& l) {
       l.line.U16(l.pc.weapon) && l.line.U16(l.pc.armour) && l.line.U16(l.pc.spell);
       return true;
     }},
    {"SHIELD:", "<item>", "readied shield",
     [](PCLine& l) {
       l.line.U16(l.pc.shield);
       return true;
     }},
    {"AMMO:", "<item>", "readied ammunition",
     [](PCLine& l) {
       l.line.U16(l.pc.ammo);
       return true;
     }},
    {"INVWEIGHT:", "<weight> <capacity>", "carried weight and carrying capacity (thousandths)", &ReadWeight},
    {"FLAGS:", "<count>; <flag> <value>; ...", "the game flags the character carries", &ReadFlags},
    {"VAC:", "<armour class>", "armour class in a vehicle",
     [](PCLine& l) {
       uint16_t a = 0;
       // Without a number, vehicleAc keeps its default of -1.
       if (l.line.U16(a)) l.pc.vehicleAc = a;
       return true;
     }},
    {"AMMORQ:", "<weapon class> <ammunition class>",
     "the ammunition class the weapon needs and the class of the readied ammunition",
     [](PCLine& l) {
       l.line.U16(l.pc.ammoRequired) && l.line.U16(l.pc.ammoClass);
       return true;
     }},
    {"CDEF:", "<creature definition>", "creature definition of a character that joined as a creature",
     [](PCLine& l) {
       l.line.U16(l.pc.creatureDef);
       return true;
     }},
    {"NPCDEF:", "<NPC definition>", "NPC definition of a character that joined as a creature",
     [](PCLine& l) {
       l.line.U16(l.pc.npcDef);
       return true;
     }},
    {"ID:", "<ID>", "the record's ID",
     [](PCLine& l) {
       l.line.U16(l.pc.recordId);
       return true;
     }},
    {"V:", "<ID> <vehicle definition> <x> <y> <hit points>", "the vehicle the character travels in",
     &ReadVehicle},
    {"VAMMO:", "<item>", "the vehicle's readied ammunition (after V:)", &ReadVehicleAmmo},
    {"VNAME:", "\"<name>\"", "the vehicle's own name (after V:)", &ReadVehicleName},
    {"POINTCM:", "[MT <target>] [GR <n>] [PTS <n>] [UM <n>]; ...", "point-counter modifiers",
     &ReadModifiers<CPointCounterModList, ParsePointCMLine, &PCRecord::pointMods>},
    {"MORALE:", "<morale> <categories> <value> ...", "the character's morale",
     &ReadModifiers<CPCMorale, ParseMoraleLine, &PCRecord::morale>},
    {"RESIST:", "<source> [RI <n>] [CH <n>] ...; ...", "charge-based resistances",
     &ReadModifiers<PCResList, ParseResistLine, &PCRecord::resists>},
    {"SPELLS:", "<count> <spell> ...", "known spells (kept as written)",
     [](PCLine& l) {
       // The keyword is stored together with the rest of the line, so each kept line is complete
       // by itself.
       l.pc.keptLines.push_back(l.keyword + l.Rest());
       return true;
     }},
};

const KeywordTable<PCLine, bool>& GeneralKeywords() {
  // The table is built once, on the first call, and the file and section names label it.
  static const KeywordTable<PCLine, bool> table("pc.dat", "!GENERAL", kGeneralRows);
  return table;
}

const KeywordTable<PCLine, bool>& CharacterKeywords() {
  static const KeywordTable<PCLine, bool> table("pc.dat", "!CHARACTER", kCharacterRows);
  return table;
}

}  // namespace

bool ReadPCKeyword(PCSection section, PCRecord& pc, const std::string& keyword, ScanCursor& line,
                   std::string* scenarioId) {
  // Inventory and None have no table, so their lines succeed without being read, and so do unknown
  // keywords.
  const KeywordTable<PCLine, bool>* table = section == PCSection::General     ? &GeneralKeywords()
                                            : section == PCSection::Character ? &CharacterKeywords()
                                                                              : nullptr;
  const KeywordTable<PCLine, bool>::Row* row = table ? table->Find(keyword) : nullptr;
  if (!row) return true;
  PCLine l{pc, keyword, line, scenarioId};
  // The handler's result decides whether the load goes on after this line.
  return row->read(l);
}

std::vector<KeywordTableDocs> CharacterFileKeywordTables() {
  // The General table comes first, then the Character table.
  return {GeneralKeywords().Describe(), CharacterKeywords().Describe()};
}
