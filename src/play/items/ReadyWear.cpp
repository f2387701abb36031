// Ready and Wear: choosing what fills an equipment slot.
#include "play/Game.h"
#include "play/commands/Commands.h"
#include "play/ScreenToggles.h"
#include "play/items/CommandSupport.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/items/ItemCommands.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {
// Either the flag or the subtype makes an item count as a weapon.
bool IsWeapon(const ItemDef& def) { return (def.flags & ItemWeapon) || def.subtype == ItemTypeWeapon; }
bool IsArmour(const ItemDef& def) { return (def.flags & ItemArmour) || def.subtype == ItemTypeArmor; }

// The item the answer names: a list position, or a definition number when
// the scenario's own text replaced the list. Null after the refusal line.
const ItemDef* Chosen(CGame& game, int answer, bool byNumber, int listingClass) {
  if (!byNumber) {
    const InvEntry* stack = SelectInventoryItem(game, *game.pc, listingClass, answer);
    if (!stack) {
      PrintLine("Aborted!");
      return nullptr;
    }
    return ItemDefOf(game, stack->defId);
  }
  const ItemDef* def = answer > 0 ? ItemDefOf(game, answer) : nullptr;
  if (!def) {
    PrintLine("None!");
    return nullptr;
  }
  if (game.pc->inventory.Quantity(def->id) < 1) {
    PrintLine("None owned!");
    return nullptr;
  }
  return def;
}

// Which slot an unready empties: W, S or A when two or more are filled.
int AskUnreadySlot(CGame& game) {
  const PCRecord& pc = *game.pc;
  const int filled = (pc.weapon != 0) + (pc.shield != 0) + (pc.ammo != 0);
  // With fewer than two slots filled, no question is asked. A shield alone gives the shield and
  // ammo alone gives the ammo; anything else, including nothing filled, gives the weapon.
  if (filled < 2) return pc.shield && !pc.weapon ? ReadyShield : pc.ammo && !pc.weapon ? ReadyAmmo : ReadyWeapon;
  {
    TextPauseOff pause(game);
    PrintLine("Unready:");
    if (pc.weapon) PrintLine("W: Weapon");
    if (pc.shield) PrintLine("S: Shield");
    if (pc.ammo) PrintLine("A: Ammo");
  }
  Print("Which? ");
  // A key that names no filled slot returns 0, which Ready treats as cancelled.
  const int key = GetKey();
  if (key == 'W' && pc.weapon) {
    PrintLine("WEAPON");
    return ReadyWeapon;
  }
  if (key == 'S' && pc.shield) {
    PrintLine("SHIELD");
    return ReadyShield;
  }
  if (key == 'A' && pc.ammo) {
    PrintLine("AMMO");
    return ReadyAmmo;
  }
  PrintLine("NONE!");
  return 0;
}
}  // namespace

CommandResult ReadyCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return CommandResult::Done;
  const ScenarioConfig& cfg = game.scenario.config;
  // When the scenario supplies its own text, it replaces the listing, and answers are then read as
  // definition IDs.
  const bool byNumber = cfg.strReady.has_value();
  {
    TextPauseOff pause(game);
    PrintLine(cfg.equipType == 1 ? "READY:" : "READY WEAPON:");
    if (byNumber) {
      PrintLines(cfg.strReady->c_str());
      PrintNewLine();
    } else {
      PrintLine(cfg.equipType == 1 ? "0: Unready" : "0: Hands");
      ListInventory(game, *game.pc, LayoutNumbered, ListReadyable);
    }
  }
  Print("? ");
  int answer = 0;
  if (!InputInt(&answer)) return CommandResult::NoTurn;
  PCRecord& pc = *game.pc;
  int type = 0;
  const ItemDef* item = nullptr;
  const char* name = "";
  if (answer == 0) {
    type = AskUnreadySlot(game);
    if (!type) return CommandResult::NoTurn;
    name = type == ReadyWeapon ? "Hands" : type == ReadyShield ? "No shield" : "No ammo";
  } else {
    item = Chosen(game, answer, byNumber, ListReadyable);
    if (!item) return CommandResult::NoTurn;
    if (!ClassAllowsItem(game, pc, *item)) return Refused("You may not ready that item");
    // The weapon test comes first, so an item with the weapon flag and the shield subtype is
    // readied as a weapon.
    if (IsWeapon(*item)) type = ReadyWeapon;
    else if (item->subtype == ItemTypeShield) type = ReadyShield;
    else if (item->subtype == ItemTypeAmmo) type = ReadyAmmo;
    if (!type) {
      PrintLine("ERROR (Ready): Invalid type for item def %d", item->id);
      return CommandResult::NoTurn;
    }
    name = ItemName(item);
  }
  // A failed DoReady returns Failed. Otherwise FinishItemAction costs no turn on a zoom-fight map.
  if (!DoReady(game, pc, type, item)) return CommandResult::Failed;
  PrintLine("%s ready.", name);
  return FinishItemAction(game);
}

CommandResult WearCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return CommandResult::Done;
  const ScenarioConfig& cfg = game.scenario.config;
  const bool byNumber = cfg.strWear.has_value();
  {
    TextPauseOff pause(game);
    PrintLine("WEAR ARMOR:");
    if (byNumber) {
      PrintLines(cfg.strWear->c_str());
      PrintNewLine();
    } else {
      PrintLine("0: Skin");
      ListInventory(game, *game.pc, LayoutNumbered, ListArmour);
    }
  }
  Print("? ");
  int answer = 0;
  if (!InputInt(&answer)) return CommandResult::NoTurn;
  PCRecord& pc = *game.pc;
  const ItemDef* item = nullptr;
  // An answer of 0 leaves item null, which DoWear receives and which is reported as "Skin".
  if (answer != 0) {
    item = Chosen(game, answer, byNumber, ListArmour);
    if (!item) return CommandResult::NoTurn;
    // Only armour is worn: anything else would be stuck in the armour slot.
    if (!IsArmour(*item) || !ClassAllowsItem(game, pc, *item)) return Refused("You may not wear that item");
  }
  if (!DoWear(game, pc, item)) return CommandResult::Failed;
  PrintLine("%s worn.", item ? ItemName(item) : "Skin");
  // Unlike Ready, Wear takes the turn even on a zoom-fight map.
  return CommandResult::TookTurn;
}
