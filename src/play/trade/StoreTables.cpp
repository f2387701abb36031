// Reading stores.dat: token by token, the rest of each token's line skipped.
#include "play/trade/StoreTables.h"

#include <cmath>

#include "play/trade/TreasureTables.h"
#include "scenario/Keywords.h"
#include "scenario/LoadReport.h"
#include "scenario/ScanText.h"
#include "scenario/ScenarioFiles.h"
#include "text/Output.h"

namespace {
constexpr int kMaxStores = 65535;
constexpr int kMaxEntries = 32767;

int64_t RoundPrice(double v) { return int64_t(std::floor(v + 0.5)); }

// The reader's position on the line after the keyword.
class StoreReader {
 public:
  StoreReader(ScanCursor& c) : c_(c) {}
  // The rest of the line as one number (no number: 0).
  int32_t Number() {
    std::string rest;
    c_.SkipSpaces();
    c_.RestOfLine(rest);
    return DecimalToInt(rest);
  }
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
    if (c_.Peek() != '"' || c_.Quoted(text, true) != QuotedOk || text == "<NULL>") return std::nullopt;
    return text;
  }
  ScanCursor& Cursor() { return c_; }

 private:
  ScanCursor& c_;
};

// The quoted texts of each kind of store, by keyword.
template <class S>
struct TextKey {
  const char* key;
  OwnedText S::*field;
};
const TextKey<CGStore> kStoreTexts[] = {
    {"EMESSAGE:", &CGStore::exitMessage}, {"YMESSAGE:", &CGStore::doneMessage},
    {"NMESSAGE:", &CGStore::declinedMessage}, {"MPROMPT:", &CGStore::menuText},
    {"VPROMPT:", &CGStore::verifyPrompt},  {"LHEADER:", &CGStore::listHeader},
    {"SELLHEADER:", &CGStore::sellHeader},
};
const TextKey<RepairStore> kRepairTexts[] = {
    {"HEADERM:", &RepairStore::header},     {"PROMPTM:", &RepairStore::choicePrompt},
    {"VERIFYM:", &RepairStore::costPrompt}, {"YESM:", &RepairStore::done},
    {"NOM:", &RepairStore::declined},       {"NONEM:", &RepairStore::none},
    {"INVALIDM:", &RepairStore::invalid},   {"NODAMAGEM:", &RepairStore::noDamage},
    {"PARTIALM:", &RepairStore::partial},
};
template <class S, size_t N>
OwnedText* TextField(const TextKey<S> (&keys)[N], S& store, const std::string& k) {
  for (const TextKey<S>& t : keys)
    if (k == t.key) return &(store.*t.field);
  return nullptr;
}
template <class S, size_t N>
bool HasKey(const TextKey<S> (&keys)[N], const std::string& k) {
  for (const TextKey<S>& t : keys)
    if (k == t.key) return true;
  return false;
}
// A keyword that belongs to a store of either kind.
bool IsStoreKeyword(const std::string& k) {
  static const char* const others[] = {"E:",   "PROMPT:", "CLASS:", "RACE:", "USECREDIT:", "SELL:",
                                       "PRICEMOD:", "TYPES:", "MAXP:", "MINP:"};
  for (const char* o : others)
    if (k == o) return true;
  return HasKey(kStoreTexts, k) || HasKey(kRepairTexts, k);
}

// The rest of an E: line: kind word, ID, price, amount, two quoted texts.
void ReadEntry(ScanCursor& c, StoreEntry& e) {
  std::string word;
  c.SkipSpaces();
  if (!c.LineWord(word, 255)) return;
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
  e.message = r.Quoted();
}

// "n v1 .. vn" with n from 1 to 255 on the line; false for a bad list.
bool ReadTypes(ScanCursor& c, std::vector<uint8_t>& out) {
  std::string rest;
  c.SkipSpaces();
  c.RestOfLine(rest);
  ScanCursor line(rest);
  int32_t n = 0;
  if (!line.Int(n) || n < 1 || n > 255) return false;
  out.clear();
  int32_t v = 0;
  while (line.Int(v)) {
    if (int(out.size()) >= n) return false;
    out.push_back(uint8_t(v));
  }
  return true;
}
}  // namespace

int64_t CGStore::BuyPrice(const StoreEntry& e, float f) const {
  const double x = usePriceFactor ? f : 1.0;
  const int64_t p = RoundPrice(x * double(e.price) * double(priceFactor));
  return e.price > 0 && p < 1 ? 1 : p;
}

int64_t CGStore::SellPrice(const StoreEntry& e, float f) const {
  const double x = usePriceFactor ? f : 1.0;
  const double divisor = (100.0 / double(sellPercent)) * x * double(priceFactor);
  const int64_t p = divisor > 0 ? RoundPrice(double(e.price) / divisor) : 0;
  return e.price > 0 && p < 1 ? 1 : p;
}

std::unique_ptr<StoreSet> LoadStoreDefsText(const std::string& text, const std::string& path) {
  DebugPrintLine("Loading store definitions");
  LoadSite site(path, text);
  auto fail = [](const char* what) {
    ScenarioMessage("ERROR (LoadStoreDefs): %s", what);
    return nullptr;
  };
  std::unique_ptr<StoreSet> set;
  CGStore* store = nullptr;
  RepairStore* repair = nullptr;
  bool defaultCredit = false;
  ScanCursor c(text);
  StoreReader r(c);
  std::string k;
  while (true) {
    c.SkipWhite();
    if (c.AtEnd()) break;
    site.Mark(c.pos);
    c.Word(k, 255);
    if (k == "LIST:") {
      const int32_t count = r.Number();
      if (count < 0 || count > kMaxStores) return fail("Invalid store count");
      set = std::make_unique<StoreSet>();
      set->slots.resize(size_t(count));
      store = nullptr;
      repair = nullptr;
    } else if (k == "DEF-USECREDIT:") {
      defaultCredit = r.Number() != 0;
    } else if (k == "STORE:" || k == "REPSTORE:") {
      if (!set) return fail("List not defined");
      uint16_t id = 0;
      c.SkipSpaces();
      if (!c.AtLineEnd()) c.U16(id);
      if (id == 0 || id > set->Count()) return fail("Invalid store ID");
      StoreSet::Slot& slot = set->slots[size_t(id - 1)];
      slot = {};
      if (k == "STORE:") {
        int32_t capacity = 0;
        float factor = 1.0f;
        c.SkipSpaces();
        if (!c.AtLineEnd()) c.Int(capacity);
        c.SkipSpaces();
        if (!c.AtLineEnd() && !c.Float(factor)) factor = 1.0f;
        if (capacity < 0 || capacity > kMaxEntries) return fail("Invalid store size");
        slot.store = std::make_unique<CGStore>();
        store = slot.store.get();
        store->capacity = capacity;
        store->priceFactor = factor;
        store->useCredit = defaultCredit;
        repair = nullptr;
      } else {
        uint16_t cost = 0;
        c.SkipSpaces();
        if (!c.AtLineEnd()) c.U16(cost);
        slot.repair = std::make_unique<RepairStore>();
        repair = slot.repair.get();
        repair->costPerPoint = cost;
        store = nullptr;
      }
    } else if (k == "USEPRICEMOD:") {
      if (!store && !repair) return fail("Store not defined");
      const bool on = r.Number() != 0;
      if (store) store->usePriceFactor = on;
      else repair->usePriceFactor = on;
    } else if (store) {
      if (k == "E:") {
        if (int(store->entries.size()) >= store->capacity) return fail("Too many entries for the store");
        StoreEntry e;
        ReadEntry(c, e);
        store->entries.push_back(std::move(e));
      } else if (OwnedText* t = TextField(kStoreTexts, *store, k)) {
        *t = r.Quoted();
      } else if (k == "PROMPT:") {
        bool* flags[3] = {&store->chooseFromList, &store->verify, &store->askQuantity};
        for (bool* f : flags) {
          int32_t v = 0;
          c.SkipSpaces();
          if (c.AtLineEnd() || !c.Int(v)) break;
          *f = (v & 0xFF) != 0;
        }
      } else if (k == "CLASS:" || k == "RACE:") {
        uint16_t id = 0;
        c.SkipSpaces();
        if (!c.AtLineEnd()) c.U16(id);
        (k == "CLASS:" ? store->requiredClass : store->requiredRace) = id;
        (k == "CLASS:" ? store->classRefusal : store->raceRefusal) = r.Quoted();
      } else if (k == "USECREDIT:") store->useCredit = r.Number() != 0;
      else if (k == "SELL:") store->sellPercent = r.Number();
      // A repair store's line under a merchant is passed over, and the other way round.
    } else if (repair) {
      if (k == "PRICEMOD:") repair->priceMultiplier = r.Fraction();
      else if (k == "TYPES:") {
        if (!ReadTypes(c, repair->types)) return fail("Invalid TYPES: list");
        repair->hasTypes = true;
      } else if (k == "MAXP:") repair->maxPercent = uint16_t(r.Number());
      else if (k == "MINP:") repair->minPercent = uint8_t(r.Number());
      else if (OwnedText* t = TextField(kRepairTexts, *repair, k)) *t = r.Quoted();
    } else if (IsStoreKeyword(k)) {
      return fail("Store not defined");
    }
    c.SkipLine();
  }
  return set;
}

std::unique_ptr<StoreSet> LoadStoreDefs(int scenarioNumber) {
  std::string path, text;
  return ReadTradeFile(scenarioNumber, "stores.dat", path, text) ? LoadStoreDefsText(text, path) : nullptr;
}
