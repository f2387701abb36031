#pragma once
// The stores of a scenario (stores.dat): merchants (CGStore) that sell
// rewards and may buy items back, and repair yards (RepairStore) that mend
// vehicles. One set holds both kinds by store ID.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "data/KeywordTable.h"
#include "scenario/Definitions.h"

class CGame;
struct CreatureObject;
struct PCRecord;

// A sale to a store: units of an item for money.
struct StoreSale {
  uint16_t item = 0;
  int32_t units = 0;
  int64_t money = 0;
};

// What a store, a gift or an offer hands over (ApplyReward).
struct Reward {
  uint16_t kind = 0;  // 0 nothing, ITEM 1, XHP 2, VEHICLE 3, FLAG 4, ATTRIB 5
  uint16_t id = 0;
  int32_t amount = 0;
};

struct StoreEntry {
  Reward reward;  // amount: per lot
  int32_t price = 0;
  OwnedText description, message;
};

class CGStore {
 public:
  int capacity = 0;
  std::vector<StoreEntry> entries;  // in file order; position p is entries[p - 1]
  bool usePriceFactor = true;
  float priceFactor = 1.0f;
  bool chooseFromList = true;
  OwnedText menuText;
  bool verify = true;
  OwnedText verifyPrompt;  // a text with one %s and two numbers
  bool askQuantity = false;
  OwnedText exitMessage, doneMessage, declinedMessage, listHeader;
  bool useCredit = false;
  uint16_t requiredClass = 0, requiredRace = 0;
  OwnedText classRefusal, raceRefusal;
  int32_t sellPercent = 0;  // 0: the store does not buy
  OwnedText sellHeader;

  // The entry at a listing position (from 1); null outside or empty.
  const StoreEntry* At(int position) const {
    return position >= 1 && position <= int(entries.size()) ? &entries[size_t(position - 1)] : nullptr;
  }
  // The price of one lot, buying and selling, at price factor f; a base
  // price above 0 never gives less than 1.
  int64_t BuyPrice(const StoreEntry& e, float f) const;
  int64_t SellPrice(const StoreEntry& e, float f) const;

  // The buying dialogue: a purchase to hand over, or none (refused,
  // declined, not paid). `gold` is what the character holds and is lowered
  // by what was paid; the merchant's credit is used first and may take a
  // part payment.
  std::optional<Reward> Buy(CGame& game, int64_t& gold, float f, CreatureObject* merchant) const;
  // The selling dialogue: what the character sells, or none.
  std::optional<StoreSale> Sell(CGame& game, float f, PCRecord* member) const;
};

struct RepairStore {
  bool usePriceFactor = true;
  float priceMultiplier = 1.0f;
  uint16_t costPerPoint = 0;
  uint8_t minPercent = 0;
  uint16_t maxPercent = 0;
  std::vector<uint8_t> types;  // vehicle types served; empty: all
  bool hasTypes = false;
  OwnedText header, choicePrompt, costPrompt, done, declined, none, invalid, noDamage, partial;
};

// Both kinds by store ID 1..Count(); a position holds at most one.
struct StoreSet {
  struct Slot {
    std::unique_ptr<CGStore> store;
    std::unique_ptr<RepairStore> repair;
  };
  std::vector<Slot> slots;
  int Count() const { return int(slots.size()); }
  const Slot* Find(int id) const {
    return id >= 1 && id <= Count() && (slots[size_t(id - 1)].store || slots[size_t(id - 1)].repair)
               ? &slots[size_t(id - 1)]
               : nullptr;
  }
};

// Reads stores.dat's text; null after "ERROR (LoadStoreDefs): ..." when the
// file cannot be used (the scenario then has no stores).
std::unique_ptr<StoreSet> LoadStoreDefsText(const std::string& text, const std::string& path);
std::unique_ptr<StoreSet> LoadStoreDefs(int scenarioNumber);
// The keyword tables of stores.dat, for the authors' reference.
std::vector<KeywordTableDocs> StoreDefsKeywordTables();
