// Script interpreter throughput on a loop of world commands (position tests,
// tile tests and tile changes) on a 256 x 256 map, beside BM_InterpreterLoop
// of ScriptBench.cpp.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../fuzz/ScriptWorldGame.h"
#include "scripting/ScriptContext.h"
#include "text/Output.h"

namespace {
// Each run executes exactly `commands` lines, then the safety limit ends it.
void BM_WorldCommandLoop(benchmark::State& state) {
  const int commands = 200000;
  ScriptWorldGame world(256);
  std::unique_ptr<ScriptList> list = ScriptWorldGame::Script(
      "1 SetSafety " + std::to_string(commands) +
      "\n"
      "2 CheckPos 0 1 1 4\n"
      "3 M never\n"
      "4 CheckTile 1 PC 6 -XOS 200 -YOS 100\n"
      "5 M never\n"
      "6 AlterTiles 1 10 10 25 25\n"
      "7 CheckTile 2 3 40 9\n"
      "8 M never\n"
      "9 Pos 200 200 -TAG 2 -CHECKTILE 1 -ALTERTILE 1\n");
  ScriptContext& context = world.scripts->Context();
  std::string sink;
  SetOutputCapture(&sink);
  for (auto _ : state) {
    RunScript(context, list.get());
    sink.clear();
  }
  SetOutputCapture(nullptr);
  state.SetItemsProcessed(state.iterations() * commands);
}
BENCHMARK(BM_WorldCommandLoop)->Unit(benchmark::kMillisecond);
}  // namespace
