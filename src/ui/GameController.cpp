// The controller as the game and its menus see it: each answer forwards to
// the controller's own commands, screens and view map.
#include "graphics/OverheadDisplay.h"
#include "play/CharacterSheets.h"
#include "play/Game.h"
#include "play/GameScripts.h"
#include "play/InfoCommands.h"
#include "text/TextDisplay.h"
#include "ui/DebugMenu.h"
#include "ui/GameUI.h"
#include "ui/OptionsMenu.h"
#include "ui/OverheadView.h"

// The map counts as visible only while the full text screen is not shown.
bool CGameUI::Controller::MapVisible() { return ui_.mapVisible_ && !ui_.fullTextMode_; }

void CGameUI::Controller::SetAnimate(bool on) {
  // Animation stays off when no game exists or the scenario's animate setting is zero, whatever
  // the caller asks.
  ui_.SetAnimation(on && ui_.game_ && ui_.game_->scenario.config.animate);
}

void CGameUI::Controller::LeaveToMainMenu() { ui_.RequestLeaveToMainMenu(); }

int CGameUI::Controller::SaveGameState() {
  // The game's load name is copied to the UI first, so the UI's own name matches the game's before
  // it saves.
  if (ui_.game_ && ui_.game_->loadName) ui_.loadName_ = ui_.game_->loadName;
  return ui_.SaveGameState();
}

void CGameUI::Controller::RefreshSidebar() {
  if (ui_.sidebar_) ui_.sidebar_->Redraw();
}

void CGameUI::Controller::EnterFullScreen() { ui_.EnterSheetScreen(); }
void CGameUI::Controller::LeaveFullScreen() { ui_.LeaveSheetScreen(); }
TextDisplay* CGameUI::Controller::FullDisplay() { return ui_.fullDisplay_.get(); }
CMDisplay* CGameUI::Controller::Overhead() { return ui_.overhead_.get(); }

CommandResult CGameUI::Controller::QuitGame(bool withoutSave) { return ui_.QuitGame(withoutSave); }
CommandResult CGameUI::Controller::QuickHelp(bool inPlace) { return ui_.ShowQuickHelp(inPlace); }
CommandResult CGameUI::Controller::OptionsMenu() { return ShowOptionsMenu(*ui_.game_, *this); }

CommandResult CGameUI::Controller::DebugMenu(bool scriptConsole) {
  // The script console gets the interpreter's context, or null when no interpreter exists.
  if (scriptConsole) return ScriptConsole(*ui_.game_, ui_.scripts_ ? &ui_.scripts_->Context() : nullptr);
  DebugMenuServices services;
  // The hook captures this controller and checks the overhead view on each call, so it does
  // nothing once that view has been freed.
  services.setLineOfSight = [this](bool on) {
    if (ui_.overheadView_) ui_.overheadView_->SetLineOfSight(on);
  };
  return ShowDebugMenu(*ui_.game_, services);
}

// Play keys are looked up in the priority key map; the second argument is ignored, here and in the
// general lookup.
bool CGameUI::Controller::KeyMap(int key, int, int* code) { return ui_.MapKey(ui_.priorityKeyMap_.get(), key, code); }

bool CGameUI::Controller::GeneralKeyMap(int key, int, int* code) {
  return ui_.MapKey(ui_.generalKeyMap_.get(), key, code);
}

CommandResult CGameUI::Controller::InfoKey(int key, bool ctrl, bool* handled) {
  return InfoCommandKey(*ui_.game_, *this, key, ctrl, handled);
}

bool CGameUI::Controller::ViewMapAllowed() { return ui_.ViewMapAllowedHere(); }
int CGameUI::Controller::OpenViewMap() { return ui_.OpenGameViewMap(); }
int CGameUI::Controller::RedrawViewMap() { return ui_.RedrawGameViewMap(); }
int CGameUI::Controller::CloseViewMap() { return ui_.CloseGameViewMap(); }

CommandResult CGameUI::Controller::MemberSheet(PCRecord* member, bool detailed) {
  CGame& game = *ui_.game_;
  // A detailed sheet goes to DetailedStats; otherwise the full-screen sheet uses the scenario's
  // stats type, and its true or false result becomes Done or Failed.
  if (detailed) return DetailedStats(game, member);
  return StatsFullScreen(game, *this, game.scenario.config.statsType, member) ? CommandResult::Done
                                                                              : CommandResult::Failed;
}
