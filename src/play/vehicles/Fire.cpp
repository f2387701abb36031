// The Fire command: the weapon of the party's vehicle (its definition's
// first item value) shoots with the member's base values, loaded from the
// vehicle's readied ammunition in the cargo.
#include "play/ActionCommands.h"
#include "play/Game.h"
#include "play/commands/Commands.h"
#include "play/Targeting.h"
#include "play/items/CommandSupport.h"
#include "play/items/Container.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/vehicles/VehicleRules.h"
#include "scenario/ObjDefs.h"
#include "text/Output.h"

namespace {
// The member's own combat values, put back whatever the shot did.
class WeaponLoan {
 public:
  WeaponLoan(CGame& game, PCRecord& m, const ItemDef& weapon, const ItemDef* ammo)
      : game_(game), m_(m), def_{m.def.attackBonus, m.def.damageDice, m.def.damageSides, m.def.damageBonus,
                                 m.def.range, m.def.rangeColour, m.def.attackEffect},
        delay_(m.def.attackDelay), weapon_(m.weapon), ammoRequired_(m.ammoRequired) {
    ApplyWeaponValues(m, weapon, ammo);
    game.turn.attack.vehicleFiring = true;
  }
  ~WeaponLoan() {
    CreatureDef& d = m_.def;
    d.attackBonus = def_[0], d.damageDice = def_[1], d.damageSides = def_[2], d.damageBonus = def_[3];
    d.range = def_[4], d.rangeColour = def_[5], d.attackEffect = def_[6];
    d.attackDelay = delay_;
    m_.weapon = weapon_;
    m_.ammoRequired = ammoRequired_;
    game_.turn.attack.vehicleFiring = false;
  }
  WeaponLoan(const WeaponLoan&) = delete;
  WeaponLoan& operator=(const WeaponLoan&) = delete;

 private:
  CGame& game_;
  PCRecord& m_;
  uint16_t def_[7];
  uint8_t delay_;
  uint16_t weapon_;
  decltype(PCRecord::ammoRequired) ammoRequired_;
};

// The shot: 0 error, 1 nothing fired (the prompt shown by the attack), 2
// fired, 3 cancelled (no prompt yet).
int Shoot(CGame& game, bool direct) {
  if (!direct) return TargetedAttack(game, "FIRE");
  int dx = 0, dy = 0;
  if (!AskDirection(game, false, dx, dy)) return 3;
  int x = -1, y = -1;
  if (!CellAt(game, dx, dy, &x, &y)) x = y = -1;
  return PartyAttackCell(game, x, y, false);
}
}  // namespace

CommandResult FireCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return CommandResult::Done;
  PCRecord& pc = *game.pc;
  Print("FIRE ");
  VehicleObject* v = pc.vehicle.get();
  const ItemDef* weapon = v && v->def && v->def->items[0] ? ItemDefOf(game, v->def->items[0]) : nullptr;
  if (!weapon) return Refused("WHAT?");
  const ItemTable* items = game.scenario.defs.items.get();
  const ItemDef* ammo = nullptr;
  if (weapon->ammoClass) {
    ammo = v->ammo ? ItemDefOf(game, v->ammo) : nullptr;
    if (!ammo || ammo->ammoClass != weapon->ammoClass) return Refused("Ammo not readied!");
    if (!v->cargo || !CIContainer(*v->cargo, items).FirstOfDefinition(ammo->id))
      return Refused("Out of ammo!");
  }
  const int range = int(weapon->range) + (ammo ? int(ammo->range) : 0);
  const bool direct = range < 2;
  Print(direct ? "DIRECT-" : "TARGET-");
  // The weapon's own sounds replace the party's attack sounds (a shot at a
  // chosen cell uses the ranged ones).
  game.turn.attack.missSound = uint8_t(weapon->sound1 ? weapon->sound1 : 4);
  game.turn.attack.hitSound = uint8_t(weapon->sound2 ? weapon->sound2 : 5);
  int result;
  {
    WeaponLoan loan(game, pc, *weapon, ammo);
    result = Shoot(game, direct);
  }
  if (result == 0) return CommandResult::Failed;
  if (result == 1) return CommandResult::Done;
  if (result == 3) return CommandResult::NoTurn;
  // One round leaves the cargo (looked up again: a kill script may have
  // changed it).
  v = pc.vehicle.get();
  if (ammo && v && v->cargo) {
    CIContainer cargo(*v->cargo, items);
    if (const int at = cargo.FirstOfDefinition(ammo->id)) cargo.DecDelItemNC(at, true);
  }
  if (weapon->attackDelay) game.turn.wait.delayTurns = weapon->attackDelay;
  return CommandResult::TookTurn;
}
