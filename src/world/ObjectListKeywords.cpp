// The creature (CLIST:) and location (LLIST:) sections of a map file.
#include "scenario/Keywords.h"
#include "world/ObjectListLoad.h"

namespace {

// ---- creatures

// "<ID> <definition> <x> <y>; <hit points> <NPC definition> <state>": a new
// creature, copied from the DEFAULT: template when there is one.
bool ReadCreatureRecord(ObjectLine& l) {
  ObjectListLoad& load = l.load;
  ScanCursor& line = l.line;
  // All six start at 0, and the && chain stops at the first value that fails to read. x and y are
  // read unsigned and then cast, so 65535 becomes -1.
  uint16_t id = 0, def = 0, x = 0, y = 0, hp = 0, npc = 0;
  line.U16(id) && line.U16(def) && line.U16(x) && line.U16(y);
  line.SkipWhite();
  std::string state;
  // The part after ';' is optional. Without it, hit points and NPC definition are 0 and no state
  // word is read.
  if (line.Literal(';')) line.U16(hp) && line.U16(npc) && line.Word(state, 64);
  if (def == 0) {
    PrintLine("ERROR: Must define type ID");
    return false;
  }
  auto obj = std::make_unique<CreatureObject>();
  // The template is copied whole first and the record's values overwrite it, so every field the
  // record does not set comes from the latest DEFAULT:.
  if (load.creatureTemplate) *obj = *load.creatureTemplate;
  obj->defId = def;
  obj->x = int16_t(x);
  obj->y = int16_t(y);
  obj->hp = int16_t(hp);
  obj->npcDefId = npc;
  // An absent state word leaves the template's state, or the new object's own, in place.
  if (!state.empty()) obj->state = uint8_t(ParseWord(WordTable::CreatureState, state));
  // The stored or scratch creature becomes current for the modifier keywords that follow.
  load.creature = load.Store(*load.out.creatures, std::move(obj), load.TakeId(id), load.scratchCreature);
  return true;
}

// "DEL" drops the template; anything else makes it the current creature, so
// that the keywords that follow fill it.
bool ReadCreatureTemplate(ObjectLine& l) {
  ObjectListLoad& load = l.load;
  std::string w;
  l.line.Word(w, 64);
  if (w == "DEL") {
    // Clears the current creature when it is the template about to be freed, so no pointer to the
    // freed object stays current.
    if (load.creature == load.creatureTemplate.get()) load.creature = nullptr;
    load.creatureTemplate.reset();
  } else {
    // A second DEFAULT: keeps the existing template, so its earlier settings stay and the
    // following keywords add to them.
    if (!load.creatureTemplate) load.creatureTemplate = std::make_unique<CreatureObject>();
    load.creature = load.creatureTemplate.get();
  }
  return true;
}

// Precondition: load.creature is not null; it is dereferenced without a check, and creatures use
// WithoutObject::Fail.
CreatureObject& Creature(ObjectLine& l) { return *l.load.creature; }

bool ReadAnchor(ObjectLine& l) {
  uint16_t x = 0, y = 0;
  // The home changes only when both coordinates read.
  if (l.line.U16(x) && l.line.U16(y)) {
    Creature(l).homeX = int16_t(x);
    Creature(l).homeY = int16_t(y);
  }
  return true;
}

bool ReadCreatureCondition(ObjectLine& l) {
  CreatureObject& o = Creature(l);
  uint16_t a = 0, m = 0, p = 0, s = 0;
  // Values that fail to read stay 0 and are still written, so "CONDITION: 3" sets attack held to 3
  // and zeroes the other three. The first two are cut to 8 bits.
  l.line.U16(a) && l.line.U16(m) && l.line.U16(p) && l.line.U16(s);
  o.attackImmobile = uint8_t(a);
  o.moveImmobile = uint8_t(m);
  o.poisonEffect = p;
  o.sleepEffect = s;
  return true;
}

bool ReadCreatureSleep(ObjectLine& l) {
  uint16_t t = 0, s = 0;
  // As with CONDITION:, "SLEEP: 4" gives 4 turns and a save of 0.
  l.line.U16(t) && l.line.U16(s);
  Creature(l).sleepTurns = uint8_t(t);
  Creature(l).sleepSave = uint8_t(s);
  return true;
}

// Attack-target flag 1 marks the flags as given; a value sets or clears its flag.
void SetAttackTarget(CreatureObject& o, uint8_t bit, uint16_t value) {
  // Any nonzero value counts as set. Example: from 0, "ATTACKTARGET: 1 0 0 1" sets 2 and 16,
  // clears 4 and 8, and adds 1, giving 19.
  if (value) o.attackTarget |= bit;
  else o.attackTarget &= uint8_t(~bit);
  o.attackTarget |= 1;
}

bool ReadAttackTargets(ObjectLine& l) {
  uint16_t v[4] = {0, 0, 0, 0};
  l.line.U16(v[0]) && l.line.U16(v[1]) && l.line.U16(v[2]) && l.line.U16(v[3]);
  // The same bits as ATTACKSPCS:, ATTACKSALL:, ATTACKSPCENEMIES: and ATTACKSDEFENDERS:. Values
  // missing from the line read as 0 and so clear their flags.
  const uint8_t bits[4] = {2, 4, 8, 16};
  for (int i = 0; i < 4; ++i) SetAttackTarget(Creature(l), bits[i], v[i]);
  return true;
}

template <uint8_t Bit>
bool ReadAttackTarget(ObjectLine& l) {
  uint16_t v = 0;
  // A missing value reads as 0, which clears the flag but still sets bit 1.
  l.line.U16(v);
  SetAttackTarget(Creature(l), Bit, v);
  return true;
}

template <uint8_t CreatureObject::*Field>
bool SetCreatureByte(ObjectLine& l) {
  // LineInt reads a signed number and the cast keeps its low 8 bits, so -1 stores 255 and 300
  // stores 44.
  Creature(l).*Field = uint8_t(LineInt(l.line));
  return true;
}
template <uint8_t CreatureObject::*Field>
bool SetCreatureLowByte(ObjectLine& l) {
  // LowByte reads an unsigned value and gives 0 when there is none.
  Creature(l).*Field = LowByte(l.line);
  return true;
}
template <uint8_t CreatureObject::*Field, uint8_t Bit>
bool SetCreatureFlag(ObjectLine& l) {
  // Only ORs Bit in; other bits, and flags set earlier, stay.
  Creature(l).*Field |= Bit;
  return true;
}

using CO = CreatureObject;

// DEFAULT: counts as a record keyword because it changes the current creature: after it, the
// modifier rows fill the template instead of a map creature.
constexpr KeywordRow<ObjectLine, bool> kCreatureRecordRows[] = {
    {"C:", "<ID> <definition> <x> <y>; <hit points> <NPC definition> <state>",
     "a creature on the map (ID 0: the next free number)", &ReadCreatureRecord},
    {"DEFAULT:", "[DEL]", "the keywords that follow fill the template of the next creatures (DEL drops it)",
     &ReadCreatureTemplate},
};

constexpr KeywordRow<ObjectLine, bool> kCreatureRows[] = {
    {"CSTATEOFF", kNoValues, "the creature is kept but not on the map",
     [](ObjectLine& l) {
       Creature(l).off = 1;
       return true;
     }},
    {"ANCHOR:", "<x> <y>", "the home the creature wanders around", &ReadAnchor},
    {"AIDIST:", "<distance>", "how far the creature wanders and pursues",
     [](ObjectLine& l) {
       // AIDIST: and AGRO: write the same field, so the later one wins.
       Creature(l).aiDistance = int16_t(LineInt(l.line));
       return true;
     }},
    {"AGRO:", "<distance>", "the same as AIDIST:",
     [](ObjectLine& l) {
       Creature(l).aiDistance = int16_t(LineInt(l.line));
       return true;
     }},
    {"RETREAT:", "<turns>", "turns the creature has spent retreating", &SetCreatureByte<&CO::retreatCount>},
    {"AIDIR:", "<direction>", "the creature's movement direction", &SetCreatureByte<&CO::aiDirection>},
    {"DELAY:", "<turns>", "turns the creature still waits", &SetCreatureByte<&CO::delay>},
    {"CONDITION:", "<attack held> <movement held> <poison effect> <sleep effect>",
     "turns the creature cannot attack or move, and its poison and sleep effects", &ReadCreatureCondition},
    {"POISON:", "<turns>", "turns of poison left", &SetCreatureLowByte<&CO::poisonTimer>},
    {"SLEEP:", "<turns> <save>", "turns of sleep left and the save that wakes", &ReadCreatureSleep},
    {"GROUPID:", "<group>", "the creature's group", &SetCreatureLowByte<&CO::groupId>},
    {"TARGETGROUP:", "<group>", "the group the creature goes for", &SetCreatureLowByte<&CO::targetGroup>},
    {"CREDIT:", "<value>", "the creature's credit",
     [](ObjectLine& l) {
       uint16_t v = 0;
       l.line.U16(v);
       // Read unsigned and then cast, so 65535 stores -1.
       Creature(l).credit = int16_t(v);
       return true;
     }},
    {"ATTACKTARGET:", "<characters> <all> <characters' enemies> <defenders>",
     "whom the creature attacks (each 0 or 1)", &ReadAttackTargets},
    {"ATTACKSPCS:", "<0 or 1>", "the creature attacks the player's characters", &ReadAttackTarget<2>},
    {"ATTACKSALL:", "<0 or 1>", "the creature attacks everyone", &ReadAttackTarget<4>},
    {"ATTACKSPCENEMIES:", "<0 or 1>", "the creature attacks the characters' enemies", &ReadAttackTarget<8>},
    {"ATTACKSDEFENDERS:", "<0 or 1>", "the creature attacks defenders", &ReadAttackTarget<16>},
    {"DEFENDER", kNoValues, "a defender: roused by any group's alarm, a target of ATTACKSDEFENDERS creatures",
     &SetCreatureFlag<&CO::behaviour, 1>},
    {"AGROLOS", kNoValues, "the creature turns aggressive on sight", &SetCreatureFlag<&CO::behaviour, 2>},
    {"PEACEFUL", kNoValues, "the creature was attacked while not hostile",
     &SetCreatureFlag<&CO::flags, CreaturePeaceful>},
    {"NOGROUPREWARDS", kNoValues, "killing the creature's group pays no group reward",
     &SetCreatureFlag<&CO::flags, CreatureNoGroupRewards>},
    {"MET", kNoValues, "the player has met the creature", &SetCreatureFlag<&CO::flags, CreatureMet>},
    {"TEMPDEF", kNoValues, "the creature waits for a definition a script gives it",
     &SetCreatureFlag<&CO::flags, CreatureTempDef>},
    {"TEMPREPDEF", kNoValues, "the creature's definition is a temporary replacement",
     &SetCreatureFlag<&CO::flags, CreatureTempRepDef>},
    {"SAVESPC", kNoValues, "the creature is saved as a player character",
     &SetCreatureFlag<&CO::flags, CreatureSavesPC>},
    {"TRIGGER:", "<script>", "script run when the creature tops its cell at a trigger check",
     [](ObjectLine& l) {
       uint16_t v = 0;
       l.line.U16(v);
       // A value that fails to read stores 0.
       Creature(l).triggerScript = v;
       return true;
     }},
};

// ---- locations

// "<ID> <definition> <x> <y>; \"<name>\" <map> <x> <y> <facing>": a new
// location, switched off when the one before it carried NEXT:.
bool ReadLocationRecord(ObjectLine& l) {
  ObjectListLoad& load = l.load;
  ScanCursor& line = l.line;
  // Without a destination, the defaults give map 0, destX and destY of -1 (0xFFFF cast to int16_t)
  // and facing 255.
  uint16_t id = 0, def = 0, x = 0, y = 0, dm = 0, dx = 0xFFFF, dy = 0xFFFF, df = 255;
  std::string name;
  bool hasName = false;
  line.U16(id) && line.U16(def) && line.U16(x) && line.U16(y);
  line.SkipWhite();
  if (line.Literal(';')) {
    line.SkipWhite();
    // The destination numbers are read only after a well-formed quoted name; a record without one
    // keeps the defaults.
    if (line.Quoted(name, false) == QuotedOk) {
      hasName = true;
      line.U16(dm) && line.U16(dx) && line.U16(dy) && line.U16(df);
    }
  }
  if (def == 0) {
    PrintLine("ERROR: Must define type ID");
    return false;
  }
  auto obj = std::make_unique<LocationObject>();
  obj->defId = def;
  obj->x = int16_t(x);
  obj->y = int16_t(y);
  if (hasName) SetQuotedText(obj->name, name);
  obj->destMap = dm;
  obj->destX = int16_t(dx);
  obj->destY = int16_t(dy);
  obj->destFacing = uint8_t(df);
  // nextOff is set by NEXT: on the location before. It switches off only this record and is
  // cleared here, so the location after it starts on again.
  if (load.nextOff) obj->off = 1;
  load.nextOff = false;
  // The stored or scratch location becomes current for the modifier keywords that follow.
  load.location = load.Store(*load.out.locations, std::move(obj), load.TakeId(id), load.scratchLocation);
  return true;
}

// load.location is dereferenced without a check.
LocationObject& Location(ObjectLine& l) { return *l.load.location; }

bool ReadObjectLink(ObjectLine& l) {
  LocationObject& o = Location(l);
  uint16_t m = 0, obj = 0, f = 255;
  // Example: "OBJLINK: 3 12" gives map 3, object 12 and facing 255, since the facing is optional.
  // Entry type 6 is set whatever LTYPE: said before.
  l.line.U16(m) && l.line.U16(obj) && l.line.U16(f);
  o.entryType = 6;
  o.destMap = m;
  o.linkedObject = obj;
  o.destFacing = uint8_t(f);
  return true;
}

template <uint8_t LocationObject::*Field>
bool ReadDestinationMode(ObjectLine& l) {
  std::string w;
  l.line.Word(w, 64);
  // POSTYPE: and DIRTYPE: share this word table and differ only in the field they write.
  Location(l).*Field = uint8_t(ParseWord(WordTable::DestinationMode, w));
  return true;
}

template <uint8_t LocationObject::*Field, uint8_t Bit>
bool SetLocationFlag(ObjectLine& l) {
  // Only ORs the bit in; flags are never cleared here.
  Location(l).*Field |= Bit;
  return true;
}
template <uint8_t LocationObject::*Field>
bool SetLocationOn(ObjectLine& l) {
  // Sets the field to 1 instead of ORing a bit into it.
  Location(l).*Field = 1;
  return true;
}

using LO = LocationObject;

constexpr KeywordRow<ObjectLine, bool> kLocationRecordRows[] = {
    {"L:", "<ID> <definition> <x> <y>; \"<name>\" <map> <x> <y> <facing>",
     "a location on the map and where it leads (ID 0: the next free number)", &ReadLocationRecord},
};

constexpr KeywordRow<ObjectLine, bool> kLocationRows[] = {
    {"LTYPE:", "<entry type>", "how the location is entered (NORMAL, ENTER, EXIT, BORDER, ENTERBORDER)",
     [](ObjectLine& l) {
       std::string w;
       // The entry type stays as it was when no word is read.
       if (l.line.Word(w, 64)) Location(l).entryType = uint8_t(ParseWord(WordTable::EntryType, w));
       return true;
     }},
    {"OBJLINK:", "<map> <object> [<facing>]", "the location leads to an object of another map", &ReadObjectLink},
    {"ENTER", kNoValues, "using the location records the way back", &SetLocationFlag<&LO::flags, 1>},
    {"EXIT", kNoValues, "using the location clears the way back", &SetLocationFlag<&LO::flags, 2>},
    {"CHECKTRIGGERS", kNoValues, "using the location checks triggers", &SetLocationFlag<&LO::flags, 4>},
    {"VERIFYNM", kNoValues, "the player is asked before the location is used", &SetLocationFlag<&LO::flags, 8>},
    {"AUTOUSE", kNoValues, "the location is used at once when the party stands on it",
     &SetLocationFlag<&LO::flags, LocationAutoUse>},
    {"POSTYPE:", "<GIVEN|OFFSET|CURRENT|MAP>", "how the arrival position is found",
     &ReadDestinationMode<&LO::positionMode>},
    {"DIRTYPE:", "<GIVEN|OFFSET|CURRENT|MAP>", "how the arrival facing is found",
     &ReadDestinationMode<&LO::facingMode>},
    {"NEXT:", "<ID>", "the next location (0: the next free number), which starts switched off",
     [](ObjectLine& l) {
       uint16_t v = 0;
       l.line.U16(v);
       // 0 takes the load's automatic ID counter as it stands when NEXT: is read. nextOff makes
       // the next L: record start switched off.
       Location(l).next = v ? v : uint16_t(l.load.counter);
       l.load.nextOff = true;
       return true;
     }},
    {"LSTATEOFF", kNoValues, "the location is kept but not on the map",
     [](ObjectLine& l) {
       Location(l).off = 1;
       return true;
     }},
    {"LMESSAGE:", "\"<text>\"", "printed when the location leads nowhere",
     [](ObjectLine& l) {
       QuotedText(l.line, Location(l).message);
       return true;
     }},
    {"CSHIFT:", "<type>", "how the arrival shifts when its cell is blocked",
     [](ObjectLine& l) {
       // Only the low 8 bits are kept.
       Location(l).collisionShift = LowByte(l.line);
       return true;
     }},
    {"DOTRIGGERS", kNoValues, "the arrival runs the triggers of the cell", &SetLocationOn<&LO::triggerFlag>},
    {"DOAUTOSAVE", kNoValues, "the map being left is saved as with autosave",
     &SetLocationOn<&LO::autosaveFlag>},
    {"SCRIPT:", "<script>", "script run first when the location is used",
     [](ObjectLine& l) {
       // U16 reads straight into the location's script field.
       l.line.U16(Location(l).script);
       return true;
     }},
};

}  // namespace

// Creatures use WithoutObject::Fail, the same as vehicles.
ObjectListTables CreatureListTables() {
  static const ObjectKeywords records("map<m>.dat", "creature list (CLIST:) records", kCreatureRecordRows);
  static const ObjectKeywords modifiers("map<m>.dat", "creature list (CLIST:)", kCreatureRows);
  return {records, modifiers, WithoutObject::Fail};
}

// Locations use WithoutObject::Ignore.
ObjectListTables LocationListTables() {
  static const ObjectKeywords records("map<m>.dat", "location list (LLIST:) records", kLocationRecordRows);
  static const ObjectKeywords modifiers("map<m>.dat", "location list (LLIST:)", kLocationRows);
  return {records, modifiers, WithoutObject::Ignore};
}
