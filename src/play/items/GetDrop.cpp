// Get and Drop: items between the map and the inventory.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "play/Game.h"
#include "play/commands/Commands.h"
#include "play/objects/Objects.h"
#include "play/ScreenToggles.h"
#include "play/items/CommandSupport.h"
#include "play/items/Container.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/items/ItemCommands.h"
#include "play/trade/Chests.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {
// What Get can take on a cell: vehicles, and items with a quantity that
// may be taken (chests and containers are opened instead).
bool Gettable(const CGame& game, const QEntry& e) {
  // A vehicle entry counts only while the vehicle table still holds it.
  if (e.kind == KindVehicle) return game.vehicles && game.vehicles->Get(e.id);
  if (e.kind != KindItem || !game.items) return false;
  const ItemObject* item = game.items->Get(e.id);
  // Items without a definition or with no quantity are never offered.
  if (!item || !item->def || item->quantity < 1) return false;
  const int kind = item->def->subtype;
  // Both kinds of container are always offered, since Get opens them. Other items need the
  // takeable flag.
  return kind == ItemTypeContainer || kind == ItemTypeIContainer || (item->def->flags & ItemTakeable);
}

// A vehicle on the map becomes one item of its definition's portable item.
CommandResult PickUpVehicle(CGame& game, VehicleObject& v) {
  PCRecord& pc = *game.pc;
  // The vehicle definition names the item it becomes. Without a definition or that item, the
  // command is refused with "WHAT?".
  const ItemDef* itemDef = v.def ? ItemDefOf(game, v.def->portableItem) : nullptr;
  if (!itemDef) return Refused("WHAT?");
  const char* name = v.def->name ? v.def->name->c_str() : "";
  PrintLine("%s", name);
  // The stack is fetched or created and checked for room for one item before the vehicle is
  // touched, so a refusal leaves the vehicle on the map.
  InvEntry* stack = GetInvItemObj(game, pc, itemDef->id);
  if (!stack || OverMaxInvItem(game, pc, stack, 1) > 0) {
    PrintLine("Could not get %s", name);
    return CommandResult::NoTurn;
  }
  // The vehicle moves into a shared object that the stack will hold. If ApplyIncInvItem refuses,
  // it is moved back so the map object is whole again.
  auto carried = std::make_shared<VehicleObject>(std::move(v));
  if (!ApplyIncInvItem(game, pc, stack, 1, 0, carried)) {
    v = std::move(*carried);
    PrintLine("Could not get %s", name);
    return CommandResult::NoTurn;
  }
  // The moved-from object still knows its cell for the removal.
  RemoveObject(game, KindVehicle, carried->id, true);
  // Coordinates of -1 mark the carried vehicle as off the map.
  carried->x = carried->y = -1;
  game.redrawPending = true;
  return CommandResult::TookTurn;
}

CommandResult GetItem(CGame& game, ItemObject& item) {
  PCRecord& pc = *game.pc;
  const ItemDef& def = *item.def;
  // An interactive container opens its menu instead of being taken. Guardians are alerted only
  // when opening succeeds.
  if (def.subtype == ItemTypeIContainer) {
    PrintLine("from %s", MapItemName(item));
    if (!UseItemContainer(game, &item)) return CommandResult::Failed;
    AlertGuardians(game, item.defender);
    return CommandResult::TookTurn;
  }
  if (def.subtype == ItemTypeContainer) return GetChest(game, item);
  PrintLine("%d %s", item.quantity, MapItemName(item));
  InvEntry* stack = GetInvItemObj(game, pc, item.defId);
  if (!stack) return CommandResult::NoTurn;
  // taken is the part that fits. For example, 10 on the map with 3 not fitting gives taken 7 and
  // all false, so 3 stay on the map.
  const int32_t taken = item.quantity - OverMaxInvItem(game, pc, stack, item.quantity);
  if (taken <= 0) return CommandResult::NoTurn;
  const bool all = taken == item.quantity;
  std::shared_ptr<VehicleObject> vehicle;
  // An attached vehicle goes along only when the whole item is taken.
  if (all && item.vehicle) vehicle = std::make_shared<VehicleObject>(std::move(*item.vehicle));
  // What is left on the map keeps the used item; what is taken is full.
  if (!ApplyIncInvItem(game, pc, stack, taken, all ? item.charges : def.charges, vehicle)) {
    // On refusal, the vehicle is moved back into the map item.
    if (vehicle) *item.vehicle = std::move(*vehicle);
    return CommandResult::NoTurn;
  }
  AlertGuardians(game, item.defender);
  // A fully taken item leaves the map; otherwise only its quantity shrinks.
  if (all) RemoveObject(game, KindItem, item.id, true);
  else item.quantity -= taken;
  RefreshItemCounts(game, def.id);
  game.redrawPending = true;
  return CommandResult::TookTurn;
}
}  // namespace

CommandResult GetCommand(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  Print("GET ");
  const int x = game.playerX, y = game.playerY;
  std::vector<QEntry> found;
  // Only the player's own cell is searched, and only for entries that pass Gettable.
  if (game.qmap && game.qmap->Inside(x, y))
    for (const QEntry& e : game.qmap->Stack(x, y))
      if (Gettable(game, e)) found.push_back(e);
  if (found.empty()) return Refused("WHAT?");
  QEntry chosen = found[0];
  // With several candidates the player chooses. Vehicles are labelled by name and items by name,
  // prefixed with the quantity when more than one.
  if (found.size() > 1) {
    const QEntry* pick = ChooseCellObject(game, found, [&game](const QEntry& e) {
      if (e.kind == KindVehicle) {
        const VehicleObject* v = game.vehicles->Get(e.id);
        return std::string(v->def && v->def->name ? v->def->name->c_str() : "");
      }
      const ItemObject* item = game.items->Get(e.id);
      const std::string name = MapItemName(*item);
      return item->quantity > 1 ? std::to_string(item->quantity) + " " + name : name;
    });
    if (!pick) return Refused("None!");
    chosen = *pick;
    // The prompt is printed again after the choice list.
    Print("GET ");
  }
  if (chosen.kind == KindVehicle) return PickUpVehicle(game, *game.vehicles->Get(chosen.id));
  return GetItem(game, *game.items->Get(chosen.id));
}

namespace {
// 102 and 101 map to fixed words. 0 is read as 25, giving "Unsafe". For example, 10 gives
// "Extremely unsafe", 50 "Unsafe" and 80 "Somewhat safe".
const char* SecurityWord(int security) {
  if (security == 102) return "Completely unsafe";
  if (security == 101) return "Completely safe";
  const int s = security == 0 ? 25 : security;
  if (s < 25) return "Extremely unsafe";
  if (s < 75) return "Unsafe";
  return "Somewhat safe";
}
}  // namespace

CommandResult DropCommand(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  PrintLine("DROP");
  const int x = game.playerX, y = game.playerY;
  if (TopAt(game, x, y)) return Refused("Not here!");
  PCRecord& pc = *game.pc;
  {
    // The TextPauseOff object lives only for this block, covering the listing but not the prompt.
    TextPauseOff pause(game);
    PrintLine("0: None");
    ListInventory(game, pc, LayoutCounted, ListAll);
    // Only maps with the save flag show a security word; on others the player is warned instead.
    if (game.mapData.save) PrintLine("Area security: %s", SecurityWord(game.mapData.security));
    else PrintLine("Beware!  Anything dropped here will be lost if you leave!");
  }
  Print("WHICH? ");
  int which = 0;
  // The number indexes the same ListAll listing just printed. Non-numeric input, 0, or a number
  // past the end gives null and "None!".
  InvEntry* stack = InputInt(&which) ? SelectInventoryItem(game, pc, ListAll, which) : nullptr;
  if (!stack) return Refused("None!");
  int32_t count = 1;
  // A single item is dropped without asking. A larger count is capped at the quantity held.
  if (stack->quantity >= 2) {
    Print("You own %d; drop how many? ", stack->quantity);
    if (!TypedCount(&count) || count <= 0) return Refused("None!");
    count = std::min(count, stack->quantity);
  }
  // Only dropping the whole stack of a readied or worn definition is refused; dropping part of it
  // is allowed.
  if (count == stack->quantity && ItemInUse(pc, stack->defId))
    return Refused("In use!  You may not drop this item.");
  const ItemDef& def = *ItemDefOf(game, stack->defId);
  // The map item is created first, so a failure leaves the inventory untouched.
  const int id = CreateApplyItem(game, def.id, x, y, count);
  if (!id) return CommandResult::Failed;
  ItemObject& item = *game.items->Get(id);
  item.flags |= ItemSecCheck;
  InvEntry leaving;
  // The whole stack takes its charges and vehicle along. For a part, the dropped items carry the
  // current charges and the stack restarts full. For example, dropping 1 of 3 wands at 2/5 leaves
  // 2 on the ground item and 5 on the stack.
  if (count == stack->quantity) {
    TakeItemState(def, *stack, leaving);
  } else {
    leaving.charges = StackCharges(*stack, def);
    stack->charges = def.charges;
  }
  // Negative charges become 0 before narrowing to 16 bits.
  item.charges = uint16_t(std::max(0, leaving.charges));
  if (leaving.vehicle) item.vehicle = std::make_unique<VehicleObject>(std::move(*leaving.vehicle));
  // Removal comes last, after the map item holds the state; it also lowers the carried weight.
  RemoveInvItem(game, pc, stack, count);
  RefreshItemCounts(game, def.id);
  game.redrawPending = true;
  return CommandResult::TookTurn;
}
