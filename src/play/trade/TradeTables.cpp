/*
 * Points the scenario load's store and treasure steps at `tables`, captured by reference, so it
 * must outlive the hooks.
 */
#include "play/trade/TradeTables.h"

#include "scenario/Scenario.h"

void SetTradeLoadHooks(ScenarioLoadHooks& hooks, TradeTables& tables) {
  hooks.loadStores = [&tables](int n) { tables.stores = LoadStoreDefs(n); };
  hooks.loadTreasure = [&tables](int n) { tables.treasure = LoadTreasureDefs(n); };
  hooks.loadTreasureEx = [&tables](int n) { tables.treasureEx = LoadTreasureExDefs(n); };
}
