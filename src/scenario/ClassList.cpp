// classes.dat: the class, race and gender records.
#include <cstring>

#include "data/SizedArrays.h"
#include "scenario/KeywordFile.h"
#include "scenario/ScanText.h"
#include "scenario/RuleTables.h"
#include "scenario/ScenarioFiles.h"
#include "text/Output.h"

namespace {
// All `n` values of a "%hu ..." form, each stored into `out` (the low 8 bits
// when T is 8-bit, the signed value when T is int16_t).
template <class T>
bool ReadAll(KeywordFile& file, T* const* out, int n) {
  // Values are read in order and reading stops at the first failure. Fields already read keep
  // their new values and later ones are untouched: an ATTRIB: line with four values sets
  // attrib[0..3] and then fails.
  for (int i = 0; i < n; ++i) {
    uint16_t v;
    if (!file.U16(v)) return false;
    *out[i] = T(v);
  }
  return true;
}

bool Fail(const char* text) {
  ScenarioMessage("%s", text);
  return false;
}

// One keyword of the current record; false when the whole load fails.
bool ClassKeyword(KeywordFile& file, const std::string& k, ClassRecord& r) {
  // A single 8-bit field is read as a 16-bit value and then truncated: 300 is stored as 44.
  auto one8 = [&](uint8_t& f) {
    uint8_t* p[] = {&f};
    return ReadAll(file, p, 1);
  };
  // The element count the sized-array readers report is not used after the read.
  int16_t count = 0;
  bool ok = true;
  if (k == "ATTRIB:") {
    uint16_t* p[] = {&r.attrib[0], &r.attrib[1], &r.attrib[2], &r.attrib[3], &r.attrib[4], &r.attrib[5]};
    ok = ReadAll(file, p, 6);
  } else if (k == "BCSTATS:") {
    int16_t ac, ab, db;
    uint16_t hp, dice, sides;
    // The && chain stops at the first missing value. The record changes only when all six values
    // were read, unlike the ReadAll branches, which store values one by one.
    ok = file.U16(hp) && file.S16(ac) && file.S16(ab) && file.U16(dice) && file.U16(sides) && file.S16(db);
    if (ok) {
      r.baseHp = hp;
      r.baseAc = ac;
      r.baseAb = ab;
      r.baseDice = dice;
      r.baseSides = sides;
      r.baseDb = db;
    }
  } else if (k == "LCSTATS:") {
    uint16_t* p[] = {&r.levelGain[0], &r.levelGain[1], &r.levelGain[2],
                     &r.levelGain[3], &r.levelGain[4], &r.levelGain[5]};
    ok = ReadAll(file, p, 6);
  } else if (k == "BSAVES:" || k == "LSAVES:") {
    // Both keywords fill three saves; the keyword only picks the target array.
    uint16_t* s = k == "BSAVES:" ? r.baseSaves : r.levelSaves;
    uint16_t* p[] = {&s[0], &s[1], &s[2]};
    ok = ReadAll(file, p, 3);
  } else if (k == "LEVELTYPE:") ok = one8(r.levelType);
  else if (k == "PLAC:") ok = one8(r.periodAc);
  else if (k == "PLAB:") ok = one8(r.periodAb);
  else if (k == "PLDDB:") ok = one8(r.periodDb);
  else if (k == "SPATTRIB:") ok = one8(r.spAttrib);
  else if (k == "CASTERTYPE:") ok = one8(r.casterType);
  else if (k == "CASTERSAVEMOD:") ok = one8(r.casterSaveMod);
  else if (k == "TRAPS:") ok = one8(r.traps);
  else if (k == "PLSAVES:") {
    uint8_t* p[] = {&r.periodSaves[0], &r.periodSaves[1], &r.periodSaves[2]};
    ok = ReadAll(file, p, 3);
  } else if (k == "SPMOD:") {
    uint8_t* p[] = {&r.spCreate, &r.spLevel};
    ok = ReadAll(file, p, 2);
  } else if (k == "CASTERDURMOD:" || k == "CPCMMAX:") {
    // These two are read from the rest of the line.
    std::string rest;
    // These values come from the text left on the keyword's own line, not from the following
    // tokens of the file.
    ScanCursor c;
    if (file.RestOfLine(rest)) c = ScanCursor(rest);
    if (k == "CASTERDURMOD:") {
      uint16_t a, b;
      ok = c.U16(a) && c.U16(b);
      if (ok) {
        // Both values are read as 16-bit and narrowed to 8 bits, so 260 is stored as 4.
        r.casterDurMod = uint8_t(a);
        r.casterDurDiv = uint8_t(b);
      }
    } else {
      int16_t a, b;
      ok = c.S16(a) && c.S16(b);
      if (ok) {
        r.pcmMax[0] = a;
        r.pcmMax[1] = b;
      }
    }
  } else if (k == "ITEMTYPES:") {
    // The sized arrays are read straight from the underlying file, up to 256 item types or 4096
    // spells. A failure reports its own message and returns before the generic one below.
    if (!ReadSizedByteArray(file.File(), &r.itemTypes, &count, 256))
      return Fail("ERROR (LoadCreateClassList ITEMTYPES): Failed");
  } else if (k == "SPELLS:") {
    if (!ReadSizedWordArray(file.File(), &r.spells, &count, 4096))
      return Fail("ERROR (LoadCreateClassList SPELLS): Failed");
  } else if (k == "STSPELLS:") {
    if (!ReadSizedWordArray(file.File(), &r.startSpells, &count, 4096))
      return Fail("ERROR (LoadCreateClassList STARTSPELLS): Failed");
  }
  // Every branch that uses ok fails here, with a message that names the keyword.
  if (!ok) {
    ScenarioMessage("ERROR (LoadCreateClassList): Missing or bad value after %s", k.c_str());
    return false;
  }
  return true;
}

// A keyword must be listed here for the loader to pass it to ClassKeyword. Any other keyword is
// skipped with its line.
bool IsClassKeyword(const std::string& k) {
  static const char* const keys[] = {"ATTRIB:",   "BCSTATS:",   "LCSTATS:",     "BSAVES:",        "LSAVES:",
                                     "LEVELTYPE:", "PLAC:",     "PLAB:",        "PLDDB:",         "SPATTRIB:",
                                     "CASTERTYPE:", "CASTERSAVEMOD:", "TRAPS:", "PLSAVES:",       "SPMOD:",
                                     "CASTERDURMOD:", "CPCMMAX:", "ITEMTYPES:", "SPELLS:",        "STSPELLS:"};
  for (const char* key : keys)
    if (k == key) return true;
  return false;
}
// classes.dat for the authors' format reference: one table of class records,
// then the sections RACES and GENDER, each with its LIST: and records.
constexpr KeywordDoc kClassDocs[] = {
    {"LIST:", "<count>", "the number of records of the table (classes, or the races or genders after their word)"},
    {"RACES", kNoValues, "begins the race records"},
    {"GENDER", kNoValues, "begins the gender records"},
    {"END", kNoValues, "ends the last table"},
    {"C:", "<id> <name> <tile> <xp factor>", "a new record"},
    {"ATTRIB:", "<str> <agi> <sta> <int> <wis> <cha>", "the six attribute modifiers"},
    {"BCSTATS:", "<hp> <ac> <ab> <dice> <sides> <damage bonus>", "base hit points, armour class, attack and damage"},
    {"LCSTATS:", "<hp> <ac> <ab> <dice> <sides> <damage bonus>", "what each level adds to them"},
    {"PLAC:", "<levels>", "every how many levels the armour class gain comes"},
    {"PLAB:", "<levels>", "every how many levels the attack bonus gain comes"},
    {"PLDDB:", "<levels>", "every how many levels the damage bonus gain comes"},
    {"BSAVES:", "<reflex> <fortitude> <will>", "base saving throws"},
    {"LSAVES:", "<reflex> <fortitude> <will>", "what the levels add to the saving throws"},
    {"PLSAVES:", "<reflex> <fortitude> <will>", "every how many levels each save gain comes"},
    {"LEVELTYPE:", "<type>", "how experience for the next level grows (1: with the square of the level)"},
    {"ITEMTYPES:", "<count> <type>...", "the item types the class may use (none listed: all)"},
    {"SPATTRIB:", "<0|1|2>", "the attribute spell points come from: none, intelligence, wisdom"},
    {"SPMOD:", "<percent> <percent>", "spell points at creation and per level, in percent"},
    {"SPELLS:", "<count> <spell>...", "the spells of the class"},
    {"STSPELLS:", "<count> <spell>...", "the spells a new character starts with"},
    {"CASTERTYPE:", "<type>", "the kind of caster (1: keeps a list of known spells)"},
    {"CASTERSAVEMOD:", "<bonus>", "the caster's save bonus per level"},
    {"CASTERDURMOD:", "<bonus> <divisor>", "the caster's duration bonus per level and its divisor"},
    {"CPCMMAX:", "<base> <per level>", "the limit of point-counter modifiers"},
    {"TRAPS:", "<skill>", "the trap skill"},
};
}  // namespace

// All of classes.dat is documented as one table, kClassDocs, covering the class, race and gender
// sections.
std::vector<KeywordTableDocs> ClassListKeywordTables() {
  return {{"classes.dat", "class, race and gender records", kClassDocs}};
}

std::unique_ptr<ClassTable> LoadCreateClassListText(const std::string& text, const std::string& fileName,
                                                    const char* section) {
  // With a null section the table is read from the start of the text. Otherwise FindLine must find
  // the section's line, or nothing is loaded.
  DebugPrintLine("Loading class/%s definitions", section ? section : "");
  KeywordFile file(fileName, text);
  if (section && !file.FindLine(section)) return nullptr;
  int count = 0;
  // The LIST: count, at most 65535, sizes the table, and each record's ID must then be accepted by
  // table->Set.
  if (!ScenarioListCount(file, "LoadCreateClassList", 65535, count)) return nullptr;
  auto table = std::make_unique<ClassTable>(count);
  ClassRecord* current = nullptr;
  std::string k;
  // Keywords that are neither C:, a class keyword nor a section word fall through to SkipLine and
  // are ignored.
  while (file.Next(k)) {
    // Each table ends where the next section (or the end marker) begins.
    if (k == "RACES" || k == "GENDER" || k == "END") break;
    // C: starts a new record. The keywords after it fill that record until the next C: line.
    if (k == "C:") {
      auto rec = std::make_unique<ClassRecord>();
      std::string rest;
      ScanCursor c;
      if (file.RestOfLine(rest)) c = ScanCursor(rest);
      // All four values are required: id, a name of at most kMaxKeywordText, tile and xpFactor. A
      // line missing any of them fails the whole load.
      if (!c.U16(rec->id) || !c.Word(rec->name, kMaxKeywordText) || !c.U16(rec->tile) || !c.Int(rec->xpFactor)) {
        ScenarioMessage("ERROR (LoadCreateClassList): Missing or bad value after C:");
        return nullptr;
      }
      // current is taken before ownership moves into the table. If Set fails, the load returns
      // before current could be used.
      current = rec.get();
      uint16_t id = rec->id;
      if (!table->Set(id, std::move(rec))) {
        ScenarioMessage("ERROR (LoadCreateClassList): Could not store record %d", id);
        return nullptr;
      }
    } else if (IsClassKeyword(k)) {
      // A class keyword that comes before any C: line fails the load.
      if (!current) {
        ScenarioMessage("ERROR (LoadCreateClassList): %s before any C: line", k.c_str());
        return nullptr;
      }
      if (!ClassKeyword(file, k, *current)) return nullptr;
    }
    // The rest of every line is skipped, so extra values after those read are ignored.
    file.SkipLine();
  }
  return table;
}

std::unique_ptr<ClassTable> LoadCreateClassList(int scenarioNumber, const char* section) {
  std::string path = ScenarioPath(scenarioNumber, "classes.dat");
  std::string text;
  // When the file cannot be read, null is returned without a message from this function.
  if (!ReadScenarioText(path, text)) return nullptr;
  return LoadCreateClassListText(text, path, section);
}

const char* ClassName(const ClassTable* table, uint16_t id) {
  const ClassRecord* r = table ? table->Get(id) : nullptr;
  // Both a missing table and an unknown ID give "None".
  return r ? r->name.c_str() : "None";
}

// The first record in Slots() order is returned whose name begins with the first n characters of
// text, or with all of text when it is shorter. With text "Warrior" and n = 3, the first name
// beginning "War" matches. With n = 0 the first record matches. 0 means no match.
uint16_t FindClassByPrefix(const ClassTable* table, const char* text, int n) {
  if (!table || !text || n < 0) return 0;
  size_t len = std::strlen(text);
  if (size_t(n) < len) len = size_t(n);
  for (const auto& [id, rec] : table->Slots())
    if (rec && rec->name.compare(0, len, text, len) == 0) return id;
  return 0;
}

bool ClassAllowsItemType(const ClassRecord& record, int itemType) {
  // An empty list allows every item type.
  if (record.itemTypes.empty()) return true;
  for (uint8_t t : record.itemTypes)
    if (t == itemType) return true;
  return false;
}

// Unlike the item types, an empty spell list allows no spell.
bool ClassHasSpell(const ClassRecord& record, uint16_t spell) {
  for (uint16_t s : record.spells)
    if (s == spell) return true;
  return false;
}
