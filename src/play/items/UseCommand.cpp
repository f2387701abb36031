// Use: items and vehicles on a neighbouring cell, items of the inventory,
// and the vehicle the party is in.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "graphics/TileSet.h"
#include "platform/Keys.h"
#include "play/ActionCommands.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/ScreenToggles.h"
#include "play/TurnCycle.h"
#include "play/items/Container.h"
#include "play/items/CommandSupport.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/items/ItemCommands.h"
#include "play/vehicles/VehicleRules.h"
#include "play/vehicles/Vehicles.h"
#include "scenario/Keywords.h"
#include "scripting/ScriptTypes.h"
#include "text/Output.h"

namespace {
// The end of a use that cost nothing (a script that stopped with ERROR or
// ABORT): the redraw and the death check; the prompt follows unless the
// party died.
CommandResult UsedNothing(CGame& game) {
  // A pending redraw is done first, and a failed redraw fails the command before the death check
  // runs.
  if (game.redrawPending && !game.RedrawAll()) return CommandResult::Failed;
  CheckDeath(game);
  // If the death check cleared playerMayAct, the result is Done so that no prompt follows;
  // otherwise it is NoTurn, because the aborted script cost nothing.
  return game.playerMayAct ? CommandResult::NoTurn : CommandResult::Done;
}

// A map item's charges and quantity after a use, as an inventory stack's
// would go; an item used up leaves the map.
void UseMapItemCharge(CGame& game, ItemObject& item) {
  const ItemDef& def = *item.def;
  // A definition with usesConsume 0 is never worn down, so nothing changes and no redraw is asked
  // for.
  if (def.usesConsume == 0) return;
  // With no charges in the definition, every use takes one from the quantity.
  bool spent = def.charges == 0;
  if (!spent) {
    // A stored count of 0, or one above the definition's, counts as a full item. With def.charges
    // 5: a stored 0 or 9 becomes 5, drops to 4 and is kept. A stored 1 drops to 0, so the use
    // spends one from the quantity and the charges refill to 5 for the next one in the stack.
    int charges = item.charges > def.charges || item.charges == 0 ? def.charges : item.charges;
    if (--charges < 1) {
      spent = true;
      charges = def.charges;
    }
    item.charges = uint16_t(charges);
  }
  if (!spent) return;
  // A quantity of 1 reaches 0 and the object is removed from the map; a quantity of 3 becomes 2
  // and the item stays.
  if (--item.quantity < 1) RemoveObject(game, KindItem, item.id, true);
  game.redrawPending = true;
}

// A script item's script; 0 when it has none (the refusal is printed).
struct ScriptChoice {
  uint16_t script = 0;
  const char* refusal = nullptr;
};

ScriptChoice MapScript(const ItemObject& item) {
  const ItemDef& def = *item.def;
  // The object's own refId comes before the definition's getScript.
  if (item.refId) return {item.refId, nullptr};
  if (def.getScript) return {def.getScript, nullptr};
  // An item that has only a use script must be in the inventory; the refusal tells the player to
  // pick it up.
  return {0, def.useScript ? "You must pick this item up before it may be used" : "Not directly usable"};
}

// Runs a script item's script with the item as its target. Returns the
// command's result.
CommandResult RunScriptItem(CGame& game, const ItemDef& def, uint16_t script, ItemScriptTarget target,
                            InvEntry* stack, ItemObject* mapItem) {
  // The script may remove or replace the item. The checks below compare pointers again before any
  // charge is spent.
  const int state = game.Scripts().RunItemScript(ScriptItemUse, script, target);
  if (state == StateError || state == StateAbort) return UsedNothing(game);
  if (mapItem && game.items && game.items->Get(target.id) == mapItem) {
    // Only a normal finish marks the map item as used, but any state other than ERROR or ABORT
    // still spends a charge.
    if (state == StateNorm) mapItem->flags |= ItemUsed;
    UseMapItemCharge(game, *mapItem);
    AlertGuardians(game, mapItem->defender);
  } else if (stack && game.pc && game.pc->inventory.Find(def.id) == stack) {
    UseItemCharge(game, *game.pc, stack);
    RefreshItemCounts(game, def.id);
  }
  // END: the script has finished the command itself.
  if (state == StateEnd) return CommandResult::NoTurn;
  return FinishItemAction(game);
}

bool TooDark(const CGame& game, const ItemDef& def) { return (def.flags & ItemNoDark) && game.dark; }

// A portable vehicle is set down on a neighbouring free cell.
CommandResult PlaceCarriedVehicle(CGame& game, InvEntry& stack, const ItemDef& def) {
  // This view mode has no neighbouring cells to put a vehicle on.
  if (game.viewMode == 2) return Refused("NOT HERE!");
  if (!stack.vehicle) {
    return ItemError(game, "ERROR (Use): Item not applied to inventory");
  }
  Print("USE %s WHERE", ItemName(&def));
  Print("-");
  int dx = 0, dy = 0, x = 0, y = 0;
  // A cancelled direction costs no turn.
  if (!AskDirection(game, false, dx, dy)) return CommandResult::NoTurn;
  PrintNewLine();
  if (!CellAt(game, dx, dy, &x, &y)) return Refused("NOT HERE!");
  VehicleObject& v = *stack.vehicle;
  const CTile* tile = game.displays_.tiles ? game.displays_.tiles->Find(game.map->Tile(x, y)) : nullptr;
  // A vehicle without a definition is checked with a terrain cap of 0.
  const uint16_t cap = v.def ? v.def->terrainCap : 0;
  // The cell must have no object on top, a known tile, and terrain that CheckTerrain does not
  // reject for this cap.
  if (TopAt(game, x, y) || !tile || CheckTerrain(game.scenario.terrainGroups.get(), tile->terrain, cap))
    return Refused("NOT HERE!");
  // A result of 0 means the vehicle list has no free slot, or there is no list at all.
  const int id = game.vehicles ? game.vehicles->FirstFree() : 0;
  if (!id) {
    return ItemError(game, "ERROR (Use): Could not place vehicle");
  }
  // The vehicle's data moves into a new object, and the stack gives up its own so that only the
  // map holds it.
  auto placed = std::make_unique<VehicleObject>(std::move(v));
  stack.vehicle.reset();
  placed->id = uint16_t(id);
  placed->x = int16_t(x);
  placed->y = int16_t(y);
  placed->off = 1;
  game.vehicles->Set(id, std::move(placed));
  if (!RestoreObject(game, KindVehicle, uint16_t(id))) {
    return ItemError(game, "ERROR (Use): Could not place vehicle");
  }
  game.redrawPending = true;
  // The charge is spent only after the vehicle is placed, so every refusal above leaves the item
  // untouched.
  UseItemCharge(game, *game.pc, &stack);
  return FinishItemAction(game);
}

// Most subtypes only point the player to the command that handles them; only vehicles and script
// items are used here.
CommandResult UseInventoryItem(CGame& game, InvEntry& stack) {
  const ItemDef& def = *ItemDefOf(game, stack.defId);
  switch (def.subtype) {
    case ItemTypeKey: return Refused("Not directly usable (Use Unlock command)");
    case ItemTypeWeapon:
    case ItemTypeShield:
    case ItemTypeAmmo: return Refused("Not directly usable (Use Ready command)");
    case ItemTypeArmor: return Refused("Not directly usable (Use Wear command)");
    case ItemTypeSpell: return Refused("Not directly usable (Use Cast command)");
    case ItemTypeLight: return Refused("Not directly usable (Use Ignite command)");
    case ItemTypeNegate: return Refused("Not directly usable (Use Negate command)");
    case ItemTypeView: return Refused("Not directly usable (Use View command)");
    case ItemTypeVehicle: return PlaceCarriedVehicle(game, stack, def);
    case ItemTypeScript: {
      // The darkness test comes before the script lookup, so a dark cell refuses even an item
      // without a script.
      if (TooDark(game, def)) return Refused("It is too dark!");
      if (!def.useScript) {
        if (def.getScript) return Refused("You must set this item down before it may be used");
        return ItemError(game, "ERROR (Use): No script defined for script item");
      }
      ItemScriptTarget target;
      // An inventory target is named by definition id and sits on the party's own cell.
      target.inventory = true;
      target.id = def.id;
      target.x = game.playerX;
      target.y = game.playerY;
      target.param = def.behaviourParam;
      return RunScriptItem(game, def, def.useScript, target, &stack, nullptr);
    }
    default: return Refused("Not directly usable ");
  }
}

CommandResult UseMapItem(CGame& game, ItemObject& item) {
  const ItemDef& def = *item.def;
  // The name is printed before the switch, so every refusal below follows it.
  PrintLine("-%s", ItemName(&def));
  switch (def.subtype) {
    case ItemTypeDoor: return Refused("You must unlock this (use the \"Unlock\" command)");
    case ItemTypeContainer: return Refused("You must pick up the items this contains (use the \"Get\" command)");
    case ItemTypeIContainer:
      // Using a container never uses it up: its contents would go with it.
      if (!UseItemContainer(game, &item)) return CommandResult::Failed;
      AlertGuardians(game, item.defender);
      return FinishItemAction(game);
    case ItemTypeScript: {
      if (TooDark(game, def)) return Refused("It is too dark!");
      const ScriptChoice choice = MapScript(item);
      if (!choice.script) return Refused(choice.refusal);
      ItemScriptTarget target;
      target.id = item.id;
      target.x = item.x;
      target.y = item.y;
      // A nonzero per-object parameter overrides the definition's.
      target.param = item.behaviourParam ? item.behaviourParam : def.behaviourParam;
      return RunScriptItem(game, def, choice.script, target, nullptr, &item);
    }
    case ItemTypeKey:
    case ItemTypeWeapon:
    case ItemTypeArmor:
    case ItemTypeShield:
    case ItemTypeAmmo:
    case ItemTypeSpell:
    case ItemTypeLight:
    case ItemTypeNegate:
    case ItemTypeView:
    case ItemTypeVehicle: return Refused("You must pick this item up before it may be used");
    default: return Refused("Not directly usable");
  }
}

// Vehicles and items with a quantity on a cell, from the top down to the
// first item that covers what lies under it.
std::vector<QEntry> UsableAt(const CGame& game, int x, int y) {
  std::vector<QEntry> out;
  // A cell outside the map yields an empty list, and the caller prints "-WHAT?".
  if (!game.qmap || !game.qmap->Inside(x, y)) return out;
  for (const QEntry& e : game.qmap->Stack(x, y)) {
    if (e.kind == KindVehicle && game.vehicles && game.vehicles->Get(e.id)) {
      out.push_back(e);
    } else if (e.kind == KindItem && game.items) {
      const ItemObject* item = game.items->Get(e.id);
      // Missing objects and used-up stacks with a quantity below 1 are skipped.
      if (!item || !item->def || item->quantity < 1) continue;
      out.push_back(e);
      // The covering item is kept in the list, and the loop stops after it.
      if (item->def->flags2 & 1) break;
    }
  }
  return out;
}

// The direction key of Use: the cell offset, false after "NOTHING!".
bool UseDirection(CGame& game, int key, int* dx, int* dy) {
  // The tables are indexed by facing & 3: 0 is north (0,-1), 1 east (1,0), 2 south (0,1) and 3
  // west (-1,0). For example, facing 6 gives index 2, so the target is one cell south.
  static const int ox[4] = {0, 1, 0, -1}, oy[4] = {-1, 0, 1, 0};
  *dx = *dy = 0;
  // Space chooses the party's own cell, with offset 0,0.
  if (key == keys::Space) {
    Print("HERE");
    return true;
  }
  // In this view mode only Up is accepted, and it means the cell ahead in the facing direction.
  if (game.viewMode == 2) {
    if (key != keys::Up) {
      PrintLine("NOTHING!");
      return false;
    }
    Print("AHEAD");
    *dx = ox[game.facing & 3];
    *dy = oy[game.facing & 3];
    return true;
  }
  switch (key) {
    case keys::Left: Print("WEST"); *dx = -1; return true;
    case keys::Up: Print("NORTH"); *dy = -1; return true;
    case keys::Right: Print("EAST"); *dx = 1; return true;
    case keys::Down: Print("SOUTH"); *dy = 1; return true;
    default: PrintLine("NOTHING!"); return false;
  }
}

CommandResult UseOnCell(CGame& game, int key) {
  int dx = 0, dy = 0, x = 0, y = 0;
  if (!UseDirection(game, key, &dx, &dy)) return CommandResult::NoTurn;
  if (!CellAt(game, dx, dy, &x, &y)) return Refused("-WHAT?");
  const std::vector<QEntry> found = UsableAt(game, x, y);
  if (found.empty()) return Refused("-WHAT?");
  // With one candidate the player is not asked to choose.
  QEntry chosen = found[0];
  if (found.size() > 1) {
    const QEntry* pick = ChooseCellObject(game, found, [&game](const QEntry& e) {
      return std::string(e.kind == KindVehicle ? VehicleName(*game.vehicles->Get(e.id))
                                               : MapItemName(*game.items->Get(e.id)));
    });
    // A cancelled choice costs no turn and prints "None!".
    if (!pick) return Refused("None!");
    chosen = *pick;
    Print("USE");
  }
  // Anything that is not an item is a vehicle from UsableAt, and using it opens its cargo.
  if (chosen.kind == KindItem) return UseMapItem(game, *game.items->Get(chosen.id));
  VehicleObject& v = *game.vehicles->Get(chosen.id);
  PrintLine("-%s", VehicleName(v));
  PrintLine("CARGO");
  if (!UseVehicleContainer(game, &v)) return CommandResult::Failed;
  AlertGuardians(game, v.defender);
  // A vehicle's cargo ends the turn directly, without FinishItemAction.
  return CommandResult::TookTurn;
}

CommandResult UseInventory(CGame& game) {
  PCRecord& pc = *game.pc;
  {
    // The block ends the pause setting as soon as the listing is printed, before the prompt.
    TextPauseOff pause(game);
    PrintLine("INVENTORY:");
    PrintLine("(lists any quantity > 1, charges)");
    ListInventory(game, pc, LayoutCharges, ListUsable);
  }
  Print("WHICH? ");
  const char* text = InputLine(16);
  // Empty, cancelled or non-numeric input gives 0, which is refused below.
  const int n = text ? std::atoi(text) : 0;
  // n counts only the stacks listed as usable.
  InvEntry* stack = n > 0 ? SelectInventoryItem(game, pc, ListUsable, n) : nullptr;
  if (!stack) return Refused("None!");
  return UseInventoryItem(game, *stack);
}

CommandResult UseVehicle(CGame& game) {
  VehicleObject* v = game.pc->vehicle.get();
  if (!v) return Refused("-WHAT?");
  {
    TextPauseOff pause(game);
    PrintLine("VEHICLE: %s", VehicleName(*v));
    PrintLine("B: Board secondary craft");
    PrintLine("C: Manage cargo");
    PrintLine("R: Ready ammo");
    PrintLine("N: Rename");
  }
  Print("WHICH? ");
  // Only uppercase letters match, and any other key returns without costing a turn.
  switch (GetKey()) {
    case 'B':
      PrintLine("BOARD");
      // Result 0 fails the command and 1 takes a turn; 3 and every other code cost no turn.
      switch (BoardSecondaryCraft(game, 2)) {
        case 0: return CommandResult::Failed;
        case 1: PrintLine("BOARDED"); return CommandResult::TookTurn;
        case 3: PrintLine("BOARD NONE"); return CommandResult::NoTurn;
        default: return CommandResult::NoTurn;
      }
    case 'C':
      PrintLine("CARGO");
      if (!UseVehicleContainer(game, v)) return CommandResult::Failed;
      return CommandResult::TookTurn;
    case 'R':
      PrintLine("READY AMMO");
      if (!ReadyVehicleAmmo(game)) return CommandResult::Failed;
      return CommandResult::TookTurn;
    case 'N': {
      PrintLine("RENAME");
      if (v->name) PrintLine("Current: %s", v->name->c_str());
      PrintLine("Default: %s", v->def && v->def->name ? v->def->name->c_str() : "");
      Print("New (N), default (D), or cancel (other)? ");
      const int key = GetKey();
      // Clearing the custom name makes the vehicle show its default name.
      if (key == 'D') {
        PrintLine("DEFAULT");
        v->name.reset();
      } else if (key == 'N') {
        PrintLine("NEW");
        Print("Name? ");
        char name[513] = {0};
        // An empty or cancelled name keeps the old name and costs no turn.
        if (!InputText(name, "") || !name[0]) return Refused("Canceled");
        v->name = std::string(name);
      } else {
        PrintLine("NONE");
      }
      // Choosing the default, setting a new name, or choosing neither all take a turn.
      return CommandResult::TookTurn;
    }
    default:
      PrintNewLine();
      return CommandResult::NoTurn;
  }
}
}  // namespace

CommandResult UseCommand(CGame& game, int mode) {
  // With no one able to act, or no party record, the command ends without a prompt.
  if (!game.playerMayAct || !game.pc) return CommandResult::Done;
  // Modes 1 and 2 skip the USE- prompt and go straight to the inventory or the vehicle.
  if (mode == 1) return UseInventory(game);
  if (mode == 2) return UseVehicle(game);
  Print("USE-");
  const int key = GetKey();
  if (key == 'I') return UseInventory(game);
  if (key == 'V') return UseVehicle(game);
  // Any other key is read as a direction, and UseDirection refuses keys it does not know.
  return UseOnCell(game, key);
}
