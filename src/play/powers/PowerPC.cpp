// A power applied to a party member (DoPower) and the effect look-up of
// the party's side (DoEffect).
#include <algorithm>
#include <climits>

#include "play/Combat.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/TurnCycle.h"
#include "play/items/Inventory.h"
#include "play/party/Party.h"
#include "play/powers/PCResist.h"
#include "play/powers/PointMods.h"
#include "play/powers/PowerSupport.h"
#include "play/powers/Powers.h"
#include "platform/Frame.h"
#include "scenario/EffectTable.h"
#include "text/Output.h"

namespace {

// What one application works on: the target's map object and character
// record, the user, where the effects show and how the name line is written.
struct PcTarget {
  CGame& game;
  const PowerDef& p;
  CreatureObject* user;
  CreatureObject* body;
  PCRecord* member;
  // A non-empty string here suppresses the target's name line; null or empty keeps it.
  const char* data;
  // The cell where effects show, set by DoPower: the target's own cell when the party is split,
  // else the party's position.
  int x = 0, y = 0;
  bool active = false;  // the target is the active character

  Fighter Self() const {
    Fighter f;
    f.obj = body;
    f.def = &member->def;
    f.pc = true;
    return f;
  }
  void NameLine() const {
    if (HasParty(game) && !(data && *data)) PrintLine("%s:", MemberName(*member).c_str());
  }
  void Effect() const { PowerFX(game, p.effect1, p.effect2, x, y); }
  // -1 a power failure, 0 the save failed, 1 evaded (the message written).
  int Save(int defaultType, const char* what) const {
    const int s = PowerSave(game, p, defaultType, Self(), what, p.saveDifficulty);
    if (s == 1) {
      PrintLine("%s evaded!", PowerName(p));
      PlayBlip(game);
    }
    return s;
  }
  // The name line and, with a difficulty, the save: -1 a power failure,
  // 1 evaded, 0 the power acts.
  int Opening(int defaultType, const char* what) const {
    NameLine();
    if (p.saveDifficulty == 0) return 0;
    const int s = Save(defaultType, what);
    return s < 0 ? -1 : s;
  }
  // The result after acting: a failed save is reported as such.
  int Acted() const { return p.saveDifficulty > 0 ? PowerSaveFailed : PowerDone; }
};

// Maps an Opening result: -1 gives PowerFailed, and 1 (the target evaded) gives PowerDone.
int Stopped(int opening) { return opening < 0 ? PowerFailed : PowerDone; }

// The resist item: `count` of it are used up (a leftover put on the ground).
bool ResistItem(PcTarget& t) {
  const PowerDef& p = t.p;
  if (!p.resistItem1) return false;
  const int32_t held = t.member->inventory.Quantity(p.resistItem1);
  // resistItem2 is how many pieces must be held; with 0, any held piece resists and none is used
  // up. Example: 2 required and 3 held, so 2 are removed and 1 stays.
  if (held <= 0 || held < p.resistItem2) return false;
  const ItemDef* def = t.game.scenario.defs.items ? t.game.scenario.defs.items->Find(p.resistItem1) : nullptr;
  if (p.resistItem2 > 0) {
    InvEntry* stack = t.member->inventory.Find(p.resistItem1);
    if (stack) RemoveInvItem(t.game, *t.member, stack, p.resistItem2);
  }
  Print("%s resisted by %s", PowerName(p), def && def->name ? def->name->c_str() : "");
  if (HasParty(t.game)) PrintLine(" (%s)", MemberName(*t.member).c_str());
  else PrintLine("%s", "");
  PowerFX(t.game, p.resistEffect1, p.resistEffect2, t.x, t.y);
  // The leftover is made only when pieces were used, in that same quantity, at the effect cell.
  if (p.leftoverItem && p.resistItem2 > 0) CreateApplyItem(t.game, p.leftoverItem, t.x, t.y, p.resistItem2);
  return true;
}

int Paralyze(PcTarget& t, bool legs) {
  if (const int o = t.Opening(SaveWill, legs ? "Immobilize movement" : "Immobilize attacks")) return Stopped(o);
  (legs ? t.body->moveImmobile : t.body->attackImmobile) = uint8_t(PowerTurns(t.p));
  PrintLine(legs ? "Legs paralyzed!" : "Arms paralyzed!");
  t.Effect();
  return t.Acted();
}

int Damage(PcTarget& t) {
  const PowerDef& p = t.p;
  // Rolls its own save instead of using Opening, because an evasion here may still let part of the
  // damage through.
  t.NameLine();
  int s = 0;
  if (p.saveDifficulty > 0) {
    s = PowerSave(t.game, p, SaveFortitude, t.Self(), "Damage", p.saveDifficulty);
    if (s < 0) return PowerFailed;
  }
  int damage = std::max(0, DiceRoll(p.damage[0], p.damage[1], p.damage[2]));
  if (s == 1) {
    // idRangeLow is read here as the percent of damage kept after an evasion; 0 makes the evasion
    // complete, with no damage at all.
    if (p.idRangeLow == 0) {
      PrintLine("%s evaded!", PowerName(p));
      PlayBlip(t.game);
      return PowerDone;
    }
    PrintLine("%s partially evaded! (%d%% damage)", PowerName(p), p.idRangeLow);
    PlayBlip(t.game);
    // Example: a roll of 17 at 50% gives 17*50/100 = 8; at least 1 is kept, and the 64-bit product
    // keeps a large roll from overflowing.
    damage = std::max(1, int((long long)damage * p.idRangeLow / 100));
  }
  // When the active character is in a vehicle that still has hit points, the vehicle takes the
  // damage instead of the body.
  VehicleObject* v = t.active && t.game.pc ? t.game.pc->vehicle.get() : nullptr;
  if (v && v->hp > 0) v->hp = int16_t(std::max(0, int(TakeDamage(v->hp, damage))));
  else t.body->hp = int16_t(std::max(0, int(TakeDamage(t.body->hp, damage))));
  if (p.message) PrintLine("%s", PowerMessageText(*p.message, damage).c_str());
  else PrintLine("%s causes %d damage!", PowerName(p), damage);
  t.Effect();
  // PowerSaveFailed only when a save was rolled and failed; no save at all gives PowerDone.
  return p.saveDifficulty > 0 && s == 0 ? PowerSaveFailed : PowerDone;
}

int Poison(PcTarget& t) {
  const PowerDef& p = t.p;
  const bool already = t.body->poisonEffect != 0;
  // Already poisoned without PowerDoSave: returns at once, with no name line or save. With the
  // flag, the save still runs and may evade or fail before PowerAlready is returned.
  if (already && !(p.flags & PowerDoSave)) return PowerAlready;
  if (const int o = t.Opening(SaveFortitude, "Poison")) return Stopped(o);
  if (already) return PowerAlready;
  t.body->poisonEffect = p.id;
  t.body->poisonTimer = 0;
  if (p.message) PrintLine("%s", PowerMessageText(*p.message, 0).c_str());
  else PrintLine("Poison!");
  // The effect pair shown here is idRangeLow and idRangeHigh, not the power's own effect pair.
  PowerFX(t.game, p.idRangeLow, p.idRangeHigh, t.x, t.y);
  return t.Acted();
}

// Falls asleep: SLEEPEX leaves waking to the turn cycle; SLEEP sleeps here,
// turn after turn, until a save wakes the character (at most 64 turns).
int Sleep(PcTarget& t, bool ex) {
  const PowerDef& p = t.p;
  // An already sleeping character gives PowerSaveFailed at once, without the name line.
  if (t.body->sleepEffect) return PowerSaveFailed;
  t.NameLine();
  // The save is rolled even with difficulty 0, and then every roll that does not fail evades.
  const int s = t.Save(SaveWill, "Sleep");
  if (s < 0) return PowerFailed;
  if (s == 1) return PowerDone;
  t.body->sleepEffect = p.id;
  t.body->sleepTurns = 0;
  t.body->sleepSave = p.saveDifficulty;
  if (ex) {
    // SLEEPEX returns with the sleep fields still set; only the SLEEP path below clears them.
    t.member->asleepMark = true;
    t.Effect();
    return PowerSaveFailed;
  }
  t.Effect();
  CGame& game = t.game;
  int result = PowerSaveFailed;
  for (int turn = 0; turn < 64; ++turn) {
    PrintLine("You are asleep!");
    // The rest of the turn: the world acts unless this power came from a
    // creature's own turn, which never starts another round of creatures.
    if (!game.turn.ai.inCreatureLoop) {
      if (!TurnStep(game)) {
        result = PowerFailed;
        break;
      }
    }
    ASleep(250);
    // Ends the sleep without waking when the player may no longer act, a quit was asked or the
    // character died; the result stays PowerSaveFailed.
    if (!game.playerMayAct || QuitRequested() || t.body->hp <= 0) break;
    const int again = PowerSave(game, p, SaveWill, t.Self(), "Sleep", p.saveDifficulty);
    if (again < 0) {
      result = PowerFailed;
      break;
    }
    if (again == 1) {
      PrintLine("You wake up!");
      break;
    }
    // A turn script reporting 1 ends the sleep as a power failure; the script is not run inside a
    // creature's turn.
    if (game.mapData.turnScript && !game.turn.ai.inCreatureLoop &&
        game.Scripts().RunScript(ScriptTurn, game.mapData.turnScript) == 1) {
      result = PowerFailed;
      break;
    }
  }
  // Every exit from the loop, including 64 turns without a successful save, clears the sleep
  // before returning.
  t.body->sleepEffect = 0;
  t.body->sleepTurns = t.body->sleepSave = 0;
  return result;
}

int Stun(PcTarget& t) {
  if (const int o = t.Opening(SaveWill, "Stun")) return Stopped(o);
  const uint8_t turns = uint8_t(PowerTurns(t.p));
  uint8_t& delay = t.active ? t.game.turn.wait.delayTurns : t.member->delayTurns;
  // A stun never shortens a longer one: with 4 turns left, a 2-turn stun leaves 4.
  delay = std::max(delay, turns);
  PrintLine("Stunned!");
  t.Effect();
  return t.Acted();
}

// The user's hit points and maximum (a party member or a creature).
int UserMaxHp(CGame& game, CreatureObject* user) {
  if (PCRecord* m = MemberOfBody(game, user)) return m->def.maxHp;
  return user && user->def ? user->def->maxHp : 0;
}
const char* UserName(CGame& game, CreatureObject* user) {
  // Static so that the returned pointer outlives the call; the next call overwrites it.
  static std::string name;
  if (PCRecord* m = MemberOfBody(game, user)) return (name = MemberName(*m)).c_str();
  return CreatureFighter(user).Name();
}

// Heals the user, not the target, by the dice roll clamped to the missing hit points: a maximum of
// 30, 25 left and a roll of 9 heal 5. No name line is written.
int HealSelf(PcTarget& t) {
  CreatureObject* u = t.user;
  if (!u) {
    PrintLine("ERROR (DoPower/HEALSELF): No user defined");
    return PowerFailed;
  }
  const int maxHp = UserMaxHp(t.game, u);
  // A user already at or above maximum gets nothing, and no message is written.
  if (u->hp >= maxHp) return PowerDone;
  const int gain = std::clamp(DiceRoll(t.p.damage[0], t.p.damage[1], t.p.damage[2]), 0, maxHp - u->hp);
  u->hp = int16_t(u->hp + gain);
  PrintLine("%s heals %d damage!", UserName(t.game, u), gain);
  PowerFX(t.game, t.p.effect1, t.p.effect2, u->x, u->y);
  return PowerDone;
}

int TransferHp(PcTarget& t) {
  CreatureObject* u = t.user;
  t.NameLine();
  if (!u) {
    PrintLine("ERROR (DoPower/TRANSFERHP): No user defined");
    return PowerFailed;
  }
  if (t.p.saveDifficulty > 0) {
    const int s = t.Save(SaveWill, "Take HP");
    if (s < 0) return PowerFailed;
    if (s == 1) return PowerDone;
  }
  const int maxHp = UserMaxHp(t.game, u);
  // Hit points move from the target to the user only while the user lacks some, and at most what
  // is lacking; otherwise nothing is written.
  if (u->hp < maxHp) {
    const int lack = maxHp - u->hp;
    const int amount = std::clamp(DiceRoll(t.p.damage[0], t.p.damage[1], t.p.damage[2]), 0, lack);
    t.body->hp = TakeDamage(t.body->hp, amount);
    u->hp = int16_t(u->hp + amount);
    PrintLine("%s transfers %d HP to %s!", PowerName(t.p), amount, UserName(t.game, u));
    t.Effect();
  }
  return t.p.saveDifficulty > 0 ? PowerSaveFailed : PowerDone;
}

int Penalty(PcTarget& t) {
  const PowerDef& p = t.p;
  if (const int o = t.Opening(SaveWill, "Apply penalty")) return Stopped(o);
  const int failed = t.Acted();
  // The pool is the duration times the power level as a penalty, held to
  // the 16-bit range (a larger product would wrap into a bonus).
  const long long size = std::min<long long>((long long)p.value3 * p.powerLevel, 32768);
  // The low byte of idRangeHigh picks the counter kind, with 0 read as 1.
  const int kind = (p.idRangeHigh & 0xFF) ? (p.idRangeHigh & 0xFF) : 1;
  CPointCounterModList* list = CheckCreatePointCMList(t.member);
  // Example: value3 100 and power level 500 make 50000, which is held to 32768 and added as
  // -32768; a member with no list gets 0 here.
  const int added = list ? AddPointCM(list, kind, p.idRangeLow, int(-size), p.powerLevel) : 0;
  if (added == 0) {
    PrintLine("ERROR (DoPower/PENALTY): Could not add new point counter mod");
    return PowerFailed;
  }
  // A result of 3 gives PowerAlready, or PowerSaveFailed after a failed save, without a message or
  // effect.
  if (added == 3) return failed == PowerSaveFailed ? PowerSaveFailed : PowerAlready;
  if (p.message) PrintLine("%s", PowerMessageText(*p.message, 0).c_str());
  else PrintLine("%s!", PowerName(p));
  t.Effect();
  return failed;
}

int Darkness(PcTarget& t) {
  CGame& game = t.game;
  // Acts only on a dark map while light is active; then the light is cleared and a full redraw is
  // flagged. The result is PowerDone either way.
  if (game.mapData.dark && game.world.lightPoints > 0) {
    game.world.lightPoints = 0;
    game.world.lightPower = 0;
    UpdateDarkness(game);
    game.redrawPending = true;
    PrintLine("It is dark!");
    t.Effect();
  }
  return PowerDone;
}

int RunScript(PcTarget& t) {
  CGame& game = t.game;
  if (!t.p.script) return PowerDone;
  // The target's character is the active one while its script runs.
  const int before = game.party.active;
  int k = 0;
  // k stays 0 when the target is already active or is not found among members 1 to size; then
  // nothing is switched.
  if (!t.active)
    for (int i = 1; i <= game.party.size; ++i)
      if (game.PartyMember(i) == t.member) k = i;
  if (k) MakeActive(game, k, true);
  CreatureObject* body = k ? &game.pc->body : t.body;
  game.Scripts().RunScriptList(*t.p.script, ScriptPower, body, 0);
  if (k && before) MakeActive(game, before, true);
  return PowerDone;
}

}  // namespace

// Checks the active character first, then party slots 1 to size; a null body or a creature's body
// gives null.
PCRecord* MemberOfBody(CGame& game, const CreatureObject* body) {
  if (!body) return nullptr;
  if (game.pc && &game.pc->body == body) return game.pc.get();
  for (int k = 1; k <= game.party.size; ++k)
    if (PCRecord* m = game.PartyMember(k); m && &m->body == body) return m;
  return nullptr;
}

int DoPower(CGame& game, const PowerDef* power, CreatureObject* user, CreatureObject* target, const char* data) {
  if (!power) return PowerDone;
  // With no target, the active character's body is used; a body that belongs to no member is still
  // hit, with the active character's record used as its member.
  if (!target && game.pc) target = &game.pc->body;
  PCRecord* member = MemberOfBody(game, target);
  if (!member) member = game.pc.get();
  if (!target || !member) {
    PrintLine("ERROR (DoPower): No target defined");
    return PowerFailed;
  }
  const PowerDef& p = *power;
  DebugPrintLine("Power: %s", PowerName(p));
  // A pending redraw is done before any output, and its failure stops the power.
  if (game.redrawPending && !game.RedrawAll()) return PowerFailed;
  const bool memberMode = PartySplit(game);
  PcTarget t{game, p, user, target, member, data};
  t.active = member == game.pc.get();
  t.x = memberMode ? target->x : game.playerX;
  t.y = memberMode ? target->y : game.playerY;

  // Resist items come first, then the resistance roll, both before the power's kind is looked at;
  // either one gives PowerResisted.
  if (ResistItem(t)) return PowerResisted;
  if (p.resistanceId && member->resists && PCResistanceRoll(game, *member, p.resistanceId, PowerName(p))) {
    PowerFX(game, p.resistEffect1, p.resistEffect2, t.x, t.y);
    return PowerResisted;
  }
  int kind = p.kind;
  // In a split party SLEEP becomes SLEEPEX, so nobody is held in the sleep loop.
  if (kind == PowerSleep && memberMode) kind = PowerSleepEx;
  switch (kind) {
    case PowerLParalyze: return Paralyze(t, true);
    case PowerAParalyze: return Paralyze(t, false);
    case PowerTheft: t.NameLine(); return DoPowerTheft(game, &p, user, *member);
    case PowerDarkness: return Darkness(t);
    case PowerDamage: return Damage(t);
    case PowerPoison: return Poison(t);
    case PowerSleep: return Sleep(t, false);
    case PowerSleepEx: return Sleep(t, true);
    case PowerStun: return Stun(t);
    case PowerHealSelf: return HealSelf(t);
    case PowerTransferHp: return TransferHp(t);
    case PowerPenalty: return Penalty(t);
    case PowerScript: return RunScript(t);
    // CIRCLE is passed on whole, with the target as centre and no modifiers; its boolean becomes
    // PowerDone or PowerFailed.
    case PowerCircle: return DoAreaPowerCircle(game, true, p, target, user, PowerModifiers()) ? PowerDone : PowerFailed;
    case PowerTest: PrintLine("POWER_TEST"); return PowerDone;
  }
  PrintLine("ERROR (DoPower): Undefined power %d", p.kind);
  return PowerFailed;
}

int DoPowerParty(CGame& game, const PowerDef* power, CreatureObject* user, CreatureObject* target) {
  // A split party, or no party, gets a single application on `target`.
  if (!HasParty(game) || PartySplit(game)) return DoPower(game, power, user, target);
  int result = PowerDone;
  for (int n = 1; n <= game.party.size; ++n) {
    PCRecord* m = game.PartyMember(n);
    if (!m || !MemberPresent(*m)) continue;
    const int r = DoPower(game, power, user, &m->body);
    // Example: results Done, SaveFailed and Resisted combine to SaveFailed; with no present member
    // the result stays PowerDone.
    if (r == PowerFailed || result == PowerFailed) result = PowerFailed;
    else if (r == PowerSaveFailed || result == PowerSaveFailed) result = PowerSaveFailed;
    else result = r;
  }
  return result;
}

int DoEffect(CGame& game, const CGEffect* effect, CreatureObject* user, CreatureObject* target, const char* data) {
  if (!effect) {
    PrintLine("ERROR (DoEffect): Effect undefined");
    return 0;
  }
  if (effect->type != EffectPower) return 1;
  return DoPower(game, effect->power.get(), user, target, data);
}

int DoEffect(CGame& game, uint16_t id, CreatureObject* user, CreatureObject* target, const char* data) {
  const CGEffect* e = game.scenario.effects ? game.scenario.effects->Find(id) : nullptr;
  if (!e) {
    PrintLine("ERROR (DoEffect): Effect %d undefined", id);
    return 0;
  }
  return DoEffect(game, e, user, target, data);
}
