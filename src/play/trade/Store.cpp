// Merchants: buying with credit, selling back, and the store's run.
#include "play/trade/Store.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "play/Game.h"
#include "play/items/CommandSupport.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/trade/Reward.h"
#include "play/trade/StoreTables.h"
#include "scenario/Keywords.h"
#include "scripting/PriceRules.h"
#include "text/Output.h"

// Example: "Cost: %d, pay? " with {12} gives "Cost: 12, pay? ". A %d with no number left, an
// unknown letter after %, and a trailing lone % are copied as they stand; %s with a null word adds
// nothing.
std::string FillStoreText(const std::string& text, const char* word, std::initializer_list<long long> numbers) {
  std::string out;
  auto next = numbers.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 's') out += word ? word : "";
    else if (c == 'd' && next != numbers.end()) out += std::to_string(*next++);
    else if (c == '%') out += '%';
    else {
      out += '%';
      out += c;
    }
  }
  return out;
}

namespace {
void Message(const OwnedText& text) {
  if (!text) return;
  PrintLines(text->c_str());
  PrintNewLine();
}

const char* Text(const OwnedText& t) { return t ? t->c_str() : ""; }

// A position typed by the player: the entry there, or none.
const StoreEntry* ChooseEntry(const CGStore& store, bool typedLine) {
  // With typedLine the position is read by TypedCount into 32 bits, otherwise by InputInt; a
  // failed read gives no entry.
  int32_t p = 0;
  if (typedLine) {
    if (!TypedCount(&p)) return nullptr;
  } else {
    int v = 0;
    if (!InputInt(&v)) return nullptr;
    p = v;
  }
  // The position is 1-based and checked against the store's capacity, not against the number of
  // entries read.
  if (p < 1 || p > store.capacity) return nullptr;
  return store.At(p);
}
}  // namespace

float StorePriceFactor(const CGame& game) {
  // Attributes 3 and 5 of the active character feed the price factor; without a character both are
  // 0.
  const int intelligence = game.pc ? game.pc->attrib[3] : 0;
  const int charisma = game.pc ? game.pc->attrib[5] : 0;
  return PriceFactor(intelligence, charisma, game.scenario.config.pcAttribMod, false, 0);
}

int64_t HeldGold(CGame& game) {
  const InvEntry* gold = game.pc ? FirstOfKind(game, *game.pc, ItemTypeCurrency) : nullptr;
  // A missing stack, or one with a non-positive quantity, counts as no gold.
  return gold && gold->quantity > 0 ? gold->quantity : 0;
}

int64_t AddMerchantCredit(CreatureObject& merchant, int64_t gold) {
  // The credit is a 16-bit value: only what it can hold is taken, so no
  // payment ever wraps into a negative credit.
  const int64_t credit = std::max<int64_t>(merchant.credit, 0);
  // Example: with a credit of 32000 and 1000 gold offered, 767 is taken and the credit becomes
  // 32767; a negative credit is first treated as 0 and overwritten.
  const int64_t paid = std::clamp<int64_t>(gold, 0, INT16_MAX - credit);
  merchant.credit = int16_t(credit + paid);
  return paid;
}

std::optional<Reward> CGStore::Buy(CGame&, int64_t& gold, float f, CreatureObject* merchant) const {
  if (f <= 0) {
    PrintLine("ERROR (CGStore::Buy): Price modifer out of range");
    return std::nullopt;
  }
  // Credit applies only when the store uses it and a merchant is given; otherwise credit stays 0
  // and nothing is written back to a merchant.
  const bool withCredit = useCredit && merchant;
  int64_t credit = withCredit ? std::max<int64_t>(merchant->credit, 0) : 0;
  // Without a list the first entry is the one bought; an empty store leads to the exit message.
  const StoreEntry* e = entries.empty() ? nullptr : &entries[0];
  if (chooseFromList) {
    if (menuText) {
      PrintLines(menuText->c_str());
    } else {
      if (listHeader) PrintLine("%s", listHeader->c_str());
      for (size_t i = 0; i < entries.size(); ++i)
        PrintLine("%d: %d %s for %lld", int(i + 1), entries[i].reward.amount, Text(entries[i].description),
                  static_cast<long long>(BuyPrice(entries[i], f)));
      if (credit != 0) PrintLine("Credit: %lld", static_cast<long long>(credit));
      Print("? ");
    }
    e = ChooseEntry(*this, true);
  }
  if (!e) {
    Message(exitMessage);
    return std::nullopt;
  }
  // Prices and amounts in 64 bits: no quantity wraps into a small price.
  int64_t price = BuyPrice(*e, f);
  int64_t lots = 1;
  // One vehicle is boarded whatever the quantity: a vehicle is sold one at
  // a time, so that nobody pays for more than is given.
  if (askQuantity && e->reward.kind != RewardVehicle) {
    Print("How many? ");
    int32_t q = 0;
    if (!TypedCount(&q) || q < 1) {
      Message(exitMessage);
      return std::nullopt;
    }
    lots = q;
    price *= lots;
  }
  // The verify prompt gets the description for %s, then the total price and the single lot's
  // amount for its two %d.
  if (verify && verifyPrompt) {
    PrintLines(FillStoreText(*verifyPrompt, Text(e->description), {price, e->reward.amount}).c_str());
    if (!AskYesNo()) {
      Message(declinedMessage);
      return std::nullopt;
    }
  }
  // A free entry skips payment entirely, so credit is neither shown nor changed.
  if (price > 0) {
    int64_t available = gold;
    // Example: price 100, credit 30, gold 80 make 110 available. Since the price exceeds the
    // credit, 70 comes from gold (leaving 10) and the credit drops to 0. With a price of 20 the
    // credit falls to 10 and gold is untouched.
    if (credit != 0) {
      PrintLine("You have already paid %lld of %lld", static_cast<long long>(credit), static_cast<long long>(price));
      available += credit;
    }
    if (available < price) {
      PrintLine("You don't have that much! (costs %lld, you have %lld)", static_cast<long long>(price),
                static_cast<long long>(available));
      // When money is short, a credit store may take the gold held as a down payment. The purchase
      // still fails, and DoStore's closing PayGold removes that gold from the stack.
      if (withCredit && gold > 0) {
        Print("Would you like to pay for some of that now? ");
        if (AskYesNo()) gold -= AddMerchantCredit(*merchant, gold);
      }
      return std::nullopt;
    }
    if (price <= credit) {
      credit -= price;
    } else {
      gold -= price - credit;
      credit = 0;
    }
    if (withCredit) merchant->credit = int16_t(credit);
  }
  if (e->message) PrintLine("%s", e->message->c_str());
  Message(doneMessage);
  Reward r = e->reward;
  // The amount given is the entry's amount times the lots, e.g. 5 per lot × 3 lots = 15, held to
  // 32 bits.
  r.amount = int32_t(std::clamp<int64_t>(int64_t(e->reward.amount) * lots, INT32_MIN, INT32_MAX));
  return r;
}

std::optional<StoreSale> CGStore::Sell(CGame& game, float f, PCRecord* member) const {
  if (!member) {
    PrintLine("ERROR (CGStore::Sell): Missing parameter");
    return std::nullopt;
  }
  // Without a list, the first item entry is the one sold.
  const StoreEntry* e = nullptr;
  for (const StoreEntry& s : entries)
    if (s.reward.kind == RewardItem) {
      e = &s;
      break;
    }
  if (chooseFromList) {
    if (menuText) {
      PrintLines(menuText->c_str());
    } else {
      if (sellHeader) PrintLine("%s", sellHeader->c_str());
      int listed = 0;
      // Listed numbers are positions among all entries, so non-item entries leave gaps in the
      // numbering.
      for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].reward.kind != RewardItem) continue;
        PrintLine("%d: %d %s for %lld", int(i + 1), entries[i].reward.amount, Text(entries[i].description),
                  static_cast<long long>(SellPrice(entries[i], f)));
        ++listed;
      }
      if (!listed) {
        Message(exitMessage);
        return std::nullopt;
      }
    }
    Print("? ");
    e = ChooseEntry(*this, false);
    if (e && e->reward.kind != RewardItem) e = nullptr;  // only items are bought back
  }
  if (!e) {
    Message(exitMessage);
    return std::nullopt;
  }
  const InvEntry* stack = member->inventory.Find(e->reward.id);
  if (!stack || stack->quantity <= 0) {
    PrintLine("You don't have any!");
    return std::nullopt;
  }
  // An entry without a lot size cannot be sold by lots.
  const int64_t lots = e->reward.amount >= 1 ? stack->quantity / e->reward.amount : 0;
  if (lots < 1) {
    PrintLine("You don't have enough!");
    return std::nullopt;
  }
  int64_t sold = 1;
  // Example: 25 held at 10 per lot gives 2 lots, so the player is asked how many; with a single
  // lot, one is sold without asking.
  if (lots >= 2) {
    Print("How many (you have %lld)? ", static_cast<long long>(lots));
    int v = 0;
    if (!InputInt(&v) || v < 1) {
      Message(exitMessage);
      return std::nullopt;
    }
    sold = v;
  }
  const int64_t units = sold * e->reward.amount;
  // The count typed is not held to the lots, so an excess is refused here: 3 lots of 10 against 25
  // held is 30 > 25.
  if (units > stack->quantity) {
    PrintLine("You don't have that many!");
    return std::nullopt;
  }
  // Only a sale of the whole stack is blocked by use; a partial sale of an item in use goes
  // through.
  if (units == stack->quantity && ItemInUse(*member, e->reward.id)) {
    PrintLine("In use!  You may not sell this item.");
    return std::nullopt;
  }
  StoreSale sale;
  sale.item = e->reward.id;
  sale.units = int32_t(units);
  // The money is the lot's sell price times the lots sold, capped to 32 bits.
  sale.money = std::min<int64_t>(SellPrice(*e, f) * sold, INT32_MAX);
  PrintLine("You sell %d %s for %lld", sale.units, ItemName(ItemDefOf(game, sale.item)),
            static_cast<long long>(sale.money));
  return sale;
}

// The currency stack a payment goes to: the first one held, else a new
// empty stack of the first currency item, so that a sale is never taken
// without being paid.
bool EnsureCurrencyStack(CGame& game) {
  if (FirstOfKind(game, *game.pc, ItemTypeCurrency)) return true;
  const ItemTable* items = game.scenario.defs.items.get();
  // Item IDs run from 1 to the table's count; the first currency definition found gets the new
  // stack.
  for (int id = 1; items && id <= items->Count(); ++id) {
    const ItemDef* def = items->Find(id);
    if (def && def->subtype == ItemTypeCurrency) return GetInvItemObj(game, *game.pc, id) != nullptr;
  }
  return false;
}

namespace {
// Takes what was paid from the first currency stack.
void PayGold(CGame& game, int64_t paid) {
  InvEntry* stack = paid > 0 ? FirstOfKind(game, *game.pc, ItemTypeCurrency) : nullptr;
  if (!stack) return;
  // No more than the stack holds is removed, and the counts for that item are refreshed.
  RemoveInvItem(game, *game.pc, stack, int32_t(std::min<int64_t>(paid, stack->quantity)));
  RefreshItemCounts(game, stack->defId);
}
}  // namespace

int Sell(CGame& game, const CGStore& store, float f) {
  if (f <= 0) {
    PrintLine("ERROR (Sell): Failed");
    return 0;
  }
  const std::optional<StoreSale> sale = store.Sell(game, f, game.pc.get());
  // A refused or cancelled sale is not an error.
  if (!sale) return 1;
  InvEntry* stack = game.pc->inventory.Find(sale->item);
  if (!stack || !EnsureCurrencyStack(game)) {
    PrintLine("ERROR (Sell): Failed");
    return 0;
  }
  // The stack is looked up again after EnsureCurrencyStack, which can add a stack to the
  // inventory, so the earlier pointer is not reused.
  stack = game.pc->inventory.Find(sale->item);
  if (!RemoveInvItem(game, *game.pc, stack, sale->units)) {
    PrintLine("ERROR (Sell): Failed");
    return 0;
  }
  RefreshItemCounts(game, sale->item);
  // The payment is handed over only after the sold units have been removed.
  return GiveItemByGID(game, ItemTypeCurrency, int32_t(sale->money)) ? 1 : 0;
}

int DoStore(CGame& game, int storeId, CreatureObject* merchant, int mode) {
  if (!game.trade.stores) {
    PrintLine("ERROR (DoStore): Missing store definitions");
    return 0;
  }
  const StoreSet::Slot* slot = game.trade.stores->Find(storeId);
  if (!slot || !game.pc) {
    PrintLine("ERROR (DoStore): Store %d undefined", storeId);
    return 0;
  }
  // held is the gold at the start and gold is the working figure the steps lower; their difference
  // is what is finally taken from the stack.
  const int64_t held = HeldGold(game);
  int64_t gold = held;
  const float f = StorePriceFactor(game);
  // A slot holds either a repair yard or a merchant's store.
  if (slot->repair) {
    RepairVehicles(game, *slot->repair, gold, f);
  } else {
    const CGStore& store = *slot->store;
    const PCRecord& pc = *game.pc;
    // A required class or race of 0 means none; a refusal still returns 1, as done.
    if (store.requiredClass && store.requiredClass != pc.cls) {
      if (store.classRefusal) PrintLines(store.classRefusal->c_str());
      PrintNewLine();
      return 1;
    }
    if (store.requiredRace && store.requiredRace != pc.race) {
      if (store.raceRefusal) PrintLines(store.raceRefusal->c_str());
      PrintNewLine();
      return 1;
    }
    // The player is asked only in StoreOwnChoice when the store buys back; only S sells, and any
    // other key buys. StoreBuyOnly always buys.
    bool selling = mode == StoreSellOnly;
    if (mode == StoreOwnChoice && store.sellPercent != 0) {
      Print("Buy or sell? ");
      selling = GetKey() == 'S';
      PrintLine(selling ? "SELL" : "BUY");
    }
    if (selling) return Sell(game, store, f);
    // The credit before buying is kept so that it can be restored if the reward cannot be given.
    const int16_t credit = merchant ? merchant->credit : 0;
    if (std::optional<Reward> bought = store.Buy(game, gold, f, merchant)) {
      // Paid before handing over, so that gold bought is never taken back;
      // a reward that cannot be given is refunded, gold and credit.
      const int64_t paid = held - gold;
      PayGold(game, paid);
      // Resetting gold to held makes the closing PayGold take nothing more.
      gold = held;
      if (!ApplyReward(game, *bought)) {
        PrintLine("ERROR (DoStore): Could not give result");
        if (paid > 0) GiveItemByGID(game, ItemTypeCurrency, int32_t(paid));
        if (merchant) merchant->credit = credit;
        return 0;
      }
    }
  }
  // After a repair, or after a failed purchase with a down payment, this takes what was spent; in
  // every other case it pays 0.
  PayGold(game, held - gold);
  return 1;
}
