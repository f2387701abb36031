#pragma once
// What the menus, sheets and screen commands need of the controller: the
// map displays, the full-screen display and the way back to the main menu.
class CMDisplay;
class TextDisplay;

class IScreens {
 public:
  virtual ~IScreens() = default;

  // Whether the map is being drawn (not while the full-text screen or a
  // sheet has it).
  virtual bool MapVisible() = 0;
  // Starts or stops the animation of the map displays.
  virtual void SetAnimate(bool on) = 0;
  // Ends play: the map view and the sidebar are erased and the game is
  // freed once the command that asked for it has returned.
  virtual void LeaveToMainMenu() = 0;
  // Remembers the load name after a named save (save\game.dat); 0 when it
  // could not be written.
  virtual int SaveGameState() = 0;
  virtual void RefreshSidebar() = 0;
  // The full-screen sheets: hand the screen to the full-screen display
  // (stop map drawing, erase the sidebar, output there, UI mode 0) and give
  // it back (output to the main display, UI mode of the map, redraws).
  virtual void EnterFullScreen() = 0;
  virtual void LeaveFullScreen() = 0;
  // The full-screen display; null when there is none.
  virtual TextDisplay* FullDisplay() = 0;
  // The overhead map display (draw mode, screen locking, animation frame);
  // null when there is none.
  virtual CMDisplay* Overhead() = 0;
};
