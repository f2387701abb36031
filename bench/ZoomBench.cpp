// A zoom fight entered and left over and over: the party attacks the world
// creature, a pack of 40 is set down on a 44 x 44 zoom map, one world turn
// passes there (40 creature turns), and the party retreats, the survivors
// recorded (and met again by the next fight). Reported: time per cycle.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "CapturedGame.h"
#include "ScratchScenario.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/NullMapView.h"
#include "play/TurnCycle.h"
#include "play/zoom/ZoomFight.h"
#include "play/zoom/ZoomSaves.h"
#include "text/GetString.h"
#include "text/Output.h"

namespace {
using bench::ScratchScenario;

class ZoomWorld {
  // Made first and gone last: the game lives in its directory.
  ScratchScenario scratch_;

 public:
  ZoomWorld() : scratch_("zoombench") {
    ScratchScenario::Write("scenario.dat",
                           "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nCCPOINTS: 60\nVERBOSITY 0\nAIATTACKTYPE ZOOM\n"
                           "ZOOMENEMIES 40\n");
    ScratchScenario::Write("TILESET.dat",
                           "QUORVELLIAN914 DATA V1\nTS: 1 16 1\nT: 1 1 ; UNBLOCKED LAND 0 \"Sand\"\n"
                           "T: 2 1 ; UNBLOCKED BLOCKED 0 \"Wolf\"\n");
    ScratchScenario::Write("objdefs.dat",
                           "QUORVELLIAN914 DATA V1\nCLIST: 2\nC: 1 \"Wolf\" 2 0 LAND HOSTILE 8 3 2 1 4 0 15 0\nEND\n");
    ScratchScenario::Write("MAPSET.dat", "QUORVELLIAN914 DATA V1\nM: 1 ;10 10\nM: 2 ;22 42\nB: ALL ; FILL 1 ;\n");
    ScratchScenario::WriteUniformMap(1, 32, 32, 1);
    ScratchScenario::WriteUniformMap(2, 44, 44, 1);
    ScratchScenario::Write("map1.dat", "QUORVELLIAN914 DATA V1\nSAVE: 1\nCLIST: 8\nC: 0 1 11 10\nEND\n");
    ScratchScenario::Write("map2.dat", "QUORVELLIAN914 DATA V1\nAIATTACKTYPE: NORMAL\n");
    ScratchScenario::Write("zoommapdef0.dat", "QUORVELLIAN914 DATA V1\nDEFS: 1\nE:\nMAP: 2\n");
    ScratchScenario::Write("pc.dat", "QUORVELLIAN914 DATA V1\n!GENERAL\nDEF: 1 LAND\n!CHARACTER\nHP: 30000 30000\n");
    SeedRandom(7);
    play_.Start();
    UseTurns(play_.game, turns_);
  }
  void ClearOutput() { play_.ClearOutput(); }

 private:
  bench::CapturedGame play_;
  CTurnCycle turns_{play_.game};

 public:
  CGame& game = play_.game;
};

void BM_ZoomFightCycle40(benchmark::State& state) {
  ZoomWorld w;
  CGame& g = w.game;
  int placed = 0;
  for (auto _ : state) {
    CreatureObject* wolf = CreatureAt(g, 11, 10);
    if (!wolf) {
      state.SkipWithError("the world creature is gone");
      break;
    }
    ZoomStart start;
    start.enemy = wolf;
    start.partyAttacked = true;
    if (!DoStaticZoomMap(g, start)) {
      state.SkipWithError("DoStaticZoomMap failed");
      break;
    }
    placed = g.zoom.enemyCount;
    g.EndTurn();
    if (!ZoomForcedRetreat(g)) {
      state.SkipWithError("retreat failed");
      break;
    }
    g.playerX = 10;
    g.playerY = 10;
    if (g.pc) g.pc->body.hp = 30000;
    w.ClearOutput();
  }
  state.counters["enemies"] = placed;
  state.counters["records"] = double(ZoomSurvivorsOf(g, 1).size());
}
BENCHMARK(BM_ZoomFightCycle40)->Unit(benchmark::kMicrosecond);
}  // namespace
