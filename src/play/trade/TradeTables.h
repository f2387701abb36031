#pragma once
// The tables the trade rules pay out from, loaded with the scenario: the
// simple and extended treasure tables and the stores.
#include <memory>

#include "play/trade/StoreTables.h"
#include "play/trade/TreasureTables.h"

struct ScenarioLoadHooks;

struct TradeTables {
  std::unique_ptr<StoreSet> stores;
  std::unique_ptr<TreasureTables> treasure;
  std::unique_ptr<TreasureExTables> treasureEx;
};

// Sets the scenario load's store and treasure steps to fill `tables`.
void SetTradeLoadHooks(ScenarioLoadHooks& hooks, TradeTables& tables);
