#pragma once
// The options kept by the game that only change how play is shown: sound,
// text pause, redraw debugging, debug movement, screen locking and the
// animation frame. Each prints its result line. The options menu's toggles
// return 1 except on an internal error; the information keys say what
// happened as a command does.
#include "play/IScreens.h"
#include "play/commands/CommandResult.h"

class CGame;

// The game's options from the scenario (text pause from TEXTPAUSE).
void InitGameOptions(CGame& game);
// The main display's page pause as the game's option says (off while the
// debug movement mode is on).
void RestoreTextPause(CGame& game);
// Lists shown without page pauses: the pause is off while it lives and back
// as the game's option says afterwards.
class TextPauseOff {
 public:
  explicit TextPauseOff(CGame& game);
  ~TextPauseOff();
  TextPauseOff(const TextPauseOff&) = delete;
  TextPauseOff& operator=(const TextPauseOff&) = delete;

 private:
  CGame& game_;
};

int ToggleSound(CGame& game);
int ToggleTextPause(CGame& game);
int ToggleRedrawDebug(CGame& game);
// Tab: only with the scenario's cheat setting. Done: leaving the mode shows
// a plain "CMD: " itself, entering it shows no prompt.
CommandResult ToggleDebugMovement(CGame& game);
// F8 and Control+F8 (overhead play only).
CommandResult ToggleScreenLock(CGame& game, IScreens& ui);
CommandResult ScreenLockOptions(CGame& game, IScreens& ui);
// "=" and "-": only in the debug movement mode while the map is drawn
// (Done, nothing shown, otherwise).
CommandResult AdjustAnimationFrame(CGame& game, IScreens& ui, int step);

