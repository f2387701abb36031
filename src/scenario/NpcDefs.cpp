// The NPC section (N) of objdefs.dat, with offer and give records.
#include "scenario/Keywords.h"
#include "scenario/ObjDefsReader.h"

namespace {
// State for one N section, kept across its lines. current is the NPC that keyword lines apply to.
// After a rejection it is the record held in discarded, so that record's LOOK:, OFFER: and flag
// lines fill it and are thrown away with it at the next N: line. offer and offerOwner name the
// offer from the latest OFFER: line and its NPC, for OFFERONCE:.
struct NpcLoad {
  NpcLoad(ObjDefsReader& r, NpcTable& t) : r(r), table(t) {}
  ObjDefsReader& r;
  NpcTable& table;
  NpcDef* current = nullptr;
  std::unique_ptr<NpcDef> discarded;
  OfferDef* offer = nullptr;  // created by the latest OFFER: line
  NpcDef* offerOwner = nullptr;

  // Takes a record that is about to be destroyed; it dies when the parameter goes out of scope. If
  // that record owned the latest offer, the offer is forgotten so OFFERONCE: never writes into a
  // freed offer.
  void Free(std::unique_ptr<NpcDef> def) {
    if (def && def.get() == offerOwner) {
      offer = nullptr;
      offerOwner = nullptr;
    }
  }
  void Record();
  void Keyword(const std::string& w);
};

// Reads a quoted text into `slot` ("<NULL>" is none). False when the scan
// stops here (slot unchanged); an unterminated text sets `broken`.
bool Quoted(ScanCursor& c, OwnedText& slot, bool& broken) {
  c.SkipWhite();
  std::string text;
  QuotedResult q = LineQuoted(c, text);
  if (q == QuotedUnterminated) broken = true;
  if (q != QuotedOk) return false;
  SetQuotedText(slot, text);
  return true;
}

// Fields are read in order, and reading stops at the first missing one, leaving the rest at
// NpcDef's defaults. A record is rejected for unterminated text or for an ID outside 1 to
// table.Count(). With unterminated text, LineQuoted has already printed an error, so no ID error
// follows. For example, with a Count() of 10, ID 11 is reported and the record is kept only in
// discarded.
void NpcLoad::Record() {
  Free(std::move(discarded));
  current = nullptr;
  auto def = std::make_unique<NpcDef>();
  ScanCursor c = r.Line();
  bool broken = false;
  std::string word;
  uint16_t store = 0;
  if (c.U16(def->id) && Quoted(c, def->name, broken) && c.Word(word)) {
    def->state = uint8_t(ParseWord(WordTable::CreatureState, word));
    if (c.U16(store)) {
      def->store = store;
      Quoted(c, def->conversation, broken);
    }
  }
  int id = def->id;
  if (broken || id < 1 || id > table.Count()) {
    if (!broken) ReportBadDefId('N', id);
    current = def.get();
    discarded = std::move(def);
    return;
  }
  // A record already stored under this ID is replaced, and the old one goes through Free.
  Free(table.Remove(id));
  current = def.get();
  table.Set(id, std::move(def));
}

// Keywords not listed here are ignored, as are all keyword lines before the first N: line.
void NpcLoad::Keyword(const std::string& w) {
  NpcDef* d = current;
  if (!d) return;
  ScanCursor c = r.Line();
  std::string word;
  bool broken = false;
  if (w == "LOOK:") {
    std::string text;
    // Read from the reader itself, not the line cursor, so the text may span lines; the caller's
    // SkipLine then skips whatever follows the closing quote.
    if (r.FileQuoted(text) == QuotedOk) SetQuotedText(d->look, text);
  } else if (w == "OFFER:") {
    // A bare OFFER: keeps the earlier offer. Once a kind is read, missing later fields keep
    // OfferDef's defaults and the offer is still stored; only unterminated text drops it.
    if (c.AtEnd()) return;
    auto o = std::make_unique<OfferDef>();
    uint16_t chance;
    if (c.Word(word)) {
      o->kind = uint16_t(ParseWord(WordTable::RewardKind, word));
      if (c.U16(o->id) && c.Int(o->amount) && c.Int(o->minimum) && c.U16(chance)) {
        // Only the low 8 bits are kept, so 300 becomes 44.
        o->chance = uint8_t(chance & 0xFF);
        if (c.U16(o->requiredFlag) && Quoted(c, o->acceptText, broken)) Quoted(c, o->declineText, broken);
      }
    }
    if (broken) return;
    offer = o.get();
    offerOwner = d;
    d->offer = std::move(o);
  } else if (w == "OFFERONCE:") {
    // Applies to the latest stored offer, which may belong to an earlier NPC. It applies to none
    // once that NPC was replaced or dropped.
    if (offer) c.U16(offer->onceFlag);
  } else if (w == "GIVE:") {
    if (c.AtEnd()) return;
    auto g = std::make_unique<GiveDef>();
    if (c.Word(word)) {
      g->kind = uint16_t(ParseWord(WordTable::RewardKind, word));
      if (c.U16(g->id) && c.Int(g->amount) && c.U16(g->doneFlag) && c.U16(g->requiredFlag) &&
          Quoted(c, g->givenText, broken))
        Quoted(c, g->refusalText, broken);
    }
    if (broken) return;
    d->give = std::move(g);
  } else if (w == "CCONV:") {
    c.U16(d->convScript);
  } else if (w == "ANCHOR:") {
    uint16_t v;
    if (c.U16(v)) d->anchor = uint8_t(v & 0xFF);
  } else if (w == "NOCHECKREP") {
    d->flags |= NpcNoCheckRep;
  } else if (w == "COMBATTALK") {
    d->flags |= NpcCombatTalk;
  } else if (w == "NOCOMBAT") {
    d->flags |= NpcNoCombat;
  } else if (w == "HIDENAME") {
    d->flags |= NpcHideName;
  } else if (w == "NOSETMET") {
    d->flags |= NpcNoSetMet;
  }
}
}  // namespace

// Each line's first word picks the handler, and the rest of the line is skipped afterwards, so
// extra values are ignored. Always returns true, so rejected records never drop the section.
bool ReadNpcSection(ObjDefsReader& r, std::unique_ptr<NpcTable>& table) {
  NpcLoad load(r, *table);
  std::string w;
  while (r.NextWord(w)) {
    if (w == "END") break;
    if (w == "N:")
      load.Record();
    else
      load.Keyword(w);
    r.SkipLine();
  }
  return true;
}

namespace {
// The keywords ReadNpcSection and NpcLoad::Keyword read.
constexpr KeywordDoc kNpcDocs[] = {
    {"N:", "<id> \"<name>\" <state> <store> \"<talk>\"",
     "an NPC overlay: its name, creature state word, store (0: none) and simple conversation text"},
    {"LOOK:", "\"<text>\"", "what the party sees when it looks at the NPC"},
    {"OFFER:", "<kind> <id> <amount> <minimum> <chance> <flag> \"<accept>\" \"<decline>\"",
     "what the NPC gives for an offer of at least minimum gold: the reward, the chance it accepts, the flag "
     "it needs and its two answers"},
    {"OFFERONCE:", "<flag>", "the offer is accepted only once; the flag remembers it"},
    {"GIVE:", "<kind> <id> <amount> <done flag> <flag> \"<given>\" \"<refused>\"",
     "a gift the NPC hands over once when the flag is set: the reward, the flag it sets and its two answers"},
    {"CCONV:", "<script>", "the conversation script"},
    {"ANCHOR:", "<distance>", "how far the NPC wanders from its home cell"},
    {"NOCHECKREP", kNoValues, "talks whatever the party's reputation"},
    {"COMBATTALK", kNoValues, "talks also in combat"},
    {"NOCOMBAT", kNoValues, "cannot be attacked"},
    {"HIDENAME", kNoValues, "its name is not shown"},
    {"NOSETMET", kNoValues, "talking does not mark it as met"},
    {"END", kNoValues, "ends the section"},
};
}  // namespace

// One reference table for the NPC section of objdefs.dat.
std::vector<KeywordTableDocs> NpcKeywordTables() { return {{"objdefs.dat", "NPC records (N:)", kNpcDocs}}; }
