// Items: Get and Drop on a cell that holds 1,000 items, and saving and
// loading a game whose character carries 500 different items and whose map
// holds 50 bags of 20 entries each, against the same game without them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "CapturedGame.h"
#include "ScratchScenario.h"
#include "TypedKeys.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "play/NullMapView.h"
#include "play/items/Inventory.h"
#include "play/items/ItemCommands.h"
#include "text/GetString.h"
#include "text/Output.h"

namespace {
using bench::ScratchScenario;
using bench::Type;

// A 32 x 32 map; `items` item definitions; the character carries one of
// each of the first `carried`; the map holds `bags` bags of `entries`
// entries each.
class ItemWorld {
  // Made first and gone last: the game lives in its directory.
  ScratchScenario scratch_;

 public:
  ItemWorld(int items, int carried, int bags, int entries) : scratch_("itembench") {
    ScratchScenario::Write("scenario.dat", "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nCCWEIGHTMULT 1000\nCCPOINTS: 60\n");
    ScratchScenario::Write("TILESET.dat", "QUORVELLIAN914 DATA V1\nTS: 1 16 1\nT: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\n");
    std::string defs = "QUORVELLIAN914 DATA V1\nILIST: " + std::to_string(items + 1) + "\n";
    char line[160];
    for (int i = 1; i <= items; ++i) {
      std::snprintf(line, sizeof line, "I: %d \"Thing %d\" 1 TOOL 1m\nCHARGES: 3\n", i, i);
      defs += line;
    }
    std::snprintf(line, sizeof line, "I: %d \"Bag\" 1 ICONTAINER 1\nCAPACITY: 0\n", items + 1);
    defs += line;
    defs += "END\n";
    ScratchScenario::Write("objdefs.dat", defs);
    ScratchScenario::Write("MAPSET.dat", "QUORVELLIAN914 DATA V1\nM: 1 ;1 1\n");
    ScratchScenario::WriteUniformMap(1, 32, 32, 1);
    std::string map = "QUORVELLIAN914 DATA V1\nSAVE: 1\nILIST: " + std::to_string(bags + 1200) + "\n";
    for (int b = 0; b < bags; ++b) {
      std::snprintf(line, sizeof line, "I: 0 %d %d %d; 1 0\nINV: %d", items + 1, 2 + b % 28, 2 + b / 28, entries);
      map += line;
      for (int e = 0; e < entries; ++e) {
        std::snprintf(line, sizeof line, "; %d %d 1", 1 + e, 1 + e);
        map += line;
      }
      map += "\nEND\n";
    }
    map += "END\n";
    ScratchScenario::Write("map1.dat", map);
    std::string pc = "QUORVELLIAN914 DATA V1\n!GENERAL\nDEF: 1 LAND\n!CHARACTER\nHP: 5 5\n!INVENTORY\nINV: " +
                     std::to_string(items + 1);
    for (int i = 1; i <= carried; ++i) {
      std::snprintf(line, sizeof line, "; %d %d 1", i, i);
      pc += line;
      // Every fifth stack carries a used item (an extra line in the file).
      if (i % 5 == 0) pc += "\nCHARGES: 1\nINVEX: ";
    }
    pc += "\n";
    ScratchScenario::Write("pc.dat", pc);
    play_.Start();
  }
  void ClearOutput() { play_.ClearOutput(); }

 private:
  bench::CapturedGame play_;

 public:
  CGame& game = play_.game;
};

// Drops 1,000 coins on a cell and picks them up again.
void BM_DropAndGet1000(benchmark::State& state) {
  ItemWorld w(2, 0, 0, 0);
  GiveInvItem(w.game, 1, 1000);
  for (auto _ : state) {
    Type("1");
    Type("1000");
    if (!FinishCommand(w.game, DropCommand(w.game)) || !FinishCommand(w.game, GetCommand(w.game)))
      state.SkipWithError("failed");
    w.ClearOutput();
  }
  if (w.game.pc->inventory.Quantity(1) != 1000) state.SkipWithError("coins lost");
}
BENCHMARK(BM_DropAndGet1000)->Unit(benchmark::kMicrosecond);

// Picks the bottom item out of a cell that holds 1,000 item objects (the
// list, the choice, the removal), then puts it back.
void BM_GetFromCellOf1000(benchmark::State& state) {
  ItemWorld w(2, 0, 0, 0);
  for (int i = 0; i < 1000; ++i) CreateApplyItem(w.game, 1, w.game.playerX, w.game.playerY, 1);
  for (auto _ : state) {
    Type("1000");
    if (!FinishCommand(w.game, GetCommand(w.game))) state.SkipWithError("failed");
    state.PauseTiming();
    CreateApplyItem(w.game, 1, w.game.playerX, w.game.playerY, 1);
    w.game.pc->inventory.Find(1)->quantity = 0;
    w.ClearOutput();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GetFromCellOf1000)->Unit(benchmark::kMicrosecond);

// What the saved game holds: owned stacks and entries in bags.
void Counts(benchmark::State& state, const CGame& game) {
  int stacks = 0, entries = 0;
  for (const InvEntry& e : game.pc->inventory) stacks += e.quantity > 0;
  for (int id = 1; game.items && id <= game.items->Size(); ++id)
    if (const ItemObject* o = game.items->Get(id); o && o->contents) entries += int(o->contents->entries.size());
  state.counters["stacks"] = stacks;
  state.counters["bagged"] = entries;
}

void SaveBench(benchmark::State& state, int carried, int bags) {
  ItemWorld w(500, carried, bags, 20);
  for (auto _ : state)
    if (!SaveGame(w.game)) state.SkipWithError("SaveGame failed");
  Counts(state, w.game);
}

void LoadBench(benchmark::State& state, int carried, int bags) {
  ItemWorld w(500, carried, bags, 20);
  SaveGame(w.game);
  for (auto _ : state) {
    if (!LoadCurrentGame(w.game)) state.SkipWithError("LoadCurrentGame failed");
  }
  Counts(state, w.game);
}

// Today's game without items, and the same with 500 stacks and 50 bags.
void BM_SaveGameBare(benchmark::State& state) { SaveBench(state, 0, 0); }
void BM_SaveGameItems(benchmark::State& state) { SaveBench(state, 500, 50); }
void BM_LoadGameBare(benchmark::State& state) { LoadBench(state, 0, 0); }
void BM_LoadGameItems(benchmark::State& state) { LoadBench(state, 500, 50); }
BENCHMARK(BM_SaveGameBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGameItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGameBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGameItems)->Unit(benchmark::kMillisecond);
}  // namespace
