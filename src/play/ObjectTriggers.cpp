/*
 * Fires whatever object is on top of the party's cell. A creature with a trigger script has that
 * script run after a full redraw. A location whose flags include LocationAutoUse is used, with a
 * yes/no question first when its flags also include 8 and arrival.howArrived is 0. Any failure
 * prints an error line and returns false. A missing object, definition or script counts as
 * success.
 */
#include "play/ObjectTriggers.h"

#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/locations/Locations.h"
#include "text/Output.h"

namespace {
bool UseTriggeringLocation(CGame& game, uint16_t id) {
  // A delayed party stands still: nothing is used.
  if (game.turn.wait.delayTurns > 0) return true;
  if (!game.RedrawAll()) return false;
  const LocationObject* loc = game.locations->Get(id);
  if (!loc) return true;
  if ((loc->flags & 8) && game.arrival.howArrived == 0) {
    Print("Do you wish to use this location (%s)? ", LocationDisplayName(*loc));
    if (!AskYesNo()) return true;
  }
  if (!UseLocation(game, id)) {
    PrintLine("ERROR: Location trigger failure");
    return false;
  }
  return true;
}
}  // namespace

bool CheckObjectTriggersAt(CGame& game, int x, int y) {
  // Arrivals by a map change check their objects once the map is entered.
  if (game.arrival.mark && (game.arrival.mapLoadType == 0 || game.arrival.mapLoadType == 3)) return true;
  const QEntry* top = TopAt(game, x, y);
  if (!top) return true;
  if (top->kind == KindCreature) {
    const CreatureObject* c = game.creatures ? game.creatures->Get(top->id) : nullptr;
    if (!c || !c->triggerScript) return true;
    const uint16_t script = c->triggerScript;
    // A failed redraw also counts as failure, and because of the short-circuit the script is then
    // not run; a script result of 1 is the other failure case.
    if (!game.RedrawAll() || game.Scripts().RunScript(ScriptTrigger, script) == 1) {
      PrintLine("ERROR: Creature trigger failure");
      return false;
    }
    return true;
  }
  if (top->kind == KindLocation) {
    const LocationObject* loc = game.locations ? game.locations->Get(top->id) : nullptr;
    if (!loc || !(loc->flags & LocationAutoUse)) return true;
    return UseTriggeringLocation(game, top->id);
  }
  return true;
}
