// The item section (I) of objdefs.dat.
#include "data/KeywordTable.h"
#include "scenario/Keywords.h"
#include "scenario/ObjDefsReader.h"

namespace {
// Fills item records from the I: section. current is the record that keyword lines change, and is
// null only before the first I: line and after a record line with no values.
struct ItemLoad {
  ItemLoad(ObjDefsReader& r, ItemTable& t) : r(r), table(t) {}
  ObjDefsReader& r;
  ItemTable& table;
  ItemDef* current = nullptr;
  // Owns a record refused for its ID or an unterminated name. Its keyword lines still apply to it,
  // but it never reaches the table, and the next I: line frees it.
  std::unique_ptr<ItemDef> discarded;

  void Record();
  void Keyword(const std::string& w);
};

// Converts everything from pos to end as one decimal number, without moving the cursor.
int32_t RestToInt(const ScanCursor& c) { return DecimalToInt(std::string_view(c.pos, size_t(c.end - c.pos))); }

// The weight word: a number directly followed by "m" is in thousandths,
// otherwise whole weight units.
uint32_t ParseWeight(const std::string& word) {
  ScanCursor c(word);
  uint16_t n;
  if (!c.U16(n)) return 0;
  return c.Peek() == 'm' ? n : uint32_t(n) * 1000u;
}

void ItemLoad::Record() {
  discarded.reset();
  current = nullptr;
  ScanCursor c = r.Line();
  if (c.AtEnd()) {
    ScenarioMessage("ERROR (LoadCreateDefs): Missing values on item record line");
    return;
  }
  auto def = std::make_unique<ItemDef>();
  std::string text, word;
  bool broken = false;
  // Fields are read in order (ID, name, tile, type word, weight), and parsing stops at the first
  // one missing, leaving the rest at their defaults.
  if (c.U16(def->id)) {
    c.SkipWhite();
    QuotedResult q = LineQuoted(c, text);
    broken = q == QuotedUnterminated;
    if (q == QuotedOk) {
      SetQuotedText(def->name, text);
      if (c.U16(def->tile) && c.Word(word)) {
        def->subtype = uint16_t(ParseWord(WordTable::ItemType, word));
        // An interactive container is made not takeable; ReadGet also refuses to make it takeable
        // again.
        if (def->subtype == ItemTypeIContainer) def->flags &= uint8_t(~ItemTakeable);
        if (c.Word(word)) def->weight = ParseWeight(word);
      }
    }
  }
  int id = def->id;
  // An unterminated name refuses the record without ReportBadDefId. An ID outside 1 to Count is
  // reported; with a 10-entry table, I: 11 is refused.
  if (broken || id < 1 || id > table.Count()) {
    if (!broken) ReportBadDefId('I', id);
    current = def.get();
    discarded = std::move(def);
    return;
  }
  current = def.get();
  table.Set(id, std::move(def));
}

// One modifier line of the current item: a cursor on the rest of the
// keyword's line. Keywords that read the rest of their line act only when it
// is not empty.
struct ItemLine {
  ObjDefsReader& r;
  ItemDef& d;
  ScanCursor c;
  // Set by Keyword before the reader runs; handlers that read the rest of the line check it.
  bool rest;  // the rest of the line is not empty

  // Keeps the low byte of a 16-bit number; the field is unchanged when no number follows.
  void U8(uint8_t& field) {
    uint16_t v;
    if (c.U16(v)) field = uint8_t(v & 0xFF);
  }
  // The rest of the line as one decimal number.
  int32_t Number() const { return RestToInt(c); }
  // Reads through the reader r, not through the line cursor c.
  void Quoted(OwnedText& field) {
    std::string text;
    if (r.FileQuoted(text) == QuotedOk) SetQuotedText(field, text);
  }
};

// The weapon flag is set as soon as the line has text. Numbers are stored up to the first missing
// one, and the attack delay is read only when all five come first.
void ReadWeapon(ItemLine& l) {
  ItemDef& d = l.d;
  ScanCursor& c = l.c;
  if (!l.rest) return;
  d.flags |= ItemWeapon;
  if (c.U16(d.attackBonus) && c.U16(d.damageDice) && c.U16(d.damageSides) && c.U16(d.damageBonus) && c.U16(d.range))
    l.U8(d.attackDelay);
}

// The effect word, then values 4, 5, 1, 2 and 3; a sixth number refuses the line.
void ReadSpell(ItemLine& l) {
  ScanCursor& c = l.c;
  if (!l.rest) return;
  auto s = std::make_unique<SpellDef>();
  std::string word;
  if (c.Word(word)) {
    s->kind = uint16_t(ParseWord(WordTable::SpellEffectKind, word));
    int32_t v1;
    // The fields fill out of index order: value[3], value[4], then value[0] from a signed integer
    // cut to 16 bits, then value[1] and value[2].
    if (c.U16(s->value[3]) && c.U16(s->value[4]) && c.Int(v1)) {
      s->value[0] = uint16_t(v1);
      if (c.U16(s->value[1])) c.U16(s->value[2]);
    }
  }
  int32_t extra;
  // A sixth number refuses the line: the new spell record is dropped, and the item's subtype and
  // any earlier spell stay as they were.
  if (c.Int(extra)) {
    ScenarioMessage("ERROR (LoadCreateDefs SPELL): More than five values");
    return;
  }
  l.d.subtype = ItemTypeSpell;
  l.d.spell = std::move(s);
}

void ReadSpellMultipliers(ItemLine& l) {
  ScanCursor& c = l.c;
  if (!l.rest) return;
  // SPM: needs an earlier SPELL: line on the same item.
  if (!l.d.spell) {
    ScenarioMessage("ERROR (LoadCreateDefs SPM): Item has no spell record");
    return;
  }
  SpellDef& s = *l.d.spell;
  std::string word;
  // -PURE counts only after all three multipliers have been read.
  if (c.U16(s.multiplier[0]) && c.U16(s.multiplier[1]) && c.U16(s.multiplier[2]) && c.Word(word) &&
      word == "-PURE")
    s.pure = 1;
}

void ReadGet(ItemLine& l) {
  ItemDef& d = l.d;
  if (!l.rest) return;
  int32_t v = l.Number();
  // Any nonzero GET: value makes the item takeable, except for an interactive container, which is
  // forced to 0.
  if (v != 0 && d.subtype == ItemTypeIContainer) {
    ScenarioMessage("ERROR (LoadCreateDefs): GET must be 0 for an interactive container, resetting");
    v = 0;
  }
  if (v)
    d.flags |= ItemTakeable;
  else
    d.flags &= uint8_t(~ItemTakeable);
}

// "[G]<value>" then CHANCE, UCHARGES and REPITEM with their numbers; other
// words are skipped. Only the item's first RES: line is taken.
void ReadResource(ItemLine& l) {
  ItemDef& d = l.d;
  ScanCursor& c = l.c;
  std::string word;
  // Only the first RES: line with text creates a record; later ones are ignored.
  if (d.resource || !c.SpacedWord(word)) return;
  auto res = std::make_unique<ResourceDef>();
  std::string_view value = word;
  // A leading G sets bit 1 of the resource flags: "G12" gives flag 1 and value 12.
  if (!value.empty() && value[0] == 'G') {
    res->flags |= 1;
    value.remove_prefix(1);
  }
  res->value = uint16_t(DecimalToInt(value));
  while (c.SpacedWord(word)) {
    uint16_t* field = word == "CHANCE"     ? &res->chance
                      : word == "UCHARGES" ? &res->usedCharges
                      : word == "REPITEM"  ? &res->replacement
                                           : nullptr;
    // Unknown words are skipped one at a time. In "FOO 5 CHANCE 3", FOO and 5 are skipped and
    // chance becomes 3.
    if (!field) continue;
    std::string number;
    // A keyword at the end of the line with no number after it ends the loop.
    if (!c.SpacedWord(number)) break;
    *field = uint16_t(DecimalToInt(number));
  }
  d.resource = std::move(res);
  d.flags |= ItemHasResource;
}

// Each row gives a keyword, its usage, its description and its reader; the same table drives both
// parsing and EffectKeywordTables-style docs.
constexpr KeywordRow<ItemLine> kItemRows[] = {
    {"LOOK:", "\"<text>\"", "what the look command shows of the item",
     [](ItemLine& l) { l.Quoted(l.d.look); }},
    {"IMESSAGE:", "\"<text>\"", "message shown when the item is used",
     [](ItemLine& l) { l.Quoted(l.d.useMessage); }},
    {"CORE", kNoValues, "marks the item as a core item", [](ItemLine& l) { l.d.flags |= ItemCore; }},
    {"WEAPON:", "<attack bonus> <dice> <sides> <damage bonus> <range> <attack delay>",
     "makes the item a weapon with these attack values", &ReadWeapon},
    {"2H", kNoValues, "the weapon needs both hands", [](ItemLine& l) { l.d.flags |= ItemTwoHanded; }},
    {"NDMULT:", "<percent>", "share of the wielder's own damage bonus the weapon keeps",
     [](ItemLine& l) { l.U8(l.d.damagePercent); }},
    {"RANGEFX:", "<colour>", "colour number of the weapon's ranged attack",
     [](ItemLine& l) { l.c.U16(l.d.rangeColour); }},
    {"ARMOR:", "<armour>", "makes the item armour of this armour value",
     [](ItemLine& l) {
       if (!l.rest) return;
       l.d.flags |= ItemArmour;
       l.c.U16(l.d.armour);
     }},
    {"SHIELD:", "<armour>", "makes the item a shield of this armour value",
     [](ItemLine& l) {
       if (!l.rest) return;
       l.d.subtype = ItemTypeShield;
       l.c.U16(l.d.armour);
     }},
    {"AMMO:", "<class>", "makes the item ammunition of this class (no longer a weapon)",
     [](ItemLine& l) {
       if (!l.rest) return;
       l.d.subtype = ItemTypeAmmo;
       l.d.flags &= uint8_t(~ItemWeapon);
       l.U8(l.d.ammoClass);
     }},
    {"AMMOTYPE:", "<class>", "the ammunition class the weapon fires",
     [](ItemLine& l) { l.U8(l.d.ammoClass); }},
    {"SPELL:", "<effect word> [<value 4> <value 5> <value 1> <value 2> <value 3>]",
     "makes the item a spell with this effect", &ReadSpell},
    {"SPM:", "<multiplier 1> <multiplier 2> <multiplier 3> [-PURE]", "the spell's multipliers",
     &ReadSpellMultipliers},
    {"SPPOWER:", "<power>", "the spell's power (after SPELL:)",
     [](ItemLine& l) {
       // SPPOWER: is ignored unless a SPELL: line came first. It writes the same power field as
       // POWER:, so the last of the two wins.
       if (l.rest && l.d.spell) l.d.power = uint16_t(l.Number());
     }},
    {"VTILE:", "<tile>", "tile shown for the item in the first-person view",
     [](ItemLine& l) { l.c.U16(l.d.vectorTile); }},
    {"USECHARGES:", "<0 or 1>", "0: using the item never uses it up",
     [](ItemLine& l) {
       if (l.rest) l.d.usesConsume = uint8_t(l.Number() & 0xFF);
     }},
    {"CHARGES:", "<charges>", "charges of a new item (a light's points)",
     [](ItemLine& l) {
       if (l.rest) l.d.charges = uint16_t(l.Number());
     }},
    {"TREASURE:", "<table>", "treasure table the item pays out", [](ItemLine& l) { l.c.U16(l.d.treasure); }},
    {"EFFECT:", "<effect>", "effect applied to the target when the wielder's attack hits",
     [](ItemLine& l) { l.c.U16(l.d.attackEffect); }},
    {"ISOUND:", "<sound 1> [<sound 2>]", "the item's sounds",
     [](ItemLine& l) {
       if (l.c.U16(l.d.sound1)) l.c.U16(l.d.sound2);
     }},
    {"REFID:", "<ID>", "the item's reference ID", [](ItemLine& l) { l.c.U16(l.d.refId); }},
    {"VEHICLE:", "<vehicle>", "the item carries a vehicle of that definition (at most one held)",
     [](ItemLine& l) {
       if (!l.rest) return;
       l.c.U16(l.d.refId);
       // VEHICLE: writes refId, the field REFID: uses, so whichever line comes last wins.
       l.d.maxCount = 1;
     }},
    {"ISCRIPT:", "<script>", "script run when the item is used",
     [](ItemLine& l) {
       if (l.rest) l.d.useScript = uint16_t(l.Number());
     }},
    {"GSCRIPT:", "<script>", "script run when the item is taken",
     [](ItemLine& l) {
       if (l.rest) l.d.getScript = uint16_t(l.Number());
     }},
    {"GET:", "<0 or 1>", "whether the item can be taken (never for an interactive container)", &ReadGet},
    {"MAX:", "<count>", "most of the item one character may carry",
     [](ItemLine& l) {
       uint16_t v;
       if (l.c.U16(v)) l.d.maxCount = v;
     }},
    {"POWER:", "<power>", "the item's power (a light's power)",
     [](ItemLine& l) {
       if (l.rest) l.d.power = uint16_t(l.Number());
     }},
    {"CAPACITY:", "<amount>", "what the item holds (a container's capacity)",
     [](ItemLine& l) { l.c.Int(l.d.capacity); }},
    {"SECURITY:", "<SAFE or UNSAFE>", "the item's security",
     [](ItemLine& l) {
       std::string word;
       // Reads through the reader r rather than the line cursor.
       if (l.r.LineWord(word)) l.d.security = uint8_t(ParseWord(WordTable::Security, word) & 0xFF);
     }},
    {"TYPE:", "<value>", "the item's type value", [](ItemLine& l) { l.U8(l.d.typeValue); }},
    {"BPARAM:", "<value>", "the item's behaviour parameter", [](ItemLine& l) { l.U8(l.d.behaviourParam); }},
    {"NODARK", kNoValues, "sets the item's no-darkness flag", [](ItemLine& l) { l.d.flags |= ItemNoDark; }},
    {"HIDDEN", kNoValues, "the item is hidden", [](ItemLine& l) { l.d.flags |= ItemHidden; }},
    {"COVERUSE", kNoValues, "sets the item's cover-use flag", [](ItemLine& l) { l.d.flags2 |= 1; }},
    {"RES:", "[G]<value> [CHANCE <n>] [UCHARGES <n>] [REPITEM <item>]", "the item's resource record",
     &ReadResource},
};

const KeywordTable<ItemLine>& ItemKeywords() {
  // Built once on first use and shared by parsing and ItemKeywordTables.
  static const KeywordTable<ItemLine> table("objdefs.dat", "item records (I:)", kItemRows);
  return table;
}

// Applies one modifier keyword to the current item; without one, and for
// unknown keywords, nothing is done.
void ItemLoad::Keyword(const std::string& w) {
  // Keyword lines before the first I: line are ignored.
  if (!current) return;
  const KeywordTable<ItemLine>::Row* row = ItemKeywords().Find(w);
  if (!row) return;
  // The cursor holds the rest of the keyword's line; rest records whether anything follows the
  // keyword.
  ItemLine line{r, *current, r.Line(), false};
  line.rest = !line.c.AtEnd();
  row->read(line);
}
}  // namespace

// Reads until END or the end of input and returns true in either case. table must be non-null,
// since it is dereferenced.
bool ReadItemSection(ObjDefsReader& r, std::unique_ptr<ItemTable>& table) {
  ItemLoad load(r, *table);
  std::string w;
  while (r.NextWord(w)) {
    if (w == "END") break;
    if (w == "I:")
      load.Record();
    else
      load.Keyword(w);
    // Each keyword handles only its own line; the remainder is always skipped.
    r.SkipLine();
  }
  return true;
}

std::vector<KeywordTableDocs> ItemKeywordTables() { return {ItemKeywords().Describe()}; }
