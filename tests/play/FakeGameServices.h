#pragma once
// Test doubles for what a game asks of its scripts, turn cycle and
// controller. Every answer a test may set is a std::function member; left
// unset, each one gives the neutral answer written out below (nothing runs,
// nothing is shown, nothing is refused).
#include <cstdint>
#include <functional>
#include <string>

#include "play/Game.h"
#include "play/IGameController.h"
#include "play/IGameScripts.h"
#include "play/ITurnCycle.h"

// A game without scripts: no script runs (state 0, normal), no trigger is
// found, nothing is kept with a map, saving adds nothing.
class FakeScripts : public IGameScripts {
 public:
  std::function<int(int type, uint16_t script)> runScript;
  std::function<int(int type, uint16_t script, const ItemScriptTarget& item)> runItemScript;
  std::function<int(int type, uint16_t script, CreatureObject& creature)> runCreatureScript;
  std::function<int(ScriptList& script, int type, CreatureObject* target, uint8_t sflag)> runScriptList;
  std::function<void()> positionTriggers;

  int RunScript(int type, uint16_t script) override { return runScript ? runScript(type, script) : 0; }
  int RunItemScript(int type, uint16_t script, const ItemScriptTarget& item) override {
    return runItemScript ? runItemScript(type, script, item) : 0;
  }
  int RunCreatureScript(int type, uint16_t script, CreatureObject& creature) override {
    return runCreatureScript ? runCreatureScript(type, script, creature) : 0;
  }
  int RunScriptList(ScriptList& script, int type, CreatureObject* target, uint8_t sflag) override {
    return runScriptList ? runScriptList(script, type, target, sflag) : 0;
  }
  bool RunScriptFile(const std::string&) override { return true; }
  int RunScriptFileState(const std::string&) override { return -1; }  // no such file
  void PositionTriggers() override {
    if (positionTriggers) positionTriggers();
  }
  int RunTrigger(int, int, uint16_t) override { return 1; }
  void MapEntered() override {}
  void MapBuffered(MapSnapshot&) override {}
  void MapRestored(MapSnapshot&) override {}
  void CreatureRemoved(uint16_t) override {}
  TriggerList* MapTriggers() override { return nullptr; }
  int Saving(SaveTransaction&) override { return 1; }
  ScriptContext* Interpreter() override { return nullptr; }
};

// A game without turn rules: the world's turn only runs the position
// triggers of the player's cell (while the player may act).
class FakeTurns : public ITurnCycle {
 public:
  CGame* game = nullptr;
  std::function<int()> worldTurn;

  int WorldTurn() override {
    if (worldTurn) return worldTurn();
    if (game && game->playerMayAct) game->Scripts().PositionTriggers();
    return 1;
  }
  void MapStarted() override {}
  void BeforePrompt() override {}
};

class FakeController : public IGameController {
 public:
  // The screens of the menus and sheets.
  std::function<bool()> mapVisible;
  std::function<void(bool on)> setAnimate;
  std::function<void()> leaveToMainMenu;
  std::function<int()> saveGameState;
  std::function<void()> refreshSidebar;
  std::function<void()> enterFullScreen;
  std::function<void()> leaveFullScreen;
  TextDisplay* fullDisplay = nullptr;
  CMDisplay* overhead = nullptr;
  // The controller's commands, key maps, view map and sheets.
  std::function<CommandResult(bool withoutSave)> quitGame;
  std::function<bool(int key, int mode, int* code)> keyMap;
  std::function<bool(int key, int mode, int* code)> generalKeyMap;
  std::function<CommandResult(int key, bool ctrl, bool* handled)> infoKey;
  std::function<bool()> viewMapAllowed;
  std::function<int()> openViewMap;
  std::function<int()> redrawViewMap;
  std::function<int()> closeViewMap;
  std::function<CommandResult(PCRecord* member, bool detailed)> memberSheet;

  bool MapVisible() override { return mapVisible ? mapVisible() : true; }
  void SetAnimate(bool on) override {
    if (setAnimate) setAnimate(on);
  }
  void LeaveToMainMenu() override {
    if (leaveToMainMenu) leaveToMainMenu();
  }
  int SaveGameState() override { return saveGameState ? saveGameState() : 1; }
  void RefreshSidebar() override {
    if (refreshSidebar) refreshSidebar();
  }
  void EnterFullScreen() override {
    if (enterFullScreen) enterFullScreen();
  }
  void LeaveFullScreen() override {
    if (leaveFullScreen) leaveFullScreen();
  }
  TextDisplay* FullDisplay() override { return fullDisplay; }
  CMDisplay* Overhead() override { return overhead; }

  CommandResult QuitGame(bool withoutSave) override {
    return quitGame ? quitGame(withoutSave) : CommandResult::Done;
  }
  CommandResult QuickHelp(bool) override { return CommandResult::Done; }
  CommandResult OptionsMenu() override { return CommandResult::Done; }
  CommandResult DebugMenu(bool) override { return CommandResult::Done; }
  bool KeyMap(int key, int mode, int* code) override { return keyMap && keyMap(key, mode, code); }
  bool GeneralKeyMap(int key, int mode, int* code) override {
    return generalKeyMap && generalKeyMap(key, mode, code);
  }
  CommandResult InfoKey(int key, bool ctrl, bool* handled) override {
    return infoKey ? infoKey(key, ctrl, handled) : CommandResult::Done;
  }
  bool ViewMapAllowed() override { return viewMapAllowed && viewMapAllowed(); }
  int OpenViewMap() override { return openViewMap ? openViewMap() : 0; }
  int RedrawViewMap() override { return redrawViewMap ? redrawViewMap() : 0; }
  int CloseViewMap() override { return closeViewMap ? closeViewMap() : 1; }
  CommandResult MemberSheet(PCRecord* member, bool detailed) override {
    return memberSheet ? memberSheet(member, detailed) : CommandResult::Done;
  }
};

// The three doubles together. Connect hands them to a game, with real
// components in place of the ones given.
struct FakeGameServices {
  FakeScripts scripts;
  FakeTurns turns;
  FakeController controller;

  void Connect(CGame& game, IGameScripts* realScripts = nullptr, ITurnCycle* realTurns = nullptr) {
    turns.game = &game;
    game.Connect(realScripts ? *realScripts : scripts, realTurns ? *realTurns : turns, controller);
  }
};

// One real component in place of the one the game has.
inline void UseScripts(CGame& game, IGameScripts& scripts) { game.Connect(scripts, game.Turns(), game.Controller()); }
inline void UseTurns(CGame& game, ITurnCycle& turns) { game.Connect(game.Scripts(), turns, game.Controller()); }
