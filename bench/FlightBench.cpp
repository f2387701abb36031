// The landing sweep of a craft come down from space over a 256x256 map:
// the party is moved over every cell in turn, each move a map change on the
// same map, a redraw (of a view that draws nothing: the game's share) and a
// key poll on the headless backend's clock, until the last poll lands it.
// Reported: cells per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "graphics/TileSet.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/HeadlessBackend.h"
#include "play/FakeGameServices.h"
#include "play/Game.h"
#include "play/NullMapView.h"
#include "play/vehicles/Flight.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {
constexpr int Side = 256;
constexpr int Cells = Side * Side;

struct SweepWorld {
  SweepWorld() {
    services.Connect(game);
    SetOutputCapture(&out);
    tiles.Init(4, 1, 0);
    auto* grass = new CTile;
    grass->terrain = CapabilityLand;
    tiles.AddFree(1, grass);
    game.displays_.tiles = &tiles;
    game.displays_.overhead = &view;
    game.map = std::make_unique<CMap>();
    game.map->cells.Init(Side, Side, 2);
    for (int y = 0; y < Side; ++y)
      for (int x = 0; x < Side; ++x) game.map->SetTile(x, y, 1);
    game.qmap = std::make_unique<QMap>(Side, Side);
    game.overlay.assign(size_t(Cells), 0);
    game.vehicles = std::make_unique<VehicleList>(4);
    game.pc = std::make_unique<PCRecord>();
    game.pc->body.hp = 10;
    game.mapNumber = 1;
    game.playerMayAct = true;
    def.landingTerrain = CapabilityLand;
    def.name = "Lander";
    craft.def = &def;
  }
  ~SweepWorld() { SetOutputCapture(nullptr); }
  std::string out;
  CTileSet tiles;
  CNullMapView view;
  FakeGameServices services;
  CGame game;
  VehicleDef def;
  VehicleObject craft;
};
}  // namespace

static void BM_LandingSweep256(benchmark::State& state) {
  SweepWorld world;
  // Every cell is visited once; the poll at the last one finds the L.
  const std::string keys = "<wait:" + std::to_string((Cells - 1) * 100) + "> l";
  for (auto _ : state) {
    state.PauseTiming();
    ResetFrameForTests();
    std::string error;
    SetBackend(CreateHeadlessBackend(keys, error));
    CreateWindow(WindowCaption, false, false, 64, 48, nullptr);
    world.out.clear();
    state.ResumeTiming();
    // Landed after the whole sweep: back at the first cell, a full sweep of
    // the virtual clock later.
    if (LandingSweep(world.game, world.craft) != 1 || world.out.find("LAND Lander.") == std::string::npos ||
        world.game.playerX != 0 || world.game.playerY != 0 || Backend()->Ticks() != uint64_t(Cells) * 100)
      state.SkipWithError("the sweep did not land after visiting every cell");
    benchmark::DoNotOptimize(world.game.playerX);
  }
  SetBackend(nullptr);
  ResetFrameForTests();
  state.counters["cells/s"] = benchmark::Counter(double(state.iterations()) * Cells, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LandingSweep256)->Unit(benchmark::kMillisecond);
