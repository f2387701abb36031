#pragma once
// The debug menu of play (F12) and the script console (Shift+F12), both
// offered only when the scenario enables cheat mode (CHEAT). The menu toggles
// the creatures' turns, the line-of-sight view and cheat mode itself, the
// debug messages, and opens the plug-in console. Each leaves the UI mode
// and the current output as it found them and says what it did: NoTurn (the
// prompt follows) once shown, Done when not offered.
#include <functional>

#include "play/commands/CommandResult.h"

class CGame;
class ScriptContext;

struct DebugMenuServices {
  // The overhead view's line of sight follows VISIBILITY.
  std::function<void(bool on)> setLineOfSight;
};

CommandResult ShowDebugMenu(CGame& game, const DebugMenuServices& services);
// Sends typed lines to the plug-ins until an empty line: "!!" sends the
// previous line again, "e" offers it for editing.
CommandResult PluginConsole(CGame& game);
// Runs typed script command lines ("Message hello", "SetFlag 3 1") on the
// game's script context until an empty line.
CommandResult ScriptConsole(CGame& game, ScriptContext* scripts);
