// Loading the vehicle weapon with ammunition from the vehicle's cargo.
#include <vector>

#include "play/Game.h"
#include "play/ScreenToggles.h"
#include "play/vehicles/Vehicles.h"
#include "scenario/Keywords.h"
#include "scenario/ObjDefs.h"
#include "text/Output.h"

// Lists each ammunition kind in the vehicle's cargo once, numbered from 1 in the order its first
// stack appears, reads a number and stores the chosen definition id on both the vehicle and the
// active character. A cancelled or out-of-range answer returns 1 and changes nothing.
int ReadyVehicleAmmo(CGame& game) {
  VehicleObject* v = game.pc ? game.pc->vehicle.get() : nullptr;
  if (!v || !v->cargo) {
    PrintLine("You have no cargo");
    return 1;
  }
  const ItemTable* items = game.scenario.defs.items.get();
  // Each ammunition definition in the cargo is offered once, however many
  // stacks of it are stored.
  std::vector<uint16_t> offered;
  {
    TextPauseOff pause(game);
    PrintLine("0: Unready");
    for (const InvEntry& e : v->cargo->entries) {
      const ItemDef* d = items ? items->Find(e.defId) : nullptr;
      // Entries whose definition is missing, or whose subtype is not ammunition, are left out of
      // the list.
      if (!d || d->subtype != ItemTypeAmmo) continue;
      bool seen = false;
      for (uint16_t o : offered) seen = seen || o == e.defId;
      if (seen) continue;
      offered.push_back(e.defId);
      PrintLine("%d: %s", int(offered.size()), d->name ? d->name->c_str() : "");
    }
  }
  Print("? ");
  int n = -1;
  // Choice n picks offered[n - 1], and 0 unreadies. With two kinds listed, 0, 1 and 2 are accepted
  // and 3 returns without a change.
  if (!InputInt(&n) || n < 0 || n > int(offered.size())) return 1;
  if (n == 0) {
    v->ammo = game.pc->vehicleAmmo = 0;
    PrintLine("%s ready.", "No ammo");
    return 1;
  }
  const uint16_t id = offered[size_t(n - 1)];
  const ItemDef* d = items ? items->Find(id) : nullptr;
  if (!d) {
    PrintLine("ERROR (ReadyVehicleAmmo): Could not get def %d", id);
    return 0;
  }
  v->ammo = game.pc->vehicleAmmo = id;
  PrintLine("%s ready.", d->name ? d->name->c_str() : "");
  return 1;
}
