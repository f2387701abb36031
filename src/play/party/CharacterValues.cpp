/*
 * Derives a character's combat values, saves, hit points, spell points and carrying capacity from
 * its attributes, class, race and gender, and keeps them in step later. Combat values live twice:
 * as base fields on the record (baseAc, baseAb, baseDb and so on) and as 16-bit definition fields
 * read as signed. Creation sets both. Level gains and attribute changes then move the definition
 * by the same difference as the base, so amounts added to it elsewhere stay. CreateCharSetSecStats
 * runs once on a new record; CheckLevelUp, AdjustAttrib and ResetAttribVals work on it afterwards.
 */
#include "play/party/CharacterValues.h"

#include <cmath>

#include "play/Game.h"
#include "play/items/Inventory.h"
#include "play/powers/KnownSpells.h"
#include "scenario/RuleTables.h"
#include "text/Output.h"

namespace {
// Truncates toward zero, so negative products round up: -2.7 gives -2 and 2.7 gives 2.
int32_t Trunc(float v) { return int32_t(std::trunc(v)); }

// A 16-bit definition value (stored as written, read as signed) moved by d.
void Add16(uint16_t& field, long long d) {
  // The stored bits are read as signed, so 65535 is -1 and adding 3 gives 2; results are clamped
  // to -32768..32767 instead of wrapping.
  long long x = (long long)int16_t(field) + d;
  field = uint16_t(int16_t(x > INT16_MAX ? INT16_MAX : x < INT16_MIN ? INT16_MIN : x));
}

// A missing table behaves like an unknown id.
const ClassRecord* Record(const ClassTable* table, uint16_t id) { return table ? table->Get(id) : nullptr; }

void VehicleAc(const CGame& game, PCRecord& r) {
  // Only a character in a vehicle with a definition gets a new value; otherwise the old one stays.
  // INTEL. 15 and AGILITY 10 give 12 before the vehicle's armour class and the modifier are added.
  if (!r.vehicle || !r.vehicle->def) return;
  r.vehicleAc = (r.attrib[3] + r.attrib[1]) / 2 + r.vehicle->def->armourClass + game.scenario.config.pcAttribMod;
}

// A derived change whose sign contradicts the attribute's change.
bool Contradicts(int d, long long change) { return (d > 0 && change < 0) || (d < 0 && change > 0); }
}  // namespace

int SpellPointsFor(const PCRecord& r, int spAttrib, int percent) {
  // With 0 read as 100%, INTEL. 15 gives 15 points; at 50% it gives 7, since the division
  // truncates.
  if (percent == 0) percent = 100;
  if (spAttrib == 1) return percent * r.attrib[3] / 100;
  if (spAttrib == 2) return percent * r.attrib[4] / 100;
  return 0;
}

uint32_t CarryingCapacity(const CGame& game, const PCRecord& r) {
  // STRENGTH 10, STAMINA 12 and a multiplier of 2 give 2 * 22 * 1000 = 44000.
  return uint32_t(game.scenario.config.ccWeightMult) * (uint32_t(r.attrib[2]) + r.attrib[0]) * 1000u;
}

void LimitBaseValues(PCRecord& r) {
  if (r.baseAc < 0) r.baseAc = 0;
  if (r.baseAb < 0) r.baseAb = 0;
  // A negative damage bonus is kept only down to minus the dice count: with 2 dice, a bonus of -5
  // becomes -2; with no sides it becomes 0.
  if (r.baseDb < 0) {
    if (r.baseSides <= 0) r.baseDb = 0;
    else if (r.baseDb < -r.baseDice) r.baseDb = -r.baseDice;
  }
}

bool CreateCharSetSecStats(CGame& game, PCRecord& r) {
  const ScenarioData& s = game.scenario;
  // Race and gender are required. A missing class falls back to a default-constructed record.
  const ClassRecord* a = Record(s.races.get(), r.race);
  if (!a) {
    PrintLine("ERROR (CreateCharSetSecStats): Races definition undefined (required)");
    return false;
  }
  const ClassRecord* g = Record(s.genders.get(), r.gender);
  if (!g) {
    PrintLine("ERROR (CreateCharSetSecStats): Gender definition undefined (required)");
    return false;
  }
  static const ClassRecord none;
  const ClassRecord* k = Record(s.classes.get(), r.cls);
  if (!k) k = &none;
  // The class tile wins, then the race's, then the gender's; when all are 0 the record keeps the
  // tile it had.
  const uint16_t tile = k->tile ? k->tile : a->tile ? a->tile : g->tile;
  if (tile) r.ownTile = tile;
  r.def.tile = r.ownTile;
  // Modifiers are added to the attributes first, because every value below reads the modified
  // attributes.
  for (int i = 0; i < 6; ++i) r.attrib[i] = uint16_t(r.attrib[i] + g->attrib[i] + a->attrib[i] + k->attrib[i]);
  const ScenarioConfig& c = s.config;
  // STAMINA adds straight to AC; AGILITY and STRENGTH pass through the scenario's multipliers for
  // attack bonus and damage bonus.
  r.baseAc = a->baseAc + k->baseAc + r.attrib[2];
  r.baseAb = Trunc(float(r.attrib[1]) * c.ccAbMult) + a->baseAb + k->baseAb;
  r.baseDice = a->baseDice;
  r.baseSides = a->baseSides;
  r.baseDb = Trunc(float(r.attrib[0]) * c.ccDdbMult) + a->baseDb + k->baseDb;
  // The limits run before the copy into the definition, so the definition receives the limited
  // values.
  LimitBaseValues(r);
  r.def.armourClass = uint16_t(r.baseAc);
  r.def.attackBonus = uint16_t(r.baseAb);
  r.def.damageDice = uint16_t(r.baseDice);
  r.def.damageSides = uint16_t(r.baseSides);
  r.def.damageBonus = uint16_t(r.baseDb);
  r.def.saveReflex = uint16_t(k->baseSaves[0] + c.ccSaveMod + r.attrib[1]);
  r.def.saveFortitude = uint16_t(k->baseSaves[1] + c.ccSaveMod + r.attrib[2]);
  r.def.saveWill = uint16_t(k->baseSaves[2] + c.ccSaveMod + r.attrib[4]);
  r.def.maxHp = uint16_t(a->baseHp + k->baseHp);
  // A new character starts at full hit points.
  r.body.hp = int16_t(r.def.maxHp);
  if (k->spAttrib) r.sp = r.spMax = uint16_t(SpellPointsFor(r, k->spAttrib, k->spCreate));
  // A type-1 caster without a known-spell list gets one with the class's start spells; adding
  // stops at the first spell that fails, after a warning.
  if (k->casterType == 1 && !HasKnownSpellList(r)) {
    r.keptLines.push_back("SPELLS: 0");
    for (uint16_t spell : k->startSpells)
      if (!AddKnownSpell(r, spell)) {
        PrintLine("WARNING (CreateCharSetSecStats): Could not set start spells for known spells list");
        break;
      }
  }
  // Capacity and weight are set only when the inventory list was built; a failure only warns, and
  // creation still succeeds.
  if (!InitInventoryList(r.inventory, s.defs.items.get(), s.defs.vehicles.get())) {
    PrintLine("WARNING (CreateCharSetSecStats): Failed to initialize inventory");
  } else {
    r.capacity = CarryingCapacity(game, r);
    r.weight = TotalWeight(game, r);
  }
  return true;
}

int CheckLevelUp(CGame& game, PCRecord& r, bool partyForm) {
  const ClassRecord* k = Record(game.scenario.classes.get(), r.cls);
  // Returns 0 for an unknown class or an experience factor of 0.
  if (!k || k->xpFactor == 0) return 0;
  const long long f = k->xpFactor, l = r.level;
  // Experience needed for the next level: factor 100 at level 1 needs 100 * 2 * 3 = 600 with level
  // type 1, and 100 * 2 = 200 otherwise.
  const long long need = k->levelType == 1 ? f * (l + 1) * (l + 2) : f * (l + 1);
  // Returns 1 even when no level was gained; at most one level is added per call.
  if (r.xp < need) return 1;
  const int n = r.level + 1;
  r.level = n;
  // A period of 0 gains every level; otherwise only levels divisible by it gain, so period 3 gains
  // at 3, 6 and 9.
  auto due = [n](int period) { return period == 0 || n % period == 0; };
  // Hit points, dice and sides grow every level regardless of periods; current hit points are
  // capped only from above.
  const int hpGain = k->levelGain[0];
  Add16(r.def.maxHp, hpGain);
  const long long hp = (long long)r.body.hp + hpGain;
  r.body.hp = int16_t(hp > INT16_MAX ? INT16_MAX : hp);
  if (due(k->periodAc)) {
    r.baseAc += int16_t(k->levelGain[1]);
    Add16(r.def.armourClass, int16_t(k->levelGain[1]));
  }
  if (due(k->periodAb)) {
    r.baseAb += int16_t(k->levelGain[2]);
    Add16(r.def.attackBonus, int16_t(k->levelGain[2]));
  }
  r.baseDice += k->levelGain[3];
  Add16(r.def.damageDice, k->levelGain[3]);
  r.baseSides += k->levelGain[4];
  Add16(r.def.damageSides, k->levelGain[4]);
  if (due(k->periodDb)) {
    r.baseDb += int16_t(k->levelGain[5]);
    Add16(r.def.damageBonus, int16_t(k->levelGain[5]));
  }
  uint16_t* saves[3] = {&r.def.saveReflex, &r.def.saveFortitude, &r.def.saveWill};
  for (int i = 0; i < 3; ++i)
    if (due(k->periodSaves[i])) Add16(*saves[i], k->levelSaves[i]);
  // Spell points gain spLevel percent of the casting attribute, each capped at 65535.
  if (k->spAttrib) {
    const int gain = SpellPointsFor(r, k->spAttrib, k->spLevel);
    r.sp = uint16_t(std::min(65535, r.sp + gain));
    r.spMax = uint16_t(std::min(65535, r.spMax + gain));
  }
  // The party form names the member and does not wait; the single form waits for a key.
  if (partyForm) {
    PrintLine("%s has reached level %d!", r.def.name ? r.def.name->c_str() : "", n);
  } else {
    PrintLine("You have reached level %d!", n);
    WaitAnyKey();
  }
  return 1;
}

bool AdjustAttrib(CGame& game, int a, int d) {
  // An invalid attribute fails with a message; a missing active character fails silently.
  if (a < 0 || a > 5) {
    PrintLine("ERROR (AdjustAttrib): Invalid type %d", a);
    return false;
  }
  if (!game.pc) return false;
  PCRecord& r = *game.pc;
  const ScenarioConfig& c = game.scenario.config;
  const int old = r.attrib[a];
  // The new value stays in 1..65535, so diff can differ from d: 3 with d = -5 becomes 1, and diff
  // is -2.
  const int now = std::clamp(old + d, 1, 65535);
  const long long diff = now - old;
  struct Derived {
    long long change;
    const char* increase;
    const char* decrease;
  };
  // Prints the matching error with the offending change and refuses. All checks for an attribute
  // run before anything is written, so a refusal leaves the record unchanged.
  auto refuse = [d](const Derived& v) {
    if (!Contradicts(d, v.change)) return false;
    PrintLine(v.change > 0 ? v.increase : v.decrease, int(v.change));
    return true;
  };
  // STRENGTH moves the damage bonus; AGILITY moves attack bonus and reflex save; STAMINA moves AC
  // and fortitude save; WISDOM moves the will save. INTEL. and CHARISMA change no value in this
  // switch.
  switch (a) {
    case 0: {
      // The change is the difference of the truncated products, so with a multiplier of 0.5, going
      // from 13 to 14 adds 7 - 6 = 1, while 14 to 15 adds 0.
      const Derived db{Trunc(float(now) * c.ccDdbMult) - Trunc(float(old) * c.ccDdbMult),
                       "ERROR (AdjustAttrib STR): Invalid DDB increase %d", "ERROR (AdjustAttrib STR): Invalid DDB decrease %d"};
      if (refuse(db)) return false;
      r.baseDb += int32_t(db.change);
      Add16(r.def.damageBonus, db.change);
      break;
    }
    case 1: {
      const Derived ab{Trunc(float(now) * c.ccAbMult) - Trunc(float(old) * c.ccAbMult),
                       "ERROR (AdjustAttrib DEX): Invalid AB increase %d", "ERROR (AdjustAttrib DEX): Invalid AB decrease %d"};
      const Derived ref{diff, "ERROR (AdjustAttrib DEX): Invalid REF save increase %d",
                        "ERROR (AdjustAttrib DEX): Invalid REF save decrease %d"};
      // Short-circuit: only the first refusing value prints its error.
      if (refuse(ab) || refuse(ref)) return false;
      r.baseAb += int32_t(ab.change);
      Add16(r.def.attackBonus, ab.change);
      Add16(r.def.saveReflex, ref.change);
      break;
    }
    case 2: {
      const Derived ac{diff, "ERROR (AdjustAttrib CON): Invalid AC increase %d", "ERROR (AdjustAttrib CON): Invalid AC decrease %d"};
      const Derived fort{diff, "ERROR (AdjustAttrib CON): Invalid FORT save increase %d",
                         "ERROR (AdjustAttrib CON): Invalid FORT save decrease %d"};
      if (refuse(ac) || refuse(fort)) return false;
      r.baseAc += int32_t(ac.change);
      Add16(r.def.armourClass, ac.change);
      Add16(r.def.saveFortitude, fort.change);
      break;
    }
    case 4: {
      const Derived will{diff, "ERROR (AdjustAttrib WIS): Invalid WILL save increase %d",
                         "ERROR (AdjustAttrib WIS): Invalid WILL save decrease %d"};
      if (refuse(will)) return false;
      Add16(r.def.saveWill, will.change);
      break;
    }
    default: break;
  }
  // The attribute is stored before capacity and vehicle AC are recomputed, because both read it
  // from the record.
  r.attrib[a] = uint16_t(now);
  if (a == 0 || a == 2) r.capacity = CarryingCapacity(game, r);
  if (a == 1 || a == 3) VehicleAc(game, r);
  return true;
}

int LevelsWithGain(int level, int period) {
  // For positive periods this counts the levels that due() in CheckLevelUp accepts: level 5 with
  // period 1 gives 4 (levels 2 to 5), with period 2 gives 2 (levels 2 and 4); level 7 with period
  // 3 gives 2 (3 and 6).
  if (level < 2) return 0;
  if (period <= 0) return level - 1;
  return level / period - (period == 1 ? 1 : 0);
}

bool ResetAttribVals(CGame& game) {
  PCRecord* r = game.pc.get();
  if (!r) {
    PrintLine("ERROR (ResetAttribVals): Could not get PC object");
    return false;
  }
  // Class and race are required; gender is not read here.
  const ClassRecord* k = Record(game.scenario.classes.get(), r->cls);
  if (!k) {
    PrintLine("ERROR (ResetAttribVals): Could not get PC class object");
    return false;
  }
  const ClassRecord* a = Record(game.scenario.races.get(), r->race);
  if (!a) {
    PrintLine("ERROR (ResetAttribVals): Could not get race object %d", r->race);
    return false;
  }
  const ScenarioConfig& c = game.scenario.config;
  const int level = r->level;
  // Each value is rebuilt from the creation formula plus the gain for each qualifying level; dice,
  // sides, hit points and spell points are not recomputed.
  const long long ac = a->baseAc + k->baseAc + r->attrib[2] + (long long)k->levelGain[1] * LevelsWithGain(level, k->periodAc);
  const long long ab = Trunc(float(r->attrib[1]) * c.ccAbMult) + a->baseAb + k->baseAb +
                       (long long)k->levelGain[2] * LevelsWithGain(level, k->periodAb);
  const long long db = Trunc(float(r->attrib[0]) * c.ccDdbMult) + a->baseDb + k->baseDb +
                       (long long)k->levelGain[5] * LevelsWithGain(level, k->periodDb);
  const int attribOf[3] = {1, 2, 4};
  uint16_t* saves[3] = {&r->def.saveReflex, &r->def.saveFortitude, &r->def.saveWill};
  for (int i = 0; i < 3; ++i) {
    // Each save is set outright to its rebuilt value, clamped to -32768..32767.
    const long long want = k->baseSaves[i] + c.ccSaveMod + r->attrib[attribOf[i]] +
                           (long long)k->levelSaves[i] * LevelsWithGain(level, k->periodSaves[i]);
    // The definition keeps what other rules added: it moves by the same
    // difference as the recomputed base.
    *saves[i] = uint16_t(int16_t(std::clamp<long long>(want, INT16_MIN, INT16_MAX)));
  }
  // The differences are taken before the base fields are overwritten below: a base AC of 10
  // rebuilt as 12, with a definition of 15, leaves the definition at 17.
  Add16(r->def.armourClass, ac - r->baseAc);
  Add16(r->def.attackBonus, ab - r->baseAb);
  Add16(r->def.damageBonus, db - r->baseDb);
  r->baseAc = int32_t(ac);
  r->baseAb = int32_t(ab);
  r->baseDb = int32_t(db);
  // Capacity and vehicle AC follow the current attributes.
  r->capacity = CarryingCapacity(game, *r);
  VehicleAc(game, *r);
  return true;
}
