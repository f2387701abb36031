/*
 * Routes the turn-free information and screen keys to their commands: the describe keys are tested
 * first, then Z, Tab, F8 and the two animation-frame key codes, with Control choosing the variant
 * of each.
 */
#include "play/InfoCommands.h"

#include "platform/Keys.h"
#include "play/CharacterSheets.h"
#include "play/Game.h"
#include "play/ScreenToggles.h"
#include "play/describe/Describe.h"
#include "text/Output.h"

CommandResult InfoCommandKey(CGame& game, IScreens& ui, int key, bool ctrl, bool* handled) {
  *handled = true;
  if (IsDescribeKey(key, ctrl)) return DescribeKey(game, key, ctrl);
  switch (key) {
    case 'Z': return ctrl ? DetailedStats(game) : Stats(game, ui);
    case keys::Tab: return ToggleDebugMovement(game);
    case keys::F8:
      // The first-person view answers "NOT HERE!".
      return ctrl ? ScreenLockOptions(game, ui) : ToggleScreenLock(game, ui);
    case 0xBB: return AdjustAnimationFrame(game, ui, 1);   // "="
    case 0xBD: return AdjustAnimationFrame(game, ui, -1);  // "-"
    default: break;
  }
  *handled = false;
  return CommandResult::Done;
}
