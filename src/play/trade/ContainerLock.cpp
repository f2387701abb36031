// The lock, key and trap of a container.
#include "play/trade/ContainerLock.h"

#include "play/Game.h"
#include "play/items/Inventory.h"
#include "play/powers/Morale.h"
#include "play/powers/PowerSupport.h"
#include "play/powers/Powers.h"
#include "platform/RandomInt.h"
#include "scenario/EffectTable.h"
#include "scenario/RuleTables.h"
#include "scripting/ScriptTypes.h"
#include "text/Output.h"
#include "play/StatusSidebar.h"

namespace {
enum LockKind { LockTrap = 1, LockKey = 2, LockScript = 3 };

// The reference of a typed lock: the number TRAP:, CONKEY: and CONSCRIPT:
// give (the second reference). The first reference (IREFID:, ITREASURE:)
// names the chest's treasure table and never serves as a key or a trap.
uint16_t LockRef(const ItemObject& item) { return item.refId2; }

int RunLockScript(CGame& game, const ItemObject& item) {
  ItemScriptTarget target;
  target.id = item.id;
  target.x = item.x;
  target.y = item.y;
  target.param = item.behaviourParam;
  return game.Scripts().RunItemScript(ScriptNone, LockRef(item), target);
}

// The trap skill of the character's class (classes.dat TRAPS:); 0 none.
int TrapSkill(const CGame& game, const PCRecord& pc) {
  const ClassRecord* cls = game.scenario.classes ? game.scenario.classes->Get(pc.cls) : nullptr;
  return cls ? cls->traps : 0;
}

// One try at finding and disarming the trap: d100 plus the roll bonus, the
// trap skill by level, intelligence and agility against the power's save
// difficulty; 100 always succeeds and 1 always fails.
bool Disarmed(CGame& game, PCRecord& pc, int skill, const PowerDef& power) {
  const int roll = RandomInt(1, 100);
  if (roll == 100) {
    DebugPrintLine("Find/disarm trap critical success (roll=%d)", roll);
    PrintLine("%s found and disarmed! (critical success)", PowerName(power));
  } else if (roll == 1) {
    DebugPrintLine("Find/disarm trap critical failure (roll=%d)", roll);
    return false;
  } else {
    DebugPrintLine("Find/disarm trap unmodified roll=%d", roll);
    const int modified =
        roll + RollBonus(&pc, 0) + skill * (pc.level + 1) + pc.attrib[3] / 10 + pc.attrib[1] / 5;
    DebugPrintLine("Find/disarm trap roll=%d (%d)", modified, power.saveDifficulty);
    if (game.verbosity >= 3) PrintLine("Find/disarm trap roll: %d  Modified: %d", roll, modified);
    if (modified < power.saveDifficulty) return false;
    PrintLine("%s found and disarmed!", PowerName(power));
  }
  game.PlayGameSound(8, 1);
  WaitAnyKey();
  return true;
}

// The trap of a container: found and disarmed by a character with trap
// skill (or, by the scenario's chance, without it), else sprung on the
// party. A sprung trap still lets the chest open unless it brought the
// character down, started a fight, or (TRAPMULTI) was not saved against.
int SpringTrap(CGame& game, int trap) {
  if (!game.pc) return OpenRefused;
  PCRecord& pc = *game.pc;
  const int hp = pc.body.hp;
  const CGEffect* effect = game.scenario.effects ? game.scenario.effects->Find(uint16_t(trap)) : nullptr;
  if (!effect) {
    PrintLine("ERROR (PreprocessGetContainer): Trap %d undefined", trap);
    return OpenError;
  }
  const int skill = TrapSkill(game, pc);
  const int unskilled = game.scenario.config.trapUnskilled;
  if (skill > 0 || (unskilled != 0 && RandomInt(1, 100) <= unskilled)) {
    if (effect->type != EffectPower || !effect->power) {
      PrintLine("ERROR (PreprocessGetContainer): Power for trap %d undefined", trap);
      return OpenError;
    }
    if (Disarmed(game, pc, skill, *effect->power)) return OpenGoOn;
  }
  const bool fighting = game.zoom.enemyCount > 0;
  const int r = effect->type == EffectPower ? DoPowerParty(game, effect->power.get(), nullptr, nullptr) : 1;
  if (r == PowerFailed) {
    PrintLine("ERROR (PreprocessGetContainer): Effect %d failed", trap);
    return OpenError;
  }
  if (pc.body.hp != hp) {
    UpdateSidebarValue(game, FieldHP, pc.body.hp);
    if (pc.body.hp < 1) return OpenRefused;
  }
  if (effect->flags & EffectTrapMulti) {
    if (r == PowerSaveFailed) return OpenRefused;
  } else if (!fighting && game.zoom.enemyCount > 0) {
    return OpenRefused;
  }
  WaitAnyKey();
  return OpenGoOn;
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
  return SpringTrap(game, trap);
}
