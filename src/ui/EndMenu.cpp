// The end menu: quit, main menu, restart, load, save, debug exit.
#include "ui/EndMenu.h"

#include "platform/Files.h"
#include "platform/Frame.h"
#include "platform/Keys.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/GameUIControl.h"
#include "text/Output.h"
#include "world/NamedSaves.h"
#include "world/SavePrompts.h"
#include "world/WorldPaths.h"

namespace {
enum class Next { Again, Leave };

// Loads the chosen save (or the current one) with the end menu cleared; a
// failed load asks for the menu again.
Next LoadFromEndMenu(CGame& game, CGameUIControl& control, const std::string* dir, int* result) {
  control.endMenuPending = 0;
  int ok = ReloadGame(game, dir);
  if (!ok) {
    control.actionPending = 1;
    control.endMenuPending = 1;
    return Next::Again;
  }
  if (dir && !game.saveName) game.saveName = game.loadName;
  *result = ok;
  // Loading may have ended the game again (a dead character saved).
  return control.endMenuPending ? Next::Again : Next::Leave;
}

// The named save without the command prompt of play: the menu follows.
void SaveFromEndMenu(CGame& game, IScreens& ui) {
  if (SaveUnderName(game) == 1) ui.SaveGameState();
}
}  // namespace

int RunEndMenu(CGame& game, CGameUIControl& control, IScreens& ui) {
  for (;;) {
    PrintLine("*** End Menu ***");
    PrintLine("Q: Quit game");
    PrintLine("M: Quit to main menu");
    PrintLine("R: Restart game (from current save)");
    PrintLine("L: Load game");
    if (control.endMenuSaveAllowed) PrintLine("S: Save game");
    Print("> ");
    int key = GetKey();
    if (key == 0 || QuitRequested()) return 0;
    int result = 1;
    switch (key) {
      case 'L': {
        PrintLine("Load Game");
        std::string path;
        int setup = PromptSetupLoad(path, game.loadName, game.scenarioNumber);
        if (setup != 1 && setup != 2) {
          WaitAnyKey();
          continue;
        }
        if (CheckSaveVersion(game, path) == 2) {
          DiscardUnpackedSave(path);
          WaitAnyKey();
          continue;
        }
        if (LoadFromEndMenu(game, control, &path, &result) == Next::Leave) return result;
        continue;
      }
      case 'M':
        PrintLine("Main Menu");
        ui.LeaveToMainMenu();
        return 0;
      case 'Q':
        PrintLine("Quit");
        RequestQuit();
        return 0;
      case 'R':
        PrintLine("Restart");
        if (LoadFromEndMenu(game, control, nullptr, &result) == Next::Leave) return result;
        continue;
      case 'S':
        if (!control.endMenuSaveAllowed) break;
        PrintLine("Save Game");
        // Saving is offered here wherever the game ended.
        game.mapData.save = 1;
        SaveFromEndMenu(game, ui);
        continue;
      case keys::F12:
        if (!game.scenario.config.cheat) break;
        PrintLine("(DEBUG EXIT)");
        if (control.mode == UIModeNone) control.mode = game.viewMode == 2 ? FirstPersonPlay : OverheadPlay;
        result = game.RedrawAll();
        ui.RefreshSidebar();
        return result;
      default:
        break;
    }
    PrintNewLine();
  }
}
