// Ability checks of scripts: AbilCheck for the active character and
// CreatureAbilCheck for a creature of the map. A d100 roll plus the ability
// (and, for the character, its roll bonus) at or above the target jumps.
#include "play/scripts/AbilityCommands.h"

#include <string>

#include "platform/RandomInt.h"
#include "world/CharacterMods.h"
#include "play/Game.h"
#include "play/powers/Morale.h"
#include "play/scripts/CreatureScripts.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "text/Output.h"

namespace {
// The active character's value of an ability word and the kind of its roll
// bonus; false for another word.
bool CharacterAbility(const PCRecord& pc, const std::string& w, int* value, int* kind) {
  // The six attribute words map by position onto attrib[0] to attrib[5] with no roll-bonus kind; a
  // word matching none of them falls through to the derived abilities below.
  static const char* const attributes[] = {"STR", "AGI", "STA", "INT", "WIS", "CHA"};
  const uint16_t* a = pc.attrib;
  *kind = ModNone;
  for (int i = 0; i < 6; ++i)
    if (w == attributes[i]) {
      *value = a[i];
      return true;
    }
  // Derived abilities use integer division: PER averages WIS, INT and AGI, so 14, 12 and 10 give
  // 36/3 = 12, and PILOT averages INT and AGI. Only the three saves set a roll-bonus kind; the
  // saves are read as int16_t, so a stored value above 32767 turns negative.
  if (w == "PER") *value = (a[4] + a[3] + a[1]) / 3;
  else if (w == "PILOT") *value = (a[3] + a[1]) / 2;
  else if (w == "F") *value = int16_t(pc.def.saveFortitude), *kind = ModFort;
  else if (w == "R") *value = int16_t(pc.def.saveReflex), *kind = ModRef;
  else if (w == "W") *value = int16_t(pc.def.saveWill), *kind = ModWill;
  else return false;
  return true;
}

// Creatures know only the three saves and POWER; an attribute word such as STR is an invalid type
// here and fails the command.
bool CreatureAbility(const CreatureObject& c, const std::string& w, int* value) {
  if (w == "F") *value = int16_t(c.def->saveFortitude);
  else if (w == "R") *value = int16_t(c.def->saveReflex);
  else if (w == "W") *value = int16_t(c.def->saveWill);
  else if (w == "POWER") *value = c.def->powerLevel;
  else return false;
  return true;
}

bool AbilCheckCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "AbilCheck");
  // Fewer than three arguments is a game failure; after them only -S (hide the roll) and -V (show
  // it) are accepted, and any other word fails the command.
  if (!args.Need(3)) return GameFail(engine);
  const std::string ability = args.Next()->text;
  const int target = args.Next()->number;
  const int32_t tag = args.Next()->number;
  bool silent = false, shown = false;
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w == "-S") silent = true;
    else if (w == "-V") shown = true;
    else return FailInvalidOption(engine, "AbilCheck", w.c_str());
  }
  // Without an active character the check ends quietly: no roll, no jump, and the script goes on.
  if (!game.pc) return true;
  int value = 0, kind = 0;
  if (!CharacterAbility(*game.pc, ability, &value, &kind)) {
    return Fail(engine, "AbilCheck", "Invalid type \"%s\"", ability.c_str());
  }
  const int roll = RandomInt(1, 100);
  // Example: roll 40, STR 15 and a roll bonus of 5 give 60, which jumps for a target of 60 but not
  // for 61.
  const int modified = roll + value + RollBonus(game.pc.get(), kind);
  DebugPrintLine("DBG (AbilCheck): Adj roll: %d (target: %d)", modified, target);
  // Perception is rolled in secret unless the script shows it.
  const bool show = ability == "PER" ? shown : !silent;
  if (game.verbosity >= 3 && show) PrintLine("Abil: %s  Roll: %d  Modified: %d", ability.c_str(), roll, modified);
  // A check below the target just continues with the next line; only a jump that cannot be made
  // stops the script.
  if (modified >= target && !JumpNumeric(engine, tag, "AbilCheck")) return GameFail(engine);
  return true;
}

bool CreatureAbilCheckCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CreatureAbilCheck");
  if (!args.Need(4)) return GameFail(engine);
  const int id = args.Next()->number;
  const std::string ability = args.Next()->text;
  const int target = args.Next()->number;
  const int32_t tag = args.Next()->number;
  // The id is resolved through the script context, so what it names depends on ScriptCreature.
  const CreatureObject* c = ScriptCreature(game, context, id);
  if (!c) return Fail(engine, "CreatureAbilCheck", "Could not get creature %d", id);
  int value = 0;
  if (!CreatureAbility(*c, ability, &value)) {
    return Fail(engine, "CreatureAbilCheck", "Invalid type \"%s\"", ability.c_str());
  }
  // A creature gets no roll bonus and its roll is never printed, only the debug line.
  const int modified = RandomInt(1, 100) + value;
  DebugPrintLine("DBG (CreatureAbilCheck): Adj roll: %d (target: %d)", modified, target);
  if (modified >= target && !JumpNumeric(engine, tag, "CreatureAbilCheck")) return GameFail(engine);
  return true;
}

// Each row ties a command id to its handler, its usage text and its help line; AbilityCommandRows
// hands them out as a span.
const GameCommandRow rows[] = {
    {cmd::AbilCheck, AbilCheckCommand, "<ability> <target> <tag> [-S|-V]",
     "rolls 1 to 100 plus the ability (STR, AGI, ..., F, R, W) and jumps when it reaches the target"},
    {cmd::CreatureAbilCheck, CreatureAbilCheckCommand, "<id> <ability> <target> <tag>",
     "the same for a creature's saves (F, R, W) or POWER"},
};
}  // namespace

std::span<const GameCommandRow> AbilityCommandRows() { return rows; }
