// Unlock, Ignite, Negate and View: items that act on the world around the
// party.
#include <algorithm>

#include "play/ActionCommands.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/ScreenToggles.h"
#include "play/TurnCycle.h"
#include "play/items/CommandSupport.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/items/ItemCommands.h"
#include "play/trade/ContainerLock.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {
// Unlocks the locked item (a door) on a cell.
int UnlockCell(CGame& game, int x, int y) {
  // The first locked item of the cell; any other item, or none, has nothing
  // to unlock.
  ItemObject* locked = nullptr;
  if (game.qmap && game.qmap->Inside(x, y))
    for (const QEntry& e : game.qmap->Stack(x, y)) {
      ItemObject* item = e.kind == KindItem && game.items ? game.items->Get(e.id) : nullptr;
      if (!item || !item->def) continue;
      if (item->def->subtype == ItemTypeDoor) {
        locked = item;
        break;
      }
    }
  if (!locked) return ItemRefusal(game, "NOTHING TO UNLOCK THERE!");
  PCRecord& pc = *game.pc;
  const uint16_t keys[2] = {OwnKey(*locked), locked->def->refId};
  if (keys[0] || keys[1]) {
    // A key named by the door or its definition opens it and stays.
    const ItemDef* key = nullptr;
    for (uint16_t k : keys)
      if (k && pc.inventory.Quantity(k) >= 1 && (key = ItemDefOf(game, k))) break;
    if (!key) return ItemRefusal(game, "NO KEY WILL FIT!");
    PrintLine("Unlocked with %s", ItemName(key));
  } else {
    // Any key opens a door that names none, and is used up.
    InvEntry* key = FirstOwnedOfKind(game, pc, ItemTypeKey);
    if (!key) return ItemRefusal(game, "NO KEY!");
    UseInvItem(game, pc, key);
  }
  AlertGuardians(game, locked->defender);
  RemoveObject(game, KindItem, locked->id, true);
  game.redrawPending = true;
  return game.EndTurn();
}

// The stack of an item type the player picks: none owned, one, or a
// choice from the list ("? "). Null after the refusal (prompt shown).
InvEntry* ChooseOfKind(CGame& game, int kind, const char* title, const char* none) {
  InvEntry* one = nullptr;
  const int found = FindOfKind(game, *game.pc, kind, &one);
  if (found == 0) {
    ItemRefusal(game, none);
    return nullptr;
  }
  if (found == 1) return one;
  {
    TextPauseOff pause(game);
    PrintLine("%s", title);
    ListInventory(game, *game.pc, LayoutNumbered, kind);
  }
  Print("? ");
  int n = 0;
  if (!InputInt(&n)) {
    ItemPrompt(game);
    return nullptr;
  }
  InvEntry* chosen = SelectInventoryItem(game, *game.pc, kind, n);
  if (!chosen) ItemRefusal(game, "Aborted!");
  return chosen;
}
}  // namespace

int UnlockCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return 1;
  Print("UNLOCK DIRECTION-");
  int dx = 0, dy = 0, x = 0, y = 0;
  if (!AskDirection(game, false, dx, dy)) return ItemPrompt(game);
  PrintNewLine();
  if (!CellAt(game, dx, dy, &x, &y)) return ItemRefusal(game, "NOTHING TO UNLOCK THERE!");
  return UnlockCell(game, x, y);
}

int UnlockAheadCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return 1;
  static const int ox[4] = {0, 1, 0, -1}, oy[4] = {-1, 0, 1, 0};
  PrintLine("UNLOCK");
  int x = 0, y = 0;
  if (!CellAt(game, ox[game.facing & 3], oy[game.facing & 3], &x, &y))
    return ItemRefusal(game, "NOTHING TO UNLOCK THERE!");
  return UnlockCell(game, x, y);
}

int IgniteCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return 1;
  const bool lit = game.world.lightPoints > 0;
  if (lit) {
    PrintLine("IGNITE");
    Print("You already have an active light source (remaining: %d).  Are you sure you want to activate another? ",
          game.world.lightPoints);
    if (!AskYesNo()) return ItemPrompt(game);
  }
  InvEntry* stack = ChooseOfKind(game, ItemTypeLight, "IGNITE:", "NONE OWNED!");
  if (!stack) return 1;
  const ItemDef& def = *ItemDefOf(game, stack->defId);
  const int darkness = game.mapData.dark;
  if (darkness > 1 && darkness > def.power) return ItemRefusal(game, "NO EFFECT!");
  game.world.lightPower = int16_t(std::min<int>(def.power, INT16_MAX));
  UseInvItem(game, *game.pc, stack);
  RefreshItemCounts(game, def.id);
  game.world.lightPoints = int16_t(std::min<int>(def.charges, INT16_MAX));
  if (darkness && !lit) UpdateDarkness(game);
  PrintLine("IGNITE A %s", ItemName(&def));
  return FinishItemAction(game);
}

int NegateCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return 1;
  PrintLine("NEGATE TIME");
  InvEntry* stack = FirstOwnedOfKind(game, *game.pc, ItemTypeNegate);
  if (!stack) return ItemRefusal(game, "NONE OWNED!");
  const ItemDef& def = *ItemDefOf(game, stack->defId);
  UseInvItem(game, *game.pc, stack);
  // The creatures stand still for as many turns as the item holds charges.
  game.world.frozenTurns = uint8_t(std::min<int>(def.charges, 255));
  if (def.useMessage) PrintLines(def.useMessage->c_str());
  PrintNewLine();
  return FinishItemAction(game);
}

int ViewCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return 1;
  if (!game.Controller().ViewMapAllowed()) return ItemRefusal(game, "NOT HERE!");
  InvEntry* stack = ChooseOfKind(game, ItemTypeView, "VIEW:", "VIEW WHAT?");
  if (!stack) return 1;
  const ItemDef& def = *ItemDefOf(game, stack->defId);
  PrintLine("VIEW WITH %s", ItemName(&def));
  // A map's NOVM: is the viewing strength it needs (NOVM alone: never).
  if (game.mapData.noViewMap > def.power) return ItemRefusal(game, "NOT HERE!");
  UseItemCharge(game, *game.pc, stack);
  RefreshItemCounts(game, def.id);
  if (!game.Controller().OpenViewMap()) {
    game.redrawPending = true;
    return 0;
  }
  return 1;
}

int ViewMapLeft(CGame& game) {
  game.redrawPending = true;
  if (game.debugMove) {
    if (!game.RedrawAll()) return 0;
    return ItemPrompt(game);
  }
  return game.EndTurn();
}
