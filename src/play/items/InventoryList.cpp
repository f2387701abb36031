// The full inventory list and the inventory order.
#include "play/items/InventoryList.h"

#include <algorithm>

#include "platform/Frame.h"
#include "play/Game.h"
#include "play/ScreenToggles.h"
#include "play/items/Inventory.h"
#include "text/Output.h"

// Walks only the stacks a ListAll listing shows, so stacks with quantity 0 or without a definition
// are left out. The "None!" check looks at the raw inventory size instead, so an inventory holding
// only such stacks prints the headers and no item lines.
void FullList(const CGame& game, PCRecord& member) {
  if (member.inventory.Size() == 0) {
    PrintLine("None!");
    PrintNewLine();
    return;
  }
  const bool weights = game.scenario.config.weightLimits;
  PrintLine("INVENTORY:");
  PrintLine("C=Charges");
  if (weights) PrintLine("W=Weight");
  for (InvEntry* e : ListedStacks(game, member, ListAll)) {
    // The dereference relies on ListedStacks returning only stacks whose definition exists.
    const ItemDef& def = *ItemDefOf(game, e->defId);
    Print("%s: %d", StackName(def, *e).c_str(), e->quantity);
    // Weights are thousandths of a unit: a definition weight of 1500 with 3 items shows "
    // (W:4.5)".
    if (weights) Print(" (W:%g)", double(def.weight) * e->quantity * 0.001);
    // The charges column appears only for definitions with charges. StackCharges gives the
    // definition's own value for a stack not yet bound (-1).
    if (def.charges) Print(" (C:%d/%d)", StackCharges(*e, def), def.charges);
    PrintNewLine();
  }
  PrintNewLine();
}

// Without a character the command fails. Otherwise the listing costs no turn. A weight of 12500
// and a capacity of 50000 print "Weight: 12.5/50".
CommandResult InventoryListCommand(CGame& game) {
  if (!game.pc) return CommandResult::Failed;
  FullList(game, *game.pc);
  if (game.scenario.config.weightLimits)
    PrintLine("Weight: %g/%g", game.pc->weight * 0.001, game.pc->capacity * 0.001);
  return CommandResult::NoTurn;
}

// The count is capped at 65535 because IDs are stored as uint16_t. IDs from 1 to the table count
// are tried, and each defined one is packed in from the front, so undefined IDs leave zeros at the
// end. With a count of 4 and ID 3 undefined, the result is {1,2,4,0}.
std::optional<std::vector<uint16_t>> CreateInvOrderList(const ItemTable* items) {
  if (!items) {
    PrintLine("ERROR (CreateInvOrderList): Missing param(s)");
    return std::nullopt;
  }
  const int size = std::min(items->Count(), 65535);
  if (size < 1) {
    PrintLine("ERROR (CreateInvOrderList): Could not allocate list size %d", size);
    return std::nullopt;
  }
  std::vector<uint16_t> order(size_t(size), 0);
  size_t next = 0;
  for (int id = 1; id <= size; ++id)
    if (items->Find(id)) order[next++] = uint16_t(id);
  return order;
}

// Two passes. The first clears bad entries to 0 in place, keeping the list length. The second
// fills the zeros, front to back, with defined IDs not yet placed, in ID order.
bool CheckInvOrderList(std::vector<uint16_t>* order, const ItemTable* items) {
  if (!items) {
    PrintLine("ERROR (CheckInvOrderList): Missing parameter(s)");
    return false;
  }
  if (!order) {
    PrintLine("ERROR (CheckInvOrderList): Missing order list");
    return false;
  }
  if (order->empty()) {
    PrintLine("ERROR (CheckInvOrderList): Invalid order list size 0");
    return false;
  }
  const int count = items->Count();
  if (count < 1 || count > 65535) {
    PrintLine("ERROR (CheckInvOrderList): Invalid definitions list size %d", count);
    return false;
  }
  // The vector is indexed by item ID, hence count + 1 entries; index 0 is unused.
  std::vector<bool> placed(size_t(count) + 1, false);
  for (uint16_t& id : *order) {
    // Zeros are free positions and are left for the second pass.
    if (id == 0) continue;
    if (id > count) {
      PrintLine("ERROR (CheckInvOrderList): Item ID %d invalid (out of range 0-%d); removing from order", id, count);
      id = 0;
    } else if (placed[id]) {
      PrintLine("WARNING (CheckInvOrderList): Item ID %d order already defined; removing duplicate entry from order",
                id);
      id = 0;
    } else if (!items->Find(id)) {
      PrintLine("ERROR (CheckInvOrderList): Item ID %d undefined; removing from order", id);
      id = 0;
    } else {
      placed[id] = true;
    }
  }
  // For example, with IDs 1 to 3 defined, {3,3,0} becomes {3,0,0} after the first pass and {3,1,2}
  // after this one. An order of just {3} finds no room for IDs 1 and 2: the result is false, but
  // the order is kept.
  bool ok = true;
  size_t free = 0;
  for (int id = 1; id <= count; ++id) {
    if (placed[size_t(id)] || !items->Find(id)) continue;
    while (free < order->size() && (*order)[free] != 0) ++free;
    if (free == order->size()) {
      PrintLine("ERROR (CheckInvOrderList): No open positions in the order list to automatically define item ID %d",
                id);
      ok = false;
      // The loop continues so that every later ID without room is also reported.
      continue;
    }
    (*order)[free] = uint16_t(id);
  }
  return ok;
}

bool CheckGameInvOrders(CGame& game) {
  const ItemTable* items = game.scenario.defs.items.get();
  bool ok = true;
  // The call comes before `&& ok`, so both orders are checked even when the first check fails.
  if (game.world.invOrder) ok = CheckInvOrderList(&*game.world.invOrder, items) && ok;
  if (game.scenario.invOrder) ok = CheckInvOrderList(&*game.scenario.invOrder, items) && ok;
  return ok;
}

namespace {
// The index in the order of the stack listed as number n; -1 when none.
int OrderIndexOfListed(CGame& game, const std::vector<uint16_t>& order, int n) {
  // The same ListAll selection the reorder listing printed maps the typed number to a stack. Its
  // definition ID is then looked up in the order.
  const InvEntry* e = SelectInventoryItem(game, *game.pc, ListAll, n);
  if (!e) return -1;
  auto it = std::find(order.begin(), order.end(), e->defId);
  return it == order.end() ? -1 : int(it - order.begin());
}
}  // namespace

// Without a player order, a copy of the scenario default is made, so edits leave the default
// itself unchanged. Without either order, the player is offered a new list in ID order.
int ReorderInventory(CGame& game) {
  if (!game.pc) {
    PrintLine("Not allowed; no inventory");
    return 1;
  }
  if (!game.world.invOrder) {
    if (!game.scenario.invOrder) {
      Print("No user list defined; create? ");
      if (!AskYesNo()) return 1;
      game.world.invOrder = CreateInvOrderList(game.scenario.defs.items.get());
      if (!game.world.invOrder) return 0;
    } else {
      // The player's order starts from the order the listings show.
      game.world.invOrder = game.scenario.invOrder;
    }
  }
  std::vector<uint16_t>& order = *game.world.invOrder;
  if (order.empty()) {
    PrintLine("ERROR (ReorderInventory): Invalid order list size 0");
    return 0;
  }
  int result = 1;
  // Repeats until the input is empty or fails, or the application quits. Numbers naming no listed
  // stack are ignored.
  for (;;) {
    {
      // The scope ends the text pause before the prompt is shown.
      TextPauseOff pause(game);
      ListInventory(game, *game.pc, LayoutNumbered, ListAll);
      PrintLine("(<RETURN> to exit)");
    }
    Print("Move which? ");
    uint16_t which = 0, where = 0;
    if (!InputWord(&which) || QuitRequested()) break;
    Print("To where? ");
    if (!InputWord(&where) || QuitRequested()) break;
    const int from = OrderIndexOfListed(game, order, which);
    const int to = OrderIndexOfListed(game, order, where);
    if (from < 0 || to < 0) continue;
    const uint16_t id = order[size_t(from)];
    // Both indices are found before the erase. Moving {5,7,9} from 0 to 2 gives {7,9,5}, so the
    // item lands after its target. Moving from 2 to 0 gives {9,5,7}, so it lands before its
    // target.
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, id);
    result = 2;
  }
  return result;
}

// A menu that reads its keys inside the options menu and shows its own
// prompt at the end; the options menu passes its result on.
int InventoryOptions(CGame& game) {
  const bool custom = game.world.invOrder.has_value();
  {
    TextPauseOff pause(game);
    PrintLine("*** Inventory Options ***");
    PrintLine("R: Reorder");
    PrintLine("D: Restore default order");
    PrintLine("S: Set to definition order");
    if (custom) PrintLine("(Custom order currently defined)");
  }
  Print("Which? ");
  int result = 1;
  switch (GetKey()) {
    case 'D':
      PrintLine("Restore default order");
      if (!custom) {
        PrintLine("No custom order defined");
        break;
      }
      Print("Are you sure you wish to delete your custom inventory order? ");
      if (!AskYesNo()) break;
      // Both orders are dropped. The default is then read again from the defaults file and
      // repaired against the definitions.
      game.world.invOrder.reset();
      game.scenario.invOrder.reset();
      if (!LoadGameDefaultsLastFile(game.scenario, "INVORDER:"))
        PrintLine("ERROR (InventoryOptions): Could not load inventory order list");
      else if (game.scenario.invOrder)
        CheckInvOrderList(&*game.scenario.invOrder, game.scenario.defs.items.get());
      break;
    case 'R':
      PrintLine("Reorder");
      // ReorderInventory's 2 becomes 1; only an error (0) is passed on.
      result = ReorderInventory(game) == 0 ? 0 : 1;
      break;
    case 'S':
      PrintLine("Definition order");
      PrintLine("This will set the custom order to a copy of the definition order (the same order that was used in "
                "older versions).  Any existing custom order will be lost.");
      Print("Are you sure you wish to proceed? ");
      if (!AskYesNo()) break;
      // If the new list cannot be made, the existing player order stays.
      if (auto order = CreateInvOrderList(game.scenario.defs.items.get())) game.world.invOrder = std::move(order);
      break;
    // This path returns without the prompt that every other key ends with.
    case 0:
      return 1;  // the application is quitting
    default:
      PrintNewLine();
      break;
  }
  game.CommandPrompt();
  return result;
}
