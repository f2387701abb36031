// Runs arbitrary script text against a small running game: the world
// commands (teleports, tiles, map objects, world settings) and everything
// else the interpreter reaches, with no waits for input and a bound on the
// steps of each input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "play/objects/Objects.h"
#include "FuzzTempDir.h"
#include "ScriptWorldGame.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptEngine.h"
#include "text/Output.h"

namespace {
int NoKey() { return 0; }
const char* NoLine(int) { return ""; }
bool No() { return false; }
void NoSleep(int) {}
int NoASleep(unsigned) { return 1; }
int NoPump() { return 1; }
constexpr uint64_t StepBudget = 20000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    const std::string& dir = FuzzTempDir();
    if (chdir(dir.c_str()) != 0) return false;
    ScriptIO& io = ScriptInputOutput();
    io.getKey = NoKey;
    io.inputLine = NoLine;
    io.askYesNo = No;
    io.askYesNoStrict = No;
    io.waitAnyKey = NoKey;
    io.sleepSync = NoSleep;
    io.sleepAsync = NoASleep;
    io.pumpMessages = NoPump;
    return system("mkdir -p DATA1 save") == 0;
  }();
  if (!ready || size > 4096) return 0;
  static std::string sink;
  SetOutputCapture(&sink);
  {
    ScriptWorldGame world(16);
    std::unique_ptr<ScriptList> list =
        ScriptWorldGame::Script(std::string(reinterpret_cast<const char*>(data), size));
    if (list) {
      // Enough steps for every command of the longest script many times
      // over; a loop that resets its own safety count ends here.
      world.scripts->Context().stepBudget = StepBudget;
      RunScript(world.scripts->Context(), list.get());
    }
    // The stack map and the lists stay in step whatever ran.
    CGame& game = world.game;
    if (!game.map || !game.qmap) __builtin_trap();
    for (int id = 1; id <= game.creatures->Size(); ++id) {
      const CreatureObject* c = game.creatures->Get(id);
      if (c && !c->off && (!game.qmap->Inside(c->x, c->y) || !CreatureAt(game, c->x, c->y))) __builtin_trap();
    }
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
