// One attack between two map objects, the kill and retreat check, the
// party's experience and saving throws.
#include "play/Combat.h"

#include <climits>

#include "play/CreatureTurns.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/zoom/ZoomFight.h"
#include "play/party/CharacterValues.h"
#include "play/party/Party.h"
#include "play/powers/Morale.h"
#include "play/powers/Powers.h"
#include "play/trade/Treasure.h"
#include "world/CharacterMods.h"
#include "platform/RandomInt.h"
#include "text/Output.h"

namespace {
constexpr int MaxDice = 50;

int S16(uint16_t v) { return int16_t(v); }  // definition values are signed 16-bit

void PlaySound(CGame& game, int sound) { game.PlayGameSound(sound, 1); }

bool MemberMode(const CGame&) { return false; }  // a split party is not built yet
}  // namespace

const char* Fighter::Name() const {
  if (!pc && obj && obj->npcDef && obj->npcDef->name) return obj->npcDef->name->c_str();
  return def && def->name ? def->name->c_str() : "";
}

bool Fighter::Hidden() const {
  return !pc && obj && obj->npcDef && (obj->npcDef->flags & NpcHideName);
}

Fighter CreatureFighter(CreatureObject* creature) {
  Fighter f;
  f.obj = creature;
  f.def = creature ? creature->def : nullptr;
  return f;
}

Fighter PCFighter(CGame& game) {
  Fighter f;
  if (!game.pc) return f;
  f.obj = &game.pc->body;
  f.def = &game.pc->def;
  f.pc = true;
  return f;
}

bool IsHostileState(int s) {
  return s == StateHostile || s == StateRetreat || s == StateEnraged || s == StateAttack || s == StateFled ||
         s == StateCornered;
}

bool IsAlly(const CreatureObject& c) { return (c.attackTarget & TargetPCEnemies) != 0; }

bool IsPartyEnemy(const CGame& game, const CreatureObject& c) {
  if (!IsHostileState(c.state)) return false;
  return !game.turn.ai.closestTargeting || (c.attackTarget & (TargetPCs | TargetAll));
}

int DiceRoll(int count, int sides, int bonus) {
  if (count > MaxDice) {
    PrintLine("ERROR (DiceRoll): Amount %d > max of %d", count, MaxDice);
    return 0;
  }
  if (count <= 0) return bonus;
  if (sides < 1) {
    PrintLine("ERROR (DiceRoll): Type %d > min of 1 when amount < 1", sides);
    return 0;
  }
  long long total = bonus;
  for (int i = 0; i < count; ++i) total += RandomInt(1, sides);
  return total > INT_MAX ? INT_MAX : total < INT_MIN ? INT_MIN : int(total);
}

int HpPercent(int current, int maximum) {
  if (current < 0 || maximum <= 0) return 0;
  return int((long long)current * 100 / maximum);
}

int16_t TakeDamage(int16_t hp, int damage) {
  if (damage < 0) damage = 0;
  long long v = (long long)hp - damage;
  return int16_t(v < INT16_MIN ? INT16_MIN : v);
}

namespace {

// The defender's armour class for this attack: a character aboard a vehicle
// uses the vehicle's, and a character's morale and point-counter modifiers
// are used up as they apply.
int DefenceOf(CGame& game, const Fighter& d) {
  int defence = S16(d.def->armourClass);
  if (d.pc && game.pc && game.pc->vehicle && game.pc->vehicleAc >= 0) defence = game.pc->vehicleAc;
  if (d.pc) defence += RollBonus(MemberOfBody(game, d.obj), ModAC);
  return defence;
}

// The roll of 1..100: 100 hits critically for twice the highest damage, 1
// misses critically, any other hits when, with the bonuses, it reaches the
// defence.
void RollAttack(AttackOutcome& out, const CreatureDef& a, int defence, int bonus) {
  out.roll = RandomInt(1, 100);
  if (out.roll == 100) {
    out.result = AttackCriticalHit;
    out.damage = 2 * (S16(a.damageBonus) + S16(a.damageSides) * S16(a.damageDice));
  } else if (out.roll == 1) {
    out.result = AttackCriticalMiss;
  } else {
    out.modified = out.roll + bonus + S16(a.attackBonus);
    if (out.modified >= defence) {
      out.result = AttackHit;
      out.damage = DiceRoll(S16(a.damageDice), S16(a.damageSides), S16(a.damageBonus));
    }
  }
  if (out.damage < 0) out.damage = 0;  // a hit never heals
}

// One attack as its messages see it.
struct AttackReport {
  const Fighter& a;
  const Fighter& d;
  const AttackOutcome& out;
  int v;        // the game's verbosity
  bool hit;     // a hit, critical or not
  bool crit;    // a critical hit or miss
  bool member;  // the defender is named as a member of a split party
};

// Verbosity 2 and 3: the outcome, the defender named on a miss unless it
// hides its name or is the party itself.
void PrintOutcomeShort(const AttackReport& r) {
  const Fighter& d = r.d;
  const bool party = d.pc && !r.member;
  if (r.hit) Print(r.crit ? "CRITICAL HIT!!!" : "HIT!!!");
  else if (!r.crit && (d.Hidden() || party)) PrintLine("MISS");
  else if (!r.crit) PrintLine("MISS (%s)", d.Name());
  else if (party) PrintLine("CRITICAL MISS!!!");
  else if (d.Hidden()) PrintLine("MISS");
  else PrintLine("CRITICAL MISS!!! (%s)", d.Name());
}

// Verbosity 4 and more: the party's attacks name the defender first.
void PrintOutcomeFull(const AttackReport& r) {
  const char* word = r.hit ? (r.crit ? "CRITICAL HIT!" : "HIT!") : (r.crit ? "CRITICAL MISS!" : "MISS!");
  if (r.hit) {
    if (r.a.pc) Print("%s ", r.d.Name());
    Print("%s", word);
  } else if (!r.a.pc) {
    PrintLine("%s", word);
  } else if (r.d.Hidden()) {
    PrintLine("NOTHING!");
  } else {
    Print("%s ", r.d.Name());
    PrintLine("%s", word);
  }
}

void PrintOutcome(const AttackReport& r) {
  if (r.v == 1) PrintLine(r.hit ? "HIT!!!" : "MISS");
  else if (r.v == 2 || r.v == 3) PrintOutcomeShort(r);
  else if (r.v >= 4) PrintOutcomeFull(r);
}

// A miss sounds; a hit that does damage shows at the defender: the
// scenario's attack effect on the overhead view, the hit sound with it.
void SoundAndShowAttack(CGame& game, const AttackReport& r) {
  if (!r.hit) PlaySound(game, game.turn.attack.missSound);
  if (r.out.damage <= 0) return;
  if (game.viewMode != 2) ShowFX(game, game.scenario.config.fxAttack, game.turn.attack.hitSound, r.d.obj->x, r.d.obj->y);
  else PlaySound(game, game.turn.attack.hitSound);
}

// Verbosity 3 and more: the line ends after a hit, and the party sees its
// roll.
void PrintHitRoll(const AttackReport& r) {
  if (r.v < 3 || !r.hit) return;
  if (r.v == 3 && !r.d.pc) PrintLine(" (%s)", r.d.Name());
  else PrintLine("%s", "");
  if (r.a.pc && !r.d.Hidden()) PrintLine("Roll: %d  Modified: %d", r.out.roll, r.crit ? 0 : r.out.modified);
}

void DamageVehicle(VehicleObject& veh, const AttackReport& r) {
  veh.hp = TakeDamage(veh.hp, r.out.damage);
  const int maxHp = veh.def ? veh.def->maxHp : 0;
  if (r.v == 2) {
    if (veh.hp > 0) PrintLine(" (HP:%d)", veh.hp);
    else PrintLine("%s", "");
  } else if (r.v >= 3) {
    PrintLine("Damage: %d  HP: %d/%d", r.out.damage, veh.hp, maxHp);
  }
}

void PrintCharacterDamage(const AttackReport& r) {
  const CreatureObject& body = *r.d.obj;
  if (r.v == 2) {
    if (body.hp <= 0) PrintLine("%s", "");
    else if (r.member) PrintLine(" (D:%d %s)", r.out.damage, r.d.Name());
    else PrintLine(" (D:%d)", r.out.damage);
  } else if (r.v >= 3) {
    if (r.v == 3 && r.member) Print("%s: ", r.d.Name());
    Print("Damage: %d", r.out.damage);
    if (body.hp > 0) PrintLine("  HP: %d/%d", body.hp, r.d.def->maxHp);
    else PrintLine("%s", "");
  }
}

void PrintCreatureDamage(const AttackReport& r) {
  if (r.v < 2) return;
  const int percent = HpPercent(r.d.obj->hp, r.d.def->maxHp);
  if (r.v == 2) PrintLine(" (%d%% %s)", percent, r.d.Name());
  else PrintLine("Damage: %d  HP: %d%%", r.out.damage, percent);
}

// A hit on a character aboard a vehicle that still holds together damages
// the vehicle.
void ApplyHit(CGame& game, const AttackReport& r) {
  const Fighter& d = r.d;
  VehicleObject* veh = d.pc && game.pc ? game.pc->vehicle.get() : nullptr;
  if (veh && veh->hp > 0) {
    DamageVehicle(*veh, r);
    return;
  }
  d.obj->hp = TakeDamage(d.obj->hp, r.out.damage);
  if (d.pc) PrintCharacterDamage(r);
  else PrintCreatureDamage(r);
}

// The attacker's on-hit effect on a defender that still stands; an effect
// that fails leaves the attack complete.
void ApplyHitEffect(CGame& game, const Fighter& a, const Fighter& d) {
  const uint16_t effect = a.def->attackEffect;
  if (!effect || d.obj->hp <= 0) return;
  const int r = d.pc ? DoEffect(game, effect, a.obj, d.obj) : DoEffectNPC(game, effect, *d.obj, a.obj, {});
  if (r == 0) PrintLine("ERROR (DoAttack): Effect %d failed", effect);
}

}  // namespace

AttackOutcome DoAttack(CGame& game, const Fighter& a, const Fighter& d) {
  AttackOutcome out;
  if (!a.def || !d.def || !d.obj) return out;
  const int defence = DefenceOf(game, d);
  const int bonus = a.pc ? RollBonus(MemberOfBody(game, a.obj), ModAB) : 0;
  RollAttack(out, *a.def, defence, bonus);
  const AttackReport report{a,
                            d,
                            out,
                            game.verbosity,
                            out.result == AttackHit || out.result == AttackCriticalHit,
                            out.result == AttackCriticalHit || out.result == AttackCriticalMiss,
                            MemberMode(game)};
  PrintOutcome(report);
  SoundAndShowAttack(game, report);
  PrintHitRoll(report);
  if (report.hit) {
    ApplyHit(game, report);
    ApplyHitEffect(game, a, d);
  }
  return out;
}

void CheckKillResult(CGame& game, CreatureObject& n) {
  if (game.scenario.config.winType == WinKill && n.defId == game.scenario.config.winValue) game.world.won = 1;
  if (n.def && n.def->killScript) {
    // The script sees the killed creature as CreatureValue.
    const int state = game.Scripts().RunCreatureScript(0, n.def->killScript, n);
    if (state == 1) PrintLine("ERROR (CheckKillResult): Failed to run kill result script %d", n.def->killScript);
  }
}

int KillRetreatCheck(CGame& game, const Fighter& d, const Fighter* attacker) {
  if (d.pc || !d.obj || !d.def) return 2;
  CreatureObject& n = *d.obj;
  const int v = game.verbosity;
  if (n.hp <= 0) {
    const bool byParty = !attacker || attacker->pc;
    const bool byAlly = attacker && !attacker->pc && attacker->obj && IsAlly(*attacker->obj);
    const bool enemy = IsPartyEnemy(game, n);
    const uint16_t id = n.id;
    const CreatureList* list = game.creatures.get();
    if (v == 1 && byParty) Print("KILLED");
    else if (v >= 2) PrintLine("%s KILLED!", d.def->name ? d.def->name->c_str() : "");
    if (byParty || byAlly) {
      const bool evil = (game.scenario.config.flags & FlagNoEvilXp) && (n.flags & CreaturePeaceful);
      // A kill by the vehicle's weapon earns nothing (no spoils, no
      // experience); its kill script runs.
      if (!game.turn.attack.vehicleFiring) ApplyTreasure(game, d.def->treasure, nullptr, TreasureKill);
      if (!evil && !game.turn.attack.vehicleFiring) PartyXP(game, d.def->experience);
      else if (v == 1 && byParty) PrintLine("%s", "");
      CheckKillResult(game, n);
      // A kill script that changed the map took the creature with it.
      if (game.creatures.get() != list) return 2;
    } else if (v == 1 && byParty) {
      PrintLine("%s", "");
    }
    if (enemy && game.turn.ai.groupLoss < INT16_MAX) ++game.turn.ai.groupLoss;
    if (!RemoveObject(game, KindCreature, id, true)) return 0;
    if (CheckZoomVictory(game)) return 2;
    CheckGroupRetreat(game);
    game.redrawPending = true;
    return 2;
  }
  const int divisor = game.scenario.config.aiRetreatType == 1 ? 4 : 2;
  if (n.hp <= int(d.def->maxHp) / divisor && n.state != StateRetreat && n.state != StateEnraged &&
      n.state != StateCornered && !(d.def->behaviour & BehaviourFearless)) {
    n.state = StateRetreat;
    n.attackTarget |= TargetExplicit;
  }
  return 2;
}

void PartyXP(CGame& game, int32_t amount) {
  if (game.verbosity == 1) PrintLine("--EXP.+%.2d", amount);
  if (game.party.size <= 0) {
    ApplyXP(game, game.pc.get(), amount);
    return;
  }
  // A party: the members that are still with it and alive share the
  // amount equally (the remainder is lost).
  int members = 0, able = 0;
  for (int k = 1; k <= game.party.size; ++k)
    if (const PCRecord* m = game.PartyMember(k)) {
      ++members;
      if (!m->gone && m->body.hp >= 1) ++able;
    }
  if (members == 0) {
    PrintLine("ERROR (PartyXP): Invalid party size %d", members);
    return;
  }
  if (able == 0) return;
  for (int k = 1; k <= game.party.size; ++k)
    if (PCRecord* m = game.PartyMember(k); m && !m->gone && m->body.hp >= 1) ApplyXP(game, m, amount / able);
}

int ApplyXP(CGame& game, PCRecord* m, int32_t amount) {
  if (!m) {
    PrintLine("Error (ApplyXP): Missing PC object param");
    return 0;
  }
  long long xp = (long long)m->xp + amount;
  m->xp = int32_t(xp > INT32_MAX ? INT32_MAX : xp < INT32_MIN ? INT32_MIN : xp);
  const ClassRecord* cls = game.scenario.classes ? game.scenario.classes->Get(m->cls) : nullptr;
  if (!cls) {
    PrintLine("WARNING (ApplyXP): Could not check level up (no class)");
    return 1;
  }
  CheckLevelUp(game, *m, HasParty(game));
  return 1;
}

int GetPowerSave(CGame& game, const PowerDef* power, int defaultType, const Fighter& t) {
  if (!power || !t.def) {
    PrintLine("ERROR (GetPowerSave): Missing parameter");
    return 0;
  }
  const int type = power->saveType ? power->saveType : defaultType;
  int save = 0;
  char letter = 0;
  switch (type) {
    case 1: save = S16(t.def->saveFortitude), letter = 'F'; break;
    case 2: save = S16(t.def->saveReflex), letter = 'R'; break;
    case 3: save = S16(t.def->saveWill), letter = 'W'; break;
    default:
      PrintLine("ERROR (GetPowerSave): Invalid save type (%d)", type);
      return 0;
  }
  if (t.pc) save += RollBonus(MemberOfBody(game, t.obj), type == 1 ? ModFort : type == 2 ? ModRef : ModWill);
  const int roll = RandomInt(1, 100);
  const int modified = roll + save;
  if (game.verbosity >= 3 && t.pc) PrintLine("Save: %c  Roll: %d  Modified: %d", letter, roll, modified);
  if ((roll == 100 || roll == 1) && t.pc && HasParty(game)) Print("%s: ", t.Name());
  if (roll == 100) {
    PrintLine("Critical success!");
    return INT_MAX;
  }
  if (roll == 1) {
    PrintLine("Critical failure!");
    return 1;
  }
  return modified;
}
