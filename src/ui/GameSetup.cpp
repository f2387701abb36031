// Setting a game up from the main menu and tearing it down again.
#include "play/TurnCycle.h"
#include "play/StatusSidebar.h"
#include "data/BArraySet.h"
#include "graphics/FrameSet.h"
#include "graphics/TileSet.h"
#include "platform/Frame.h"
#include "text/GetString.h"
#include "text/Output.h"
#include "text/TextDisplay.h"
#include "graphics/OverheadDisplay.h"
#include "play/Game.h"
#include "play/GameScripts.h"
#include "play/InfoCommands.h"
#include "play/CharacterSheets.h"
#include "play/party/Party.h"
#include "play/ScreenToggles.h"
#include "ui/DebugMenu.h"
#include "ui/GameUI.h"
#include "ui/FirstPersonView.h"
#include "ui/OptionsMenu.h"
#include "ui/OverheadView.h"
#include "vector/FirstPersonEngine.h"

#include <algorithm>

// Picks the map's whole-number scale from the client size. Each axis counts how many frames fit in
// its share (the scale ratio) of the window. The horizontal count is used when it is nonzero and
// smaller; otherwise the vertical count is used if it is nonzero; otherwise the old scale stays.
// Example: an 800x600 client, 32x32 frames and both ratios 0.75 give 18 and 14, so the scale is
// 14.
int CGameUI::TileRationScale() {
  if (!frames_) {
    PrintLine("ERROR (TileRationScale): Frameset not created");
    return 0;
  }
  int width = 0, height = 0;
  GetClientSize(&width, &height);
  int frameWidth = 0, frameHeight = 0, elementSize = 0;
  frames_->GetDims(&frameWidth, &frameHeight, &elementSize);
  // Zero frame sizes would divide by zero below.
  if (frameWidth <= 0 || frameHeight <= 0) return 0;
  int a = static_cast<int>(static_cast<float>(width) * config_.scaleRatioX / static_cast<float>(frameWidth));
  int b = static_cast<int>(static_cast<float>(height) * config_.scaleRatioY / static_cast<float>(frameHeight));
  if (a != 0 && a < b) config_.scale = a;
  else if (b != 0) config_.scale = b;
  return 1;
}

int CGameUI::SetPosition() {
  if (!frames_) {
    PrintLine("ERROR (TextAutoPosition): Frameset not created");
    return 0;
  }
  int clientWidth = 0, clientHeight = 0;
  if (!GetClientSize(&clientWidth, &clientHeight)) {
    PrintLine("ERROR (SetPosition): Could not get screen size");
    return 0;
  }
  int frameWidth = 0, frameHeight = 0, elementSize = 0;
  frames_->GetDims(&frameWidth, &frameHeight, &elementSize);
  // Example: scale 2 and 20 columns of 32-pixel frames make the map 1280 pixels wide.
  mapPixelWidth_ = config_.scale * config_.mapColumns * frameWidth;
  mapPixelHeight_ = config_.scale * config_.mapRows * frameHeight;
  // A negative relative position keeps the configured absolute one. Otherwise the map is placed
  // that fraction of the way across the spare space, so 0.5 centres it.
  if (config_.relMapX >= 0)
    config_.mapX = static_cast<int>(static_cast<float>(clientWidth - mapPixelWidth_) * config_.relMapX);
  if (config_.relMapY >= 0)
    config_.mapY = static_cast<int>(static_cast<float>(clientHeight - mapPixelHeight_) * config_.relMapY);
  return 1;
}

int CGameUI::TextAutoPosition() {
  if (!frames_) {
    PrintLine("ERROR (TextAutoPosition): Frameset not created");
    return 0;
  }
  int frameWidth = 0, frameHeight = 0, elementSize = 0;
  frames_->GetDims(&frameWidth, &frameHeight, &elementSize);
  // One scaled pixel below the map's bottom edge. The value is kept even when auto-placement is
  // off, because TDSBAutoPosition places the sidebar at this height.
  mainPlacedY_ = config_.mapY + (config_.mapRows * frameHeight + 1) * config_.scale;
  if (config_.tdAutoPlace) {
    mainDisplay_->Move(config_.tdX, mainPlacedY_);
    config_.tdY = mainPlacedY_;
  }
  return 1;
}

int CGameUI::TDSBAutoPosition() {
  // Must follow TextAutoPosition, which sets mainPlacedY_. When there is no auto-placement or no
  // sidebar, there is nothing to place, and that is not an error.
  if (!config_.sbAutoPlace || !sidebar_) return 1;
  int clientWidth = 0, clientHeight = 0;
  if (!GetClientSize(&clientWidth, &clientHeight)) {
    PrintLine("ERROR (TDSBAutoPosition): Could not get screen size");
    return 0;
  }
  // The sidebar ends at the window's right edge: a 1024-pixel client with 30 columns of 8-pixel
  // characters puts it at x 784.
  sidebarPlacedX_ = clientWidth - config_.sbColumns * sidebar_->CharWidth();
  config_.sbX = sidebarPlacedX_;
  config_.sbY = mainPlacedY_;
  sidebar_->Move(config_.sbX, config_.sbY);
  return 1;
}

int CGameUI::PDispSetup() {
  // When no party display is wanted or no game exists, there is nothing to build, and that counts
  // as success.
  if (!config_.partyDisplayWanted || !game_) return 1;
  if (!frames_) {
    PrintLine("ERROR (PDispSetup): Frameset not created");
    return 0;
  }
  int clientWidth = 0, clientHeight = 0;
  if (!GetClientSize(&clientWidth, &clientHeight)) {
    PrintLine("ERROR (PDispSetup): Could not get screen size");
    return 0;
  }
  // One row per party member, with at least one row.
  const int size = std::max<int>(1, game_->scenario.config.party);
  const int columns = 11;
  int rows = size;
  partyDisplay_ = std::make_unique<TextDisplay>("party");
  TextDisplay& d = *partyDisplay_;
  d.SetWindowAndPosition(MainWindow(), 0, 0);
  d.SetSize(columns, rows);
  // Every failure drops the display, so TDPDispAutoAdjust finds it null and does nothing.
  if (!d.InitBuffer(size) || !ChooseFont(d, 2)) {
    partyDisplay_.reset();
    return 0;
  }
  d.AllocColourBuffer();
  // The display sits against the right edge; a window too narrow for 11 columns ends the setup.
  const int x = clientWidth - columns * d.CharWidth();
  if (x <= 0) {
    partyDisplay_.reset();
    return 0;
  }
  d.Move(x, 0);
  int frameWidth = 0, frameHeight = 0, elementSize = 0;
  frames_->GetDims(&frameWidth, &frameHeight, &elementSize);
  // Rows are cut down to the number that fit in the map's height. Example: scale 2 and 10 map rows
  // of 32 pixels make 640 pixels; with 16-pixel characters that is 40 rows, so a party of 6 keeps
  // all its rows.
  const int fit = d.CharHeight() > 0 ? config_.scale * config_.mapRows * frameHeight / d.CharHeight() : 0;
  if (fit > 0 && fit < rows) d.Resize(columns, fit);
  return 1;
}

void CGameUI::TDPDispAutoAdjust() {
  if (!partyDisplay_ || !game_) return;
  int frameWidth = 0, frameHeight = 0, elementSize = 0;
  if (frames_) frames_->GetDims(&frameWidth, &frameHeight, &elementSize);
  // The party display counts as shown only when it starts right of the map's right edge. Without
  // frames the width is zero, and that edge is mapX.
  const int right = config_.mapX + config_.scale * config_.mapColumns * frameWidth;
  game_->party.displayShown = right < partyDisplay_->X();
  game_->party.display = partyDisplay_.get();
}

int CGameUI::GetDisplayPosition(int width, int height, int* outX, int* outY) {
  // Needs SetPosition to have run first. The area is centred over the map and kept at 0 or more on
  // each axis: a map at x 10 that is 640 wide, with an area 320 wide, gives x 170.
  if (mapPixelWidth_ == 0 || mapPixelHeight_ == 0) {
    PrintLine("ERROR (GetDisplayPosition): MD size not set");
    return 0;
  }
  *outY = std::max(0, config_.mapY + (mapPixelHeight_ - height) / 2);
  *outX = std::max(0, config_.mapX + (mapPixelWidth_ - width) / 2);
  return 1;
}

// Creates the game object with the scenario's rules and hands it the
// displays, its scripts, its turn cycle and the controller.
int CGameUI::CreateGameObject() {
  game_ = std::make_unique<CGame>();
  GameDisplays displays;
  displays.overhead = overheadView_.get();
  displays.tiles = tiles_.get();
  displays.firstPerson = firstPersonView_.get();
  displays.vectorTiles = firstPersonTerrain_.get();
  displays.overheadDisplay = overhead_.get();
  // These first-person parts are null when the engine could not be created.
  displays.firstPersonDisplay = firstPerson_ ? &firstPerson_->display : nullptr;
  displays.frames = frames_.get();
  displays.vectorFrames = firstPerson_ ? firstPerson_->sets.frames.get() : nullptr;
  displays.vectorTileSet = firstPerson_ ? firstPerson_->sets.tiles.get() : nullptr;
  // The interpreter comes before the scenario is read: the plug-ins that
  // scenario.dat loads may run script commands in it at once.
  scripts_ = std::make_unique<CGameScripts>(*game_, config_.scenarioNumber);
  turns_ = std::make_unique<CTurnCycle>(*game_);
  // The game is connected to its scripts, turn cycle and controller before Initialize reads the
  // scenario.
  game_->Connect(*scripts_, *turns_, controller_);
  // On failure the partly built game is left in place; InitGame's failure path frees it.
  if (!game_->Initialize(&control_, config_.scenarioNumber, displays)) return 0;
  // A new game starts with the scenario's options and no requests left
  // over from an earlier one.
  InitGameOptions(*game_);
  RestoreTextPause(*game_);
  control_.actionPending = control_.endMenuPending = control_.partyDisplayChanged = 0;
  control_.endMenuSaveAllowed = 1;
  leaveToMainMenu_ = false;
  SetSidebarDisplay(*game_, sidebar_.get());
  // A failed party display is reported, but the game still goes on.
  if (game_->scenario.config.party > 0) {
    if (PDispSetup()) TDPDispAutoAdjust();
    else PrintLine("ERROR: Failed to create party display");
  }
  overheadView_->SetLineOfSight(game_->scenario.config.visibility != 0);
  SetAnimation(game_->scenario.config.animate != 0);
  overhead_->SetGroundKey(game_->scenario.config.groundKeyOn, game_->scenario.config.groundKey);
  // A load name the UI already holds becomes both the game's load name and its save name.
  if (loadName_) {
    game_->loadName = loadName_;
    game_->saveName = loadName_;
  }
  return 1;
}

bool CGameUI::MapKey(const CKeyMap* map, int key, int* code) const {
  const CGetString* input = GetKeyInput();
  // Shift and Control count as released when there is no key input.
  const KeyDef* def = FindKeyDef(map, key, input && input->IsShiftDown(), input && input->IsControlDown());
  if (!def) return false;
  *code = def->command;
  return true;
}

int CGameUI::InitGame() {
  SwitchOutput(mainDisplay_.get());
  mainDisplay_->Clear();
  // An existing game is reused, and only its text page is reset.
  if (game_) {
    mainDisplay_->SetPageFromRows();
    return 1;
  }
  Print("Initializing game ... ");
  bool ok = false;
  // Each step runs only when the one before it succeeded; ok becomes true only at the end of the
  // chain.
  if (!StartGameTimer(config_.timerPeriod)) {
    PrintLine("ERROR: Failed to set game timer");
  } else if (!LoadCreateFSTS(config_.scenarioNumber, "", &frames_, &tiles_)) {
    PrintLine("ERROR: Failed to create frame set and/or tile set");
  } else if (TileRationScale() && SetPosition()) {
    // A zero first-person or view-map scale falls back to the map scale just computed.
    if (config_.fpScale == 0) config_.fpScale = config_.scale;
    if (config_.vmScale == 0) config_.vmScale = config_.scale;
    overhead_ = CreateMDisplay(config_.mapX, config_.mapY, config_.mapColumns, config_.mapRows,
                               config_.scale, tiles_.get(), frames_.get(), config_.fsDraw != 0,
                               config_.ohAnimFreq);
    if (overhead_) {
      overheadView_ = std::make_unique<OverheadView>(*overhead_);
      if (!CreateSidebar()) PrintLine("ERROR: Failed to create text sidebar");
      if (config_.tdAutoPlace) mainDisplay_->Erase();
      TextAutoPosition();
      TDSBAutoPosition();
      if (config_.tdAutoPlace) {
        // The main text stops one character short of the sidebar; without a sidebar the limit is
        // 0.
        mainRightLimit_ = sidebar_ ? config_.sbX - sidebar_->CharWidth() : 0;
        mainDisplay_->AutoTextSize(mainRightLimit_, 0);
        mainDisplay_->SetPageFromRows();
        mainDisplay_->Redraw();
      }
      // The engine centres its output over the map through GetDisplayPosition.
      firstPerson_ = CreateFirstPersonEngine(
          config_.scenarioNumber, config_.fpScale, config_.fpAnimFreq,
          [this](int w, int h, int* x, int* y) { return GetDisplayPosition(w, h, x, y) == 1; });
      if (firstPerson_) {
        firstPersonView_ = std::make_unique<FirstPersonView>(firstPerson_->display);
        if (firstPerson_->sets.tiles) firstPersonTerrain_ = MakeTerrainTileSet(*firstPerson_->sets.tiles);
      }
      CreateViewMap();
      // A key map that does not load leaves the built-in keys alone.
      ok = CreateGameObject() == 1 &&
           LoadScenarioKeymaps(config_.scenarioNumber, &generalKeyMap_, &priorityKeyMap_);
    }
  }
  if (ok) {
    PrintLine("Done");
    return 1;
  }
  // Everything built so far is freed, and after a key press output goes back to the full display.
  PrintLine("ERROR: Failed to initialize game");
  FreeGame();
  WaitAnyKey();
  SwitchOutput(fullDisplay_.get());
  return 0;
}

void CGameUI::FreeGame() {
  // Leave play first, so that no paint or timer message reaches a display
  // that is being freed.
  if (control_.mode != MainMenu) control_.mode = UIModeNone;
  StopGameTimer();
  // The interpreter and the turn cycle refer to the game: they go first.
  scripts_.reset();
  turns_.reset();
  game_.reset();
  // The sidebar is erased from the screen before it is freed. Each view holds a reference to its
  // display, so each view is freed before that display.
  if (sidebar_) sidebar_->Erase();
  sidebar_.reset();
  partyDisplay_.reset();
  overheadView_.reset();
  overhead_.reset();
  firstPersonView_.reset();
  firstPersonTerrain_.reset();
  firstPerson_.reset();
  FreeViewMap();
  tiles_.reset();
  frames_.reset();
  generalKeyMap_.reset();
  priorityKeyMap_.reset();
  // The next game starts with the map shown and the full text screen off.
  fullTextMode_ = false;
  mapVisible_ = true;
}

int CGameUI::StartGame() {
  shownPlayMode_ = OverheadPlay;
  // Fails when no game exists, so InitGame must have succeeded before this is called.
  if (!game_ || !game_->StartPlay()) {
    PrintLine("ERROR: Failed to start game");
    return 0;
  }
  ShowModeChange();
  // What the start of play asked for: the end menu when the start script
  // killed the character, the party display fitted beside the map.
  RunPendingActions();
  return 1;
}
