// A power applied to a creature of the map (DoPowerNPC) and the effect
// look-up of the creature side.
#include <algorithm>

#include "play/Combat.h"
#include "play/Game.h"
#include "play/party/Party.h"
#include "play/powers/PowerSupport.h"
#include "play/powers/Powers.h"
#include "platform/RandomInt.h"
#include "scenario/EffectTable.h"
#include "text/Output.h"

namespace {

// Bundles one power application to one creature; difficulty and turns already include the caller's
// modifiers.
struct NpcTarget {
  CGame& game;
  const PowerDef& p;
  CreatureObject& n;
  CreatureObject* user;
  int difficulty;
  int turns;

  const char* Name() const { return CreatureFighter(&n).Name(); }
  void Effect() const { PowerFX(game, p.effect1, p.effect2, n.x, n.y); }
  // -1 a power failure, 0 the save failed, 1 evaded (the message written).
  int Save(int defaultType, const char* what, bool always = false) const {
    // A difficulty of 0 or less skips the save unless always is set, which Sleep uses.
    if (!always && difficulty <= 0) return 0;
    const int s = PowerSave(game, p, defaultType, CreatureFighter(&n), what, difficulty);
    if (s == 1) {
      PrintLine("%s evaded by %s!", PowerName(p), Name());
      PlayBlip(game);
    }
    return s;
  }
};

// For party members the result points into a static string, so it stays valid only until the next
// call.
const char* UserName(CGame& game, CreatureObject* u) {
  static std::string name;
  if (PCRecord* m = MemberOfBody(game, u)) return (name = MemberName(*m)).c_str();
  return CreatureFighter(u).Name();
}
// Members use their record's maximum HP, creatures their definition's; a creature without a
// definition gives 0.
int UserMaxHp(CGame& game, CreatureObject* u) {
  if (PCRecord* m = MemberOfBody(game, u)) return m->def.maxHp;
  return u && u->def ? u->def->maxHp : 0;
}

// Resistance needs both a resistance group on the creature and a resistance number on the power. A
// match that IsResisted accepts blocks the power, plays the resist effect and counts as success.
bool Resisted(NpcTarget& t) {
  const CreatureDef* def = t.n.def;
  if (!def || !def->resistance || !t.p.resistanceId) return false;
  const ResistanceEntry* e = FindResistance(t.game.scenario.resistance.get(), def->resistance, t.p.resistanceId);
  if (!e || !IsResisted(*e)) return false;
  PrintLine("%s resisted by %s", PowerName(t.p), t.Name());
  PlayBlip(t.game);
  PowerFX(t.game, t.p.resistEffect1, t.p.resistEffect2, t.n.x, t.n.y);
  return true;
}

uint8_t Turns8(int turns) { return uint8_t(std::clamp(turns, 0, 255)); }

int Apply(NpcTarget& t) {
  const PowerDef& p = t.p;
  CreatureObject& n = t.n;
  switch (p.kind) {
    // Sets the movement or attack counter to the turns, clamped to 0..255, replacing any current
    // value.
    case PowerLParalyze:
    case PowerAParalyze: {
      const bool legs = p.kind == PowerLParalyze;
      const int s = t.Save(SaveWill, legs ? "Immoblize movement" : "Immobilize attacks");
      if (s != 0) return s < 0 ? 0 : 1;
      (legs ? n.moveImmobile : n.attackImmobile) = Turns8(t.turns);
      PrintLine(legs ? "%s movement immobilized!" : "%s attacks immobilized!", t.Name());
      t.Effect();
      return 1;
    }
    // A damage save at positive difficulty either evades fully, when idRangeLow is 0, or scales
    // the damage to idRangeLow per cent, at least 1 point. Example: 9 rolled at 50 per cent deals
    // 4.
    case PowerDamage: {
      int s = 0;
      if (t.difficulty > 0) {
        s = PowerSave(t.game, p, SaveFortitude, CreatureFighter(&n), "Damage", t.difficulty);
        if (s < 0) return 0;
      }
      int damage = std::max(0, DiceRoll(p.damage[0], p.damage[1], p.damage[2]));
      if (s == 1) {
        if (p.idRangeLow == 0) {
          PrintLine("%s evaded by %s!", PowerName(p), t.Name());
          PlayBlip(t.game);
          return 1;
        }
        PrintLine("%s partially evaded by %s! (%d%% damage)", PowerName(p), t.Name(), p.idRangeLow);
        PlayBlip(t.game);
        damage = std::max(1, int((long long)damage * p.idRangeLow / 100));
      }
      n.hp = TakeDamage(n.hp, damage);
      PrintLine("%s causes %d damage to %s!", PowerName(p), damage, t.Name());
      t.Effect();
      return 1;
    }
    case PowerPoison: {
      // A creature already poisoned is left alone and reports success without a save.
      if (n.poisonEffect) return 1;
      const int s = t.Save(SaveFortitude, "Poison");
      if (s != 0) return s < 0 ? 0 : 1;
      n.poisonEffect = p.id;
      n.poisonTimer = 0;
      PrintLine("%s has been poisoned!", t.Name());
      t.Effect();
      return 1;
    }
    case PowerSleep:
    case PowerSleepEx: {
      // A creature already asleep is left alone. Otherwise the save is rolled even at difficulty 0
      // or less, and the difficulty, clamped to 0..255, is kept in sleepSave.
      if (n.sleepEffect) return 1;
      const int s = t.Save(SaveWill, "Sleep", true);
      if (s != 0) return s < 0 ? 0 : 1;
      n.sleepEffect = p.id;
      n.sleepTurns = 0;
      n.sleepSave = uint8_t(std::clamp(t.difficulty, 0, 255));
      t.Effect();
      return 1;
    }
    case PowerStun: {
      const int s = t.Save(SaveWill, "Stun");
      if (s != 0) return s < 0 ? 0 : 1;
      // Stun keeps the longer of the current delay and the new turns.
      n.delay = std::max(n.delay, Turns8(t.turns));
      PrintLine("%s has been stunned!", t.Name());
      t.Effect();
      return 1;
    }
    case PowerTransferHp: {
      CreatureObject* u = t.user;
      if (!u) {
        PrintLine("ERROR (DoPowerNPC/TRANSFERHP): No user defined");
        return 0;
      }
      const int s = t.Save(SaveWill, "Transfer HP");
      if (s != 0) return s < 0 ? 0 : 1;
      const int maxHp = UserMaxHp(t.game, u);
      // Nothing is drained while the user is at full HP. Otherwise the roll is cut so that the
      // user ends at most at its maximum. Example: a user at 18 of 20 with a roll of 5 takes 2.
      if (u->hp >= maxHp) return 1;
      const int amount = std::clamp(DiceRoll(p.damage[0], p.damage[1], p.damage[2]), 0, maxHp - u->hp);
      n.hp = TakeDamage(n.hp, amount);
      u->hp = int16_t(u->hp + amount);
      PrintLine("%s transfers %d HP from %s to %s!", PowerName(p), amount, t.Name(), UserName(t.game, u));
      PowerFX(t.game, p.effect1, p.effect2, u->x, u->y);
      return 1;
    }
    case PowerScript:
      if (p.script) t.game.Scripts().RunScriptList(*p.script, ScriptPower, &n, 0);
      return 1;
    case PowerCircle: {
      // Hands on only the caller's modifiers, the adjusted difficulty and turns minus this power's
      // base values, so the referenced power adds them to its own.
      PowerModifiers mods{t.difficulty - p.saveDifficulty, t.turns - PowerTurns(p)};
      return DoAreaPowerCircle(t.game, false, p, &n, t.user, mods) ? 1 : 0;
    }
    case PowerTest: PrintLine("POWER_TEST"); return 1;
  }
  PrintLine("ERROR (DoPowerNPC): Undefined power %d", p.kind);
  return 0;
}

}  // namespace

int DoPowerNPC(CGame& game, const PowerDef* power, CreatureObject* target, CreatureObject* user,
               const PowerModifiers& mods) {
  if (!power) {
    PrintLine("ERROR (DoPowerNPC): No power defined");
    return 0;
  }
  if (!target) {
    PrintLine("ERROR (DoPowerNPC): No target defined");
    return 0;
  }
  DebugPrintLine("Power: %s", PowerName(*power));
  NpcTarget t{game, *power, *target, user, power->saveDifficulty + mods.difficulty,
              PowerTurns(*power) + mods.duration};
  // Resistance is tried before any save; a resisted power returns 1 and is not applied.
  if (Resisted(t)) return 1;
  return Apply(t);
}

int DoEffectNPC(CGame& game, uint16_t id, CreatureObject& target, CreatureObject* user, const PowerModifiers& mods) {
  const CGEffect* e = game.scenario.effects ? game.scenario.effects->Find(id) : nullptr;
  if (!e) {
    PrintLine("ERROR (DoEffect): Effect %d undefined", id);
    return 0;
  }
  // Effects that are not powers are accepted here and do nothing.
  if (e->type != EffectPower) return 1;
  return DoPowerNPC(game, e->power.get(), &target, user, mods);
}
