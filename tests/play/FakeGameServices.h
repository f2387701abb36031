#pragma once
// Test doubles for what a game asks of its scripts, turn cycle and
// controller. Every answer a test may set is a std::function member; left
// unset, each one gives the neutral answer written out below (nothing runs,
// nothing is shown, nothing is refused).
#include <cstdint>
#include <functional>
#include <string>

#include "play/IGameController.h"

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
  std::function<int(bool withoutSave)> quitGame;
  std::function<bool(int key, int mode, int* code)> keyMap;
  std::function<bool(int key, int mode, int* code)> generalKeyMap;
  std::function<int(int key, bool ctrl, bool* handled)> infoKey;
  std::function<bool()> viewMapAllowed;
  std::function<int()> openViewMap;
  std::function<int()> redrawViewMap;
  std::function<int()> closeViewMap;
  std::function<int(PCRecord* member, bool detailed)> memberSheet;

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

  int QuitGame(bool withoutSave) override { return quitGame ? quitGame(withoutSave) : 1; }
  int QuickHelp(bool) override { return 1; }
  int OptionsMenu() override { return 1; }
  int DebugMenu(bool) override { return 1; }
  bool KeyMap(int key, int mode, int* code) override { return keyMap && keyMap(key, mode, code); }
  bool GeneralKeyMap(int key, int mode, int* code) override {
    return generalKeyMap && generalKeyMap(key, mode, code);
  }
  int InfoKey(int key, bool ctrl, bool* handled) override { return infoKey ? infoKey(key, ctrl, handled) : 1; }
  bool ViewMapAllowed() override { return viewMapAllowed && viewMapAllowed(); }
  int OpenViewMap() override { return openViewMap ? openViewMap() : 0; }
  int RedrawViewMap() override { return redrawViewMap ? redrawViewMap() : 0; }
  int CloseViewMap() override { return closeViewMap ? closeViewMap() : 1; }
  int MemberSheet(PCRecord* member, bool detailed) override {
    return memberSheet ? memberSheet(member, detailed) : 1;
  }
};
