#pragma once
// The debug menu of play (F12) and the script console (Shift+F12), both
// offered only when the scenario enables cheat mode (CHEAT). The menu toggles
// the creatures' turns, the line-of-sight view and cheat mode itself, the
// debug messages, and opens the plug-in console. Each returns 1 and leaves
// the UI mode and the current output as it found them, ending with the
// command prompt.
#include <functional>

class CGame;
class ScriptContext;

struct DebugMenuServices {
  // The overhead view's line of sight follows VISIBILITY.
  std::function<void(bool on)> setLineOfSight;
};

int ShowDebugMenu(CGame& game, const DebugMenuServices& services);
// Sends typed lines to the plug-ins until an empty line: "!!" sends the
// previous line again, "e" offers it for editing.
int PluginConsole(CGame& game);
// Runs typed script command lines ("Message hello", "SetFlag 3 1") on the
// game's script context until an empty line.
int ScriptConsole(CGame& game, ScriptContext* scripts);
