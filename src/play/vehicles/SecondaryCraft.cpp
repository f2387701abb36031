// Boarding a craft carried in the inventory or in the vehicle's cargo.
#include <vector>

#include "play/Game.h"
#include "play/movement/Movement.h"
#include "play/ScreenToggles.h"
#include "play/items/Container.h"
#include "play/items/Inventory.h"
#include "play/vehicles/Vehicles.h"
#include "scenario/Keywords.h"
#include "scenario/ObjDefs.h"
#include "text/Output.h"

namespace {
bool IsCraft(const CGame& game, const InvEntry& e) {
  const ItemDef* d = game.scenario.defs.items ? game.scenario.defs.items->Find(e.defId) : nullptr;
  return d && d->subtype == ItemTypeVehicle;
}

const char* DefName(const CGame& game, const InvEntry& e) {
  const ItemDef* d = game.scenario.defs.items ? game.scenario.defs.items->Find(e.defId) : nullptr;
  return d && d->name ? d->name->c_str() : "";
}

// The craft items: inventory stacks by definition ID, then cargo positions.
struct CraftChoice {
  std::vector<uint16_t> inventory;
  std::vector<int> cargo;
};

CraftChoice ListCraft(CGame& game) {
  CraftChoice c;
  PCRecord& pc = *game.pc;
  int n = 0;
  PrintLine("0 (or <RETURN>): Select none");
  PrintLine("Vehicles in standard inventory:");
  for (int id = 1; id <= pc.inventory.Size(); ++id)
    if (const InvEntry* e = pc.inventory.Find(id); e && e->quantity > 0 && IsCraft(game, *e)) {
      c.inventory.push_back(uint16_t(id));
      PrintLine("%d: %s", ++n, DefName(game, *e));
    }
  if (c.inventory.empty()) PrintLine("None");
  VehicleObject* v = pc.vehicle.get();
  if (v && v->cargo) {
    PrintLine("Vehicles in cargo:");
    for (size_t i = 0; i < v->cargo->entries.size(); ++i)
      if (IsCraft(game, v->cargo->entries[i])) {
        c.cargo.push_back(int(i + 1));
        PrintLine("%d: %s", ++n, DefName(game, v->cargo->entries[i]));
      }
    if (c.cargo.empty()) PrintLine("None");
  }
  return c;
}
}  // namespace

int BoardSecondaryCraft(CGame& game, int mode) {
  PCRecord& pc = *game.pc;
  CraftChoice c;
  {
    TextPauseOff pause(game);
    c = ListCraft(game);
  }
  const int total = int(c.inventory.size() + c.cargo.size());
  if (total == 0) return 3;
  Print("Which? ");
  int n = 0;
  if (!InputInt(&n) || n == 0) return 3;
  if (n < 1 || n > total) {
    PrintLine("INVALID SELECTION");
    return 2;
  }
  const bool fromCargo = n > int(c.inventory.size());
  InvEntry* stack = nullptr;
  if (fromCargo) {
    VehicleObject* holder = pc.vehicle.get();
    const size_t at = size_t(c.cargo[size_t(n - 1 - int(c.inventory.size()))] - 1);
    stack = holder && holder->cargo && at < holder->cargo->entries.size() ? &holder->cargo->entries[at] : nullptr;
    if (!stack) {
      PrintLine("ERROR (BoardSecondaryCraft): Cargo selection mismatch");
      return 0;
    }
  } else if (!(stack = pc.inventory.Find(c.inventory[size_t(n - 1)]))) {
    PrintLine("ERROR (BoardSecondaryCraft): Inventory selection mismatch");
    return 0;
  }
  std::shared_ptr<VehicleObject> craft = stack->vehicle;
  if (!craft || !craft->def) {
    PrintLine("ERROR (BoardSecondaryCraft): Item not applied to inventory");
    return 0;
  }
  // An escape craft must be able to stand where the party is.
  if (mode == 1 && CellBlockedFor(game, game.playerX, game.playerY, craft->def->terrainCap)) {
    PrintLine("NOT HERE!");
    return 2;
  }
  // From the Use command the old vehicle is put on the party's cell: that
  // must be possible before anything changes, so that it is never lost.
  if (mode == 2 && pc.vehicle && (!game.vehicles || !game.vehicles->FirstFree())) {
    PrintLine("NOT HERE!");
    return 2;
  }
  std::shared_ptr<VehicleObject> old;
  if (pc.vehicle && !LeaveVehicle(game, &old)) {
    PrintLine("ERROR (BoardSecondaryCraft): Exit failed");
    return 0;
  }
  // The craft leaves its item: a cargo entry is taken out of the old
  // vehicle's cargo, an inventory item is used up.
  InvEntry taken;
  const uint16_t itemDef = stack->defId;
  if (fromCargo) {
    CIContainer box(*old->cargo, game.scenario.defs.items.get());
    const int position = int(stack - old->cargo->entries.data()) + 1;
    if (!box.Remove(position, true, &taken)) {
      PrintLine("ERROR (BoardSecondaryCraft): Cargo item remove failed");
      EnterVehicle(game, old);
      return 0;
    }
  } else {
    taken.charges = stack->charges;
    stack->vehicle.reset();
    RemoveInvItem(game, pc, stack, 1);
  }
  // From the Use command the old vehicle goes on the party's cell before
  // the craft is boarded; when it cannot, everything goes back as it was.
  if (old && mode == 2 && !PlaceVehicle(game, old, game.playerX, game.playerY)) {
    PrintLine("ERROR (BoardSecondaryCraft): Could not place vehicle on map");
    if (fromCargo) {
      taken.vehicle = craft;
      CIContainer(*old->cargo, game.scenario.defs.items.get()).Add(std::move(taken), 0);
    } else if (InvEntry* back = GetInvItemObj(game, pc, itemDef)) {
      ApplyIncInvItem(game, pc, back, 1, taken.charges, craft);
    }
    EnterVehicle(game, old);
    return 0;
  }
  if (!EnterVehicle(game, craft)) {
    PrintLine("ERROR (BoardSecondaryCraft): Board failed");
    return 0;
  }
  game.redrawPending = true;
  return 1;
}
