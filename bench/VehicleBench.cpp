// Sailing: 1,000 steps of a boat that the wind drives (wind type 1: no
// headway in a calm, an extra delay with the wind behind it) over a
// generated 256x256 sea that wraps at its edges, with wind on in the
// scenario (it changes every few turns, calm one time in five). The keys go
// straight to the game's key handler with no display. Reported: steps per
// second (every arrow key, moved or held by a calm, after which the party
// passes a turn) and the share of arrow keys that moved the boat.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "ScratchScenario.h"
#include "data/BArray.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/Random.h"
#include "play/FakeGameServices.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/commands/Commands.h"
#include "play/NullMapView.h"
#include "play/TurnCycle.h"
#include "text/Output.h"

namespace {
using bench::ScratchScenario;
class SeaWorld {
  // Made first and gone last: the game lives in its directory.
  ScratchScenario scratch_;

 public:
  SeaWorld() : scratch_("vehiclebench") {
    ScratchScenario::Write("scenario.dat", "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nVERBOSITY 0\nWIND 1\nWINDCALM 20\n");
    ScratchScenario::Write("TILESET.dat",
                           "QUORVELLIAN914 DATA V1\nFS: 1 16 16 4 8\nF: 1 2\nEND\n"
                           "TS: 1 16 1\nT: 1 1 ; UNBLOCKED WATER 0 \"Sea\"\nT: 2 2 ; UNBLOCKED UNBLOCKED 0 \"Boat\"\n");
    ScratchScenario::Write("objdefs.dat",
                           "QUORVELLIAN914 DATA V1\nVLIST: 1\nV: 1 \"Sloop\" 2 0 WATER 0.5 0\nWIND: 1\nHP: 40\nAC: 3\n"
                           "VSOUND: 2 0\nEND\n");
    ScratchScenario::Write("MAPSET.dat", "QUORVELLIAN914 DATA V1\nM: 1 ;128 128\nB: ALL ; NONE ; WRAP\n");
    for (int f = 1; f <= 2; ++f) {
      CBArray frame;
      frame.Init(16, 16, 4);
      frame.Save("DATA1\\" + std::to_string(f) + ".til");
    }
    ScratchScenario::WriteUniformMap(1, 256, 256, 1);
    ScratchScenario::Write("map1.dat", "QUORVELLIAN914 DATA V1\nSAVE: 1\nWIND: 2\nVLIST: 4\nV: 1 1 128 128 40\nEND\n");
    ScratchScenario::Write("pc.dat",
                           "QUORVELLIAN914 DATA V1\n!GENERAL\nDEF: 1 LAND\n!CHARACTER\nNAME: Bench\nHP: 30000 30000\n");
    SetOutputCapture(nullptr);
    SetOutput(nullptr);
    SeedRandom(914);
    game_.Initialize(&control_, 1, GameDisplays{&view_, nullptr, nullptr, nullptr});
    services_.Connect(game_, nullptr, &turns_);
    NewGameDChar(game_);
    game_.StartPlay();
    game_.arrival.mark = false;
    HandleOverheadKey(game_, 'B');
    if (!game_.pc || !game_.pc->vehicle) std::abort();
  }
  ~SeaWorld() {}
  CGame& Game() { return game_; }

 private:
  FakeGameServices services_;
  CGame game_;
  CTurnCycle turns_{game_};
  CGameUIControl control_;
  CNullMapView view_;
};

void BM_SailWithWind(benchmark::State& state) {
  SeaWorld world;
  CGame& game = world.Game();
  static const int arrows[4] = {keys::Up, keys::Right, keys::Down, keys::Left};
  long long steps = 0, moves = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const int x = game.playerX, y = game.playerY;
      game.pc->body.hp = 30000;
      HandleOverheadKey(game, arrows[(i / 7) & 3]);
      const bool moved = game.playerX != x || game.playerY != y;
      moves += moved;
      // Becalmed: the crew waits a turn for the wind.
      if (!moved) HandleOverheadKey(game, keys::Space);
      ++steps;
    }
  }
  state.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
  state.counters["moved%"] = steps ? 100.0 * double(moves) / double(steps) : 0.0;
}
BENCHMARK(BM_SailWithWind)->Unit(benchmark::kMillisecond);
}  // namespace
