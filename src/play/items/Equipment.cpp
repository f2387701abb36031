// Readying, wearing and the values they set; spending charges.
#include "play/items/Equipment.h"

#include "play/Game.h"
#include "play/items/Inventory.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {
// The weapon's values from the base values, with ammunition or without.
void ApplyWeapon(PCRecord& m, const ItemDef& w, const ItemDef* ammo) {
  // Every value is rebuilt from the member's base values rather than added to the current ones, so
  // readying a new weapon replaces the old one's bonuses without clearing first. For example,
  // baseDb 10, damagePercent 150 and damageBonus 2 give a damage bonus of 10*150/100+2 = 17.
  CreatureDef& d = m.def;
  m.weapon = w.id;
  d.attackBonus = uint16_t(w.attackBonus + m.baseAb);
  d.damageDice = w.damageDice;
  d.damageSides = w.damageSides;
  // Integer division truncates toward zero, for a negative base as well.
  d.damageBonus = uint16_t(m.baseDb * int32_t(w.damagePercent) / 100 + w.damageBonus);
  d.range = w.range;
  d.rangeColour = w.rangeColour;
  d.attackDelay = w.attackDelay;
  d.attackEffect = w.attackEffect;
  // The weapon's ammunition class is kept so that later ammunition changes can be matched against
  // it.
  m.ammoRequired = w.ammoClass;
  // Ammunition adds to attack, damage and range; its colour and effect replace the weapon's only
  // when they are nonzero.
  if (!ammo) return;
  d.attackBonus = uint16_t(d.attackBonus + ammo->attackBonus);
  d.damageBonus = uint16_t(d.damageBonus + ammo->damageBonus);
  d.range = uint16_t(d.range + ammo->range);
  if (ammo->rangeColour) d.rangeColour = ammo->rangeColour;
  if (ammo->attackEffect) d.attackEffect = ammo->attackEffect;
}

void ClearWeapon(PCRecord& m) {
  // With no weapon readied, the values are left as they are, so base values are restored only when
  // a weapon is actually removed.
  if (!m.weapon) return;
  CreatureDef& d = m.def;
  m.weapon = 0;
  d.attackBonus = uint16_t(m.baseAb);
  d.damageDice = uint16_t(m.baseDice);
  d.damageSides = uint16_t(m.baseSides);
  d.damageBonus = uint16_t(m.baseDb);
  d.range = 0;
  d.rangeColour = 0;
  d.attackDelay = 0;
  d.attackEffect = 0;
  m.ammoRequired = 0;
}

// Looks up a definition and prints an error naming the operation when it is missing; callers then
// return 0.
const ItemDef* Required(const CGame& game, uint16_t id, const char* op) {
  const ItemDef* def = ItemDefOf(game, id);
  if (!def) PrintLine("ERROR (%s): Could not get definition object (%d)", op, id);
  return def;
}

// Returns 1 with no shield. Otherwise it subtracts the shield's armour and empties the slot. It
// fails only on a missing shield definition, and then the slot and the armour class are unchanged.
int RemoveShield(const CGame& game, PCRecord& m) {
  if (!m.shield) return 1;
  const ItemDef* s = Required(game, m.shield, "Ready");
  if (!s) return 0;
  m.shield = 0;
  m.def.armourClass = uint16_t(m.def.armourClass - s->armour);
  return 1;
}
}  // namespace

void ApplyWeaponValues(PCRecord& member, const ItemDef& weapon, const ItemDef* ammo) {
  ApplyWeapon(member, weapon, ammo);
}

int DoReady(CGame& game, PCRecord& m, int type, const ItemDef* item) {
  switch (type) {
    case ReadyWeapon: {
      if (!item) {
        ClearWeapon(m);
        return 1;
      }
      // A two-handed weapon first takes off a shield. If the shield's definition is missing, this
      // fails before the weapon slot changes.
      if ((item->flags & ItemTwoHanded) && m.shield && !RemoveShield(game, m)) return 0;
      // Readied ammunition counts only when its class matches the new weapon's. Otherwise the
      // weapon's values are set without it, and m.ammo stays as it was.
      const ItemDef* ammo = m.ammo ? ItemDefOf(game, m.ammo) : nullptr;
      ApplyWeapon(m, *item, ammo && ammo->ammoClass == item->ammoClass ? ammo : nullptr);
      return 1;
    }
    case ReadyShield: {
      // Readying a shield while a two-handed weapon is held clears the weapon. Unreadying a shield
      // (null item) leaves the weapon alone.
      if (item && m.weapon) {
        const ItemDef* w = Required(game, m.weapon, "Ready");
        if (!w) return 0;
        if (w->flags & ItemTwoHanded) ClearWeapon(m);
      }
      // The old shield is removed before the new one's armour is added, so the armour class never
      // counts two shields.
      if (!RemoveShield(game, m)) return 0;
      if (!item) return 1;
      m.shield = item->id;
      m.def.armourClass = uint16_t(m.def.armourClass + item->armour);
      return 1;
    }
    case ReadyAmmo: {
      // The ammo slot is always set or cleared, but the weapon's values are recomputed only when
      // the ammunition class matches the readied weapon's. A weapon without a definition is
      // treated as no weapon.
      const ItemDef* w = m.weapon ? ItemDefOf(game, m.weapon) : nullptr;
      if (item) {
        if (w && item->ammoClass == w->ammoClass) ApplyWeapon(m, *w, item);
        m.ammo = item->id;
        m.ammoClass = item->ammoClass;
      } else {
        if (w && m.ammoClass == w->ammoClass) ApplyWeapon(m, *w, nullptr);
        m.ammo = 0;
        m.ammoClass = 0;
      }
      return 1;
    }
    // Any type other than 6, 8 or 9 is an error.
    default:
      PrintLine("ERROR (DoReady): Invalid type (%d)", type);
      return 0;
  }
}

// The old armour's value is subtracted first. A missing old definition fails with nothing changed.
int DoWear(CGame& game, PCRecord& m, const ItemDef* armour) {
  if (m.armour) {
    const ItemDef* old = Required(game, m.armour, "DoWear");
    if (!old) return 0;
    m.def.armourClass = uint16_t(m.def.armourClass - old->armour);
  }
  m.armour = armour ? armour->id : 0;
  if (armour) m.def.armourClass = uint16_t(m.def.armourClass + armour->armour);
  return 1;
}

// 0 marks an empty slot, so definition 0 is never in use.
bool ItemInUse(const PCRecord& m, int defId) {
  return defId != 0 && (m.weapon == defId || m.armour == defId || m.shield == defId || m.ammo == defId);
}

// Without a class table or a class record, every item is allowed.
bool ClassAllowsItem(const CGame& game, const PCRecord& m, const ItemDef& def) {
  const ClassRecord* cls = game.scenario.classes ? game.scenario.classes->Get(m.cls) : nullptr;
  return !cls || ClassAllowsItemType(*cls, def.subtype);
}

void UseItemCharge(CGame& game, PCRecord& m, InvEntry* stack) {
  if (!stack) return;
  const ItemDef* def = ItemDefOf(game, stack->defId);
  if (!def || def->usesConsume == 0) return;
  // Items without charges spend one item per use, as long as any are held.
  if (def->charges == 0) {
    if (stack->quantity > 0) UseInvItem(game, m, stack);
    return;
  }
  // Example: with def->charges 3 and a stack at 1, the count drops to 0, one item is used, and the
  // next starts at 3. A stack at -1 resolves to 3 and drops to 2.
  int32_t charges = StackCharges(*stack, *def);
  if (charges > 0) --charges;
  if (charges < 1) {
    UseInvItem(game, m, stack);
    charges = def->charges;
  }
  stack->charges = charges;
}

// StackCharges resolves -1 to full charges before they pass to the leaving object. The moved-from
// shared pointer leaves the stack with no vehicle.
void TakeItemState(const ItemDef& def, InvEntry& stack, InvEntry& leaving) {
  leaving.charges = StackCharges(stack, def);
  leaving.vehicle = std::move(stack.vehicle);
  stack.charges = def.charges;
}
