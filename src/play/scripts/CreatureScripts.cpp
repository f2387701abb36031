// What the creature, damage and targeting command families share.
#include "play/scripts/CreatureScripts.h"

#include <algorithm>
#include <cstdio>

#include "play/Combat.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "scripting/PriceRules.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptContext.h"
#include "play/scripts/ItemScripts.h"
#include "scenario/SoundSet.h"

ObjectRef CreatureRef(const CGame& game, uint16_t id) {
  ObjectRef ref;
  ref.kind = ScriptObjectKind::Creature;
  ref.key1 = game.mapNumber;
  // The key is the map number plus the list ID, so the reference only names a creature on the
  // current map.
  ref.key2 = id;
  return ref;
}

CreatureObject* ScriptCreature(CGame& game, ScriptContext& context, int id) {
  CreatureObject* c = nullptr;
  if (id == 0) c = ReferencedCreature(game, context.creatureValue);
  else if (game.creatures && id > 0) c = game.creatures->Get(id);
  // A negative ID, a missing creature list, a creature that is off, or one without a definition
  // all give null.
  return c && !c->off && c->def ? c : nullptr;
}

bool RetreatState(int state) { return state == StateRetreat || state == StateFled || state == StateCornered; }

bool ParseDice(const std::string& text, int* count, int* sides, int* bonus) {
  char d = 0;
  *count = *sides = *bonus = 0;
  // At least three fields and a letter d or D are needed. For example, "2d6" gives bonus 0,
  // "2d6+3" gives bonus 3, and "2x6" is false.
  return std::sscanf(text.c_str(), "%d%c%d+%d", count, &d, sides, bonus) >= 3 && (d == 'd' || d == 'D');
}

bool RollDice(const std::string& text, int* result) {
  int count = 0, sides = 0, bonus = 0;
  if (!ParseDice(text, &count, &sides, &bonus)) return false;
  *result = DiceRoll(count, sides, bonus);
  return true;
}

// Dice are tried first. Otherwise the text's number is used, and a trailing '%' turns it into
// PercentOfMax of maximum.
int64_t RollAmount(const std::string& text, int maximum, bool* dice) {
  int rolled = 0;
  const bool isDice = RollDice(text, &rolled);
  if (dice) *dice = isDice;
  if (isDice) return rolled;
  const int n = ScriptArg(text).number;
  if (!text.empty() && text.back() == '%') return PercentOfMax(maximum, n);
  return n;
}

// Take current 8, maximum 10, "5" and no extra: 5 is capped to 2. The limit cap counts a negative
// current as 0, and a negative result becomes 0.
int64_t GainedPoints(const std::string& text, int current, int maximum, bool extra, int64_t limit) {
  int64_t gained = text == "MAX" ? int64_t(maximum) - current : RollAmount(text, maximum);
  if (!extra) gained = std::min<int64_t>(gained, int64_t(maximum) - current);
  gained = std::min<int64_t>(gained, limit - std::max(current, 0));
  return std::max<int64_t>(gained, 0);
}

void ShowScriptHit(CGame& game, HitShow show, int x, int y) {
  switch (show) {
    // Effect uses the scenario's configured attack effect, while Vehicle always uses effect 1.
    case HitShow::Effect: ShowFX(game, game.scenario.config.fxAttack, SoundNPCHit, x, y); break;
    case HitShow::SoundOnly: game.PlayGameSound(SoundNPCHit, 1); break;
    case HitShow::Vehicle: ShowFX(game, 1, SoundNPCHit, x, y); break;
    case HitShow::None: break;
  }
}
