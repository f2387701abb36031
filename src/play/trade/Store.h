#pragma once
// Running a store: a merchant's wares, selling to it, and the repair yard.
#include <cstdint>
#include <initializer_list>
#include <string>

class CGame;
struct CreatureObject;
struct RepairStore;

enum StoreMode { StoreOwnChoice = 0, StoreBuyOnly = 1, StoreSellOnly = 2 };

// Store `storeId` with `merchant` (or none) for the active character:
// 1 done (also when nothing was bought), 0 error.
int DoStore(CGame& game, int storeId, CreatureObject* merchant, int mode);

// The selling step: 1 done or refused, 0 error.
int Sell(CGame& game, const class CGStore& store, float f);

// A merchant's credit takes up to `gold` (what fits its 16 bits); returns
// what it took.
int64_t AddMerchantCredit(CreatureObject& merchant, int64_t gold);

// Store texts are never used as formats: "%s" takes `word` and each "%d"
// the next number ("%%" is a percent sign).
std::string FillStoreText(const std::string& text, const char* word, std::initializer_list<long long> numbers);

// The price factor of the active character (no price modifier).
float StorePriceFactor(const CGame& game);

// Makes sure the active character has a currency stack for a payment (a
// new empty one of the first currency item when it has none).
bool EnsureCurrencyStack(CGame& game);

// The gold of the active character: its first currency stack's quantity.
int64_t HeldGold(CGame& game);

// The repair yard's dialogue over the map's vehicles and the carried ones;
// `gold` is lowered by what was paid. 1.
int RepairVehicles(CGame& game, const RepairStore& yard, int64_t& gold, float f);
