#pragma once
// The engine's top-level controller: it owns the window configuration, the
// text displays and key input, the graphics of a running scenario and the
// game object, and decides what each key means from the current UI mode.
#include <memory>
#include <optional>
#include <string>

#include "platform/Frame.h"
#include "play/GameUIControl.h"
#include "play/IGameController.h"
#include "ui/KeyMap.h"
#include "ui/MainConfig.h"

class TextDisplay;
class CGetString;
class CGame;
class CGameScripts;
class CTurnCycle;
class CBArraySet;
class CTileSet;
class CMDisplay;
class OverheadView;
class FirstPersonView;
struct CFirstPersonEngine;
struct ViewMapMarker;

class CGameUI : public CAppBase {
  // The controller's commands and screens as the game and its menus see
  // them (ui/GameController.cpp).
  class Controller final : public IGameController {
   public:
    explicit Controller(CGameUI& ui) : ui_(ui) {}
    bool MapVisible() override;
    void SetAnimate(bool on) override;
    void LeaveToMainMenu() override;
    int SaveGameState() override;
    void RefreshSidebar() override;
    void EnterFullScreen() override;
    void LeaveFullScreen() override;
    TextDisplay* FullDisplay() override;
    CMDisplay* Overhead() override;
    CommandResult QuitGame(bool withoutSave) override;
    CommandResult QuickHelp(bool inPlace) override;
    CommandResult OptionsMenu() override;
    CommandResult DebugMenu(bool scriptConsole) override;
    bool KeyMap(int key, int mode, int* code) override;
    bool GeneralKeyMap(int key, int mode, int* code) override;
    CommandResult InfoKey(int key, bool ctrl, bool* handled) override;
    bool ViewMapAllowed() override;
    int OpenViewMap() override;
    int RedrawViewMap() override;
    int CloseViewMap() override;
    CommandResult MemberSheet(PCRecord* member, bool detailed) override;

   private:
    CGameUI& ui_;
  };

 public:
  CGameUI();
  ~CGameUI() override;

  int HandleMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam,
                    int64_t* result) override;

  // Configuration path from the command line; empty for none.
  void SetConfigPath(std::string path) { configPath_ = std::move(path); }
  int Initialize();
  int ReadMainConfig(const std::string* path);
  void ResetMainConfig() { config_.Reset(); }
  void ApplyRelativeWindowSize();
  int TileRationScale();
  int SetPosition();
  int TextAutoPosition();
  int TDSBAutoPosition();
  // The party display at the top right, and whether it fits beside the map.
  int PDispSetup();
  void TDPDispAutoAdjust();
  int GetDisplayPosition(int width, int height, int* outX, int* outY);

  void ShowMainMenu();
  void EnterMainMenu();
  int InitGame();
  void FreeGame();
  int StartGame();
  CommandResult QuitGame(bool withoutSave);
  void ToggleFullTextScreen();
  void RunPendingActions();
  int SaveGameState();
  int LoadGameState();
  // F1 in play: the quick help on the full-text screen; in place with
  // Control held.
  CommandResult ShowQuickHelp(bool inPlace);
  // What the game, its menus and sheets ask of the controller.
  IGameController& GameController() { return controller_; }

  const MainConfig& Config() const { return config_; }
  MainConfig& Config() { return config_; }
  CGameUIControl& Control() { return control_; }
  TextDisplay* MainDisplay() const { return mainDisplay_.get(); }
  TextDisplay* FullDisplay() const { return fullDisplay_.get(); }
  TextDisplay* Sidebar() const { return sidebar_.get(); }
  TextDisplay* PartyDisplay() const { return partyDisplay_.get(); }
  CGame* Game() const { return game_.get(); }
  const std::optional<std::string>& LoadName() const { return loadName_; }
  void SetLoadName(std::optional<std::string> name) { loadName_ = std::move(name); }
  int AnimationCounter() const { return animationCounter_; }
  bool FullTextMode() const { return fullTextMode_; }

 private:
  int CreateMainDisplay();
  int CreateFullDisplay();
  int CreateSidebar();
  int ChooseFont(TextDisplay& display, int sizeMultiplier);
  void AnimationTick();
  void PaintGameDisplays();

  // Main menu (mode 1) and the menus it opens.
  int MainMenuKey(int key);
  int RequireScenario();
  void Abandon();
  void StartDefaultCharacterGame();
  void LoadCurrentGameFromMenu();
  void LoadSavedGameFromMenu();
  void LoadAndStartGame(const std::string* saveDir, const char* failure);
  void AdvancedOptionsMenu();
  void SetScenarioFromMenu();
  void SpecialOptionsMenu();
  void CharacterCreationMenu();
  void CharacterCreationHelp(bool creationAllowed, int partySize);
  bool StartCreatedGame(int made, const char* failure);
  int CreateGameObject();
  // The key-map command code of a key in play, from one of the two maps.
  bool MapKey(const CKeyMap* map, int key, int* code) const;
  int PlayKey(int key);
  void RedrawMapDisplay();
  void ShowModeChange();
  // Ending play from a menu: UI mode 0 at once, the game is freed after
  // the command that asked returned (RunPendingActions).
  void RequestLeaveToMainMenu();
  void LeaveToMainMenu();
  void EnterSheetScreen();
  void LeaveSheetScreen();
  // Animation of the map displays (the scenario's ANIMATE decides whether it runs in play).
  void SetAnimation(bool on);
  // The view map of the View command (UI mode 4), when the scenario has
  // VM frames and tiles.
  void CreateViewMap();
  void FreeViewMap();
  bool ViewMapAllowedHere() const;
  ViewMapMarker ViewMapPlayerMarker() const;
  int OpenGameViewMap();
  int RedrawGameViewMap();
  int CloseGameViewMap();
  int ViewMapKey(int key);

  std::string configPath_;
  MainConfig config_;
  CGameUIControl control_;
  std::unique_ptr<CGetString> keyInput_;
  std::unique_ptr<TextDisplay> mainDisplay_;
  std::unique_ptr<TextDisplay> fullDisplay_;
  std::unique_ptr<TextDisplay> sidebar_;
  std::unique_ptr<TextDisplay> partyDisplay_;
  int fontStep_ = 0;
  std::unique_ptr<CBArraySet> frames_;  // frame set of the overhead map
  std::unique_ptr<CTileSet> tiles_;     // tile set of the overhead map

  int sidebarPlacedX_ = 0;
  int mainPlacedY_ = 0;
  int mapPixelWidth_ = 0, mapPixelHeight_ = 0;
  int mainRightLimit_ = 0;
  bool mapVisible_ = true;
  bool fullTextMode_ = false;
  uint8_t shownPlayMode_ = OverheadPlay;  // the play view last drawn on the map area
  int animationCounter_ = 0;
  std::unique_ptr<CMDisplay> overhead_;       // the overhead map display
  std::unique_ptr<OverheadView> overheadView_; // the overhead display as the game sees it
  std::unique_ptr<CFirstPersonEngine> firstPerson_;  // the first-person engine
  std::unique_ptr<FirstPersonView> firstPersonView_;
  std::unique_ptr<CTileSet> firstPersonTerrain_;  // terrain of the first-person tiles
  std::unique_ptr<CBArraySet> vmFrames_;       // frame set of the view map
  std::unique_ptr<CTileSet> vmTiles_;          // tile set of the view map
  std::unique_ptr<CMDisplay> viewMap_;         // the view map display, none without VM sets
  std::unique_ptr<CGame> game_;                // the running game
  std::unique_ptr<CGameScripts> scripts_;      // the script interpreter bound to the game
  std::unique_ptr<CTurnCycle> turns_;          // the turn cycle of the game
  std::unique_ptr<CKeyMap> generalKeyMap_;     // the scenario's key maps (keymap.dat)
  std::unique_ptr<CKeyMap> priorityKeyMap_;
  std::optional<std::string> loadName_;
  bool leaveToMainMenu_ = false;
  Controller controller_{*this};
};

// The one controller while it is active (null before Initialize and after
// destruction).
CGameUI* GameUI();
