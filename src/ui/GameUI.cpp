// The controller's life cycle, its displays and the message dispatch.
#include "ui/GameUI.h"

#include "play/MapEdits.h"
#include "play/party/Party.h"

#include <cstdio>

#include "data/BArraySet.h"
#include "graphics/FrameSet.h"
#include "graphics/OverheadDisplay.h"
#include "graphics/TileSet.h"
#include "platform/Backend.h"
#include "platform/Files.h"
#include "platform/Frame.h"
#include "platform/LaunchOptions.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/commands/Commands.h"
#include "play/GameScripts.h"
#include "play/TurnCycle.h"
#include "play/MapEdits.h"
#include "ui/EndMenu.h"
#include "ui/FirstPersonView.h"
#include "text/GetString.h"
#include "text/Output.h"
#include "text/TextDisplay.h"
#include "ui/OverheadView.h"
#include "vector/FirstPersonEngine.h"

namespace {
// Set in Initialize once the displays exist, and cleared by the destructor only while it still
// points to this object.
CGameUI* activeGameUI = nullptr;

// "DATA<n>\main.cfg" of scenario n.
std::string DefaultConfigPath(int scenario) {
  // Scenario 3 gives "DATA3\main.cfg". Output that does not fit the 64 bytes is truncated by
  // snprintf.
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\main.cfg", scenario);
  return path;
}
}  // namespace

CGameUI* GameUI() { return activeGameUI; }

CGameUI::CGameUI() = default;

// The controller stops being the active app and the GameUI() target before the game is freed. The
// console and the output are then cleared, because they point at keyInput_ and a display owned
// here.
CGameUI::~CGameUI() {
  if (ActiveApp() == this) SetActiveApp(nullptr);
  if (activeGameUI == this) activeGameUI = nullptr;
  FreeGame();
  SetConsole(nullptr);
  SetOutput(nullptr);
}

// A null path reads the default file of the current scenario number. The scenario number is passed
// so the reader can change it, for instance through a DATASET line.
int CGameUI::ReadMainConfig(const std::string* path) {
  return ReadMainConfigFile(config_, path ? *path : DefaultConfigPath(config_.scenarioNumber),
                            config_.scenarioNumber);
}

// The relative sizes are fractions of the screen, so 0.5 on a 1920-pixel screen gives 960,
// truncated. A zero fraction keeps the configured size, and if the screen size cannot be found,
// both sizes stay as they are.
void CGameUI::ApplyRelativeWindowSize() {
  if (config_.relWindowWidth == 0 && config_.relWindowHeight == 0) return;
  int screenWidth = 0, screenHeight = 0;
  if (!GetScreenSize(&screenWidth, &screenHeight)) return;
  if (config_.relWindowWidth != 0)
    config_.windowWidth = static_cast<int>(config_.relWindowWidth * static_cast<float>(screenWidth));
  if (config_.relWindowHeight != 0)
    config_.windowHeight = static_cast<int>(config_.relWindowHeight * static_cast<float>(screenHeight));
}

// The order is: the step remembered from an earlier display, then the configured font, then step
// 1. The first selection that succeeds and reports a step stores it in fontStep_. If the main
// display gets step 3, the full display and the sidebar then use step 3 as well.
int CGameUI::ChooseFont(TextDisplay& display, int sizeMultiplier) {
  int step = 0;
  int ok;
  if (fontStep_ != 0) ok = display.SelectFont(fontStep_, sizeMultiplier, &step);
  else if (config_.font) ok = display.SelectFont(*config_.font, sizeMultiplier, &step);
  else ok = display.SelectFont(1, sizeMultiplier, &step);
  if (ok && fontStep_ == 0 && step != 0) fontStep_ = step;
  return ok;
}

int CGameUI::CreateMainDisplay() {
  mainDisplay_ = std::make_unique<TextDisplay>("main");
  TextDisplay& d = *mainDisplay_;
  d.SetWindowAndPosition(MainWindow(), config_.tdX, config_.tdY);
  d.SetSize(config_.tdColumns, config_.tdRows);
  // The buffer and the font have to be set up before the text can be auto-sized. On failure the
  // display object stays allocated and 0 is returned.
  if (!d.InitBuffer(config_.tdBuffer)) return 0;
  if (!ChooseFont(d, config_.tdFontSize)) return 0;
  if (config_.tdAutoPlace) d.AutoTextSize(0, 0);
  d.SetPauseRoutine(TextDisplayPause, 0);
  d.SetCaretOn(true);
  d.CreateCaret();
  // The key reader is attached to this display and becomes the console. HandleMessage offers it
  // every message that the first switch does not consume.
  keyInput_ = std::make_unique<CGetString>(&d);
  SetConsole(keyInput_.get());
  return 1;
}

int CGameUI::CreateFullDisplay() {
  fullDisplay_ = std::make_unique<TextDisplay>("full");
  TextDisplay& d = *fullDisplay_;
  d.SetWindowAndPosition(MainWindow(), 0, 0);
  // The full-text display always covers the window from the origin with a fixed grid of 128 by 51.
  // It is auto-sized whatever tdAutoPlace says.
  d.SetSize(128, 51);
  if (!d.InitBuffer(config_.fsBuffer)) return 0;
  if (!ChooseFont(d, config_.fsFontSize)) return 0;
  d.AutoTextSize(0, 0);
  d.AllocColourBuffer();
  d.SetCaretOn(true);
  return 1;
}

int CGameUI::CreateSidebar() {
  sidebar_ = std::make_unique<TextDisplay>("sidebar");
  TextDisplay& d = *sidebar_;
  d.SetWindowAndPosition(MainWindow(), config_.sbX, config_.sbY);
  d.SetSize(config_.sbColumns, config_.sbRows);
  // On failure sidebar_ is reset, which is why every use of it tests for null.
  if (!d.InitBuffer(config_.sbRows) || !ChooseFont(d, config_.sbFontSize)) {
    sidebar_.reset();
    return 0;
  }
  d.AllocColourBuffer();
  return 1;
}

int CGameUI::Initialize() {
  const std::string* path = configPath_.empty() ? nullptr : &configPath_;
  // The file tried, named before reading: a DATASET line read before a
  // failure changes the scenario number but not the file that failed.
  const std::string tried = path ? *path : DefaultConfigPath(config_.scenarioNumber);
  const std::string scenarioDir = ScenarioDirName(config_.scenarioNumber);
  // A failed read does not stop start-up. It is reported only once a text display exists to print
  // on, and play then goes on with whatever the configuration holds.
  int configRead = ReadMainConfig(path);
  ApplyRelativeWindowSize();
  WindowId window = NoWindow;
  if (!CreateWindow(WindowCaption, false, config_.fullScreen, config_.windowWidth,
                    config_.windowHeight, &window)) {
    // Until a text display exists, errors can only be shown in a message box.
    ShowErrorBox("ERROR: Could not create main window");
    return 0;
  }
  if (!CreateMainDisplay()) {
    ShowErrorBox("ERROR: Could not create text display");
    return 0;
  }
  if (!CreateFullDisplay()) {
    PrintLine("ERROR: Could not create FS text display");
    WaitAnyKey();
    return 0;
  }
  SetInputMode(config_.inputMode);
  activeGameUI = this;
  SetActiveApp(this);
  if (!configRead) {
    PrintLine("ERROR: Unable to read config file \"%s\"", tried.c_str());
    // The hint about a missing game appears only when the default path was used and the scenario
    // directory is absent.
    if (!path && !ADirExists(scenarioDir)) PrintLine("%s", MissingGameHint(scenarioDir).c_str());
  }
  LoadGameState();
  EnterMainMenu();
  return 1;
}

void CGameUI::AnimationTick() {
  if (mapVisible_) {
    // Only the display of the current mode is animated, and only while the map is visible; the
    // counter advances either way.
    if (control_.mode == OverheadPlay && overhead_) overhead_->AnimationTick(animationCounter_);
    if (control_.mode == FirstPersonPlay && firstPerson_)
      firstPerson_->display.AnimationTick(static_cast<unsigned>(animationCounter_));
    if (control_.mode == ViewMap && viewMap_) viewMap_->AnimationTick(animationCounter_);
  }
  ++animationCounter_;
  // The counter runs from 0 to timerCountMax inclusive. With a maximum of 3 it goes 0, 1, 2, 3, 0.
  if (animationCounter_ > config_.timerCountMax) animationCounter_ = 0;
}

void CGameUI::SetAnimation(bool on) {
  if (overhead_) overhead_->SetAnimate(on);
  if (firstPerson_) firstPerson_->display.SetAnimate(on);
}

void CGameUI::RedrawMapDisplay() {
  if (!mapVisible_) return;
  if (control_.mode == OverheadPlay && overhead_) overhead_->Display();
  if (control_.mode == FirstPersonPlay && firstPerson_) firstPerson_->display.Display();
  if (control_.mode == ViewMap && viewMap_) viewMap_->Display();
}

void CGameUI::PaintGameDisplays() {
  // The test relies on the play modes, from OverheadPlay to Image, forming one contiguous range of
  // values.
  if (control_.mode < OverheadPlay || control_.mode > Image) return;
  RedrawMapDisplay();
  if (sidebar_) sidebar_->Redraw();
  if (partyDisplay_ && game_ && game_->party.displayShown &&
      (control_.mode == OverheadPlay || control_.mode == FirstPersonPlay))
    partyDisplay_->Redraw();
}

int CGameUI::HandleMessage(WindowId, uint32_t message, uint64_t wParam, int64_t,
                           int64_t*) {
  switch (message) {
    // Destroy, the F9 key and the timer are consumed here, before key input or the current mode
    // can see them. Paint is validated and then carries on down.
    case msg::Destroy:
      RequestQuit();
      return 1;
    case msg::Paint:
      ValidateWindow();
      break;
    case msg::KeyDown:
      if (wParam == keys::F9) {
        ToggleFullTextScreen();
        return 1;
      }
      break;
    case msg::Timer:
      AnimationTick();
      return 1;
    default:
      break;
  }
  // If the key reader consumes a message, Paint included, the game displays are not repainted for
  // it.
  if (keyInput_ && keyInput_->ProcessMessage(message, wParam)) return 1;
  if (message == msg::Paint) {
    PaintGameDisplays();
  }
  // While SleepDepth is not zero, messages reach no mode handler and count as handled.
  if (SleepDepth() != 0) return 1;
  int handled = 1;
  switch (control_.mode) {
    case MainMenu:
      if (message == msg::KeyDown) handled = MainMenuKey(static_cast<int>(wParam));
      break;
    case OverheadPlay:
    case FirstPersonPlay:
      if (message == msg::KeyDown) handled = PlayKey(static_cast<int>(wParam));
      break;
    case Image:
      // A picture a script left on screen: a key goes back to the map.
      if (message == msg::KeyDown && game_ && EndMapPicture(*game_)) {
        game_->RedrawAll();
        FinishCommand(*game_, CommandResult::NoTurn);
      }
      break;
    case ViewMap:
      if (message == msg::KeyDown) handled = ViewMapKey(static_cast<int>(wParam));
      break;
    default:
      break;
  }
  if (!handled) {
    // The command failed: the report, then the prompt of the command loop.
    PrintLine("ERROR (GAME UI): Error in game routine");
    // Closing the command here puts the prompt back, so play can continue after an error.
    if (game_) FinishCommand(*game_, CommandResult::NoTurn);
  }
  // Once a message reaches the mode dispatch, 0 is returned whether or not a mode took it.
  return 0;
}

// One command of overhead or first-person play, then whatever the game
// asked of the controller meanwhile.
int CGameUI::PlayKey(int key) {
  if (!game_) return 1;
  int result = control_.mode == FirstPersonPlay ? HandleFirstPersonKey(*game_, key)
                                                : HandleOverheadKey(*game_, key);
  if (game_) {
    // These run after every play key, so a view switch or a menu request made during the command
    // is acted on before the next message.
    ShowModeChange();
    RunPendingActions();
  }
  return result;
}

// When a map change switched between the overhead and the first-person
// view, the map area is cleared and the new view drawn on it.
void CGameUI::ShowModeChange() {
  if (control_.mode == shownPlayMode_) return;
  if (control_.mode != OverheadPlay && control_.mode != FirstPersonPlay) return;
  // The shown mode is recorded even while the map is hidden. On return from full-text mode,
  // ToggleFullTextScreen redraws the map instead of this method.
  shownPlayMode_ = control_.mode;
  if (!mapVisible_) return;
  // The map area is filled with colour 0 before the new view is drawn, so nothing of the old view
  // remains.
  Backend()->GetCanvas().FillRect(config_.mapX, config_.mapY, mapPixelWidth_, mapPixelHeight_, 0);
  if (control_.mode == FirstPersonPlay && firstPerson_) firstPerson_->display.Display();
  else if (game_) game_->RedrawAll();
}

void CGameUI::EnterMainMenu() {
  control_.mode = MainMenu;
  fullDisplay_->SetCaretOn(true);
  // Output goes to the full-text display, so the menu printed next appears there.
  SwitchOutput(fullDisplay_.get());
  ShowMainMenu();
}

void CGameUI::ToggleFullTextScreen() {
  // Full-text mode belongs to play: without a running game nothing happens.
  if (!game_ || control_.mode < OverheadPlay || control_.mode > Image) return;
  TextDisplay& d = *mainDisplay_;
  fullTextMode_ = !fullTextMode_;
  d.HideCaret();
  d.Erase();
  if (fullTextMode_) {
    mapVisible_ = false;
    SetAnimation(false);
    if (sidebar_) sidebar_->Erase();
    // The whole canvas is cleared, map and sidebar areas included, before the main display moves
    // to the corner.
    Backend()->GetCanvas().FillRect(0, 0, Backend()->GetCanvas().width, Backend()->GetCanvas().height, 0);
    d.Move(0, 0);
  } else {
    d.Move(config_.tdX, config_.tdY);
  }
  // Outside full-text mode, mainRightLimit_ is passed instead of 0, so the text is sized against
  // that limit.
  if (config_.tdAutoPlace) d.AutoTextSize(fullTextMode_ ? 0 : mainRightLimit_, 0);
  d.SetPageFromRows();
  d.Redraw();
  d.ShowCaret();
  if (!fullTextMode_) {
    mapVisible_ = true;
    // Animation comes back from the scenario's ANIMATE setting, not from the state it had before
    // the switch.
    SetAnimation(game_->scenario.config.animate != 0);
    RedrawMapDisplay();
    if (sidebar_) sidebar_->Redraw();
  }
}

void CGameUI::RunPendingActions() {
  // Nothing is done unless an action is pending or a return to the main menu was asked for. All
  // three flags are cleared whether or not they were acted on.
  if (!control_.actionPending && !leaveToMainMenu_) return;
  if (control_.partyDisplayChanged && game_) {
    TDPDispAutoAdjust();
    DrawPartyDisplay(*game_);
  }
  control_.partyDisplayChanged = 0;
  // The end menu is skipped when play is about to end, and LeaveToMainMenu runs last, after every
  // other pending step.
  if (control_.endMenuPending && game_ && !leaveToMainMenu_) RunEndMenu(*game_, control_, controller_);
  control_.endMenuPending = 0;
  control_.actionPending = 0;
  if (leaveToMainMenu_) LeaveToMainMenu();
}

CommandResult CGameUI::QuitGame(bool withoutSave) {
  if (withoutSave) {
    PrintLine("QUIT");
  } else {
    PrintLine("QUIT AND SAVE");
    // If the save is declined or fails, the result is Failed and the quit question is never asked.
    if (game_ && !OfferSave(*game_)) return CommandResult::Failed;
  }
  if (AskQuit()) {
    RequestQuit();
    return CommandResult::Done;
  }
  // Play goes on: the prompt follows, unless the application is closing.
  return game_ && !QuitRequested() ? CommandResult::NoTurn : CommandResult::Done;
}
