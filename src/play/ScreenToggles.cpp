// Sound, text pause, redraw debugging, debug movement, screen locking and
// the animation frame.
#include "play/ScreenToggles.h"

#include "graphics/GameViews.h"
#include "graphics/OverheadDisplay.h"
#include "play/Game.h"
#include "play/vehicles/Vehicles.h"
#include "text/Output.h"

namespace {
// Facing 0 to 3 reads north, east, south, west; any other value gives NONE.
const char* FacingWord(int facing) {
  static const char* const words[] = {"NORTH", "EAST", "SOUTH", "WEST"};
  return facing >= 0 && facing < 4 ? words[facing] : "NONE";
}

CMapView* CurrentView(CGame& game) {
  // viewMode 2 selects the first-person view; every other mode uses the overhead one.
  return game.viewMode == 2 ? game.displays_.firstPerson : game.displays_.overhead;
}

uint16_t PlayerTile(const CGame& game) {
  return PartyTile(game);
}

// The player's cell in the overhead display's view; false when not in view.
bool PlayerCell(CGame& game, CMDisplay& display, int* col, int* row) {
  // Only a MapPosToCell result of 1 counts as in view.
  return display.MapPosToCell(game.playerX, game.playerY, col, row) == 1;
}

CommandResult NotHere() {
  PrintLine("NOT HERE!");
  return CommandResult::NoTurn;
}
}  // namespace

// Resets every option to its default and switches off the overhead view's lock to match. Text
// pause is then taken from the scenario configuration.
void InitGameOptions(CGame& game) {
  game.options = GameOptions();
  if (CMapView* v = game.displays_.overhead) v->SetScreenLock(false);
  game.options.textPause = game.scenario.config.textPause != 0;
}

// Debug movement keeps text pause off, whatever the option says.
void RestoreTextPause(CGame& game) { SetTextPause(game.options.textPause && !game.debugMove); }

// Turns text pause off for the object's lifetime. The destructor restores the option-based
// setting, so a scope that exits early still restores it.
TextPauseOff::TextPauseOff(CGame& game) : game_(game) { SetTextPause(false); }
TextPauseOff::~TextPauseOff() { RestoreTextPause(game_); }

int ToggleSound(CGame& game) {
  game.options.soundOn = !game.options.soundOn;
  PrintLine(game.options.soundOn ? "Sound on" : "Sound off");
  return 1;
}

// The option flips first and RestoreTextPause applies it. In debug movement the new value is
// stored, but pause stays off until the mode ends.
int ToggleTextPause(CGame& game) {
  game.options.textPause = !game.options.textPause;
  RestoreTextPause(game);
  PrintLine(game.options.textPause ? "Text pause on" : "Text pause off");
  return 1;
}

int ToggleRedrawDebug(CGame& game) {
  game.options.redrawDebug = !game.options.redrawDebug;
  PrintLine(game.options.redrawDebug ? "Redraw debug on" : "Redraw debug off");
  return 1;
}

CommandResult ToggleDebugMovement(CGame& game) {
  // Without the scenario's cheat setting the key does nothing and returns Done.
  if (!game.scenario.config.cheat) return CommandResult::Done;
  game.debugMove = !game.debugMove;
  // The party's own tile is hidden while moving freely.
  if (CMapView* v = CurrentView(game)) v->ShowPlayer(!game.debugMove, PlayerTile(game));
  int ok = 1;
  if (game.debugMove) {
    PrintLine("Cheat mode on");
    DebugPrintLine("Position: %d %d, Facing: %s", game.playerX, game.playerY, FacingWord(game.facing));
    SetTextPause(false);
    ok = game.RedrawAll();
  } else {
    PrintLine("Cheat mode off");
    RestoreTextPause(game);
    ok = game.RedrawAll();
    // The plain prompt: no position triggers run on leaving the mode.
    Print("CMD: ");
  }
  return ok ? CommandResult::Done : CommandResult::Failed;
}

CommandResult ToggleScreenLock(CGame& game, IScreens& ui) {
  // The lock applies to the overhead map only, so the first-person view refuses.
  if (game.viewMode == 2) return NotHere();
  ScreenLockState& lock = game.options.screenLock;
  if (!lock.on) {
    CMDisplay* d = ui.Overhead();
    // A view smaller than 2 by 2 cells, or a party outside the view, cannot be locked; both return
    // Failed with no message.
    if (!d || d->ViewWidth() < 2 || d->ViewHeight() < 2) return CommandResult::Failed;
    int col = 0, row = 0;
    if (!PlayerCell(game, *d, &col, &row)) return CommandResult::Failed;
    // The lock records the party's current cell and the view's last column and row. For example, a
    // 9 by 7 view gives lastCol 8 and lastRow 6.
    lock.on = true;
    lock.col = col;
    lock.row = row;
    lock.lastCol = d->ViewWidth() - 1;
    lock.lastRow = d->ViewHeight() - 1;
    if (CMapView* v = game.displays_.overhead) v->SetScreenLock(true);
    PrintLine("Screen locked");
  } else {
    lock.on = false;
    if (CMapView* v = game.displays_.overhead) {
      v->SetScreenLock(false);
      // Unlocking re-centres the view on the party before the redraw.
      v->Move(game.playerX, game.playerY, game.facing);
    }
    if (!game.RedrawAll()) return CommandResult::Failed;
    PrintLine("Screen unlocked");
  }
  return CommandResult::NoTurn;
}

CommandResult ScreenLockOptions(CGame& game, IScreens& ui) {
  if (game.viewMode == 2) return NotHere();
  ScreenLockState& lock = game.options.screenLock;
  PrintLine("Screen locking options");
  PrintLine("C: Center");
  PrintLine("M: Set/reset map default position");
  PrintLine("F: Fit by map and position");
  Print("? ");
  int key = GetKey();
  CMDisplay* d = ui.Overhead();
  switch (key) {
    case 'C':
      PrintLine("CENTER");
      if (!lock.on) {
        PrintLine("Screen locking not active");
        return CommandResult::NoTurn;
      }
      // Centred on the player; the lock goes on from there.
      if (d) d->SetViewPos(game.playerX, game.playerY);
      if (d) PlayerCell(game, *d, &lock.col, &lock.row);
      break;
    case 'F':
      PrintLine("FIT");
      if (!lock.on) {
        PrintLine("Screen locking not active");
        return CommandResult::NoTurn;
      }
      if (d) FitViewToMap(*d, game.playerX, game.playerY, &lock.col, &lock.row);
      break;
    case 'M':
      PrintLine("MAP");
      // M needs the whole map to fit, so a 20-wide map in a 15-wide view prints Not here. Unlike C
      // and F, which need the lock already on, M also turns it on.
      if (!d || d->ViewWidth() < d->MapWidth() || d->ViewHeight() < d->MapHeight()) {
        PrintLine("Not here");
        return CommandResult::NoTurn;
      }
      // The whole map fits the view: it is shown centred and stays put.
      d->SetViewPos(d->MapWidth() / 2, d->MapHeight() / 2);
      lock.on = true;
      lock.lastCol = d->ViewWidth() - 1;
      lock.lastRow = d->ViewHeight() - 1;
      PlayerCell(game, *d, &lock.col, &lock.row);
      if (CMapView* v = game.displays_.overhead) v->SetScreenLock(true);
      break;
    default:
      // Key 0 reaches this default branch and ends the command with Done, before NONE! would be
      // printed.
      if (key == 0) return CommandResult::Done;  // the application is quitting
      PrintLine("NONE!");
      return CommandResult::NoTurn;
  }
  // Only C, F and M reach this redraw.
  return game.RedrawAll() ? CommandResult::NoTurn : FailedAfterPrompt(game);
}

CommandResult AdjustAnimationFrame(CGame& game, IScreens& ui, int step) {
  // Works only in debug movement, with the map shown and in the overhead view; otherwise the key
  // does nothing and returns Done.
  if (!game.debugMove) return CommandResult::Done;
  if (!ui.MapVisible()) return CommandResult::Done;
  // The first-person view has no frames to step yet.
  if (game.viewMode == 2 || !ui.Overhead()) return CommandResult::Done;
  ui.Overhead()->AddAnimPhase(step);
  const int ok = game.RedrawAll();
  // The phase is printed even when the redraw failed; the result is then FailedAfterPrompt.
  PrintLine("ADJUST ANIMATION FRAME: %d", ui.Overhead()->Phase());
  return ok ? CommandResult::NoTurn : FailedAfterPrompt(game);
}
