// The functions the engine exports to plug-ins (plugins/korva_plugin.h).
// They act on the API game; without one they do nothing. Texts from
// plug-ins are printed literally, never used as a format.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "korva_plugin.h"
#include "platform/RandomInt.h"
#include "play/Game.h"
#include "play/plugins/PlugInApi.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptLoader.h"
#include "text/GetString.h"
#include "text/Output.h"

// C linkage and default visibility let a plug-in library resolve these functions by their plain
// names once the engine is loaded.
#define KORVA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The replies of APICommand: valid until the next call.
char replyBuffer[512];

// What the latest APIScriptCommand left: its result state and the jump it asked for.
struct ScriptCommandResult {
  // False until an APIScriptCommand has run for the current game; GetScriptState then prefers this
  // state to the interpreter's.
  bool ran = false;
  uint8_t state = StateNorm;
  // The jump tag the latest script command asked for; 0 until one has run.
  uint16_t tag = 0;
} lastScriptCommand;

// Set by SetAPIGame, cleared by ReleaseAPIGame; every export returns early while it is null.
CGame* apiGame = nullptr;

// Each reply overwrites the one before it in the shared buffer; snprintf cuts text at 511
// characters.
const char* Reply(int value) {
  std::snprintf(replyBuffer, sizeof replyBuffer, "%d", value);
  return replyBuffer;
}

const char* Reply(const char* text) {
  std::snprintf(replyBuffer, sizeof replyBuffer, "%s", text);
  return replyBuffer;
}

// Returns null so a command can hand its result straight back to the plug-in.
const char* Underrun() {
  PrintLine("ERROR (APICommand): Argument underrun");
  return nullptr;
}

// Text that is not a number, including a missing argument's "", reads as 0.
int Number(const char* text) { return int(std::strtol(text, nullptr, 10)); }

const char* StateWord(int state) {
  switch (state) {
    case StateNorm: return "NORM";
    case StateError: return "ERROR";
    case StateAbort: return "ABORT";
    // StateInc is reported as "ENC"; an unknown state has no word, so GetScriptState answers null.
    case StateInc: return "ENC";
    default: return nullptr;
  }
}
}  // namespace

CGame* APIGame() { return apiGame; }
void SetAPIGame(CGame* game) { apiGame = game; }
ScriptContext* APIScripts() {
  if (!apiGame) return nullptr;
  return apiGame->Scripts().Interpreter();
}

void ReleaseAPIGame(const CGame* game) {
  // Releasing a game that is not the current one changes nothing, so it cannot detach a newer
  // game.
  if (!game || apiGame != game) return;
  apiGame = nullptr;
  lastScriptCommand = {};
}

KORVA_EXPORT int APIAppTest(void) {
  if (!APIGame()) return 0;
  return PrintLine("APIAppTest");
}

KORVA_EXPORT int APIMessage(const char* text, int newline) {
  if (!APIGame()) return 0;
  if (!text) text = "";
  return newline ? PrintLine("%s", text) : Print("%s", text);
}

KORVA_EXPORT const char* APICommand(const char* command, int argc, const char** argv) {
  CGame* game = APIGame();
  if (!game || !command) return nullptr;
  // A negative count or a null argv is treated as no arguments; arg(i) then gives "" for any index
  // past argc or a null entry.
  if (argc < 0 || !argv) argc = 0;
  auto arg = [&](int i) { return i < argc && argv[i] ? argv[i] : ""; };
  const std::string_view name = command;
  if (name == "Message") {
    if (argc < 1) return Underrun();
    PrintLine("%s", arg(0));
    return nullptr;
  }
  // Input hands back InputLine's own text, not the reply buffer.
  if (name == "Input") return InputLine(InputLineMax);
  if (name == "InputKey") return Reply(GetKey());
  if (name == "RandomInt") {
    if (argc < 2) return Underrun();
    return Reply(RandomInt(Number(arg(0)), Number(arg(1))));
  }
  // Without an interpreter, the commands that need one answer null.
  ScriptContext* scripts = APIScripts();
  if (name == "GetScriptTag") return Reply(lastScriptCommand.tag);
  if (name == "GetScriptState") {
    int state = StateNorm;
    // Priority: the latest plug-in script command's state, else the interpreter's last result,
    // else NORM.
    if (lastScriptCommand.ran) state = lastScriptCommand.state;
    else if (scripts) state = scripts->lastResult;
    const char* word = StateWord(state);
    return word ? Reply(word) : nullptr;
  }
  // Paths longer than 31 characters are cut by snprintf.
  char path[32];
  if (name == "GetWorkDir") {
    std::snprintf(path, sizeof path, "save\\Default%d", game->scenarioNumber);
    return Reply(path);
  }
  if (name == "GetDataDir") {
    std::snprintf(path, sizeof path, "DATA%d", game->scenarioNumber);
    return Reply(path);
  }
  if (name == "GetFlag") {
    uint8_t value = 0;
    // A missing argument asks for flag 0; a flag the world cannot read answers null.
    if (!scripts || !scripts->World().GetFlag(Number(arg(0)), &value)) return nullptr;
    return Reply(value);
  }
  if (name == "GetDarkness") return Reply(game->mapData.dark);
  if (name == "GetItemCount") {
    const int id = Number(arg(0));
    // Only ids of items the scenario defines are counted; others answer null.
    if (!scripts || !game->scenario.defs.items || !game->scenario.defs.items->Find(id)) return nullptr;
    return Reply(scripts->World().ItemCount(id));
  }
  PrintLine("ERROR (APICommand): Invalid command (%s)", command);
  return nullptr;
}

KORVA_EXPORT int APIScriptCommand(const char* name, int argc, const char** argv) {
  ScriptContext* scripts = APIScripts();
  if (!APIGame() || !scripts) return 0;
  if (argc < 0 || !argv) argc = 0;
  // Arguments beyond MaxScriptArgs are dropped.
  if (argc > MaxScriptArgs) argc = MaxScriptArgs;
  ScriptLine line;
  // A null name looks up no command and runs as command 0.
  line.command = name ? FindScriptCommand(name) : 0;
  for (int i = 0; i < argc; ++i) line.args.emplace_back(std::string(argv[i] ? argv[i] : ""));
  // An interpreter of its own: a jump the command asks for is kept for the
  // plug-in and never moves a script that runs on the game's engines.
  ScriptEngine engine;
  const bool ok = RunScriptCommand(*scripts, engine, line, true);
  // The result is recorded whether the command succeeded or not, replacing what any earlier
  // command left.
  lastScriptCommand = {true, engine.resultState, engine.pendingTag};
  return ok ? 1 : 0;
}
