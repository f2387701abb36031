// The creature section (C) of objdefs.dat, with the power records.
#include "data/KeywordTable.h"
#include "scenario/Keywords.h"
#include "scenario/ObjDefsReader.h"

namespace {
constexpr uint16_t kMaxHitPoints = 32767;

// Holds the state that one creature section carries from line to line: the record that modifier
// keywords apply to, and the power that POWER- keywords apply to.
struct CreatureLoad {
  CreatureLoad(ObjDefsReader& r, CreatureTable& t) : r(r), table(t) {}
  ObjDefsReader& r;
  CreatureTable& table;
  CreatureDef* current = nullptr;
  // Lines after a C: line that was not stored still have a record to modify. Those changes are
  // then dropped with it, instead of landing on the previous record.
  std::unique_ptr<CreatureDef> discarded;  // the current record when it is not stored
  PowerDef* power = nullptr;               // opened by the latest POWER: line
  CreatureDef* powerOwner = nullptr;
  // This separates "no POWER: line yet", which drops the section, from "the power was freed with
  // its record", which is only reported.
  bool powerOpened = false;                // a POWER: line was met in the section

  // Frees a record; the current power never outlives the record holding it.
  void Free(std::unique_ptr<CreatureDef> def) {
    // The record itself is destroyed when def goes out of scope here. Clearing power first keeps
    // it from pointing into a freed record.
    if (def && def.get() == powerOwner) {
      power = nullptr;
      powerOwner = nullptr;
    }
  }
  void Discard(std::unique_ptr<CreatureDef> def) {
    current = def.get();
    discarded = std::move(def);
  }
  bool Record();
  bool Keyword(const std::string& w);
  bool Abort(const std::string& w, const char* why) {
    ScenarioMessage("ERROR (LoadCreateDefs): %s %s; creature definitions not loaded", w.c_str(), why);
    return false;
  }
};

uint16_t Low8(uint16_t v) { return uint16_t(v & 0xFF); }

// Reads the record line's four scans straight from the file (line ends count
// as blanks). Returns false when the rest of the line must not be skipped.
bool CreatureLoad::Record() {
  // The record kept from the previous bad C: line is freed when the next one starts.
  Free(std::move(discarded));
  current = nullptr;
  auto def = std::make_unique<CreatureDef>();
  ScanCursor& c = r.cursor;
  // Without an ID, false tells the caller not to skip the line, so the text that failed is read
  // again as the next keyword.
  if (!c.U16(def->id)) {
    Discard(std::move(def));
    return false;
  }
  c.SkipWhite();
  std::string text;
  QuotedResult q = c.Quoted(text, true);
  if (q == QuotedUnterminated) {
    ScenarioMessage("ERROR (LoadCreateDefs): Unterminated quoted text");
    Discard(std::move(def));
    return true;
  }
  if (q == QuotedOk) {
    def->name = text;  // stored as given, "<NULL>" included
    // Each value is read only when the one before it was, so a short line leaves the later fields
    // at their defaults.
    if (c.U16(def->tile)) c.U16(def->subtype);
  }
  std::string word;
  if (c.Word(word)) {
    def->terrainCap = uint16_t(ParseWord(WordTable::TerrainCapability, word));
    if (c.Word(word)) {
      def->state = uint8_t(ParseWord(WordTable::CreatureState, word));
      if (c.U16(def->maxHp)) c.U16(def->armourClass);
    }
  }
  // Hit points above 32767 are clamped: 40000 becomes 32767.
  if (def->maxHp > kMaxHitPoints) def->maxHp = kMaxHitPoints;
  if (c.U16(def->attackBonus) && c.U16(def->damageDice) && c.U16(def->damageSides)) c.U16(def->damageBonus);
  if (c.Int(def->experience)) c.U16(def->treasure);

  int id = def->id;
  // The ID must lie within 1..Count(). Otherwise it is reported and the record is kept only as the
  // discarded target.
  if (id < 1 || id > table.Count()) {
    ReportBadDefId('C', id);
    Discard(std::move(def));
    return true;
  }
  // A record that already holds this ID is replaced. It is freed through Free, so the current
  // power never points into it.
  Free(table.Remove(id));
  current = def.get();
  table.Set(id, std::move(def));
  return true;
}

// One modifier line: the section's state, the keyword and a cursor on the
// rest of the keyword's line. A handler that must drop the section says so
// with Abort.
struct CreatureLine {
  CreatureLoad& load;
  const std::string& keyword;
  ScanCursor c;
  CreatureDef* d;  // the current creature, or none
  bool dropped = false;

  // load.Abort always returns false, so calling this marks the line as dropped.
  void Abort(const char* why) { dropped = !load.Abort(keyword, why); }
  // The current creature; without one the section is dropped.
  bool NeedCreature() {
    if (!d) Abort("before any creature definition");
    return d != nullptr;
  }
  // A value after the keyword; without one the section is dropped.
  bool NeedValue() {
    if (c.AtEnd()) Abort("without a value");
    return !c.AtEnd();
  }
  // The current power. Without any POWER: line in the section the section
  // is dropped; a power that went with its record is reported and skipped.
  PowerDef* NeedPower() {
    // With no power open, a section that never had a POWER: line is dropped. One whose power went
    // with a freed record only prints a message, and the caller gets null.
    if (!load.power && !load.powerOpened) {
      Abort("before any POWER: line");
    } else if (!load.power) {
      ScenarioMessage("ERROR (LoadCreateDefs): %s ignored; its power went with a discarded creature",
                      keyword.c_str());
    }
    return load.power;
  }
  void U16(uint16_t& field) { c.U16(field); }
  void U8(uint8_t& field) {
    uint16_t v;
    // Only the low 8 bits are kept: 257 is stored as 1.
    if (c.U16(v)) field = uint8_t(Low8(v));
  }
  // One or two values: the second only when the first was read.
  void U16Pair(uint16_t& first, uint16_t& second) {
    if (c.U16(first)) c.U16(second);
  }
};

void ReadIdRange(CreatureLine& l) {
  PowerDef* p = l.load.power;
  uint16_t low, high;
  // This keyword does not use NeedPower, so without a power it is ignored without a message.
  if (!p || !l.c.U16(low)) return;
  p->idRangeLow = low;
  if (!l.c.U16(high)) return;
  p->idRangeHigh = high;
  // A high below the low makes both bounds the high value: "9 4" gives 4..4. Without a second
  // value, idRangeHigh is left unchanged.
  if (high < low) p->idRangeLow = high;
}

// "count; low-high low-high ...": only the pairs actually read are kept.
void ReadIdRanges(CreatureLine& l) {
  PowerDef* p = l.load.power;
  ScanCursor& c = l.c;
  std::string countText, word;
  if (!p || !c.ToSemicolon(countText)) return;
  int32_t count = DecimalToInt(countText);
  // A count of 0 leaves the existing ranges untouched.
  if (count == 0) return;
  if (count < 0 || count > 65535) {
    ScenarioMessage("ERROR (LoadCreateDefs): Invalid POWER-IDRANGES: count %d", count);
    return;
  }
  if (!c.Literal(';') || !c.SpacedWord(word)) return;
  std::vector<IdRange> ranges;
  do {
    ScanCursor pair(word);
    IdRange range;
    // A pair that cannot be read or has a low of 0 ends the list. A missing or smaller high
    // becomes the low: with count 3, "5-9 12 20-15" gives 5..9, 12..12 and 20..20.
    if (!pair.U16(range.low) || range.low == 0) break;
    if (pair.Literal('-')) pair.U16(range.high);
    if (range.high < range.low) range.high = range.low;
    ranges.push_back(range);
  } while (int(ranges.size()) < count && c.SpacedWord(word));
  // Once the first word was read, the existing list is replaced, even by an empty one.
  p->idRanges = std::move(ranges);
}

// Opens a power record on the current creature, replacing its earlier one.
void ReadPower(CreatureLine& l) {
  CreatureDef* d = l.d;
  ScanCursor& c = l.c;
  // Without a creature, POWER: is ignored and the section is not dropped.
  if (!d) return;
  auto p = std::make_unique<PowerDef>();
  std::string text, word;
  // Values are read only after blanks. A bare POWER: still opens a power with default fields; only
  // an unterminated quote opens none.
  if (c.Blanks()) {
    QuotedResult q = LineQuoted(c, text);
    if (q == QuotedUnterminated) return;
    if (q == QuotedOk) {
      SetQuotedText(p->name, text);
      if (c.Word(word)) {
        p->kind = uint16_t(ParseWord(WordTable::PowerKind, word));
        uint16_t chance;
        if (c.U16(chance)) {
          p->chance = uint8_t(Low8(chance));
          // Each value is read only after the one before it succeeded.
          if (c.U16(p->range) && c.U16(p->value3) && c.U16(p->resistItem1) && c.U16(p->effect2))
            c.U16(p->effect1);
        }
      }
    }
  }
  l.load.power = p.get();
  l.load.powerOwner = d;
  l.load.powerOpened = true;
  // The creature's earlier power is freed here, and load.power already points at the new one.
  d->power = std::move(p);
}

constexpr KeywordRow<CreatureLine> kCreatureRows[] = {
    {"SAVES:", "<reflex> <fortitude> <will>", "the creature's three saving throws",
     [](CreatureLine& l) {
       // Fortitude and will are read only when reflex was.
       if (l.d && l.c.U16(l.d->saveReflex)) l.U16Pair(l.d->saveFortitude, l.d->saveWill);
     }},
    {"RANGE:", "<tiles>", "how far the creature's attack reaches",
     [](CreatureLine& l) {
       if (l.d) l.U16(l.d->range);
     }},
    {"RANGEFX:", "<colour word>", "colour of the creature's ranged attack (WHITE, RED, GREEN, BLUE, ...)",
     [](CreatureLine& l) {
       std::string word;
       // The colour word is read through the reader's LineWord, not through this line's cursor.
       if (l.d && l.load.r.LineWord(word)) l.d->rangeColour = uint16_t(ParseWord(WordTable::Colour, word));
     }},
    {"ATTACKDELAY:", "<turns>", "turns the creature waits after each attack",
     [](CreatureLine& l) {
       if (l.d) l.U8(l.d->attackDelay);
     }},
    {"LOOK:", "\"<text>\"", "what the look command shows of the creature",
     [](CreatureLine& l) {
       std::string text;
       if (l.d && l.load.r.FileQuoted(text) == QuotedOk) SetQuotedText(l.d->look, text);
     }},
    {"VTILE:", "<tile>", "tile shown for the creature in the first-person view",
     [](CreatureLine& l) {
       if (l.d) l.U16(l.d->vectorTile);
     }},
    {"FEARLESS", kNoValues, "the creature never joins a group retreat",
     [](CreatureLine& l) {
       if (l.d) l.d->behaviour |= BehaviourFearless;
     }},
    {"ZOOMRANGED", kNoValues, "the creature attacks from range in zoom fights",
     [](CreatureLine& l) {
       if (l.d) l.d->behaviour |= BehaviourZoomRanged;
     }},
    {"DEFENDER", kNoValues, "a defender: roused by any group's alarm, a target of ATTACKSDEFENDERS creatures",
     [](CreatureLine& l) {
       if (l.d) l.d->behaviour |= BehaviourDefender;
     }},
    {"BOARD:", "<vehicle> [<item>]", "the player may board the creature as that vehicle, holding the item",
     [](CreatureLine& l) {
       // An empty line sets nothing. Otherwise the board flag is set, with one or two values.
       if (!l.d || l.c.AtEnd()) return;
       l.U16Pair(l.d->boardValue1, l.d->boardValue2);
       l.d->boardFlags |= BoardFlagBoard;
     }},
    {"VEHICLE:", "<vehicle>", "the creature stands for a vehicle of that definition",
     [](CreatureLine& l) {
       if (!l.d || l.c.AtEnd()) return;
       l.U16(l.d->boardValue1);
       l.d->boardFlags |= BoardFlagVehicle;
     }},
    {"BOARDTILE", kNoValues, "sets the creature's board-tile flag",
     [](CreatureLine& l) {
       // Without a creature, BOARDTILE drops the section, like EPOWER:, RESISTANCE:, TYPE:,
       // PLEVEL: and MOVEEFFECT. The other creature keywords are then ignored.
       if (l.NeedCreature()) l.d->boardFlags |= BoardFlagTile;
     }},
    {"WIND:", "<value>", "non-zero: the wind moves the creature",
     [](CreatureLine& l) {
       if (l.d) l.U8(l.d->wind);
     }},
    {"EGROUP:", "<group>", "encounter group of the creature's zoom fights",
     [](CreatureLine& l) {
       if (l.d) l.U16(l.d->encounterGroup);
     }},
    {"EGTREASURE:", "<table>", "treasure table paid for the creature's encounter group",
     [](CreatureLine& l) {
       if (l.d) l.U16(l.d->encounterTreasure);
     }},
    {"AREFFECT:", "<effect>", "effect applied to the target when the creature's attack hits",
     [](CreatureLine& l) {
       // All the text left on the line goes to DecimalToInt, not a single scanned value.
       if (l.d && !l.c.AtEnd())
         l.d->attackEffect = uint16_t(DecimalToInt(std::string_view(l.c.pos, size_t(l.c.end - l.c.pos))));
     }},
    {"POWER:", "\"<name>\" <kind> <chance> <range> <value 3> <resisting item> <effect 2> <effect 1>",
     "opens the creature's power record (replacing an earlier one)", &ReadPower},
    {"EPOWER:", "<effect>", "an effect whose power the creature may use as its special power",
     [](CreatureLine& l) {
       if (l.NeedCreature()) l.U16(l.d->powerEffect);
     }},
    {"RESISTANCE:", "<table>", "the creature's resistance table",
     [](CreatureLine& l) {
       if (l.NeedCreature()) l.U16(l.d->resistance);
     }},
    {"KILLSCRIPT:", "<script>", "script run when the creature is killed",
     [](CreatureLine& l) {
       if (l.d) l.U16(l.d->killScript);
     }},
    {"REFID:", "<script>", "script run when the creature steps onto the player (with MOVEEFFECT)",
     [](CreatureLine& l) {
       if (l.d) l.U16(l.d->moveScript);
     }},
    {"TYPE:", "<type A> [<type B>]", "the creature's two type values",
     [](CreatureLine& l) {
       // A value is required; typeB keeps its old value when only one is given.
       if (!l.NeedCreature() || !l.NeedValue()) return;
       l.U8(l.d->typeA);
       l.U8(l.d->typeB);
     }},
    {"PLEVEL:", "<level>", "the creature's power level",
     [](CreatureLine& l) {
       if (l.NeedCreature() && l.NeedValue()) l.U8(l.d->powerLevel);
     }},
    {"MOVEEFFECT", kNoValues, "stepping onto the player runs the creature's REFID: script",
     [](CreatureLine& l) {
       if (l.NeedCreature()) l.d->moveEffect |= 1;
     }},
};

// The keywords of the current power (the latest POWER: line).
constexpr KeywordRow<CreatureLine> kPowerRows[] = {
    {"POWER-CHECKLOS", kNoValues, "the power needs a clear line of sight",
     [](CreatureLine& l) {
       if (PowerDef* p = l.NeedPower()) p->checkLos = 1;
     }},
    {"POWER-IDRANGE:", "<low> <high>", "the range of IDs the power acts on", &ReadIdRange},
    {"POWER-IDRANGES:", "<count>; <low>-<high> ...", "several ranges of IDs the power acts on", &ReadIdRanges},
    {"POWER-SAVE:", "<save type>", "the saving throw against the power",
     [](CreatureLine& l) {
       if (PowerDef* p = l.NeedPower()) l.U8(p->saveType);
     }},
    {"POWER-DAMAGE:", "<dice> <sides> <bonus>", "the damage the power does",
     [](CreatureLine& l) {
       PowerDef* p = l.NeedPower();
       // Sides and bonus are read only after dice.
       if (p && l.c.U16(p->damage[0])) l.U16Pair(p->damage[1], p->damage[2]);
     }},
    {"POWER-RESITEM:", "<item 1> [<item 2>]", "items that resist the power",
     [](CreatureLine& l) {
       if (PowerDef* p = l.NeedPower()) l.U16Pair(p->resistItem1, p->resistItem2);
     }},
    {"POWER-RID:", "<resistance>", "the resistance that protects against the power",
     [](CreatureLine& l) {
       if (PowerDef* p = l.NeedPower()) l.U16(p->resistanceId);
     }},
    {"POWER-FX:", "<effect 1> [<effect 2>]", "the power's effects",
     [](CreatureLine& l) {
       if (PowerDef* p = l.NeedPower()) l.U16Pair(p->effect1, p->effect2);
     }},
    {"POWER-RANGEFX:", "<effect>", "the power's range effect",
     [](CreatureLine& l) {
       if (PowerDef* p = l.NeedPower()) l.U16(p->rangeEffect);
     }},
    {"POWER-RIFX:", "<effect 1> [<effect 2>]", "effects shown when the power is resisted",
     [](CreatureLine& l) {
       if (PowerDef* p = l.NeedPower()) l.U16Pair(p->resistEffect1, p->resistEffect2);
     }},
};

const KeywordTable<CreatureLine>& CreatureKeywords() {
  // Each table is built once, on first use, and shared by all later loads.
  static const KeywordTable<CreatureLine> table("objdefs.dat", "creature records (C:)", kCreatureRows);
  return table;
}

const KeywordTable<CreatureLine>& PowerKeywords() {
  static const KeywordTable<CreatureLine> table("objdefs.dat", "creature powers (POWER:)", kPowerRows);
  return table;
}

// Handles one modifier keyword; false when the section must be dropped.
// Unknown keywords are passed over.
bool CreatureLoad::Keyword(const std::string& w) {
  // Creature keywords are searched before power keywords.
  const KeywordTable<CreatureLine>::Row* row = CreatureKeywords().Find(w);
  if (!row) row = PowerKeywords().Find(w);
  if (!row) return true;
  // current may be the discarded record, so lines after a bad C: line change nothing stored.
  CreatureLine line{*this, w, r.Line(), current};
  row->read(line);
  return !line.dropped;
}
}  // namespace

bool ReadCreatureSection(ObjDefsReader& r, std::unique_ptr<CreatureTable>& table) {
  CreatureLoad load(r, *table);
  std::string w;
  while (r.NextWord(w)) {
    if (w == "END") break;
    if (w == "C:") {
      // The line is skipped only when Record read the ID; otherwise the failing text becomes the
      // next word.
      if (load.Record()) r.SkipLine();
      continue;
    }
    // false here means a handler dropped the section; the loop stops and reports it to the caller.
    if (!load.Keyword(w)) return false;
    r.SkipLine();
  }
  return true;
}

std::vector<KeywordTableDocs> CreatureKeywordTables() {
  // The documentation lists the creature table first, then the power table.
  return {CreatureKeywords().Describe(), PowerKeywords().Describe()};
}
