// Heal and Cure: hit points and health given back by a script (potions,
// healers, shrines) to the active character or to the creature of
// CreatureValue.
#include "play/scripts/HealCommands.h"

#include <algorithm>
#include <cstring>

#include "play/Combat.h"
#include "play/Game.h"
#include "play/StatusSidebar.h"
#include "play/scripts/CreatureScripts.h"
#include "play/scripts/ItemScripts.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptContext.h"
#include "text/Output.h"

namespace {
// Reads the first argument as the amount whatever its text, and every later argument as an option
// in any order. An unknown option fails the command before any hit points change.
bool HealCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "Heal");
  const ScriptArg* amountArg = args.Next();
  // A Heal line with no arguments at all fails here.
  if (!amountArg) return GameFail(engine);
  bool target = false, extra = false, skipNoEffect = false, showMax = false;
  while (args.More()) {
    const std::string& o = args.Next()->text;
    if (o == "TARGET") target = true;
    else if (o == "EXTRA" || o == "-EXTRA") extra = true;
    else if (o == "SKIPNE" || o == "-SKIPNE") skipNoEffect = true;
    else if (o == "-SHOWHPM") showMax = true;
    else {
      return FailInvalidOption(engine, "Heal", o.c_str());
    }
  }
  CreatureObject* body = nullptr;
  int maximum = 0;
  std::string name;
  bool pcDefinition = true;
  // With TARGET, the creature, its maximum and its name come from CreatureValue. The name stays
  // empty when ObjectName fails. pcDefinition only decides how the result line is formatted.
  if (target) {
    body = ReferencedCreature(game, ctx.creatureValue);
    if (!body || !body->def) return Fail(engine, "Heal", "Target creature undefined");
    maximum = body->def->maxHp;
    pcDefinition = body->def->state == StatePC;
    std::string n;
    if (ctx.World().ObjectName(ctx.creatureValue, &n)) name = n;
  } else {
    // Without TARGET, an active character is required. It keeps pcDefinition true, so it always
    // gets the "(current/max)" form.
    if (!game.pc) return GameFail(engine);
    body = &game.pc->body;
    maximum = game.pc->def.maxHp;
  }
  const int current = body->hp;
  // INT16_MAX is passed because the result is stored into the int16_t hp below.
  const int64_t gained = GainedPoints(amountArg->text, current, maximum, extra, INT16_MAX);
  // A zero or negative gain changes nothing and still succeeds, but sets the result state to
  // StateInc. SKIPNE only silences the message.
  if (gained <= 0) {
    if (!skipNoEffect) PrintLine("No effect");
    engine.resultState = StateInc;
    return true;
  }
  body->hp = int16_t(current + gained);
  if (target) Print("%s gained", name.c_str());
  else Print("Gained");
  // Only a non-PC target without -SHOWHPM gets the percentage form. Any other case prints the raw
  // numbers, e.g. " 5 HP (30/40)" after healing 25 to 30 of 40.
  if (target && !pcDefinition && !showMax)
    PrintLine(" %d HP (total=%d%%)", int(gained), HpPercent(body->hp, maximum));
  else
    PrintLine(" %d HP (%d/%d)", int(gained), body->hp, maximum);
  // The sidebar shows only the active character, so a TARGET heal leaves it alone.
  if (!target) UpdateSidebarValue(game, FieldHP, body->hp);
  return true;
}

// Cure [TARGET] [-SLEEP | -NOMOVE | -NOATTACK]: poison (by default), sleep
// or a paralysis leaves the active character or CreatureValue's creature.
bool CureCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "Cure");
  bool target = false;
  // Only one effect is cured per line, and the last of -SLEEP, -NOMOVE or -NOATTACK wins. For
  // example, "Cure -SLEEP -NOMOVE" clears only the movement paralysis.
  enum { Poison, Sleep, NoMove, NoAttack } what = Poison;
  while (args.More()) {
    const std::string& o = args.Next()->text;
    if (o == "TARGET") target = true;
    else if (o == "-SLEEP") what = Sleep;
    else if (o == "-NOMOVE") what = NoMove;
    else if (o == "-NOATTACK") what = NoAttack;
    else {
      return FailInvalidOption(engine, "Cure", o.c_str());
    }
  }
  // Fails when TARGET names no creature, or when there is no active character.
  CreatureObject* body = target ? ReferencedCreature(game, ctx.creatureValue) : game.pc ? &game.pc->body : nullptr;
  if (!body) return Fail(engine, "Cure", "Target creature undefined");
  // had records whether the effect was present. The fields are zeroed either way.
  bool had = false;
  switch (what) {
    case Poison:
      had = body->poisonEffect != 0;
      body->poisonEffect = 0;
      body->poisonTimer = 0;
      break;
    case Sleep:
      had = body->sleepEffect != 0;
      body->sleepEffect = 0;
      body->sleepTurns = body->sleepSave = 0;
      // The character record's asleepMark is cleared only when the active character cures its own
      // sleep.
      if (!target && game.pc) game.pc->asleepMark = false;
      break;
    case NoMove:
      had = body->moveImmobile != 0;
      body->moveImmobile = 0;
      break;
    case NoAttack:
      had = body->attackImmobile != 0;
      body->attackImmobile = 0;
      break;
  }
  // Unlike Heal, there is no option that hides this "No effect" line.
  if (!had) {
    PrintLine("No effect");
    engine.resultState = StateInc;
    return true;
  }
  if (target) {
    std::string name;
    // The return of ObjectName is ignored, so an unnamed creature prints " is cured!".
    ctx.World().ObjectName(ctx.creatureValue, &name);
    PrintLine("%s is cured!", name.c_str());
  } else {
    PrintLine("You are cured!");
  }
  return true;
}

// Help rows pairing each command id with its handler, usage and description. They are exposed
// through HealCommandRows.
const GameCommandRow rows[] = {
    {cmd::Heal, HealCmd, "[TARGET] <amount> [options]",
     "the active character (or the script creature) regains hit points (MAX, n%, dice or a number)"},
    {cmd::Cure, CureCmd, "[TARGET] [-SLEEP|-NOMOVE|-NOATTACK]",
     "removes poison (or sleep, or a paralysis) from the active character or the script creature"},
};
}  // namespace

// The span views the static array, so it stays valid for the whole program.
std::span<const GameCommandRow> HealCommandRows() { return rows; }
