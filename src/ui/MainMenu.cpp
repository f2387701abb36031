// The main menu (UI mode 1) and the menus it opens directly.
#include <cstdio>
#include <cstdlib>

#include "platform/Files.h"
#include "platform/Frame.h"
#include "text/Output.h"
#include "text/TextDisplay.h"
#include "ui/DebugOptionsMenu.h"
#include "ui/FileTools.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "ui/GameUI.h"
#include "ui/ImageTools.h"
#include "ui/SoundSetPlayer.h"
#include "vector/VFDisplay.h"
#include "world/NamedSaves.h"
#include "world/SavePrompts.h"
#include "world/WorldPaths.h"

namespace {
constexpr const char* AuthorCredit = "by the Korva developers";

// The leading decimal number of a typed answer, 0 when there is none.
long LeadingNumber(const char* text) { return std::strtol(text, nullptr, 10); }

// The head of a menu screen: the block of `lines` lines centred on the
// display, the title, a blank line and the first entry, whose column becomes
// the margin of the entries after it.
void StartMenuScreen(TextDisplay& d, int lines, const char* title, const char* firstEntry) {
  // Clears the display and centres a block of `lines` rows vertically. Callers go on with
  // PrintLine, so the remaining entries line up under the first.
  d.Clear();
  d.SetRowFraction(0.5f, lines);
  d.WriteCentred(0.5f, title, true);
  d.NewLine();
  d.WriteCentredMargin(0.5f, firstEntry, true);
}
}  // namespace

void CGameUI::ShowMainMenu() {
  // Draws the menu on the full-screen display: title, credit, the scenario number (0 after a
  // failed S) and the optional title, wrapped with a 5% margin. The first entry sets the margin
  // that the following PrintLine entries use. The screen ends at the CHOICE prompt without reading
  // a key.
  TextDisplay& d = *fullDisplay_;
  char line[96];
  d.Clear();
  d.SetRowFraction(0.25f, 18);
  d.WriteCentred(0.5f, "Korva Engine", true);
  d.NewLine();
  d.WriteCentred(0.5f, AuthorCredit, true);
  d.NewLine();
  d.NewLine();
  std::snprintf(line, sizeof line, "Scenario ID: %d", config_.scenarioNumber);
  d.WriteCentred(0.5f, line, true);
  if (config_.title) {
    d.SetMarginFraction(0.05f);
    d.WriteCentredWrapped(0.5f, config_.title->c_str(), true);
  }
  d.NewLine();
  d.NewLine();
  d.WriteCentredMargin(0.5f, "1: Start new game (default character)", true);
  PrintLine("2: Start new game (create character)");
  PrintLine("3: Load and start current game");
  PrintLine("4: Load and start saved game");
  PrintLine("S: Set scenario ID");
  PrintLine("A: Advanced options");
  PrintLine("Q: Quit");
  PrintNewLine();
  Print("CHOICE: ");
}

// Keys 1 to 4 need a scenario: after a failed S the number is 0.
int CGameUI::RequireScenario() {
  // A zero scenario number shows a message, waits for a key and redraws the menu; callers then do
  // nothing more for that key.
  if (config_.scenarioNumber != 0) return 1;
  PrintLine("Please select a valid scenario first");
  WaitAnyKey();
  ShowMainMenu();
  return 0;
}

void CGameUI::Abandon() {
  // Releases the game before waiting for the key, then goes back to the main menu.
  FreeGame();
  WaitAnyKey();
  EnterMainMenu();
}

int CGameUI::MainMenuKey(int key) {
  // Every key returns 1, known or not; an unknown key leaves the screen as it is. D acts the same
  // as S.
  switch (key) {
    case '1':
      PrintLine("%c", key);
      if (RequireScenario()) StartDefaultCharacterGame();
      return 1;
    case '2':
      PrintLine("%c", key);
      if (!RequireScenario()) return 1;
      // Game setup comes before character creation; if setup fails, the menu is drawn again.
      if (InitGame()) CharacterCreationMenu();
      else ShowMainMenu();
      return 1;
    case '3':
      PrintLine("%c", key);
      if (RequireScenario()) LoadCurrentGameFromMenu();
      return 1;
    case '4':
      PrintLine("%c", key);
      if (RequireScenario()) LoadSavedGameFromMenu();
      return 1;
    case 'A':
      PrintLine("%c", key);
      AdvancedOptionsMenu();
      return 1;
    case 'S':
    case 'D':
      PrintLine("%c", key);
      SetScenarioFromMenu();
      return 1;
    case 'Q':
      PrintLine("%c", key);
      if (AskQuit()) RequestQuit();
      else ShowMainMenu();
      return 1;
    // F1 only redraws the menu; F11 prints a line and waits, nothing more.
    case keys::F1:
      ShowMainMenu();
      return 1;
    case keys::F2:
      SpecialOptionsMenu();
      return 1;
    case keys::F11:
      PrintLine("Test Routine");
      WaitAnyKey();
      ShowMainMenu();
      return 1;
    default:
      return 1;
  }
}

void CGameUI::StartDefaultCharacterGame() {
  if (!InitGame()) {
    ShowMainMenu();
    return;
  }
  PrintNewLine();
  int partySize = game_->scenario.config.party;
  // The warning appears only when the scenario allows a party of more than one; declining frees
  // the game and returns to the menu.
  if (partySize > 1) {
    PrintLine("Warning: This will start with a singular character but a party is allowed.");
    Print("Are you sure you wish to proceed? ");
    if (!AskYesNo()) {
      PrintLine("Canceled");
      Abandon();
      return;
    }
  }
  if (!NewGameDChar(*game_)) {
    PrintLine("ERROR: Failed to create new game");
    Abandon();
    return;
  }
  if (!StartGame()) Abandon();
}

void CGameUI::LoadCurrentGameFromMenu() {
  char dir[64], pc[80];
  // The current save lives in save\Default<n>, where n is the scenario number. It counts as
  // present only when that directory and its pc.dat both exist.
  std::snprintf(dir, sizeof dir, "save\\Default%d", config_.scenarioNumber);
  std::snprintf(pc, sizeof pc, "%s\\pc.dat", dir);
  RecoverInterruptedSave(dir);  // a save interrupted by a kill is finished or undone first
  if (!ADirExists(dir) || !AFileExists(pc)) {
    PrintLine("Current save does not exist");
    WaitAnyKey();
    ShowMainMenu();
    return;
  }
  LoadAndStartGame(nullptr, "ERROR: Failed to load current game");
}

void CGameUI::LoadSavedGameFromMenu() {
  std::string path;
  int setup = PromptSetupLoad(path, loadName_, config_.scenarioNumber);
  // Only setup results 1 and 2 go on to loading; any other result waits for a key and redraws the
  // menu.
  if (setup != 1 && setup != 2) {
    WaitAnyKey();
    ShowMainMenu();
    return;
  }
  LoadAndStartGame(&path, "ERROR: Failed to load saved game");
}

// Sets the game up, loads a named save (or the current save when none is
// given) and starts play; any failure returns to the main menu. A save of
// another version is loaded only when the player goes on past the warning.
void CGameUI::LoadAndStartGame(const std::string* saveDir, const char* failure) {
  if (!InitGame()) {
    // When setup fails, the save directory the prompt prepared is discarded before the menu
    // returns.
    if (saveDir) DiscardUnpackedSave(*saveDir);
    ShowMainMenu();
    return;
  }
  PrintNewLine();
  // Result 2 of the version check stops loading. The check looks at the named save, or at the
  // scenario's working save directory when no save is named.
  if (CheckSaveVersion(*game_, saveDir ? *saveDir : WorkingSaveDir(config_.scenarioNumber)) == 2) {
    if (saveDir) DiscardUnpackedSave(*saveDir);
    Abandon();
    return;
  }
  // A null saveDir loads the current save; otherwise the named one is loaded.
  int loaded = saveDir ? LoadNamedGame(*game_, *saveDir) : LoadCurrentGame(*game_);
  if (!loaded) {
    PrintLine("%s", failure);
    Abandon();
    return;
  }
  if (!StartGame()) {
    Abandon();
    return;
  }
  // Pending actions run only once play has started.
  RunPendingActions();
}

void CGameUI::AdvancedOptionsMenu() {
  StartMenuScreen(*fullDisplay_, 9, "Advanced Options Menu", "1: Convert and load from old save");
  PrintNewLine();
  Print("CHOICE: ");
  int key = GetKey();
  if (key == '1') {
    PrintLine("%c", key);
    std::string path;
    int setup = PromptSetupLoad(path, loadName_, config_.scenarioNumber);
    if (setup != 1 && setup != 2) {
      WaitAnyKey();
      ShowMainMenu();
      return;
    }
    if (!InitGame()) {
      DiscardUnpackedSave(path);
      ShowMainMenu();
      return;
    }
    PrintNewLine();
    // The prepared save is discarded once conversion has run, whatever its result; any result
    // other than 1 abandons the game.
    const int converted = ConvertOldSave(*game_, path);
    DiscardUnpackedSave(path);
    if (converted != 1) {
      Abandon();
      return;
    }
    Print("Do you wish to load the game? ");
    if (!AskYesNo()) {
      Abandon();
      return;
    }
    // After conversion, the current save is loaded, not `path`.
    if (!LoadCurrentGame(*game_)) {
      PrintLine("ERROR: Failed to load current game");
      Abandon();
      return;
    }
    if (!StartGame()) {
      Abandon();
      return;
    }
    RunPendingActions();
    return;
  }
  // GetKey can return because the application is quitting; in that case nothing is redrawn.
  if (QuitRequested()) return;
  PrintLine("NONE");
  WaitAnyKey();
  ShowMainMenu();
}

void CGameUI::SetScenarioFromMenu() {
  Print("Scenario ID? ");
  const char* answer = InputLine(0);
  // strtol takes the leading digits: "12abc" gives 12. Text with no leading number gives 0, which
  // falls outside 1 to 65535, so the menu is only redrawn.
  long number = LeadingNumber(answer);
  if (number > 0 && number <= 65535) {
    char path[64];
    std::snprintf(path, sizeof path, "DATA%ld\\main.cfg", number);
    // The reset comes before the read, so the fields Reset touches never carry over from the
    // previous scenario. On failure, whatever was read stays, but the number becomes 0, which
    // blocks keys 1 to 4 until a later S succeeds.
    ResetMainConfig();
    if (ReadMainConfigFile(config_, path, static_cast<int>(number))) {
      config_.scenarioNumber = static_cast<uint16_t>(number);
      // A game set up for the previous scenario is released.
      FreeGame();
    } else {
      PrintLine("ERROR: Failed to read config file (%s)", path);
      WaitAnyKey();
      config_.scenarioNumber = 0;
    }
  }
  ShowMainMenu();
}

void CGameUI::SpecialOptionsMenu() {
  StartMenuScreen(*fullDisplay_, 11, "Special Options Menu", "A: Vector Frame Display");
  PrintLine("B: Sound Set Player");
  PrintLine("C: Bitmap Conversion Tool");
  PrintLine("D: Image Viewer");
  PrintLine("E: Data File Strip Tool");
  PrintLine("F: Combine File Tool");
  PrintLine("Z: Benchmarks");
  PrintNewLine();
  Print("CHOICE: ");
  int key = GetKey();
  // The tools write to the main display. Output goes back to the full display before the menu is
  // drawn again, except when the application is quitting.
  SwitchOutput(mainDisplay_.get());
  switch (key) {
    case 'C':
      UIBitmapConversion();
      break;
    case 'D':
      UIImageViewer();
      break;
    case 'A':
      RunVectorFrameDisplay(config_.scenarioNumber);
      break;
    case 'B':
      UISoundSetPlayer();
      break;
    case 'E':
      UIDataFileStripTool();
      break;
    case 'F':
      UICombinedFileTool();
      break;
    case 'Z':
      PrintLine("%c", key);
      PrintLine("This tool is not available in this version of Korva");
      WaitAnyKey();
      break;
    case keys::F2:
      // The debug menu is told whether a game exists.
      ShowDebugOptionsMenu(game_ != nullptr);
      break;
    default:
      break;
  }
  if (QuitRequested()) return;
  SwitchOutput(fullDisplay_.get());
  ShowMainMenu();
}
