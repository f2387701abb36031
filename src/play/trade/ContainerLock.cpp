// The lock, key and trap of a container.
#include "play/trade/ContainerLock.h"

#include "play/Game.h"
#include "play/items/Inventory.h"
#include "scripting/ScriptTypes.h"
#include "text/Output.h"

namespace {
enum LockKind { LockTrap = 1, LockKey = 2, LockScript = 3 };

// The reference of a typed lock: the number TRAP:, CONKEY: and CONSCRIPT:
// give (the second reference). The first reference (IREFID:, ITREASURE:)
// names the chest's treasure table and never serves as a key or a trap.
uint16_t LockRef(const ItemObject& item) { return item.refId2; }

int RunLockScript(CGame& game, const ItemObject& item) {
  if (!game.Hooks().runItemScript) return StateNorm;
  ItemScriptTarget target;
  target.id = item.id;
  target.x = item.x;
  target.y = item.y;
  target.param = item.behaviourParam;
  return game.Hooks().runItemScript(ScriptNone, LockRef(item), target);
}
}  // namespace

uint16_t OwnKey(const ItemObject& item) {
  if (item.refType != 0 && item.refType != LockKey) return 0;
  // A door names its key with IREFID:; a container with CONKEY:.
  return item.refType == LockKey ? (LockRef(item) ? LockRef(item) : item.refId) : item.refId;
}

int PreprocessGetContainer(CGame& game, ItemObject& item) {
  if (item.refType == LockScript) {
    if (LockRef(item) == 0) {
      PrintLine("ERROR (PreprocessGetContainer): Item script failed (%d)", 0);
      return OpenError;
    }
    switch (RunLockScript(game, item)) {
      case StateError:
      case StateAbort: return OpenScriptStop;
      case StateInc: return OpenGoOn;
      case StateRestart: return OpenRestart;
      case StateEnd: return OpenEnd;
      default: break;
    }
  }
  int result = OpenGoOn;
  bool noKey = false;
  const uint16_t keyId = item.refType == LockKey ? LockRef(item) : 0;
  if (keyId != 0) {
    Print("Locked!  ");
    const ItemDef* key = ItemDefOf(game, keyId);
    if (game.pc && game.pc->inventory.Quantity(keyId) >= 1 && key) {
      PrintLine("Unlocked with %s", key->name ? key->name->c_str() : "");
      WaitAnyKey();
      return OpenGoOn;
    }
    PrintLine("No key will fit.");
    result = OpenRefused;
    noKey = true;
  }
  const int trap = item.refType == LockTrap && LockRef(item) ? LockRef(item) : item.def ? item.def->attackEffect : 0;
  if (trap == 0) return result;
  if (noKey) {
    Print("Bypass lock? ");
    if (!AskYesNo()) return OpenRefused;
  }
  // Traps go off through the effects table; a scenario without one (or an
  // effect it does not hold) cannot spring them.
  PrintLine("ERROR (PreprocessGetContainer): Trap %d undefined", trap);
  return OpenError;
}
