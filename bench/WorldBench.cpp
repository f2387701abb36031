// Maps at run time: loading a 256x256 map with 1,000 creatures, locations,
// vehicles and items (read, applied and stacked), leaving it with a full
// save of the game (and, for comparison, the same files written one by one
// with no transaction around them), and a step that redraws the view (the view itself draws
// nothing here: the figure is the game's own share of a move).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "ScratchScenario.h"
#include "platform/Files.h"
#include "play/FakeGameServices.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "play/movement/Movement.h"
#include "play/maps/Maps.h"
#include "play/NullMapView.h"
#include "text/Output.h"
#include "world/CharacterFile.h"
#include "world/GameDat.h"
#include "world/StackOrder.h"
#include "world/WorldPaths.h"

namespace {
using bench::ScratchScenario;
// A scenario with map 1 (256x256, 1,000 objects of each kind) and map 2.
class BigWorld {
  // Made first and gone last: the game lives in its directory.
  ScratchScenario scratch_;

 public:
  BigWorld() : scratch_("worldbench") {
    services.Connect(game);
    ScratchScenario::Write("scenario.dat", "QUORVELLIAN914 DATA V1\nSTARTMAP 1\n");
    ScratchScenario::Write("TILESET.dat",
                           "QUORVELLIAN914 DATA V1\nTS: 1 16 1\nT: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\n"
                           "T: 2 2 ; UNBLOCKED BLOCKED 0 \"Thing\"\n");
    ScratchScenario::Write("objdefs.dat",
                           "QUORVELLIAN914 DATA V1\nCLIST: 1\nC: 1 \"Rat\" 2 0 LAND WANDER 4 1 0 1 2 0 5 0\nEND\n"
                           "ILIST: 1\nI: 1 \"Coin\" 2 CURRENCY 1\nEND\n"
                           "VLIST: 1\nV: 1 \"Raft\" 2 1 WATER 1 0\nEND\n"
                           "LLIST: 1\nL: 1 \"Hut\" 2 NORMAL NORMAL 0\nEND\n");
    ScratchScenario::Write("MAPSET.dat", "QUORVELLIAN914 DATA V1\nM: 1 ;0 0\nM: 2 ;0 0\n");
    ScratchScenario::WriteUniformMap(1, 256, 256, 1);
    ScratchScenario::WriteUniformMap(2, 8, 8, 1);
    std::string text = "QUORVELLIAN914 DATA V1\nSAVE: 1\n";
    auto section = [&](const char* head, const char* fmt) {
      text += head;
      char line[96];
      for (int i = 0; i < 1000; ++i) {
        // Row 0 stays free for the walking benchmark.
        std::snprintf(line, sizeof line, fmt, i + 1, (i * 37) % 256, 1 + (i * 91) % 255);
        text += line;
      }
      text += "END\n";
    };
    section("CLIST: 1000\n", "C: %d 1 %d %d\n");
    section("LLIST: 1000\n", "L: %d 1 %d %d\n");
    section("VLIST: 1000\n", "V: %d 1 %d %d 10\n");
    section("ILIST: 1000\n", "I: %d 1 %d %d; 3 0\n");
    ScratchScenario::Write("map1.dat", text);
    ScratchScenario::Write("pc.dat", "QUORVELLIAN914 DATA V1\n!GENERAL\nDEF: 1 LAND\n!CHARACTER\nHP: 5 5\n");
    SetOutputCapture(&sink_);
    game.Initialize(&control_, 1, GameDisplays{&view_, nullptr, nullptr, nullptr});
    NewGameDChar(game);
  }
  ~BigWorld() { SetOutputCapture(nullptr); }

  FakeGameServices services;
  CGame game;

 private:
  std::string sink_;
  CGameUIControl control_;
  CNullMapView view_;
};

void BM_LoadMap(benchmark::State& state) {
  BigWorld w;
  for (auto _ : state) {
    // Without a saved copy the map comes from the scenario's files.
    ADeleteFile("save\\Default1\\map1.dat");
    if (!LoadMap(w.game, 1)) state.SkipWithError("LoadMap failed");
    benchmark::DoNotOptimize(w.game.qmap.get());
  }
  state.counters["objects"] = w.game.creatures->Count() + w.game.locations->Count() + w.game.vehicles->Count() +
                              w.game.items->Count();
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond);

void BM_LeaveMapWithSave(benchmark::State& state) {
  BigWorld w;
  for (auto _ : state) {
    state.PauseTiming();
    ADeleteFile("save\\Default1\\map1.dat");
    LoadMap(w.game, 1);
    state.ResumeTiming();
    if (!LeaveMap(w.game, false)) state.SkipWithError("LeaveMap failed");
  }
}
BENCHMARK(BM_LeaveMapWithSave)->Unit(benchmark::kMillisecond);

// The files that leaving the map saves (the version, save.dat, pc.dat, the
// map's objects and its stack order), each written safely on its own
// (temporary file, sync, rename, directory sync) with no manifest and no
// staging: the way the game saved before a save became one transaction, for
// the cost of the transaction against it.
bool SaveFileByFile(CGame& g) {
  const std::string dir = WorkingSaveDir(g.scenarioNumber) + "\\";
  g.pc->posMap = g.mapNumber;
  g.pc->posX = int16_t(g.playerX);
  g.pc->posY = int16_t(g.playerY);
  bool ok = true;
  if (g.scenario.saveVersion) ok &= AWriteFileAtomic(dir + "version.dat", SaveVersionText(&*g.scenario.saveVersion));
  ok &= AWriteFileAtomic(dir + "save.dat", SaveGameDatText(g.world, g.scenarioNumber));
  ok &= AWriteFileAtomic(dir + "pc.dat", SavePCText(*g.pc, g.scenario.defs.items.get()));
  ok &= AWriteFileAtomic(dir + MapDataFileName(g.mapNumber), MapFileText(g));
  const std::string stack = SaveQMapStackOrderText(*g.qmap, PlacedObjects(g));
  if (!stack.empty()) ok &= AWriteFileAtomic(dir + "qmstack" + std::to_string(g.mapNumber) + ".dat", stack);
  return ok;
}

void BM_LeaveMapWithSaveFileByFile(benchmark::State& state) {
  BigWorld w;
  for (auto _ : state) {
    state.PauseTiming();
    ADeleteFile("save\\Default1\\map1.dat");
    LoadMap(w.game, 1);
    state.ResumeTiming();
    if (!SaveFileByFile(w.game)) state.SkipWithError("a file could not be written");
  }
}
BENCHMARK(BM_LeaveMapWithSaveFileByFile)->Unit(benchmark::kMillisecond);

void BM_LoadAndLeave(benchmark::State& state) {
  BigWorld w;
  for (auto _ : state) {
    ADeleteFile("save\\Default1\\map1.dat");
    if (!LoadMap(w.game, 1) || !LeaveMap(w.game, false) || !LoadMap(w.game, 2)) state.SkipWithError("failed");
  }
}
BENCHMARK(BM_LoadAndLeave)->Unit(benchmark::kMillisecond);

void BM_MoveAndRedraw(benchmark::State& state) {
  BigWorld w;
  LoadMap(w.game, 1);
  w.game.playerX = 128;
  w.game.playerY = 0;
  int dx = 1, moved = 0;
  for (auto _ : state) {
    if (w.game.playerX >= 250) dx = -1;
    if (w.game.playerX <= 5) dx = 1;
    moved += MovePlayer(w.game, dx, 0) == 2;
    w.game.RedrawAll();
  }
  state.counters["moved"] = benchmark::Counter(moved, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MoveAndRedraw);
}  // namespace
