// Get and Drop: items between the map and the inventory, and what the item
// commands share.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "play/CreatureTurns.h"
#include "play/Game.h"
#include "play/ScreenToggles.h"
#include "play/TurnCycle.h"
#include "play/items/Container.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/items/ItemCommands.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

void AlertGuardians(CGame& game, int group) {
  if (group == 0) return;
  AlertGroup(game, group, false);
  if (group != game.mapData.noRepGroup)
    game.mapData.pcRep = int16_t(std::max(-32768, game.mapData.pcRep - 1));
}

bool ZoomFightMap(const CGame& game) {
  const int type = game.mapData.aiAttackType ? game.mapData.aiAttackType : game.scenario.config.aiAttackType;
  return type == 3;
}

int FinishItemAction(CGame& game) {
  if (!ZoomFightMap(game)) return game.EndTurn();
  if (game.redrawPending && !game.RedrawAll()) return 0;
  CheckDeath(game);
  if (game.playerMayAct) game.CommandPrompt();
  return 1;
}

const char* MapItemName(const ItemObject& item) {
  return item.def && item.def->name ? item.def->name->c_str() : "";
}

namespace {
int Prompt(CGame& game) {
  game.CommandPrompt();
  return 1;
}

int Refuse(CGame& game, const char* text) {
  PrintLine("%s", text);
  return Prompt(game);
}

// A typed count; false for an empty answer or no number.
bool TypedCount(int32_t* out) {
  const char* text = InputLine(16);
  char* end = nullptr;
  const long long v = text ? std::strtoll(text, &end, 10) : 0;
  if (!text || end == text) return false;
  *out = int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  return true;
}

// What Get can take on a cell: vehicles, and items with a quantity that
// may be taken (chests and containers are opened instead).
bool Gettable(const CGame& game, const QEntry& e) {
  if (e.kind == KindVehicle) return game.vehicles && game.vehicles->Get(e.id);
  if (e.kind != KindItem || !game.items) return false;
  const ItemObject* item = game.items->Get(e.id);
  if (!item || !item->def || item->quantity < 1) return false;
  const int kind = item->def->subtype;
  return kind == ItemTypeContainer || kind == ItemTypeIContainer || (item->def->flags & ItemTakeable);
}

// A vehicle on the map becomes one item of its definition's portable item.
int PickUpVehicle(CGame& game, VehicleObject& v) {
  PCRecord& pc = *game.pc;
  const ItemDef* itemDef = v.def ? ItemDefOf(game, v.def->portableItem) : nullptr;
  if (!itemDef) return Refuse(game, "WHAT?");
  const char* name = v.def->name ? v.def->name->c_str() : "";
  PrintLine("%s", name);
  InvEntry* stack = GetInvItemObj(game, pc, itemDef->id);
  if (!stack || OverMaxInvItem(game, pc, stack, 1) > 0) {
    PrintLine("Could not get %s", name);
    return Prompt(game);
  }
  auto carried = std::make_shared<VehicleObject>(std::move(v));
  if (!ApplyIncInvItem(game, pc, stack, 1, 0, carried)) {
    v = std::move(*carried);
    PrintLine("Could not get %s", name);
    return Prompt(game);
  }
  // The moved-from object still knows its cell for the removal.
  game.RemoveObject(KindVehicle, carried->id, true);
  carried->x = carried->y = -1;
  game.redrawPending = true;
  return game.EndTurn();
}

int GetItem(CGame& game, ItemObject& item) {
  PCRecord& pc = *game.pc;
  const ItemDef& def = *item.def;
  if (def.subtype == ItemTypeIContainer) {
    PrintLine("from %s", MapItemName(item));
    if (!UseItemContainer(game, &item)) return 0;
    AlertGuardians(game, item.defender);
    return game.EndTurn();
  }
  if (def.subtype == ItemTypeContainer) {
    PrintLine("%s", MapItemName(item));
    // Chests pay out their treasure through the treasure tables, which this
    // game does not have yet.
    PrintLine("ERROR (Get): Treasure chests are not available");
    return Prompt(game);
  }
  PrintLine("%d %s", item.quantity, MapItemName(item));
  InvEntry* stack = GetInvItemObj(game, pc, item.defId);
  if (!stack) return Prompt(game);
  const int32_t taken = item.quantity - OverMaxInvItem(game, pc, stack, item.quantity);
  if (taken <= 0) return Prompt(game);
  const bool all = taken == item.quantity;
  std::shared_ptr<VehicleObject> vehicle;
  if (all && item.vehicle) vehicle = std::make_shared<VehicleObject>(std::move(*item.vehicle));
  // What is left on the map keeps the used item; what is taken is full.
  if (!ApplyIncInvItem(game, pc, stack, taken, all ? item.charges : def.charges, vehicle)) {
    if (vehicle) *item.vehicle = std::move(*vehicle);
    return Prompt(game);
  }
  AlertGuardians(game, item.defender);
  if (all) game.RemoveObject(KindItem, item.id, true);
  else item.quantity -= taken;
  RefreshItemCounts(game, def.id);
  game.redrawPending = true;
  return game.EndTurn();
}
}  // namespace

int GetCommand(CGame& game) {
  if (!game.playerMayAct) return 1;
  Print("GET ");
  const int x = game.playerX, y = game.playerY;
  std::vector<QEntry> found;
  if (game.qmap && game.qmap->Inside(x, y))
    for (const QEntry& e : game.qmap->Stack(x, y))
      if (Gettable(game, e)) found.push_back(e);
  if (found.empty()) return Refuse(game, "WHAT?");
  QEntry chosen = found[0];
  if (found.size() > 1) {
    PrintNewLine();
    {
      TextPauseOff pause(game);
      int n = 0;
      for (const QEntry& e : found) {
        ++n;
        if (e.kind == KindVehicle) {
          const VehicleObject* v = game.vehicles->Get(e.id);
          PrintLine("%d: %s", n, v->def && v->def->name ? v->def->name->c_str() : "");
        } else {
          const ItemObject* item = game.items->Get(e.id);
          if (item->quantity > 1) PrintLine("%d: %d %s", n, item->quantity, MapItemName(*item));
          else PrintLine("%d: %s", n, MapItemName(*item));
        }
      }
    }
    Print("Which? ");
    int which = 0;
    if (!InputInt(&which) || which < 1 || which > int(found.size())) return Refuse(game, "None!");
    chosen = found[size_t(which - 1)];
    Print("GET ");
  }
  if (chosen.kind == KindVehicle) return PickUpVehicle(game, *game.vehicles->Get(chosen.id));
  return GetItem(game, *game.items->Get(chosen.id));
}

namespace {
const char* SecurityWord(int security) {
  if (security == 102) return "Completely unsafe";
  if (security == 101) return "Completely safe";
  const int s = security == 0 ? 25 : security;
  if (s < 25) return "Extremely unsafe";
  if (s < 75) return "Unsafe";
  return "Somewhat safe";
}
}  // namespace

int DropCommand(CGame& game) {
  if (!game.playerMayAct) return 1;
  PrintLine("DROP");
  const int x = game.playerX, y = game.playerY;
  if (game.TopAt(x, y)) return Refuse(game, "Not here!");
  PCRecord& pc = *game.pc;
  {
    TextPauseOff pause(game);
    PrintLine("0: None");
    ListInventory(game, pc, LayoutCounted, ListAll);
    if (game.mapData.save) PrintLine("Area security: %s", SecurityWord(game.mapData.security));
    else PrintLine("Beware!  Anything dropped here will be lost if you leave!");
  }
  Print("WHICH? ");
  int which = 0;
  InvEntry* stack = InputInt(&which) ? SelectInventoryItem(game, pc, ListAll, which) : nullptr;
  if (!stack) return Refuse(game, "None!");
  int32_t count = 1;
  if (stack->quantity >= 2) {
    Print("You own %d; drop how many? ", stack->quantity);
    if (!TypedCount(&count) || count <= 0) return Refuse(game, "None!");
    count = std::min(count, stack->quantity);
  }
  if (count == stack->quantity && ItemInUse(pc, stack->defId))
    return Refuse(game, "In use!  You may not drop this item.");
  const ItemDef& def = *ItemDefOf(game, stack->defId);
  const int id = game.CreateApplyItem(def.id, x, y, count);
  if (!id) return 0;
  ItemObject& item = *game.items->Get(id);
  item.flags |= ItemSecCheck;
  InvEntry leaving;
  if (count == stack->quantity) {
    TakeItemState(def, *stack, leaving);
  } else {
    leaving.charges = StackCharges(*stack, def);
    stack->charges = def.charges;
  }
  item.charges = uint16_t(std::max(0, leaving.charges));
  if (leaving.vehicle) item.vehicle = std::make_unique<VehicleObject>(std::move(*leaving.vehicle));
  RemoveInvItem(game, pc, stack, count);
  RefreshItemCounts(game, def.id);
  game.redrawPending = true;
  return game.EndTurn();
}
