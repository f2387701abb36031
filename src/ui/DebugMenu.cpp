/*
 * Debug commands for cheat mode: a one-key menu that toggles NPC AI, visibility, cheat mode and
 * debug messages, plus two line consoles. One console passes each typed command to the plug-in
 * manager and prints its reply; the other runs each typed line as a script. The menu and the
 * script console return Done and do nothing unless cheat mode is on. Both consoles loop until an
 * empty line or a quit request, then return NoTurn.
 */
#include "ui/DebugMenu.h"

#include <memory>
#include <string>

#include "data/TextDataFile.h"
#include "platform/Frame.h"
#include "platform/Keys.h"
#include "play/Game.h"
#include "play/plugins/PlugInManager.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptLoader.h"
#include "text/GetString.h"
#include "text/Output.h"
#include "ui/DebugOptionsMenu.h"

namespace {
void ConsoleHead(const char* title) {
  PrintLine("%s", title);
  PrintLine("(<Return> to exit)");
  PrintNewLine();
}

// One typed line in the preferred OVERTYPE editor; `initial` (may be none)
// is offered for editing. Empty when the player leaves.
std::string ConsoleLine(const char* initial) {
  Print("> ");
  // Sized for the longest line the editor accepts plus the terminating null.
  char text[InputLineMax + 1];
  if (!InputTextMode(text, initial, InputModeOvertype)) return std::string();
  return text;
}

int ToggleCheatMode(CGame& game) {
  ScenarioConfig& config = game.scenario.config;
  // Debug movement can only be left with cheat mode on.
  if (config.cheat && game.debugMove) {
    PrintLine("Leave debug movement (Tab) first");
    return 1;
  }
  config.cheat = !config.cheat;
  PrintLine("CHEAT: %d", config.cheat);
  return 1;
}
}  // namespace

CommandResult ShowDebugMenu(CGame& game, const DebugMenuServices& services) {
  if (!game.scenario.config.cheat) return CommandResult::Done;
  PrintLine("DEBUG MENU");
  PrintLine("*** Debug Menu ***");
  PrintLine("P: Plugin console");
  PrintLine("N: Toggle NPC AI");
  PrintLine("V: Toggle visibility");
  PrintLine("C: Toggle cheat mode");
  PrintLine("D: Toggle debug messages");
  PrintLine("ESC: Exit");
  Print("> ");
  const int key = GetKey();
  if (key == 0) return CommandResult::Done;
  // Only capital letters are echoed; any other key just ends the prompt line.
  if (key >= 'A' && key <= 'Z') PrintLine("%c", key);
  else PrintNewLine();
  switch (key) {
    case 'P': return PluginConsole(game);
    case 'N':
      game.turn.ai.npcAI = !game.turn.ai.npcAI;
      PrintLine("NPC AI: %d", game.turn.ai.npcAI);
      break;
    case 'V': {
      uint8_t& visibility = game.scenario.config.visibility;
      visibility = !visibility;
      PrintLine("VISIBILITY: %d", visibility);
      if (services.setLineOfSight) services.setLineOfSight(visibility != 0);
      // Changing visibility needs the whole map redrawn, and a failed redraw makes the command
      // fail.
      if (!game.RedrawAll()) return CommandResult::Failed;
      break;
    }
    case 'C':
      ToggleCheatMode(game);
      break;
    case 'D':
      PrintLine(ToggleDebugMode() ? "DBG ON" : "DBG OFF");
      break;
    default:
      break;
  }
  return CommandResult::NoTurn;
}

CommandResult PluginConsole(CGame& game) {
  if (!game.plugIns) {
    PrintLine("ERROR (PluginConsole): Plugin manager not created");
    return CommandResult::NoTurn;
  }
  ConsoleHead("*** Plugin Console ***");
  std::string previous;
  bool offerPrevious = false;
  for (;;) {
    const std::string typed = ConsoleLine(offerPrevious ? previous.c_str() : nullptr);
    offerPrevious = false;
    if (typed.empty() || QuitRequested()) break;
    // Typing e sends nothing and offers the last command for editing at the next prompt.
    if (typed == "e") {
      offerPrevious = true;
      continue;
    }
    // Typing !! sends the last command again unchanged; any other line becomes the last command
    // and is sent.
    if (typed != "!!") previous = typed;
    // The plug-ins' reply is their own text: printed literally.
    if (std::optional<std::string> reply = game.plugIns->Command(previous)) PrintLine("%s", reply->c_str());
    else PrintLine("WARNING (PluginConsole): No plugin returned a value");
  }
  return CommandResult::NoTurn;
}

CommandResult ScriptConsole(CGame& game, ScriptContext* scripts) {
  if (!game.scenario.config.cheat) return CommandResult::Done;
  if (!scripts) {
    PrintLine("ERROR (ScriptConsole): Script interpreter not created");
    return CommandResult::NoTurn;
  }
  ConsoleHead("*** Script Console ***");
  for (;;) {
    const std::string typed = ConsoleLine(nullptr);
    if (typed.empty() || QuitRequested()) break;
    // The typed command becomes a script of one line.
    TextDataFile file;
    file.OpenText("1\n1 " + typed + "\nEND\n");
    // The script is owned here and freed after each line, whether or not it ran.
    std::unique_ptr<ScriptList> script(ReadScriptBody(file, scripts->Scenario(), 0, "console"));
    if (!script) continue;  // the loader said why
    // A failed run is not reported here, and the console just asks for the next line.
    if (!RunScriptWithType(*scripts, script.get(), ScriptTypeNone, false)) continue;
  }
  return CommandResult::NoTurn;
}
