// Poison and sleep as the turns pass: poison deals the damage of the power
// that caused it, a sleeper saves against the power each turn to wake.
#include "play/powers/Conditions.h"

#include <algorithm>
#include <string>

#include "play/Combat.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/party/Party.h"
#include "play/powers/Powers.h"
#include "scenario/EffectTable.h"
#include "text/Output.h"

namespace {
const PowerDef* ConditionPower(const CGame& game, uint16_t id) {
  const CGEffect* e = game.scenario.effects ? game.scenario.effects->Find(id) : nullptr;
  return e && e->type == EffectPower ? e->power.get() : nullptr;
}

Fighter BodyFighter(CGame& game, CreatureObject& x, PCRecord* member) {
  if (!member) return CreatureFighter(&x);
  Fighter f;
  f.obj = &x;
  f.def = &member->def;
  f.pc = true;
  (void)game;
  return f;
}
}  // namespace

void PoisonDamage(CGame& game, CreatureObject& x, bool isPC) {
  const PowerDef* p = ConditionPower(game, x.poisonEffect);
  if (!p) return;
  const long long roll = DiceRoll(p->damage[0], p->damage[1], p->damage[2]);
  const int damage = int(std::max(0LL, std::min<long long>(roll * game.turn.pacing.poisonMultiplier, 32767)));
  x.hp = TakeDamage(x.hp, damage);
  PCRecord* member = isPC ? MemberOfBody(game, &x) : nullptr;
  if (isPC && !HasParty(game)) PrintLine("Poison damage: %d", damage);
  else PrintLine("%s takes poison damage: %d", member ? MemberName(*member).c_str() : CreatureFighter(&x).Name(),
                 damage);
  if (isPC && (p->effect1 || p->effect2)) ShowFXAtParty(game, p->effect1, p->effect2);
}

void SleepTurn(CGame& game, CreatureObject& x, bool isPC) {
  PCRecord* member = isPC ? MemberOfBody(game, &x) : nullptr;
  if (isPC && (!member || !member->asleepMark)) return;
  const PowerDef* p = ConditionPower(game, x.sleepEffect);
  const std::string activeName = game.pc ? MemberName(*game.pc) : std::string();
  // Without the record of the power that caused it there is no save to
  // wake by: the sleeper sleeps on (the turn loop's guard asks the player).
  if (!p) return;
  if (!isPC) PrintLine("%s is asleep!", CreatureFighter(&x).Name());
  else if (!HasParty(game)) PrintLine("You are asleep!");
  else if (!PartySplit(game)) PrintLine("%s is asleep!", activeName.c_str());
  if (x.sleepTurns < 64) {
    const int save = GetPowerSave(game, p, SaveWill, BodyFighter(game, x, member));
    DebugPrintLine("Sleep save=%d (%d)", save, x.sleepSave);
    if (save < x.sleepSave) {
      ++x.sleepTurns;
      return;
    }
  }
  if (!isPC) PrintLine("%s wakes up!", CreatureFighter(&x).Name());
  else if (HasParty(game)) PrintLine("%s wakes up!", activeName.c_str());
  else PrintLine("You wake up!");
  x.sleepEffect = 0;
  x.sleepTurns = x.sleepSave = 0;
  if (member) member->asleepMark = false;
}
