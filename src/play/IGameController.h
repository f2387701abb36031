#pragma once
// What the game asks of the controller: its own commands and screens (quit,
// help, menus, key maps, sheets, the view map) besides the screens the menus
// use. The controller (ui) implements it; tests pass their own.
#include "play/IScreens.h"
#include "play/commands/CommandResult.h"

struct PCRecord;

class IGameController : public IScreens {
 public:
  // Quit (with or without saving): what the command did.
  virtual CommandResult QuitGame(bool withoutSave) = 0;
  // The quick help (in place: on the main display) and the options menu:
  // what the command did.
  virtual CommandResult QuickHelp(bool inPlace) = 0;
  virtual CommandResult OptionsMenu() = 0;
  // The debug menu, or the script console: what the command did.
  virtual CommandResult DebugMenu(bool scriptConsole) = 0;
  // The scenario's priority key map, consulted before the built-in keys:
  // true with the key-map command code when it maps the key.
  virtual bool KeyMap(int key, int mode, int* code) = 0;
  // The scenario's general key map, consulted for keys the built-in keys
  // do not take; same contract.
  virtual bool GeneralKeyMap(int key, int mode, int* code) = 0;
  // The information and screen keys that cost no turn (sheets, debug
  // movement, screen locking, animation frame): sets *handled when the key
  // is one of them and returns what its command did.
  virtual CommandResult InfoKey(int key, bool ctrl, bool* handled) = 0;
  // The view map of the View command: whether the current map may be shown
  // on it, and opening it (the UI mode becomes 4; 1 opened, 0 failed);
  // scripts also redraw it (0 failed) and close it (back to the play mode,
  // the turn not ended).
  virtual bool ViewMapAllowed() = 0;
  virtual int OpenViewMap() = 0;
  virtual int RedrawViewMap() = 0;
  virtual int CloseViewMap() = 0;
  // A party member's sheet (detailed: the list form, after which the prompt
  // follows: NoTurn; the full-screen sheet: Done); Failed on an internal
  // error.
  virtual CommandResult MemberSheet(PCRecord* member, bool detailed) = 0;
};
