/*
 * Parses effects.dat text into an EffectTable sized by its LIST: count, and resolves lookups
 * through MULTI effects. LoadEffectTableText reads one keyword per line. A DEF: line resets the
 * EffectLoader's current effect and power; later lines go to PowerLine when they are power
 * keywords and to EffectLine otherwise. The skipping flag swallows every line after a refused DEF:
 * until the next DEF:. A POWER: line creates the power record that power keywords fill in, and a
 * MULTI: line drops it, so keyword order within a record matters. EffectKeywordTables describes
 * the same keywords for reference.
 */
#include "scenario/EffectTable.h"

#include <cstdio>

#include "scenario/KeywordFile.h"
#include "scenario/Keywords.h"
#include "scenario/ScanText.h"
#include "scenario/ScenarioFiles.h"
#include "scripting/ScriptList.h"
#include "scripting/ScriptLoader.h"
#include "text/Output.h"

namespace {

// A MULTI: line with a 257th word is refused whole, and the effect keeps its earlier type and
// list.
constexpr int kMaxMultiEntries = 256;

// The loader's state: the current effect and power, and whether the lines
// of a refused DEF: are being skipped.
struct EffectLoader {
  EffectTable& table;
  // Scenario number handed to LoadScriptNumber when a PSCRIPT: line loads a script.
  int scenario;
  // The effect of the last accepted DEF:, owned by the table; null before the first DEF: and after
  // a refused one.
  CGEffect* effect = nullptr;
  // The current effect's power record, owned by effect->power; null until POWER:, and reset by
  // each DEF: and by MULTI:.
  PowerDef* power = nullptr;
  // Def sets this before it parses and clears it only on success, so the lines of a refused record
  // never reach a handler.
  bool skipping = false;

  // Messages show effect 0 when there is no current effect.
  int EffectId() const { return effect ? effect->id : 0; }
  // A line that cannot be used: its message, and the line is skipped.
  bool Bad(const std::string& keyword, const char* what) {
    ScenarioMessage("ERROR (LoadEffectTable): %s %s (effect %d)", keyword.c_str(), what, EffectId());
    return false;
  }
  bool Def(ScanCursor& c);
  bool EffectLine(const std::string& k, ScanCursor& c);
  bool PowerLine(const std::string& k, ScanCursor& c);
};

// Keeps only the low byte of the integer read: 300 becomes 44 and -1 becomes 255.
bool Number8(ScanCursor& c, uint8_t& out) {
  int32_t v;
  if (!c.Int(v)) return false;
  out = uint8_t(v & 0xFF);
  return true;
}

// Only a fully read quoted string counts; an unterminated or missing quote fails the line.
bool Quoted(ScanCursor& c, std::string& out) {
  c.SkipSpaces();
  return c.Quoted(out, false) == QuotedOk;
}

// Clears effect and power first, so that after a refused DEF: the previous record can no longer be
// changed by later lines.
bool EffectLoader::Def(ScanCursor& c) {
  effect = nullptr;
  power = nullptr;
  skipping = true;
  uint16_t id;
  std::string word;
  if (!c.U16(id) || !c.Word(word)) return Bad("DEF:", "needs an ID and a type");
  // The ID must lie from 1 to the LIST: count: with LIST: 10, IDs 1 to 10 load, while 0 and 11 are
  // refused and their lines skipped.
  if (id == 0 || id > table.Count()) {
    ScenarioMessage("ERROR (LoadEffectTable): Effect ID %d outside the table (1-%d)", id, table.Count());
    return false;
  }
  auto e = std::make_unique<CGEffect>();
  e->id = id;
  // The parsed type word is cut to 16 bits; a later MULTI: or POWER: line overrides it.
  e->type = uint16_t(ParseWord(WordTable::EffectUseKind, word));
  effect = e.get();
  table.Set(id, std::move(e));  // a later DEF: of the same ID replaces the earlier one
  skipping = false;
  return true;
}

// Called only when effect is non-null; the main loop checks this first.
bool EffectLoader::EffectLine(const std::string& k, ScanCursor& c) {
  if (k == "MESSAGE:") {
    std::string text;
    if (!Quoted(c, text)) return Bad(k, "needs a quoted text");
    SetQuotedText(effect->message, text);
  } else if (k == "SCRIPT:") {
    // SCRIPT: and REFID: write the same field. Only SCRIPT: sets hasScript, so a REFID: after
    // SCRIPT: replaces the number and leaves the flag set.
    if (!c.U16(effect->script)) return Bad(k, "needs a script number");
    effect->hasScript = 1;
  } else if (k == "REFID:") {
    if (!c.U16(effect->script)) return Bad(k, "needs a reference number");
  } else if (k == "TRAPMULTI") {
    effect->flags |= EffectTrapMulti;
  } else if (k == "MULTI:") {
    std::vector<uint16_t> list;
    std::string word;
    // Each space-separated word becomes one ID through DecimalToInt, cut to 16 bits.
    while (c.SpacedWord(word)) {
      if (int(list.size()) >= kMaxMultiEntries) return Bad(k, "lists more than 256 effects");
      list.push_back(uint16_t(DecimalToInt(word)));
    }
    // An empty list fails before anything is changed, so the effect keeps its current type and
    // power.
    if (list.empty()) return Bad(k, "needs at least one effect");
    effect->type = EffectMulti;
    // Switching to MULTI drops any power record and clears the loader's pointer, so later power
    // keywords are reported as outside a power.
    effect->power.reset();
    power = nullptr;
    effect->multi = std::move(list);
  } else if (k == "POWER:") {
    std::string word, name;
    if (!c.Word(word) || !Quoted(c, name)) return Bad(k, "needs a type and a quoted name");
    auto p = std::make_unique<PowerDef>();
    // The power keeps its effect's ID; the RID keyword copies this value into resistanceId.
    p->id = effect->id;
    p->kind = uint16_t(ParseWord(WordTable::PowerKind, word));
    SetQuotedText(p->name, name);
    power = p.get();
    effect->type = EffectPower;
    // A second POWER: line replaces the first record, and any MULTI: list is dropped.
    effect->multi.clear();
    effect->power = std::move(p);
  } else {
    return true;  // unknown words are skipped
  }
  return true;
}

// Called only when power is non-null. Each keyword returns true when it is stored and false after
// an error message.
bool EffectLoader::PowerLine(const std::string& k, ScanCursor& c) {
  PowerDef& p = *power;
  // pair stops at the first missing number, so the first field may already be written when the
  // line fails.
  auto pair = [&](uint16_t& a, uint16_t& b) { return c.U16(a) && c.U16(b) ? true : Bad(k, "needs two numbers"); };
  auto one = [&](uint16_t& a) { return c.U16(a) ? true : Bad(k, "needs a number"); };
  auto byte = [&](uint8_t& a) { return Number8(c, a) ? true : Bad(k, "needs a number"); };
  if (k == "RANGE:") return one(p.range);
  if (k == "CHECKLOS") return p.checkLos = 1, true;
  if (k == "DURATION:") return one(p.value3);
  if (k == "PLEVEL:") return byte(p.powerLevel);
  if (k == "FREQUENCY:") return byte(p.frequency);
  if (k == "TURNRATE:") return byte(p.turnRate);
  if (k == "CHANCE:") return byte(p.chance);
  if (k == "SAVE:") {
    uint16_t v;
    if (!one(v)) return false;
    // Only the low byte is kept: SAVE: 260 stores 4.
    p.saveDifficulty = uint8_t(v & 0xFF);
    return true;
  }
  if (k == "SAVETYPE:" || k == "MODTYPE:") {
    std::string word;
    if (!c.Word(word)) return Bad(k, "needs a word");
    const int v = ParseWord(k == "SAVETYPE:" ? WordTable::SaveType : WordTable::ModifierTarget, word);
    if (k == "SAVETYPE:") p.saveType = uint8_t(v);
    else p.idRangeHigh = uint16_t((p.idRangeHigh & 0xFF00) | (v & 0xFF));
    return true;
  }
  if (k == "RESITEM:") return pair(p.resistItem1, p.resistItem2);
  if (k == "RESREPITEM:") return one(p.leftoverItem);
  if (k == "RID") return p.resistanceId = p.id, true;
  if (k == "RID:") return one(p.resistanceId);
  if (k == "DAMAGE:") {
    if (c.U16(p.damage[0]) && c.U16(p.damage[1]) && c.U16(p.damage[2])) return true;
    return Bad(k, "needs three numbers");
  }
  if (k == "FX:") return pair(p.effect1, p.effect2);
  if (k == "RIFX:") return pair(p.resistEffect1, p.resistEffect2);
  if (k == "RANGEFX:") return one(p.rangeEffect);
  // IDRANGE: and WPARAM: fill the same two fields; the last such line wins.
  if (k == "IDRANGE:" || k == "WPARAM:") return pair(p.idRangeLow, p.idRangeHigh);
  if (k == "SAVERED:") {
    int32_t v;
    if (!c.Int(v)) return Bad(k, "needs a number");
    // Only 0 to 99 is accepted. The value goes into idRangeLow, the same field IDRANGE: and
    // WPARAM: write.
    if (v < 0 || v > 99) {
      ScenarioMessage("ERROR (LoadEffectTable): Invalid save reduction %d", v);
      return false;
    }
    p.idRangeLow = uint16_t(v);
    return true;
  }
  if (k == "PMESSAGE:") {
    std::string text;
    if (!Quoted(c, text)) return Bad(k, "needs a quoted text");
    SetQuotedText(p.message, text);
    return true;
  }
  if (k == "PSCRIPT:") {
    uint16_t n = 0;
    // Script number 0 is refused like a missing number.
    if (!c.U16(n) || n == 0) return Bad(k, "needs a script number");
    ScriptList* list = LoadScriptNumber(uint16_t(scenario), n);
    if (!list) {
      ScenarioMessage("ERROR (LoadEffectTable): Could not load external script %d (effect %d)", n, p.id);
      return false;
    }
    // The loaded list replaces any list from an earlier PSCRIPT: line.
    p.script.reset(list);
    return true;
  }
  if (k == "DOINITIALFX") return p.flags |= PowerDoInitialFx, true;
  if (k == "DOSAVE") return p.flags |= PowerDoSave, true;
  if (k == "FLAG1") return p.flags |= PowerFlag1, true;
  return true;
}

// Decides whether the main loop routes a line to PowerLine. A word that PowerLine handles but this
// list lacks would go to EffectLine and be silently ignored.
bool IsPowerWord(const std::string& k) {
  static const char* const words[] = {"RANGE:", "CHECKLOS", "DURATION:", "PLEVEL:", "FREQUENCY:", "TURNRATE:",
                                      "CHANCE:", "SAVE:", "SAVETYPE:", "MODTYPE:", "RESITEM:", "RESREPITEM:",
                                      "RID", "RID:", "DAMAGE:", "FX:", "RIFX:", "RANGEFX:", "IDRANGE:",
                                      "WPARAM:", "SAVERED:", "PMESSAGE:", "PSCRIPT:", "DOINITIALFX", "DOSAVE",
                                      "FLAG1"};
  for (const char* w : words)
    if (k == w) return true;
  return false;
}

}  // namespace

std::unique_ptr<EffectTable> LoadEffectTableText(const std::string& text, const std::string& fileName,
                                                 int scenarioNumber) {
  DebugPrintLine("Loading effects table");
  KeywordFile file(fileName, text);
  int count = 0;
  // The LIST: count, at most 65535, sizes the table. Without a valid count nothing loads and no
  // table is returned.
  if (!ScenarioListCount(file, "LoadEffectTable", 65535, count)) return nullptr;
  auto table = std::make_unique<EffectTable>(count);
  EffectLoader loader{*table, scenarioNumber};
  std::string k, rest;
  while (file.Next(k)) {
    rest.clear();
    // The rest of the line is read before dispatch; SkipLine then moves to the next line whatever
    // the handler did.
    file.RestOfLine(rest);
    ScanCursor c(rest);
    if (k == "DEF:") {
      loader.Def(c);
    } else if (k == "LIST:") {
      ScenarioMessage("ERROR (LoadEffectTable): A second LIST: line is ignored");
    } else if (loader.skipping) {
      // The lines of a refused record.
    } else if (IsPowerWord(k)) {
      // Power keywords that come before POWER:, or after MULTI:, are reported and dropped.
      if (!loader.power) ScenarioMessage("ERROR (LoadEffectTable): %s outside a power (effect %d)", k.c_str(),
                                         loader.EffectId());
      else loader.PowerLine(k, c);
    } else if (!loader.effect) {
      // Before the first DEF:, only effect keywords are reported; other words pass silently.
      if (k == "MESSAGE:" || k == "SCRIPT:" || k == "REFID:" || k == "TRAPMULTI" || k == "MULTI:" || k == "POWER:")
        ScenarioMessage("ERROR (LoadEffectTable): %s before any DEF: line", k.c_str());
    } else {
      loader.EffectLine(k, c);
    }
    file.SkipLine();
  }
  return table;
}

std::unique_ptr<EffectTable> LoadEffectTable(int scenarioNumber) {
  const std::string path = ScenarioPath(scenarioNumber, "effects.dat");
  std::string text;
  if (!ReadScenarioText(path, text)) {
    DebugPrintLine("WARNING (LoadEffectTable): Could not open file: %s", path.c_str());
    return nullptr;
  }
  return LoadEffectTableText(text, path, scenarioNumber);
}

// Searches a MULTI list one level deep and returns the first listed effect whose type matches. IDs
// that Find does not resolve are skipped.
const CGEffect* GetEffectByGID(const EffectTable* table, const CGEffect* effect, int type) {
  if (!table || !effect) {
    PrintLine("ERROR (GetEffectByGID): Missing param(s)");
    return nullptr;
  }
  if (effect->type == type) return effect;
  // A non-MULTI effect of another type has nothing to search.
  if (effect->type != EffectMulti) return nullptr;
  if (effect->multi.empty()) {
    PrintLine("ERROR (GetEffectByGID): MULTI effect missing list");
    return nullptr;
  }
  for (uint16_t id : effect->multi)
    if (const CGEffect* e = table->Find(id); e && e->type == type) return e;
  return nullptr;
}

namespace {
// The keywords LoadEffectTableText, EffectLoader::EffectLine and
// EffectLoader::PowerLine read.
constexpr KeywordDoc kEffectDocs[] = {
    {"LIST:", "<count>", "the number of effects the table holds"},
    {"DEF:", "<id> <type>",
     "a new effect: POWER, COUNTER, LDOOR, BOARD, GET, UD, USE, HIDDEN, MULTI or a number"},
    {"MESSAGE:", "\"<text>\"", "the effect's message (\"<NULL>\": none)"},
    {"SCRIPT:", "<script>", "the script the effect runs"},
    {"REFID:", "<id>", "the effect's reference number"},
    {"TRAPMULTI", kNoValues, "marks the effect as a trap of several parts"},
    {"MULTI:", "<effect>...", "the effect is a list of up to 256 other effects"},
    {"POWER:", "<power type> \"<name>\"",
     "the effect is a power: LPARALYZE, APARALYZE, THEFT, DARKNESS, DAMAGE, POISON, SLEEP, STUN, HEALSELF, "
     "TRANSFERHP, SLEEPEX, PENALTY, SCRIPT, CIRCLE, TEST or a number; the keywords below describe it"},
};
constexpr KeywordDoc kPowerDocs[] = {
    {"RANGE:", "<cells>", "how far a creature casts the power"},
    {"CHECKLOS", kNoValues, "casting needs a clear line of sight"},
    {"DURATION:", "<turns>", "how long paralysis and stun last"},
    {"PLEVEL:", "<level>", "the power level"},
    {"SAVETYPE:", "<NONE|FORT|REF|WILL>", "the saving throw against the power"},
    {"MODTYPE:", "<NONE|ALL|AC|AB|FORT|REF|WILL>", "what a PENALTY power lowers"},
    {"FREQUENCY:", "<value>", "how often a terrain effect acts"},
    {"TURNRATE:", "<value>", "the turn rate of a terrain effect"},
    {"SAVE:", "<difficulty>", "the difficulty of the saving throw (0: none)"},
    {"CHANCE:", "<percent>", "the chance a creature uses the power"},
    {"RESITEM:", "<item> <count>", "count of this item held resist the power and are used up"},
    {"RESREPITEM:", "<item>", "the item left on the ground in place of a resist item used"},
    {"RID", kNoValues, "the resistance number is the power's own ID"},
    {"RID:", "<number>", "the resistance that resists the power"},
    {"DAMAGE:", "<count> <sides> <bonus>", "the damage dice"},
    {"FX:", "<fx> <parameter>", "the effect drawn when the power acts"},
    {"RIFX:", "<fx> <parameter>", "the effect drawn when the power is resisted"},
    {"RANGEFX:", "<fx>", "the missile drawn when it is cast from afar"},
    {"IDRANGE:", "<first> <last>", "the power's two parameters (THEFT: the item IDs that may be stolen)"},
    {"WPARAM:", "<first> <second>",
     "the power's two parameters (PENALTY: modifier and kind; CIRCLE: power and radius; POISON: its FX)"},
    {"SAVERED:", "<percent>", "how much a DAMAGE power's damage is reduced by a saving throw (0-99)"},
    {"PMESSAGE:", "\"<text>\"", "the power's message"},
    {"PSCRIPT:", "<script>", "the script a SCRIPT power runs"},
    {"DOINITIALFX", kNoValues, "draws the effect before the saving throw"},
    {"DOSAVE", kNoValues, "the target always makes a saving throw"},
    {"FLAG1", kNoValues, "the power's first extra flag"},
};
}  // namespace

// Both tables belong to effects.dat: one for effect keywords and one for the power keywords that
// follow POWER:.
std::vector<KeywordTableDocs> EffectKeywordTables() {
  return {{"effects.dat", "effects (DEF:)", kEffectDocs}, {"effects.dat", "powers (POWER:)", kPowerDocs}};
}
