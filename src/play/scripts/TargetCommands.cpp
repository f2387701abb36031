// Targets of spell and item scripts: SelectTarget and SelectTargetEx pick
// a cell into PositionValue; SetAttackTargetCreature, DamageSelectedTarget
// and DoEffectSelectedTarget act on the creature there as the party's
// attack does; SelectCreateAlly and CreateAlly bring an ally beside the
// party.
#include "play/scripts/TargetCommands.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/Keys.h"
#include "play/ActionCommands.h"
#include "play/Combat.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/Targeting.h"
#include "play/encounters/RandomEncounters.h"
#include "play/party/SplitTurns.h"
#include "play/powers/Powers.h"
#include "play/scripts/CreatureScripts.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"

namespace {
// The neighbouring cell the player picks: a direction asked on the overhead
// map, the cell ahead in first person (with fpMode 1 one key: Space for
// the party's cell, Up for the cell ahead). A cell beyond an edge that
// does not wrap is refused with "NOT HERE!". False when nothing was picked.
bool PickNeighbour(CGame& game, int fpMode, int* x, int* y) {
  // Facing is taken modulo 4: facing 1 or 5 gives the offset (1,0), facing 0 gives (0,-1).
  static const int ox[4] = {0, 1, 0, -1}, oy[4] = {-1, 0, 1, 0};
  int dx = ox[game.facing & 3], dy = oy[game.facing & 3];
  // viewMode 2 is the first-person view; with any fpMode other than 1 it takes the cell ahead
  // without asking.
  if (game.viewMode == 2 && fpMode == 1) {
    const int key = GetKey();
    if (key == keys::Space) {
      Print("HERE");
      dx = dy = 0;
    } else if (key == keys::Up) {
      Print("AHEAD");
    } else {
      PrintLine("NOTHING!");
      return false;
    }
  } else if (game.viewMode != 2 && !AskDirection(game, false, dx, dy)) {
    return false;
  }
  // CellAt turns the offset into map coordinates, refusing a cell over an edge that does not wrap.
  if (!CellAt(game, dx, dy, x, y)) {
    PrintLine("NOT HERE!");
    return false;
  }
  return true;
}

struct Selection {
  // tag is the jump for a cancelled pick; range above 0 lets the player pick a cell within that
  // range; noZoomTag is the jump when NOZOOM refuses.
  int32_t tag = 0;
  int range = 0;
  bool noZoom = false;
  int32_t noZoomTag = 0;
  int fpMode = 0;
};

// Picks the target cell into PositionValue; a cancel jumps to the tag with
// ResultState ABORT so that the script can call the spell off.
bool SelectScriptTarget(ScriptContext& context, ScriptEngine& engine, const char* command, const Selection& s) {
  CGame& game = ScriptGame(context);
  // NOZOOM refuses the selection while the party's attack type is zoom; this jump leaves
  // ResultState as it is.
  if (s.noZoom && PartyAttackType(game) == AttackTypeZoom) {
    PrintLine("-NOT HERE!");
    return JumpNumeric(engine, s.noZoomTag, command) || GameFail(engine);
  }
  int x = 0, y = 0;
  bool chosen = false;
  if (s.range > 0) {
    // A ranged pick is refused in the first-person view.
    if (game.viewMode == 2) return Fail(engine, command, "Range unsupported for FP");
    Print("-");
    int cancelled = 0;
    // A false return is an error, kept apart from a cancel reported through cancelled.
    if (!SelectTargetCell(game, &x, &y, &cancelled, s.range)) return GameFail(engine);
    // A cell the view shows over a wrapping edge is taken where it lies.
    chosen = !cancelled;
    if (chosen && game.map) BringIntoMap(*game.map, &x, &y, true);
  } else {
    Print("-");
    chosen = PickNeighbour(game, s.fpMode, &x, &y);
  }
  // Not chosen covers a cancelled ranged pick and every refusal of PickNeighbour.
  if (!chosen) {
    if (!JumpNumeric(engine, s.tag, command)) return GameFail(engine);
    engine.resultState = StateAbort;
    return true;
  }
  // PositionValue is kept as 16-bit coordinates, which the other commands of this file read as the
  // target.
  context.positionX = int16_t(x);
  context.positionY = int16_t(y);
  return true;
}

bool SelectTargetCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "SelectTarget");
  Selection s;
  // Arguments are positional: SelectTarget 10 3 NOZOOM gives tag 10, range 3, and NOZOOM jumping
  // to 10 as well, since tag2 defaults to the tag.
  if (!args.NextInt(&s.tag)) return GameFail(engine);
  if (args.More()) s.range = args.Next()->number;
  if (args.More()) {
    const std::string w = args.Next()->text;
    if (w != "NOZOOM") return FailInvalidOption(engine, "SelectTarget", w.c_str());
    s.noZoom = true;
    s.noZoomTag = args.More() ? args.Next()->number : s.tag;
  }
  return SelectScriptTarget(context, engine, "SelectTarget", s);
}

bool SelectTargetExCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "SelectTargetEx");
  Selection s;
  while (args.More()) {
    const std::string w = args.Next()->text;
    int32_t n = 0;
    // Every option, -NOZOOM included, takes a number; for -NOZOOM it is the jump tag.
    if (w != "-TAG" && w != "-RANGE" && w != "-NOZOOM" && w != "-FPMODE")
      return FailInvalidOption(engine, "SelectTargetEx", w.c_str());
    if (!args.NextInt(&n, w.c_str())) return GameFail(engine);
    // A repeated option keeps its last value; without -TAG the tag stays 0.
    if (w == "-TAG") s.tag = n;
    else if (w == "-RANGE") s.range = n;
    else if (w == "-FPMODE") s.fpMode = n;
    else s.noZoom = true, s.noZoomTag = n;
  }
  return SelectScriptTarget(context, engine, "SelectTargetEx", s);
}

// The creature on PositionValue that the party may attack, alerted as an
// attack alerts; none: "--MISS" and the miss sound.
CreatureObject* AttackedAtTarget(ScriptContext& context) {
  CGame& game = ScriptGame(context);
  CreatureObject* target = PartyAttackTarget(game, context.positionX, context.positionY);
  if (!target) {
    PrintLine("--MISS");
    game.PlayGameSound(game.turn.attack.missSound, 1);
    return nullptr;
  }
  // The creature is alerted before the caller acts on it, so it stays alerted even when the caller
  // then does nothing.
  AlertAttacked(game, *target);
  return target;
}

bool SetAttackTargetCreatureCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "SetAttackTargetCreature");
  int32_t tag = 0;
  if (!args.NextInt(&tag)) return GameFail(engine);
  CreatureObject* target = AttackedAtTarget(context);
  // A miss jumps to the tag; only a hit changes CreatureValue.
  if (!target) return JumpNumeric(engine, tag, "SetAttackTargetCreature") || GameFail(engine);
  context.creatureValue = CreatureRef(ScriptGame(context), target->id);
  return true;
}

bool DamageSelectedTargetCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  const char* command = "DamageSelectedTarget";
  ArgCursor args(line, command);
  const ScriptArg* dice = args.Next();
  if (!dice) return GameFail(engine);
  int count = 0, sides = 0, bonus = 0;
  // ParseDice splits the dice into count, sides and bonus before any option is read.
  if (!ParseDice(dice->text, &count, &sides, &bonus)) {
    return Fail(engine, "DamageSelectedTarget", "Invalid amount argument \"%s\"", dice->c_str());
  }
  int32_t effect = 0;
  // All options are read before the target is looked up, so a bad option fails with no hit or miss
  // shown; a repeated -EFFECT keeps the last id.
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w != "-EFFECT") return FailInvalidOption(engine, command, w.c_str());
    if (!args.NextInt(&effect, "-EFFECT")) return GameFail(engine);
  }
  CreatureObject* target = AttackedAtTarget(context);
  // Without an active character the target is alerted but takes no damage.
  if (!target || !game.pc) return true;
  const int damage = DiceRoll(count, sides, bonus);
  target->hp = TakeDamage(target->hp, damage);
  // The percent is of the creature definition's maximum hit points, taken after the damage.
  const int percent = HpPercent(target->hp, target->def->maxHp);
  const char* name = CreatureName(*target);
  // Verbosity 1 or less prints only the hit, 2 adds the percent and name, 3 and above adds the
  // damage on its own line.
  const int v = game.verbosity;
  if (v <= 1) PrintLine("--HIT!!!");
  else if (v == 2) PrintLine("--HIT!!! (%d%% %s)", percent, name);
  else PrintLine("--HIT!!! (%s)", name), PrintLine("Damage: %d (HP:%d%%)", damage, percent);
  ShowFX(game, game.scenario.config.fxAttack, game.turn.attack.hitSound, target->x, target->y);
  // The effect reaches only a target that survived the damage, and is passed the active
  // character's body.
  if (effect && target->hp > 0 && !DoEffectNPC(game, uint16_t(effect), *target, &game.pc->body, {})) {
    return Fail(engine, "DamageSelectedTarget", "Effect %d failed", effect);
  }
  // KillRetreatCheck runs after every hit, killed or not.
  if (!KillRetreatCheck(game, CreatureFighter(target), nullptr)) return GameFail(engine);
  context.needRedraw = true;
  return true;
}

// DoEffectSelectedTarget: how the effect is applied.
struct TargetEffectRun {
  ScriptEngine& engine;
  bool quiet = false, casterMod = false;
  int32_t limit = 0;                    // -CMTL: the level limit of the caster bonus
  const ScriptArg* deathTag = nullptr;  // -DTAG: where a killed target goes
  // Save difficulty and duration changes from -SAVEMOD, -DURMOD and -CASTERMOD, summed.
  PowerModifiers mods = {};
};

bool ReadDeathTag(TargetEffectRun& run, ArgCursor& args, const std::string&) {
  run.deathTag = args.Next("-DTAG");
  // A -DTAG with no value fails; the value is kept as text and later used with JumpText.
  return run.deathTag || GameFail(run.engine);
}

// -SAVEMOD and -DURMOD: added to the target's save difficulty and the
// effect's duration.
bool AddModifier(TargetEffectRun& run, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  // The number is required, and repeats add up: -SAVEMOD 2 -SAVEMOD 3 raises the difficulty by 5.
  if (!args.NextInt(&n, word.c_str())) return GameFail(run.engine);
  (word == "-SAVEMOD" ? run.mods.difficulty : run.mods.duration) += n;
  return true;
}

const OptionRow<TargetEffectRun> targetEffectOptions[] = {
    {"-QUIET", SetsFlag<&TargetEffectRun::quiet>},   {"-CASTERMOD", SetsFlag<&TargetEffectRun::casterMod>},
    {"-DTAG", ReadDeathTag},                         {"-SAVEMOD", AddModifier},
    {"-DURMOD", AddModifier},                        {"-CMTL", ReadsNumber<&TargetEffectRun::limit>},
};

bool DoEffectSelectedTargetCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  const char* command = "DoEffectSelectedTarget";
  ArgCursor args(line, command);
  int32_t effect = 0;
  // The effect id comes first, before any option.
  if (!args.NextInt(&effect)) return GameFail(engine);
  TargetEffectRun run{engine};
  if (!ReadOptions(args, run, targetEffectOptions)) return false;
  PowerModifiers& mods = run.mods;
  // Options are read before this return, so a bad option fails even without an active character.
  if (!game.pc) return true;
  // Example: level 12 with -CMTL 5 gives 8 bonus levels; casterSaveMod 1 adds 8 to the difficulty,
  // casterDurMod 3 with casterDurDiv 2 adds 24 / 2 = 12 to the duration.
  if (run.casterMod) {
    const ClassRecord* cls = game.scenario.classes ? game.scenario.classes->Get(game.pc->cls) : nullptr;
    // A class the scenario does not list gives no caster bonus.
    if (cls) {
      const int levels = CasterBonusLevels(game.pc->level, run.limit);
      mods.difficulty += levels * cls->casterSaveMod;
      const int duration = levels * cls->casterDurMod;
      mods.duration += cls->casterDurDiv > 0 ? duration / cls->casterDurDiv : duration;
    }
  }
  CreatureObject* target = CreatureAt(game, context.positionX, context.positionY);
  // An empty cell, a creature marked off, or one with no definition sets ResultState INC and
  // applies nothing; unlike DamageSelectedTarget nothing is alerted and no miss is printed.
  if (!target || target->off || !target->def) {
    engine.resultState = StateInc;
    return true;
  }
  if (!run.quiet) PrintLine("--HIT!!!");
  if (!DoEffectNPC(game, uint16_t(effect), *target, &game.pc->body, mods)) {
    return Fail(engine, "DoEffectSelectedTarget", "Effect %d failed", effect);
  }
  // Death is read right after the effect, before KillRetreatCheck runs.
  const bool died = target->hp <= 0;
  if (!KillRetreatCheck(game, CreatureFighter(target), nullptr)) return GameFail(engine);
  context.needRedraw = true;
  // The death tag is jumped to only when -DTAG was given and the effect left the target at 0 hit
  // points or below.
  if (died && run.deathTag) return JumpText(engine, *run.deathTag, command) || GameFail(engine);
  return true;
}

bool SelectCreateAllyCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  const char* command = "SelectCreateAlly";
  ArgCursor args(line, command);
  // Both the capability and the tag must be present.
  if (!args.Need(2)) return GameFail(engine);
  const std::string capability = args.Next()->text;
  const int32_t tag = args.Next()->number;
  int cap = 0;
  // "C<n>" takes the terrain capability of creature definition n, so C12 uses creature 12's; a
  // lone "C" goes to the word lookup.
  if (capability.size() > 1 && capability[0] == 'C') {
    const int def = std::atoi(capability.c_str() + 1);
    const CreatureDef* d = game.scenario.defs.creatures ? game.scenario.defs.creatures->Find(uint16_t(def)) : nullptr;
    if (!d) return Fail(engine, "SelectCreateAlly", "Could not get creature %d", def);
    cap = d->terrainCap;
  } else {
    cap = ParseWord(WordTable::TerrainCapability, capability);
    // A word the table does not know, or maps to 0 or less, is read as a number.
    if (cap <= 0) cap = ScriptArg(capability).number;
  }
  // While game.turn.ai.closestTargeting is false the command refuses and jumps to the tag.
  if (!game.turn.ai.closestTargeting) {
    PrintLine("-NOT HERE!");
    return JumpNumeric(engine, tag, command) || GameFail(engine);
  }
  Print("-");
  int x = 0, y = 0;
  // fpMode 0: in the first-person view the cell ahead is taken without a key.
  if (!PickNeighbour(game, 0, &x, &y)) return JumpNumeric(engine, tag, command) || GameFail(engine);
  // PositionValue is set before the check, so a blocked cell remains the stored position after the
  // jump.
  context.positionX = int16_t(x);
  context.positionY = int16_t(y);
  // CellFree tests the cell against the capability found above.
  if (!CellFree(game, x, y, cap)) {
    PrintLine("-BLOCKED!");
    return JumpNumeric(engine, tag, command) || GameFail(engine);
  }
  // Ends the output line begun by "-" and the direction prompt.
  PrintLine("%s", "");
  return true;
}

bool CreateAllyCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  const char* command = "CreateAlly";
  ArgCursor args(line, command);
  int32_t def = 0, npc = 0;
  // The creature definition is required; the options may follow in any order.
  if (!args.NextInt(&def)) return GameFail(engine);
  bool setTarget = false, hostile = false;
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w == "-SETTARGET") setTarget = true;
    else if (w == "-SETHOSTILE") hostile = true;
    else if (w == "-NPC") {
      if (!args.NextInt(&npc, "-NPC")) return GameFail(engine);
    } else {
      return FailInvalidOption(engine, command, w.c_str());
    }
  }
  // The ally is placed at PositionValue, so SelectCreateAlly or SelectTarget runs first to set it;
  // an id of 0 means nothing was created.
  const int id = CreateApplyCreature(game, uint16_t(def), context.positionX, context.positionY, uint16_t(npc));
  CreatureObject* ally = id ? game.creatures->Get(id) : nullptr;
  if (!ally) return Fail(engine, "CreateAlly", "Failed to create and apply creature to map");
  // An ally leaves the party alone and takes on the party's enemies.
  ally->attackTarget = uint8_t((ally->attackTarget & ~TargetPCs) | TargetPCEnemies | TargetExplicit);
  // -SETHOSTILE sets the hostile state after the targeting bits are written, which stay as set
  // above.
  if (hostile) ally->state = StateHostile;
  // -SETTARGET makes the new ally the CreatureValue for later commands.
  if (setTarget) context.creatureValue = CreatureRef(game, ally->id);
  // Both the game and the script ask for a redraw.
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

// Each row links a command id to its handler, its usage and its help text.
const GameCommandRow rows[] = {
    {cmd::SelectTarget, SelectTargetCommand, "<tag> [<range> [NOZOOM [<tag2>]]]",
     "the player picks a cell as the target position; jumps when the player cancels"},
    {cmd::SelectTargetEx, SelectTargetExCommand, "[-TAG tag] [-RANGE n] [-NOZOOM tag] [-FPMODE n]",
     "the player picks a cell as the target position, with options"},
    {cmd::SetAttackTargetCreature, SetAttackTargetCreatureCommand, "<tag>",
     "makes the creature at the target position the party's target, as an attack does"},
    {cmd::DamageSelectedTarget, DamageSelectedTargetCommand, "<dice> [-EFFECT id]",
     "hurts the creature at the target position"},
    {cmd::DoEffectSelectedTarget, DoEffectSelectedTargetCommand, "<effect> [options]",
     "applies an effect to the creature at the target position"},
    {cmd::SelectCreateAlly, SelectCreateAllyCommand, "<capability> <tag>",
     "chooses the cell for a new ally next to the party"},
    {cmd::CreateAlly, CreateAllyCommand, "<creature> [-NPC n] [-SETTARGET] [-SETHOSTILE]",
     "creates an allied creature at the target position"},
};
}  // namespace

// The caster's bonus levels: every level up to the limit, and above it 1
// plus one for each of the thresholds 2, 5, 9, 14, ... the rest reaches.
int CasterBonusLevels(int level, int limit) {
  // A limit of 0 or less counts every level; a negative level gives 0.
  if (limit <= 0 || level <= limit) return std::max(level, 0);
  const int above = level - limit;
  int counted = 1;
  // Example: level 12, limit 5: the 7 levels above reach thresholds 2 and 5 but not 9, so counted
  // is 3 and the result 8.
  for (int threshold = 2, step = 3; above >= threshold; threshold += step, ++step) ++counted;
  return limit + counted;
}

// The rows are a namespace-scope array, so the span stays valid for the whole run.
std::span<const GameCommandRow> TargetCommandRows() { return rows; }
