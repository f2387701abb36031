// The run entry points, the turn script and the game-command dispatcher.
#include <memory>

#include "data/DataStrings.h"
#include "platform/Files.h"
#include "platform/Frame.h"
#include "scripting/GameCommands.h"
#include "scripting/NeutralScriptWorld.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptLoader.h"
#include "text/Output.h"

// Without a world, the context creates and owns an empty NeutralScriptWorld, so World() always has
// an object to answer.
ScriptContext::ScriptContext(ScriptWorld* world, uint16_t scenario) : world_(world), scenario_(scenario) {
  if (!world_) {
    ownWorld_ = std::make_unique<NeutralScriptWorld>();
    world_ = ownWorld_.get();
  }
}

ScriptContext::~ScriptContext() = default;

namespace {
// Whether a run may take one more step: not once the quit is asked for or
// the step budget is spent. Now and then the window's messages go through
// first, so that a close can ask for the quit.
bool MayStep(ScriptContext& game) {
  // A budget of 0 means no limit; otherwise the run stops once stepsTaken reaches it.
  if (game.stepBudget != 0 && game.stepsTaken >= game.stepBudget) return false;
  // The count is raised before the test, so the window messages are handled on every
  // PumpInterval-th step of the whole context, not of each run.
  if (++game.stepsTaken % ScriptContext::PumpInterval == 0) ScriptInputOutput().pumpMessages();
  return !QuitRequested();
}

void RedrawIfNeeded(ScriptContext& game) {
  // The flag is cleared before the redraw, so a failed redraw prints once and is not retried on
  // each later step.
  if (game.redrawMode == 0 || !game.needRedraw) return;
  game.needRedraw = false;
  if (!game.World().Redraw()) PrintLine("SCRIPT ERROR (Redraw): failed");
}
}  // namespace

bool RunScript(ScriptContext& game, ScriptList* list) {
  if (!list) return false;
  ScriptEngine* engine = nullptr;
  std::unique_ptr<ScriptEngine> nested;
  // Depth 0 resets and reuses the context's main engine. Each nested run gets a fresh engine that
  // is freed on return, up to MaxNesting levels in all.
  if (game.depth == 0) {
    game.mainEngine.Reset();
    engine = &game.mainEngine;
  } else if (game.depth < ScriptContext::MaxNesting) {
    nested = std::make_unique<ScriptEngine>();
    engine = nested.get();
  } else {
    PrintLine("ERROR (RunScript): Too many script engine instances nested (%d)", game.depth);
    game.redrawMode = 1;
    return false;
  }
  // The depth is raised before the first step, so a game command that runs another script gets a
  // nested engine.
  ++game.depth;
  engine->Attach(list);
  while (!engine->Halted() && MayStep(game)) {
    ScriptLine* line = engine->Step();
    // Step gives no line for the lines the engine ran itself; only game commands reach the
    // dispatcher.
    if (!line) continue;
    if (!ExecuteGameCommand(game, *engine, *line)) {
      --game.depth;
      // After a failure, the main engine is reset so that none of its state reaches the next
      // top-level run.
      if (!nested) engine->Reset();
      game.redrawMode = 1;
      return false;
    }
    RedrawIfNeeded(game);
  }
  // lastResult is set only when the run ends normally; RunScriptFileState returns it.
  game.lastResult = engine->resultState;
  --game.depth;
  // The main engine lets go of the list, because every caller frees the list after this returns.
  if (!nested) engine->Attach(nullptr);
  game.redrawMode = 1;
  return true;
}

bool RunScriptWithType(ScriptContext& game, ScriptList* list, uint8_t type, bool freeAfter) {
  game.scriptType = type;
  const bool ok = RunScript(game, list);
  // Afterwards the type is ScriptTypeNone, not the caller's earlier type, which RunScriptFP
  // restores instead.
  game.scriptType = ScriptTypeNone;
  // The list is freed whether the run succeeded or failed.
  if (freeAfter) FreeScript(list);
  if (!ok) PrintLine("ERROR (RunScript): Could not run script");
  return ok;
}

bool RunScriptNumber(ScriptContext& game, uint16_t number, uint8_t type) {
  std::unique_ptr<ScriptList> list(LoadScriptNumber(game.Scenario(), number));
  if (!list) {
    PrintLine("ERROR (RunScript): Could not load script %d", number);
    return false;
  }
  game.scriptType = type;
  const bool ok = RunScript(game, list.get());
  game.scriptType = ScriptTypeNone;
  if (!ok) PrintLine("ERROR (RunScript): Could not run script");
  return ok;
}

bool RunScriptFile(ScriptContext& game, const std::string& name, bool silent) {
  const std::string path = ScenarioFile(game.Scenario(), name);
  // In silent mode, a missing file counts as success and prints nothing.
  if (silent && !AFileExists(path)) return true;
  // A name that is not relative to the scenario is never loaded and gives the load error.
  std::unique_ptr<ScriptList> list(IsScenarioRelativeName(name) ? LoadScriptFile(path, game.Scenario()) : nullptr);
  if (!list) {
    PrintLine("ERROR (RunScript): Could not load script %s", path.c_str());
    return false;
  }
  if (!RunScript(game, list.get())) {
    PrintLine("ERROR (RunScript): Could not run script");
    return false;
  }
  return true;
}

int RunScriptFileState(ScriptContext& game, const std::string& name) {
  const std::string path = ScenarioFile(game.Scenario(), name);
  // Returns -1 when there is nothing to run, StateError when the run fails, and otherwise the
  // state the script ended with.
  if (!IsScenarioRelativeName(name) || !AFileExists(path)) return -1;
  std::unique_ptr<ScriptList> list(LoadScriptFile(path, game.Scenario()));
  if (!list) return -1;
  if (!RunScript(game, list.get())) return StateError;
  return game.lastResult;
}

bool RunScriptFP(ScriptContext& game, const std::string& path, uint8_t type, bool silent) {
  if (silent && !AFileExists(path)) return true;
  std::unique_ptr<ScriptList> list(LoadScriptFile(path, game.Scenario()));
  if (!list) {
    PrintLine("ERROR (RunScriptFP): Could not load script %s", path.c_str());
    return false;
  }
  // The caller's type is put back, so a nested call leaves the outer run's type as it was.
  const uint8_t previous = game.scriptType;
  game.scriptType = type;
  const bool ok = RunScript(game, list.get());
  game.scriptType = previous;
  if (!ok) PrintLine("ERROR (RunScriptFP): Could not run script");
  return ok;
}

bool RunScriptFPName(ScriptContext& game, const std::string& name, uint8_t type, bool silent) {
  if (!IsScenarioRelativeName(name)) {
    PrintLine("ERROR (RunScriptFP): Could not load script %s", ScenarioFile(game.Scenario(), name).c_str());
    return false;
  }
  return RunScriptFP(game, ScenarioFile(game.Scenario(), name), type, silent);
}

bool RunScriptFPSuffix(ScriptContext& game, const std::string& suffix, uint8_t type, bool silent) {
  // A suffix of "7" runs "script7.dat" from the scenario.
  return RunScriptFPName(game, "script" + suffix + ".dat", type, silent);
}

bool SetTurnScript(ScriptContext& game, uint16_t number) {
  // Number 0 removes the turn script and resets its engine, but keeps the engine object for later
  // use.
  if (number == 0) {
    if (game.turnEngine) game.turnEngine->Reset();
    game.turnScript.reset();
    return true;
  }
  std::unique_ptr<ScriptList> list(LoadScriptNumber(game.Scenario(), number));
  // When the load fails, the current turn script stays in place.
  if (!list) return false;
  if (game.turnEngine)
    game.turnEngine->Reset();
  else
    game.turnEngine = std::make_unique<ScriptEngine>();
  game.turnScript = std::move(list);
  game.turnEngine->Attach(game.turnScript.get());
  return true;
}

bool RunTurnScript(ScriptContext& game) {
  ScriptEngine* engine = game.turnEngine.get();
  // With no engine, no script or a halted script, there is nothing to run, and that counts as
  // success.
  if (!engine || !engine->Script() || engine->Halted()) return true;
  // The engine's safety count starts again each turn.
  engine->safetyCount = 0;
  bool ok = true;
  while (!engine->Halted() && MayStep(game)) {
    ScriptLine* line = engine->Step();
    if (line) {
      if (!ExecuteGameCommand(game, *engine, *line)) {
        ok = false;
        break;
      }
      RedrawIfNeeded(game);
    }
    // A wait ends this turn's run; the engine keeps its place and goes on at the next call.
    if (engine->waitCount != 0) break;
  }
  game.redrawMode = 1;
  return ok;
}

bool CheckRunTurnScript(ScriptContext& game) {
  // During an extra turn, the turn script is not run.
  if (game.World().ExtraTurn()) return true;
  if (!RunTurnScript(game)) {
    PrintLine("ERROR (CheckRunTurnScript): RunTurnScript failed");
    return false;
  }
  return true;
}

bool RunScriptCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line, bool allowRedraw) {
  // ExecuteLine runs the script-level commands itself and hands back only a line that is a game
  // command.
  ScriptLine* game_line = engine.ExecuteLine(line);
  if (!game_line) return true;
  if (!ExecuteGameCommand(game, engine, *game_line)) return false;
  // Unlike RedrawIfNeeded, this does not look at redrawMode; only the caller's allowRedraw
  // decides.
  if (allowRedraw && game.needRedraw) {
    game.needRedraw = false;
    if (!game.World().Redraw()) PrintLine("SCRIPT ERROR (Redraw): failed");
  }
  return true;
}

bool ExecuteGameCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  // The command code is looked up in the context's table; an unknown code prints its number and
  // fails through GameFail.
  if (GameCommandHandler run = game.commands.Find(line.command)) return run(game, engine, line);
  PrintLine("SCRIPT ERROR: Invalid command (%d)", line.command);
  return GameFail(engine);
}
