/*
 * Lets the player pick a cell on the overhead view with a marked cursor and then attacks that cell
 * at range. SelectRangedTarget works in view-cell offsets from the party's cell and runs the key
 * loop. SelectTargetCell turns those offsets into map positions and back through the game's
 * remembered target. TargetedAttackStep sets the ranged sounds and hands the chosen cell to the
 * party attack, and TargetedAttack adds the command prompt when nothing was attacked.
 */
#include "play/Targeting.h"

#include <cstdlib>

#include "graphics/OverheadDisplay.h"
#include "graphics/SightLines.h"
#include "graphics/TileEffects.h"
#include "platform/Keys.h"
#include "play/ActionCommands.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "scenario/SoundSet.h"
#include "play/describe/Describe.h"
#include "text/Output.h"
#include "text/Speech.h"
#include "text/TextDisplay.h"

namespace {

bool InView(const CMDisplay& d, int col, int row) {
  return col >= 0 && row >= 0 && col < d.ViewWidth() && row < d.ViewHeight();
}

int ViewLine(CMDisplay& d, int col1, int row1, int col2, int row2) {
  int result = LineClear;
  d.CheckViewLine(&result, col1, row1, col2, row2);
  return result;
}

int Mark(TileMarker& marker, int col, int row, int mark) {
  LogEvent("fx", "MarkCell %d %d %d", col, row, mark);
  MarkParams p;
  p.reuse = 1;
  p.greyOnLight = 1;
  return marker.MarkCell(col, row, mark, &p);
}

}  // namespace

int SelectRangedTarget(CGame& game, int* offsetX, int* offsetY, int* cancelled, int range) {
  CMDisplay* d = game.displays_.overheadDisplay;
  // With no overhead picture (effects not drawn, first-person view mode 2, or no display) the call
  // succeeds as a cancel, so callers treat it as nothing chosen.
  if (!EffectsDrawn(game) || game.viewMode == 2 || !d) {
    if (cancelled) *cancelled = 1;
    return 1;
  }
  if (!offsetX || !offsetY || !cancelled) {
    PrintLine("ERROR (SelectRangedTarget): Position required");
    return 0;
  }
  TileMarker marker;
  marker.Init(d);
  // The origin: the party's cell, which is the centre unless the screen is
  // locked (the party then walks within the still view).
  const ScreenLockState& lock = game.options.screenLock;
  int ox = d->CentreX(), oy = d->CentreY();
  // When the party's map position has no cell in the locked view, the lock's stored cell is used
  // as the origin.
  if (lock.on && !d->MapPosToCell(game.playerX, game.playerY, &ox, &oy)) ox = lock.col, oy = lock.row;
  int tx = ox + *offsetX, ty = oy + *offsetY, dist = 0;
  // A starting offset that falls outside the view, lies beyond the range or has its sight line
  // blocked puts the cursor back on the origin.
  if (!InView(*d, tx, ty)) {
    tx = ox, ty = oy;
  } else {
    dist = CellDistance(std::abs(*offsetX), std::abs(*offsetY));
    if (dist > range || ViewLine(*d, ox, oy, tx, ty) == LineBlocked) tx = ox, ty = oy;
  }
  int ok = Mark(marker, tx, ty, MarkBorder);
  PrintLine("DIST: %d", dist);
  SpeakChoice(DescribeOffset(game, tx - ox, ty - oy));
  Print("CMD: ");
  // The starting cell is valid: it either passed the range and sight checks or is the origin.
  bool valid = true;
  while (ok) {
    const int key = GetKey();
    if (key == 0) {  // the application is quitting
      *cancelled = 1;
      break;
    }
    if (key == keys::Return) {
      // Enter on an out-of-range or blocked cell is ignored without output, and the cursor stays
      // where it is.
      if (!valid) continue;
      *offsetX = tx - ox;
      *offsetY = ty - oy;
      *cancelled = 0;
      break;
    }
    if (key == keys::Escape) {
      *cancelled = 1;
      break;
    }
    int nx = tx, ny = ty;
    switch (key) {
      case keys::Space: PrintLine("CENTER"); nx = ox, ny = oy; break;
      case keys::Left: PrintLine("WEST"); --nx; break;
      case keys::Up: PrintLine("NORTH"); --ny; break;
      case keys::Right: PrintLine("EAST"); ++nx; break;
      case keys::Down: PrintLine("SOUTH"); ++ny; break;
      default: continue;  // ignored without output
    }
    // A step off the view plays the bump sound and keeps the old cell; the distance line is still
    // written.
    if (!InView(*d, nx, ny)) {
      PrintLine("BLOCKED!");
      game.PlayGameSound(SoundBump, SoundSync);
      nx = tx, ny = ty;
    }
    const bool moved = nx != tx || ny != ty;
    tx = nx, ty = ny;
    dist = CellDistance(std::abs(ox - tx), std::abs(oy - ty));
    valid = dist <= range;
    if (ViewLine(*d, ox, oy, tx, ty) == LineBlocked) {
      valid = false;
      PrintLine("DIST: %d (BLOCKED)", dist);
    } else {
      PrintLine("DIST: %d", dist);
    }
    // Only a moved cursor is re-marked, with diagonal borders on a cell that cannot be chosen. A
    // failed mark ends the loop, and the call returns 0.
    if (moved) ok = Mark(marker, tx, ty, valid ? MarkBorder : MarkBorderDiagonals);
    SpeakChoice(DescribeOffset(game, tx - ox, ty - oy));
    if (ok) Print("CMD: ");
  }
  LogEvent("fx", "ClearMarks");
  // The marks are cleared on every way out of the loop, including a quit.
  marker.ClearMarks();
  return ok;
}

int SelectTargetCell(CGame& game, int* x, int* y, int* cancelled, int range) {
  if (!x || !y || !cancelled) return 0;
  int ox = 0, oy = 0;
  // -1 in both coordinates means no remembered target, so the cursor starts on the party's cell.
  if (game.targetX != -1 || game.targetY != -1) {
    ox = game.targetX - game.playerX;
    oy = game.targetY - game.playerY;
  }
  if (!SelectRangedTarget(game, &ox, &oy, cancelled, range)) return 0;
  if (*cancelled) return 1;
  // The target is stored as 16-bit values and is kept only when the player did not cancel.
  game.targetX = int16_t(game.playerX + ox);
  game.targetY = int16_t(game.playerY + oy);
  *x = game.targetX;
  *y = game.targetY;
  return 1;
}

int TargetedAttackStep(CGame& game, const char* word) {
  if (!word) word = "ATTACK";
  PrintNewLine();
  int x = 0, y = 0, cancelled = 0;
  const int range = game.pc ? int16_t(game.pc->def.range) : 0;
  if (!SelectTargetCell(game, &x, &y, &cancelled, range)) return 0;
  if (cancelled) {
    // Verbosity 4 and above gets spaced dashes around the word.
    PrintLine(game.verbosity >= 4 ? "%s -- NONE!" : "%s--NONE!", word);
    return 1;
  }
  Print("%s", word);
  game.turn.attack.missSound = SoundRangedMiss;
  game.turn.attack.hitSound = SoundRangedHit;
  // A cell the view shows over a wrapping edge is attacked where it lies.
  int mx = x, my = y;
  // The wrapped position replaces the cell only when BringIntoMap succeeds.
  if (game.map && BringIntoMap(*game.map, &mx, &my, true)) x = mx, y = my;
  return PartyAttackStep(game, x, y, true);
}

// Shows its own prompt when nothing was attacked: Fire's shot runs inside
// the vehicle weapon's loan, and the prompt comes before the loan ends.
int TargetedAttack(CGame& game, const char* word) {
  const int r = TargetedAttackStep(game, word);
  // Only the nothing-attacked result (1) gets the prompt here; 0 and the attack's own results are
  // passed through.
  if (r == 1) game.CommandPrompt();
  return r;
}

bool RangedAttackAllowed(const CGame& game) {
  // A range of 1 or less leaves the attack command without the cursor.
  return game.mapData.rangedAttack && game.pc && int16_t(game.pc->def.range) > 1;
}
