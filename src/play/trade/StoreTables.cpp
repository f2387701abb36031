// Reading stores.dat: token by token, the rest of each token's line skipped.
#include "play/trade/StoreTables.h"

#include <cmath>
#include <type_traits>

#include "data/KeywordTable.h"
#include "play/trade/TreasureTables.h"
#include "scenario/Keywords.h"
#include "scenario/LoadReport.h"
#include "scenario/ScanText.h"
#include "scenario/ScenarioFiles.h"
#include "text/Output.h"

namespace {
// Store IDs run from 1 to 65535 and are read as 16 bits; a store holds at most 32767 entries.
constexpr int kMaxStores = 65535;
constexpr int kMaxEntries = 32767;

// Rounds half up: 2.5 gives 3, and -2.5 gives -2.
int64_t RoundPrice(double v) { return int64_t(std::floor(v + 0.5)); }

// The reader's position on the line after the keyword.
class StoreReader {
 public:
  // The reader keeps a reference, so it and StoreLine advance the same cursor as the main loop.
  StoreReader(ScanCursor& c) : c_(c) {}
  // The rest of the line as one number (no number: 0).
  int32_t Number() {
    std::string rest;
    c_.SkipSpaces();
    // The whole rest of the line is consumed, so nothing after the number is left for a later step
    // on that line.
    c_.RestOfLine(rest);
    return DecimalToInt(rest);
  }
  // Reads the rest of the line as a decimal, as Number does for integers.
  float Fraction() {
    std::string rest;
    c_.SkipSpaces();
    c_.RestOfLine(rest);
    return DecimalToFloat(rest);
  }
  // A quoted text on the line; "<NULL>" or none leaves no text.
  OwnedText Quoted() {
    c_.SkipSpaces();
    std::string text;
    // Only a text starting with a quote is read; a malformed quote gives no text, as does
    // "<NULL>".
    if (c_.Peek() != '"' || c_.Quoted(text, true) != QuotedOk || text == "<NULL>") return std::nullopt;
    return text;
  }
  ScanCursor& Cursor() { return c_; }

 private:
  ScanCursor& c_;
};

// The rest of an E: line: kind word, ID, price, amount, two quoted texts.
void ReadEntry(ScanCursor& c, StoreEntry& e) {
  std::string word;
  c.SkipSpaces();
  // Fields are read in order and reading stops at the first missing or unreadable one, leaving it
  // and the later fields at the entry's defaults; ReadStoreEntry still adds the entry.
  if (!c.LineWord(word, 255)) return;
  // The kind word is looked up in the reward-kind table.
  e.reward.kind = uint16_t(ParseWord(WordTable::RewardKind, word));
  c.SkipSpaces();
  if (c.AtLineEnd() || !c.U16(e.reward.id)) return;
  c.SkipSpaces();
  if (c.AtLineEnd() || !c.Int(e.price)) return;
  c.SkipSpaces();
  if (c.AtLineEnd() || !c.Int(e.reward.amount)) return;
  StoreReader r(c);
  e.description = r.Quoted();
  if (!e.description) return;
  // The message is optional and is read only after a description.
  e.message = r.Quoted();
}

// "n v1 .. vn" with n from 1 to 255 on the line; false for a bad list.
bool ReadTypes(ScanCursor& c, std::vector<uint8_t>& out) {
  std::string rest;
  c.SkipSpaces();
  c.RestOfLine(rest);
  // The list is parsed by its own cursor over the copied rest of the line.
  ScanCursor line(rest);
  int32_t n = 0;
  if (!line.Int(n) || n < 1 || n > 255) return false;
  out.clear();
  int32_t v = 0;
  // Fewer values than n are accepted and more fail; each value is cut to 8 bits.
  while (line.Int(v)) {
    if (int(out.size()) >= n) return false;
    out.push_back(uint8_t(v));
  }
  return true;
}
}  // namespace

// Example: price 10, store factor 1.5 and buyer factor 1.2 in use give 10 × 1.5 × 1.2 = 18. A
// positive price is never rounded down to 0.
int64_t CGStore::BuyPrice(const StoreEntry& e, float f) const {
  const double x = usePriceFactor ? f : 1.0;
  const int64_t p = RoundPrice(x * double(e.price) * double(priceFactor));
  return e.price > 0 && p < 1 ? 1 : p;
}

int64_t CGStore::SellPrice(const StoreEntry& e, float f) const {
  const double x = usePriceFactor ? f : 1.0;
  // Example: with SELL: 50 and both factors 1, the divisor is 100 / 50 = 2, so an entry priced 10
  // is bought back for 5. A higher buyer factor lowers the buy-back price, and a positive price
  // pays at least 1.
  const double divisor = (100.0 / double(sellPercent)) * x * double(priceFactor);
  const int64_t p = divisor > 0 ? RoundPrice(double(e.price) / divisor) : 0;
  return e.price > 0 && p < 1 ? 1 : p;
}

namespace {
// What has been read of stores.dat: the set and its current store.
struct StoreLoad {
  // Stays null until LIST:.
  std::unique_ptr<StoreSet> set;
  CGStore* store = nullptr;  // the current store of one kind or the other
  // At most one of store and repair is non-null: STORE:, REPSTORE: and LIST: each clear the other,
  // and the store keywords apply to whichever is set.
  RepairStore* repair = nullptr;
  bool defaultCredit = false;  // DEF-USECREDIT:
};

// One keyword line: the load, a cursor after the keyword and a reader of
// its values. Handlers return false when the load fails (after Fail).
struct StoreLine {
  StoreLoad& load;
  ScanCursor& c;
  // Reads over the same cursor c.
  StoreReader r;

  // A number after blanks on the line; `out` unchanged when there is none.
  template <class T>
  void LineNumber(T& out) {
    c.SkipSpaces();
    if (c.AtLineEnd()) return;
    // 16-bit fields are read with U16, and every other type with Int.
    if constexpr (std::is_same_v<T, uint16_t>) c.U16(out);
    else c.Int(out);
  }
};

// Always returns false, so handlers can return Fail(...) directly.
bool Fail(const char* what) {
  ScenarioMessage("ERROR (LoadStoreDefs): %s", what);
  return false;
}

// ---- keywords read wherever they stand

bool ReadList(StoreLine& l) {
  const int32_t count = l.r.Number();
  if (count < 0 || count > kMaxStores) return Fail("Invalid store count");
  // A new LIST: replaces any set read before, together with its stores, and leaves no current
  // store; a count of 0 is allowed.
  l.load.set = std::make_unique<StoreSet>();
  l.load.set->slots.resize(size_t(count));
  l.load.store = nullptr;
  l.load.repair = nullptr;
  return true;
}

// The slot named by the line's store ID, emptied; none after Fail.
StoreSet::Slot* NewSlot(StoreLine& l) {
  if (!l.load.set) {
    Fail("List not defined");
    return nullptr;
  }
  uint16_t id = 0;
  l.LineNumber(id);
  // IDs are 1-based up to the set's count; a missing ID leaves 0 and fails.
  if (id == 0 || id > l.load.set->Count()) {
    Fail("Invalid store ID");
    return nullptr;
  }
  StoreSet::Slot& slot = l.load.set->slots[size_t(id - 1)];
  // Redefining an ID discards what the slot held before.
  slot = {};
  return &slot;
}

bool ReadStore(StoreLine& l) {
  StoreSet::Slot* slot = NewSlot(l);
  if (!slot) return false;
  int32_t capacity = 0;
  float factor = 1.0f;
  l.LineNumber(capacity);
  l.c.SkipSpaces();
  // An unreadable price factor falls back to 1 instead of failing.
  if (!l.c.AtLineEnd() && !l.c.Float(factor)) factor = 1.0f;
  if (capacity < 0 || capacity > kMaxEntries) return Fail("Invalid store size");
  slot->store = std::make_unique<CGStore>();
  CGStore* store = slot->store.get();
  store->capacity = capacity;
  store->priceFactor = factor;
  // Credit comes from the last DEF-USECREDIT: before this STORE:, so that keyword affects only
  // stores defined after it; USECREDIT: can still override it per store.
  store->useCredit = l.load.defaultCredit;
  l.load.store = store;
  l.load.repair = nullptr;
  return true;
}

bool ReadRepairStore(StoreLine& l) {
  StoreSet::Slot* slot = NewSlot(l);
  if (!slot) return false;
  uint16_t cost = 0;
  // A missing cost leaves 0 gold per point.
  l.LineNumber(cost);
  slot->repair = std::make_unique<RepairStore>();
  l.load.repair = slot->repair.get();
  l.load.repair->costPerPoint = cost;
  l.load.store = nullptr;
  return true;
}

bool ReadUsePriceFactor(StoreLine& l) {
  // The keyword applies to whichever kind of store is current.
  if (!l.load.store && !l.load.repair) return Fail("Store not defined");
  const bool on = l.r.Number() != 0;
  if (l.load.store) l.load.store->usePriceFactor = on;
  else l.load.repair->usePriceFactor = on;
  return true;
}

// Every keyword is tried against these rows first, so they work under either kind of store.
constexpr KeywordRow<StoreLine, bool> kFileRows[] = {
    {"LIST:", "<count>", "creates the store set with this many store IDs", &ReadList},
    {"DEF-USECREDIT:", "<0 or 1>", "whether the stores defined after it use merchant credit",
     [](StoreLine& l) {
       l.load.defaultCredit = l.r.Number() != 0;
       return true;
     }},
    {"STORE:", "<ID> <capacity> [<price factor>]", "a new merchant's store; the keywords after it describe it",
     &ReadStore},
    {"REPSTORE:", "<ID> <cost per hit point>", "a new repair yard for vehicles; the keywords after it describe it",
     &ReadRepairStore},
    {"USEPRICEMOD:", "<0 or 1>", "whether the current store's prices follow the buyer's price factor",
     &ReadUsePriceFactor},
};

// ---- the merchant's keywords

CGStore& Store(StoreLine& l) { return *l.load.store; }

// There is one reader per text field, chosen by member pointer.
template <OwnedText CGStore::*Field>
bool ReadStoreText(StoreLine& l) {
  // A missing or <NULL> text clears a text set earlier for the same store.
  Store(l).*Field = l.r.Quoted();
  return true;
}

bool ReadStoreEntry(StoreLine& l) {
  // Exceeding the capacity fails the whole load.
  if (int(Store(l).entries.size()) >= Store(l).capacity) return Fail("Too many entries for the store");
  StoreEntry e;
  ReadEntry(l.c, e);
  Store(l).entries.push_back(std::move(e));
  return true;
}

// Up to three flags; a missing value keeps the flag as it was.
bool ReadPrompts(StoreLine& l) {
  // The values are taken in this order: list, verify, quantity.
  bool* flags[3] = {&Store(l).chooseFromList, &Store(l).verify, &Store(l).askQuantity};
  for (bool* f : flags) {
    int32_t v = 0;
    l.c.SkipSpaces();
    // Only the low 8 bits count, so 256 gives false.
    if (l.c.AtLineEnd() || !l.c.Int(v)) break;
    *f = (v & 0xFF) != 0;
  }
  return true;
}

// CLASS: and RACE:: the one the buyer must be, and the text that refuses others.
template <uint16_t CGStore::*Required, OwnedText CGStore::*Refusal>
bool ReadRequirement(StoreLine& l) {
  // An ID of 0, or none, leaves no requirement, since DoStore checks only a non-zero one.
  uint16_t id = 0;
  l.LineNumber(id);
  Store(l).*Required = id;
  Store(l).*Refusal = l.r.Quoted();
  return true;
}

using GS = CGStore;

constexpr KeywordRow<StoreLine, bool> kMerchantRows[] = {
    {"E:", "<reward kind> <ID> <price> <amount> \"<description>\" \"<message>\"", "an entry the store sells",
     &ReadStoreEntry},
    {"EMESSAGE:", "\"<text>\"", "shown when the buyer leaves without buying", &ReadStoreText<&GS::exitMessage>},
    {"YMESSAGE:", "\"<text>\"", "shown after a purchase", &ReadStoreText<&GS::doneMessage>},
    {"NMESSAGE:", "\"<text>\"", "shown when the buyer declines", &ReadStoreText<&GS::declinedMessage>},
    {"MPROMPT:", "\"<text>\"", "shown instead of the listing", &ReadStoreText<&GS::menuText>},
    {"VPROMPT:", "\"<text>\"", "asks to verify a purchase (with the description, price and amount)",
     &ReadStoreText<&GS::verifyPrompt>},
    {"LHEADER:", "\"<text>\"", "heads the listing", &ReadStoreText<&GS::listHeader>},
    {"SELLHEADER:", "\"<text>\"", "heads the listing when selling", &ReadStoreText<&GS::sellHeader>},
    {"PROMPT:", "<list> [<verify> [<quantity>]]", "choose from a list, ask to verify, ask the quantity (0 or 1)",
     &ReadPrompts},
    {"CLASS:", "<class> \"<refusal>\"", "only this class may buy; the others see the refusal",
     &ReadRequirement<&GS::requiredClass, &GS::classRefusal>},
    {"RACE:", "<race> \"<refusal>\"", "only this race may buy; the others see the refusal",
     &ReadRequirement<&GS::requiredRace, &GS::raceRefusal>},
    {"USECREDIT:", "<0 or 1>", "money paid to the merchant before counts towards a purchase",
     [](StoreLine& l) {
       Store(l).useCredit = l.r.Number() != 0;
       return true;
     }},
    {"SELL:", "<percent>", "the store buys items back at this share of their price (0: it does not)",
     [](StoreLine& l) {
       // 0 means no buying back; DoStore then offers no buy-or-sell choice in StoreOwnChoice.
       Store(l).sellPercent = l.r.Number();
       return true;
     }},
};

// ---- the repair yard's keywords

RepairStore& Repair(StoreLine& l) { return *l.load.repair; }

template <OwnedText RepairStore::*Field>
bool ReadRepairText(StoreLine& l) {
  Repair(l).*Field = l.r.Quoted();
  return true;
}

using RS = RepairStore;

constexpr KeywordRow<StoreLine, bool> kRepairRows[] = {
    {"PRICEMOD:", "<decimal>", "multiplier of the repair prices",
     [](StoreLine& l) {
       // The multiplier is applied to every repair cost by RepairCost.
       Repair(l).priceMultiplier = l.r.Fraction();
       return true;
     }},
    {"TYPES:", "<n> <type> ...", "the vehicle types repaired (all when not given)",
     [](StoreLine& l) {
       // A bad list fails the load; a good one replaces any earlier TYPES: list of the same yard.
       if (!ReadTypes(l.c, Repair(l).types)) return Fail("Invalid TYPES: list");
       Repair(l).hasTypes = true;
       return true;
     }},
    {"MAXP:", "<percent>", "repairs go up to this share of the hit points (0: full)",
     [](StoreLine& l) {
       // 0 leaves repairs going to the full maximum.
       Repair(l).maxPercent = uint16_t(l.r.Number());
       return true;
     }},
    {"MINP:", "<percent>", "the least share of the hit points a repair restores (0: none)",
     [](StoreLine& l) {
       // 0 leaves no lower limit.
       Repair(l).minPercent = uint8_t(l.r.Number());
       return true;
     }},
    {"HEADERM:", "\"<text>\"", "heads the list of vehicles", &ReadRepairText<&RS::header>},
    {"PROMPTM:", "\"<text>\"", "asks which vehicle to repair", &ReadRepairText<&RS::choicePrompt>},
    {"VERIFYM:", "\"<text>\"", "asks to accept the cost (with the cost)", &ReadRepairText<&RS::costPrompt>},
    {"YESM:", "\"<text>\"", "shown after a repair", &ReadRepairText<&RS::done>},
    {"NOM:", "\"<text>\"", "shown when the cost is declined", &ReadRepairText<&RS::declined>},
    {"NONEM:", "\"<text>\"", "shown when there is nothing to repair", &ReadRepairText<&RS::none>},
    {"INVALIDM:", "\"<text>\"", "shown for an invalid choice", &ReadRepairText<&RS::invalid>},
    {"NODAMAGEM:", "\"<text>\"", "shown for a vehicle without damage", &ReadRepairText<&RS::noDamage>},
    {"PARTIALM:", "\"<text>\"", "offers a partial repair (with the share)", &ReadRepairText<&RS::partial>},
};

// Each table is built once, on first use, and shared by later loads.
const KeywordTable<StoreLine, bool>& FileKeywords() {
  static const KeywordTable<StoreLine, bool> table("stores.dat", "store set", kFileRows);
  return table;
}
const KeywordTable<StoreLine, bool>& MerchantKeywords() {
  static const KeywordTable<StoreLine, bool> table("stores.dat", "merchant's store (STORE:)", kMerchantRows);
  return table;
}
const KeywordTable<StoreLine, bool>& RepairKeywords() {
  static const KeywordTable<StoreLine, bool> table("stores.dat", "repair yard (REPSTORE:)", kRepairRows);
  return table;
}

// One keyword; false when the load fails. A merchant's keyword under a
// repair yard is passed over, and the other way round; without any store
// either is refused.
bool ReadKeyword(StoreLine& l, const std::string& k) {
  // File keywords are looked up first, then those of the current store's kind.
  const KeywordTable<StoreLine, bool>::Row* row = FileKeywords().Find(k);
  if (!row && l.load.store) row = MerchantKeywords().Find(k);
  else if (!row && l.load.repair) row = RepairKeywords().Find(k);
  else if (!row && (MerchantKeywords().Find(k) || RepairKeywords().Find(k))) return Fail("Store not defined");
  // A keyword found in no table, or one of the other kind of store, is skipped without error.
  return !row || row->read(l);
}
}  // namespace

std::unique_ptr<StoreSet> LoadStoreDefsText(const std::string& text, const std::string& path) {
  DebugPrintLine("Loading store definitions");
  LoadSite site(path, text);
  StoreLoad load;
  ScanCursor c(text);
  // StoreLine and its reader share c, so handlers advance the main loop's cursor.
  StoreLine line{load, c, StoreReader(c)};
  std::string k;
  while (true) {
    c.SkipWhite();
    if (c.AtEnd()) break;
    // The keyword's position is marked so that load messages can report where it stands.
    site.Mark(c.pos);
    c.Word(k, 255);
    if (!ReadKeyword(line, k)) return nullptr;
    // After each handler the rest of the line is skipped, so trailing text on it is ignored.
    c.SkipLine();
  }
  // The set is null when the file had no LIST:.
  return std::move(load.set);
}

std::vector<KeywordTableDocs> StoreDefsKeywordTables() {
  return {FileKeywords().Describe(), MerchantKeywords().Describe(), RepairKeywords().Describe()};
}

std::unique_ptr<StoreSet> LoadStoreDefs(int scenarioNumber) {
  std::string path, text;
  // ReadTradeFile fills path and text; when it fails, no set is returned.
  return ReadTradeFile(scenarioNumber, "stores.dat", path, text) ? LoadStoreDefsText(text, path) : nullptr;
}
