// Trade: paying out a treasure table nested 64 deep (63 sub-tables below
// the first) 10,000 times, and a store listing of 200 entries answered with
// the exit.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "CapturedGame.h"
#include "TypedKeys.h"
#include "platform/Keys.h"
#include "play/Game.h"
#include "play/items/Inventory.h"
#include "play/trade/Store.h"
#include "play/trade/Treasure.h"
#include "scenario/ObjDefs.h"
#include "text/GetString.h"
#include "text/Output.h"

namespace {
using bench::Typed;

// A character with a coin purse and the trade tables of the benchmark.
class TradeWorld {
 public:
  TradeWorld() {
    LoadCreateDefsText(game.scenario.defs, 'I',
                       "ILIST: 2\nI: 1 \"Coin\" 1 CURRENCY 0\nI: 2 \"Rock\" 1 TOOL 0\nEND\n", "objdefs.dat");
    game.pc = std::make_unique<PCRecord>();
    game.pc->inventory.Resize(2);
    game.items = std::make_unique<ItemList>(16);
    std::string chain = "LIST: 64\n";
    for (int i = 1; i < 64; ++i) chain += "TABLE: " + std::to_string(i) + " 1\nS: 0 " + std::to_string(i + 1) + "\n";
    chain += "TABLE: 64 1\nA: 2 1\n";
    game.trade.treasureEx = LoadTreasureExDefsText(chain, "treasureex.dat");
    std::string stores = "LIST: 1\nSTORE: 1 200\nLHEADER: \"Wares:\"\n";
    for (int i = 1; i <= 200; ++i) stores += "E: ITEM 2 " + std::to_string(i) + " 1 \"Rock\" <NULL>\n";
    game.trade.stores = LoadStoreDefsText(stores, "stores.dat");
  }
  void Clear() { play_.ClearOutput(); }

 private:
  bench::CapturedGame play_;  // the game itself is set up by hand

 public:
  CGame& game = play_.game;
};

void BM_NestedTreasure10000(benchmark::State& state) {
  TradeWorld w;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      if (!ApplyTreasure(w.game, 1, nullptr, TreasurePlain)) state.SkipWithError("payout failed");
      w.Clear();
    }
    w.game.pc->inventory.Find(2)->quantity = 0;
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_NestedTreasure10000)->Unit(benchmark::kMillisecond);

void BM_StoreListing200(benchmark::State& state) {
  TradeWorld w;
  for (auto _ : state) {
    Typed().push_back('\r');
    DoStore(w.game, 1, nullptr, StoreBuyOnly);
    w.Clear();
  }
}
BENCHMARK(BM_StoreListing200)->Unit(benchmark::kMicrosecond);
}  // namespace
