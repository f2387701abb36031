#pragma once
// Plug-ins: shared libraries that a scenario names in PLUGIN lines of
// scenario.dat. Each one is loaded with dlopen when the scenario is read;
// its entry APIPlugInMain is called once, and from then on every command
// text (PLUGINCMD lines, the PICMD script command, the plug-in console) is
// offered to the APIPlugInCommand entry of each plug-in in load order until
// one replies. Plug-ins call back into the engine through the four exports
// of plugins/korva_plugin.h. Libraries stay loaded for the rest of the
// process. A plug-in is native code and runs with the player's rights;
// `korva --no-plugins` loads none.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scenario/ScenarioConfig.h"

class CGame;

using PlugInMainEntry = int (*)();
using PlugInCommandEntry = const char* (*)(const char*);

class CPlugInManager {
 public:
  static constexpr int DefaultSlots = 256;
  // Plug-in commands that start further plug-in commands (through the
  // exported functions) are refused beyond this depth.
  static constexpr int MaxNesting = 8;

  // Allocates and clears the slots. 0 after
  // "ERROR (CPlugInManager/Init): Failed to allocate command function array".
  int Init(int slots);
  // Loads one plug-in into the first free slot. 0 after its error line; a
  // plug-in that fails takes no slot.
  int Load(const std::string& path);
  // Puts a command entry into the first free slot (Load, and tests with
  // plug-ins built into the test). 0 after the overrun line.
  int AddCommandEntry(PlugInCommandEntry entry);
  // Asks the plug-ins in slot order; the first reply that is not null,
  // copied, or none.
  std::optional<std::string> Command(const std::string& text);
  int LoadedCount() const;

 private:
  // The first empty slot; -1 after "ERROR (CPlugInManager/Load): Command list overrun".
  int FreeSlot() const;

  std::vector<PlugInCommandEntry> commands_;
  int nesting_ = 0;
};

// Loads the library of a PLUGIN value and runs its APIPlugInMain: the
// library handle, or none after "ERROR (PlugInLoad): ..." (a library that
// fails stays loaded but is not used). The value is resolved like every data
// path (backslashes, letter case, relative to the game directory); a value
// naming "X.dll" that does not exist loads "X.so".
void* PlugInLoad(const std::string& path);
// Set by `korva --no-plugins`.
bool PlugInsDisabled();

// What scenario.dat's PLUGIN and PLUGINCMD lines do for `game`: the first
// PLUGIN line creates the manager in `manager` and makes `game` the game of
// the exported functions; PLUGINCMD sends its text when a manager exists.
// With plug-ins disabled each PLUGIN line only says so.
PlugInHooks ScenarioPlugInHooks(std::unique_ptr<CPlugInManager>& manager, CGame* game);
