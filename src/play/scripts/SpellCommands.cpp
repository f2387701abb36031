// The spell family of script commands: GiveCSpells, GiveCSpellsEx and
// CheckSPCost, on the active character's known complex spells.
#include "play/scripts/SpellCommands.h"

#include <string>

#include "play/Game.h"
#include "play/powers/KnownSpells.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/RuleTables.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"

namespace {
// The tag of both Give commands: "!" jumps when a verification failed.
struct SpellTag {
  std::string text;
  bool invert = false;
  bool set = false;
  void Read(const ScriptArg& arg) {
    text = arg.text;
    invert = !text.empty() && text[0] == '!';
    if (invert) text.erase(0, 1);
    set = true;
  }
};

// The end of both Give commands: the result flag and the jump.
bool FinishGive(ScriptContext& context, ScriptEngine& engine, const SpellTag& tag, bool resultFlag, int result,
                bool failed, const char* command) {
  if (resultFlag) context.sflag = uint8_t(result);
  if (tag.set && failed == tag.invert && !JumpText(engine, ScriptArg(tag.text), command)) return GameFail(engine);
  return true;
}

bool GiveCSpellsCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "GiveCSpells");
  int32_t id = 0;
  int result = 0;
  bool failed = false, resultFlag = false;
  SpellTag tag;
  while (const ScriptArg* o = args.More() ? args.Next() : nullptr) {
    if (o->text == "-ID") {
      if (!args.NextInt(&id, "-ID")) return GameFail(engine);
    } else if (o->text == "-VERIFY") {
      if (id == 0) return Fail(engine, "GiveCSpells -VERIFY", "ID undefined");
      const int check = game.pc ? VerifyCSpell(game, *game.pc, uint16_t(id)) : SpellUndefined;
      if (check != SpellLearnable) {
        // The options after a failed verification are not read.
        result = check;
        failed = true;
        break;
      }
    } else if (o->text == "-TAG") {
      const ScriptArg* t = args.Next("-TAG");
      if (!t) return GameFail(engine);
      tag.Read(*t);
    } else if (o->text == "-GIVE") {
      if (id == 0) return Fail(engine, "GiveCSpells -GIVE", "ID undefined");
      if (!game.pc || !AddKnownSpell(*game.pc, uint16_t(id))) {
        return Fail(engine, "GiveCSpells -GIVE", "Could not append new spell to list");
      }
      result = 1;
    } else if (o->text == "-RESULTFLAG") {
      resultFlag = true;
    } else {
      return Fail(engine, "GiveCSpells", "Invalid option: %s", o->text.c_str());
    }
  }
  return FinishGive(context, engine, tag, resultFlag, result, failed, "GiveCSpells");
}

bool GiveCSpellsExCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "GiveCSpellsEx");
  bool verifyOnly = false, giveOnly = false, failed = false, resultFlag = false;
  int result = 0;
  SpellTag tag;
  while (const ScriptArg* o = args.More() ? args.Next() : nullptr) {
    if (o->text == "-VERIFY") verifyOnly = true;
    else if (o->text == "-GIVE") giveOnly = true;
    else if (o->text == "-RESULTFLAG") resultFlag = true;
    else if (o->text == "-TAG") {
      const ScriptArg* t = args.Next("-TAG");
      if (!t) return GameFail(engine);
      tag.Read(*t);
    } else if (IsOptionWord(*o)) {
      return Fail(engine, "GiveCSpellsEx", "Invalid option: %s", o->text.c_str());
    } else {
      const int32_t id = o->number;
      if (id <= 0 || id > 65535) return Fail(engine, "GiveCSpellsEx", "ID undefined");
      if (!giveOnly) {
        const int check = game.pc ? VerifyCSpell(game, *game.pc, uint16_t(id)) : SpellUndefined;
        if (check != SpellLearnable) {
          result = check;
          failed = true;
          break;
        }
      }
      if (!verifyOnly) {
        if (!game.pc || !AddKnownSpell(*game.pc, uint16_t(id))) {
          return Fail(engine, "GiveCSpells", "Could not append new spell to list");
        }
        result = 1;
      }
    }
  }
  return FinishGive(context, engine, tag, resultFlag, result, failed, "GiveCSpellsEx");
}

bool CheckSPCostCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckSPCost");
  int32_t spell = 0, tag = 0;
  const ScriptArg* condition = args.NextInt(&spell) ? args.Next() : nullptr;
  const ScriptArg* value = condition ? args.Next() : nullptr;
  if (!value || !args.NextInt(&tag)) return GameFail(engine);
  long long cost = -1;
  if (const CSpell* s = game.scenario.cspells ? game.scenario.cspells->Find(spell) : nullptr) cost = s->cost;
  while (const ScriptArg* o = args.More() ? args.Next() : nullptr) {
    int32_t m = 0;
    if (o->text != "-MULT" || !args.NextInt(&m, "-MULT")) {
      if (o->text != "-MULT") PrintLine("SCRIPT ERROR (CheckSPCost): Invalid option: %s", o->text.c_str());
      return GameFail(engine);
    }
    if (cost >= 0) cost *= uint8_t(m);
  }
  Condition c;
  if (!ParseCondition(condition->c_str(), &c)) {
    return Fail(engine, "CheckSPCost", "Unknown condition: %s", condition->c_str());
  }
  if (cost < 0 || !game.pc) return true;  // no complex spells, or no such spell
  ValueRange against;
  if (value->text == "SP") against.lo = against.hi = game.pc->sp;
  else if (value->text == "SPM") against.lo = against.hi = game.pc->spMax;
  else against = ParseRange(value->c_str());
  if (TestCondition(c, cost, against) && !JumpNumeric(engine, tag, "CheckSPCost")) return GameFail(engine);
  return true;
}

const GameCommandRow Rows[] = {
    {cmd::GiveCSpells, GiveCSpellsCommand},
    {cmd::GiveCSpellsEx, GiveCSpellsExCommand},
    {cmd::CheckSPCost, CheckSPCostCommand},
};
}  // namespace

std::span<const GameCommandRow> SpellCommandRows() { return Rows; }
