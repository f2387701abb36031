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
CommandResult UnlockCell(CGame& game, int x, int y) {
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
  if (!locked) return Refused("NOTHING TO UNLOCK THERE!");
  PCRecord& pc = *game.pc;
  const uint16_t keys[2] = {OwnKey(*locked), locked->def->refId};
  if (keys[0] || keys[1]) {
    // A key named by the door or its definition opens it and stays.
    const ItemDef* key = nullptr;
    for (uint16_t k : keys)
      if (k && pc.inventory.Quantity(k) >= 1 && (key = ItemDefOf(game, k))) break;
    if (!key) return Refused("NO KEY WILL FIT!");
    PrintLine("Unlocked with %s", ItemName(key));
  } else {
    // Any key opens a door that names none, and is used up.
    InvEntry* key = FirstOwnedOfKind(game, pc, ItemTypeKey);
    if (!key) return Refused("NO KEY!");
    UseInvItem(game, pc, key);
  }
  AlertGuardians(game, locked->defender);
  RemoveObject(game, KindItem, locked->id, true);
  game.redrawPending = true;
  return CommandResult::TookTurn;
}

// The stack of an item type the player picks: none owned, one, or a
// choice from the list ("? "). Null after a refusal or a cancel.
InvEntry* ChooseOfKind(CGame& game, int kind, const char* title, const char* none) {
  InvEntry* one = nullptr;
  const int found = FindOfKind(game, *game.pc, kind, &one);
  if (found == 0) {
    PrintLine("%s", none);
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
  if (!InputInt(&n)) return nullptr;
  InvEntry* chosen = SelectInventoryItem(game, *game.pc, kind, n);
  if (!chosen) PrintLine("Aborted!");
  return chosen;
}
}  // namespace

CommandResult UnlockCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return CommandResult::Done;
  Print("UNLOCK DIRECTION-");
  int dx = 0, dy = 0, x = 0, y = 0;
  if (!AskDirection(game, false, dx, dy)) return CommandResult::NoTurn;
  PrintNewLine();
  if (!CellAt(game, dx, dy, &x, &y)) return Refused("NOTHING TO UNLOCK THERE!");
  return UnlockCell(game, x, y);
}

CommandResult UnlockAheadCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return CommandResult::Done;
  static const int ox[4] = {0, 1, 0, -1}, oy[4] = {-1, 0, 1, 0};
  PrintLine("UNLOCK");
  int x = 0, y = 0;
  if (!CellAt(game, ox[game.facing & 3], oy[game.facing & 3], &x, &y))
    return Refused("NOTHING TO UNLOCK THERE!");
  return UnlockCell(game, x, y);
}

CommandResult IgniteCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return CommandResult::Done;
  const bool lit = game.world.lightPoints > 0;
  if (lit) {
    PrintLine("IGNITE");
    Print("You already have an active light source (remaining: %d).  Are you sure you want to activate another? ",
          game.world.lightPoints);
    if (!AskYesNo()) return CommandResult::NoTurn;
  }
  InvEntry* stack = ChooseOfKind(game, ItemTypeLight, "IGNITE:", "NONE OWNED!");
  if (!stack) return CommandResult::NoTurn;
  const ItemDef& def = *ItemDefOf(game, stack->defId);
  const int darkness = game.mapData.dark;
  if (darkness > 1 && darkness > def.power) return Refused("NO EFFECT!");
  game.world.lightPower = int16_t(std::min<int>(def.power, INT16_MAX));
  UseInvItem(game, *game.pc, stack);
  RefreshItemCounts(game, def.id);
  game.world.lightPoints = int16_t(std::min<int>(def.charges, INT16_MAX));
  if (darkness && !lit) UpdateDarkness(game);
  PrintLine("IGNITE A %s", ItemName(&def));
  return FinishItemAction(game);
}

CommandResult NegateCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return CommandResult::Done;
  PrintLine("NEGATE TIME");
  InvEntry* stack = FirstOwnedOfKind(game, *game.pc, ItemTypeNegate);
  if (!stack) return Refused("NONE OWNED!");
  const ItemDef& def = *ItemDefOf(game, stack->defId);
  UseInvItem(game, *game.pc, stack);
  // The creatures stand still for as many turns as the item holds charges.
  game.world.frozenTurns = uint8_t(std::min<int>(def.charges, 255));
  if (def.useMessage) PrintLines(def.useMessage->c_str());
  PrintNewLine();
  return FinishItemAction(game);
}

CommandResult ViewCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return CommandResult::Done;
  if (!game.Controller().ViewMapAllowed()) return Refused("NOT HERE!");
  InvEntry* stack = ChooseOfKind(game, ItemTypeView, "VIEW:", "VIEW WHAT?");
  if (!stack) return CommandResult::NoTurn;
  const ItemDef& def = *ItemDefOf(game, stack->defId);
  PrintLine("VIEW WITH %s", ItemName(&def));
  // A map's NOVM: is the viewing strength it needs (NOVM alone: never).
  if (game.mapData.noViewMap > def.power) return Refused("NOT HERE!");
  UseItemCharge(game, *game.pc, stack);
  RefreshItemCounts(game, def.id);
  if (!game.Controller().OpenViewMap()) {
    game.redrawPending = true;
    return CommandResult::Failed;
  }
  return CommandResult::Done;
}

int ViewMapLeft(CGame& game) {
  game.redrawPending = true;
  if (game.debugMove) {
    if (!game.RedrawAll()) return 0;
    return FinishCommand(game, CommandResult::NoTurn);
  }
  return FinishCommand(game, CommandResult::TookTurn);
}
