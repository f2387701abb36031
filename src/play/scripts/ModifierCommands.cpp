// The script commands of a character's modifiers: morale (GivePCMB),
// point-counter modifiers (GivePointCM, RemovePointCM) and charge-based
// resistances (GivePCRes, PCRes), all on the active character.
#include "play/scripts/ModifierCommands.h"

#include <algorithm>
#include <string>

#include "play/Game.h"
#include "play/powers/Morale.h"
#include "play/powers/PCResist.h"
#include "play/powers/PointMods.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"
#include "world/CharacterMods.h"

namespace {

// Null without an active character or a class table.
const ClassRecord* ClassOf(CGame& game) {
  return game.pc && game.scenario.classes ? game.scenario.classes->Get(game.pc->cls) : nullptr;
}
// The caster bonus: the class's duration amount per level times the level,
// divided by its divisor when that is not 0.
int CasterBonus(CGame& game) {
  const ClassRecord* c = ClassOf(game);
  if (!c) return 0;
  const long long b = (long long)c->casterDurMod * game.pc->level;
  return int(std::clamp<long long>(c->casterDurDiv ? b / c->casterDurDiv : b, INT16_MIN, INT16_MAX));
}
// A cap: "PC" for the class's base plus amount per level, else a number.
int CapValue(CGame& game, const ScriptArg& arg) {
  // For example, "PC" with base 10, 2 per level and level 4 gives 18. With no class the result is
  // 0, which the callers treat as no cap.
  if (arg.text != "PC") return arg.number;
  const ClassRecord* c = ClassOf(game);
  if (!c) return 0;
  return int(std::clamp<long long>(c->pcmMax[0] + (long long)c->pcmMax[1] * game.pc->level, INT32_MIN, INT32_MAX));
}
// Clamps to the 16-bit signed range.
int Sat(long long v) { return int(std::clamp<long long>(v, -32768, 32767)); }

bool GivePCMBCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "GivePCMB");
  if (!args.Need(3)) return GameFail(engine);
  const int category = args.Next()->number, points = args.Next()->number, cap = args.Next()->number;
  // The command fails without an active character, or when MoraleAdd refuses the points.
  if (!game.pc || !MoraleAdd(game.pc.get(), category, points, cap)) return GameFail(engine);
  return true;
}

// GivePointCM: a point-counter modifier of a group, with its points, uses
// and cap.
struct PointModRun {
  CGame& game;
  ScriptEngine& engine;
  // The defaults are group 0, 1 point and 1 use.
  int32_t group = 0, points = 1, useMax = 1;
  int type = ModAll, cap = 0, bonus = 0;
  const ScriptArg* tag = nullptr;  // -TAGNE: where to go when nothing was added
};

bool SetModifierTarget(PointModRun& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* v = args.Next(word.c_str());
  if (!v) return GameFail(run.engine);
  run.type = ParseWord(WordTable::ModifierTarget, v->text);
  return true;
}

bool SetPointModTag(PointModRun& run, ArgCursor& args, const std::string& word) {
  run.tag = args.Next(word.c_str());
  return run.tag || GameFail(run.engine);
}

// -CAMOD takes no value. It only fetches the caster bonus.
bool SetPointModBonus(PointModRun& run, ArgCursor&, const std::string&) {
  run.bonus = CasterBonus(run.game);
  return true;
}

bool SetPointModCap(PointModRun& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* v = args.Next(word.c_str());
  if (!v) return GameFail(run.engine);
  run.cap = CapValue(run.game, *v);
  return true;
}

const OptionRow<PointModRun> pointModOptions[] = {
    {"-GR", ReadsNumber<&PointModRun::group>},  {"-PTS", ReadsNumber<&PointModRun::points>},
    {"-UM", ReadsNumber<&PointModRun::useMax>}, {"-TYPE", SetModifierTarget},
    {"-TAGNE", SetPointModTag},                 {"-CAMOD", SetPointModBonus},
    {"-CAMAX", SetPointModCap},
};

bool GivePointCMCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "GivePointCM");
  PointModRun run{game, engine};
  if (!ReadOptions(args, run, pointModOptions)) return false;
  // The modifier list is created when the character has none yet.
  CPointCounterModList* list = CheckCreatePointCMList(game.pc.get());
  if (!list) return GameFail(engine);
  int points = run.points;
  // The bonus counts once per use. A bonus of 7 with 2 uses and 1 point gives 15.
  if (run.bonus != 0) points = Sat((long long)run.bonus * run.useMax + points);
  // CapPointCM may lower the points, even below 1. Points below 1 mean nothing is added.
  if (run.cap != 0) points = CapPointCM(list, points, run.cap, uint16_t(run.group));
  int result = 0;
  if (points >= 1) {
    result = AddPointCM(list, run.type, uint16_t(run.group), points, run.useMax);
    if (result == 0) return Fail(engine, "GivePointCM", "Could not add new point counter mod");
  }
  // The -TAGNE jump happens when no points were left to add, or when AddPointCM returned 3.
  if ((points < 1 || result == 3) && run.tag && !JumpText(engine, *run.tag, "GivePointCM")) return GameFail(engine);
  return true;
}

bool RemovePointCMCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "RemovePointCM");
  int n = 0;
  bool all = false;
  const ScriptArg* tag = nullptr;
  while (args.More()) {
    const std::string o = args.Next()->text;
    const ScriptArg* v = nullptr;
    // These three options each need a value. The value is read before the option is acted on.
    if (o == "-PTS" || o == "-NOMAX" || o == "-TAGNE") {
      v = args.Next(o.c_str());
      if (!v) return GameFail(engine);
    }
    if (o == "-PTS") n = v->number;
    else if (o == "-NOMAX") n = v->number, all = true;
    else if (o == "-TAGNE") tag = v;
    else {
      return FailInvalidOption(engine, "RemovePointCM", o.c_str());
    }
  }
  // With no active character a null list is passed. The -TAGNE jump happens only when the result
  // is 2.
  const int r = RemovePointCM(game.pc ? game.pc->pointMods.get() : nullptr, n, all);
  if (r == 2 && tag && !JumpText(engine, *tag, "RemovePointCM")) return GameFail(engine);
  return true;
}

// GivePCRes: charge-based resistances (-DEF) of the active character, with
// the pool (-POOL) and trigger (-TRID) the definitions after them share.
struct ResistanceRun {
  CGame& game;
  ScriptEngine& engine;
  PCResList& list;
  // A pool of 0 means none. A -POOL option sets it, and each -DEF after it draws on it.
  uint32_t pool = 0;
  int32_t trigger = 0;
  int bonus = 0, cap = 0;
  // Stays true until a -DEF is added, and is read by -TAGNE and WithdrawPool.
  bool nothingGiven = true;
  bool stopped = false;  // nothing more is given

  // Points with the caster bonus and under the cap.
  int Capped(int points) {
    if (bonus != 0) points = Sat((long long)points + bonus);
    if (cap != 0) points = CapPCRes(list, points, cap, uint16_t(trigger));
    return points;
  }
};

bool SetResistanceBonus(ResistanceRun& run, ArgCursor&, const std::string&) {
  run.bonus = CasterBonus(run.game);
  return true;
}

bool SetResistanceCap(ResistanceRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* v = args.Next("-CAMAX");
  if (!v) return GameFail(run.engine);
  run.cap = CapValue(run.game, *v);
  return true;
}

// A refused value: a line of its own, then the failure.
bool RefuseValue(ScriptEngine& engine, const char* line) {
  PrintLine("%s", line);
  return GameFail(engine);
}

bool AddPool(ResistanceRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* v = args.Next("-POOL");
  if (!v) return GameFail(run.engine);
  // Zero is refused before the stopped check, so it fails even after giving has stopped.
  if (v->number == 0) return RefuseValue(run.engine, "ERROR (GivePCRes -POOL): Points 0 invalid");
  if (run.stopped) return true;
  const int points = run.Capped(v->number);
  // A pool capped down to 0 stops all later giving on the line. Those options are still checked
  // for validity.
  if (points == 0) {
    run.stopped = true;
    return true;
  }
  // A later -POOL replaces this pool for the -DEF options after it.
  run.pool = AddPPool(run.list, points, uint16_t(run.trigger));
  return true;
}

// A definition that was not added although the character has the same
// one from the same trigger: the pool just made goes again, and nothing
// more is given.
void WithdrawPool(ResistanceRun& run, int id) {
  // The pool is withdrawn only when the existing entry is a definition from the same trigger.
  const PCResEntry* old = FindPCRes(run.list, uint16_t(id));
  if (!old || old->kind != ResPDef || old->repOrTrigger != run.trigger) return;
  RemovePPoolAndRefs(run.list, run.pool);
  run.pool = 0;
  run.stopped = true;
}

// -DEF id chance points: a resistance, drawing on the pool when there is one.
bool AddDefinition(ResistanceRun& run, ArgCursor& args, const std::string&) {
  if (!args.Need(3, "-DEF")) return GameFail(run.engine);
  const int id = args.Next()->number, chance = args.Next()->number;
  int points = args.Next()->number;
  if (id == 0) return RefuseValue(run.engine, "ERROR (GivePCRes -DEF): RID 0 invalid");
  if (chance < 1 || chance > 100) {
    PrintLine("ERROR (GivePCRes -DEF): Chance %d out of range", chance);
    return GameFail(run.engine);
  }
  if (points == 0) return RefuseValue(run.engine, "ERROR (GivePCRes -DEF): Points 0 invalid");
  if (run.stopped) return true;
  // Points drawn from a pool are not capped again, since the pool itself was capped.
  if (!run.pool) points = run.Capped(points);
  const bool added = points != 0 && AddPDef(run.list, uint16_t(id), chance, points, uint16_t(run.trigger), run.pool);
  if (added)
    run.nothingGiven = false;
  else if (run.nothingGiven && run.pool && run.trigger != 0)
    WithdrawPool(run, id);
  return true;
}

// -TAGNE tag: when nothing was given so far, jumps and ends the command.
bool JumpIfNothingGiven(ResistanceRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* v = args.Next("-TAGNE");
  if (!v) return GameFail(run.engine);
  if (!run.nothingGiven) return true;
  if (!JumpText(run.engine, *v, "GivePCRes")) return GameFail(run.engine);
  // After the jump, the rest of the line is skipped, so later options are not processed.
  args.SkipRest();
  return true;
}

const OptionRow<ResistanceRun> resistanceOptions[] = {
    {"-TRID", ReadsNumber<&ResistanceRun::trigger>}, {"-CAMOD", SetResistanceBonus}, {"-CAMAX", SetResistanceCap},
    {"-POOL", AddPool},                              {"-DEF", AddDefinition},        {"-TAGNE", JumpIfNothingGiven},
};

bool GivePCResCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "GivePCRes");
  if (!args.Need(1)) return GameFail(engine);
  PCResList* list = CheckCreatePCResList(game.pc.get());
  if (!list) return GameFail(engine);
  ResistanceRun run{game, engine, *list};
  return ReadOptions(args, run, resistanceOptions);
}

bool PCResCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "PCRes");
  if (!args.Need(1)) return GameFail(engine);
  bool removed = false;
  while (args.More()) {
    const std::string o = args.Next()->text;
    if (o == "-REMOVEDEFS") {
      // removed becomes true as soon as any -REMOVEDEFS actually removed something.
      if (game.pc && game.pc->resists && RemovePCResDefs(*game.pc->resists)) removed = true;
    } else if (o == "-TAGNE") {
      const ScriptArg* v = args.Next("-TAGNE");
      if (!v) return GameFail(engine);
      // -TAGNE jumps and ends the command only when nothing was removed before it. Otherwise the
      // options after it are still read.
      if (!removed) {
        if (!JumpText(engine, *v, "PCRes")) return GameFail(engine);
        return true;
      }
    } else {
      return FailInvalidOption(engine, "PCRes", o.c_str());
    }
  }
  return true;
}

const GameCommandRow rows[] = {
    {cmd::GivePCMB, GivePCMBCmd, "<category> <points> <cap>", "adds morale points to the active character"},
    {cmd::GivePointCM, GivePointCMCmd, "[-GR g] [-PTS n] [-UM n] [-TYPE t] [-TAGNE tag] [-CAMOD] [-CAMAX cap]",
     "gives the active character a point-counter modifier"},
    {cmd::RemovePointCM, RemovePointCMCmd, "[-PTS n] [-NOMAX n] [-TAGNE tag]",
     "removes the active character's point-counter modifiers"},
    {cmd::GivePCRes, GivePCResCmd, "<options>", "gives the active character charge-based resistances"},
    {cmd::PCRes, PCResCmd, "-REMOVEDEFS|-TAGNE tag ...",
     "removes the active character's resistance definitions"},
};
}  // namespace

// The span refers to the static table above.
std::span<const GameCommandRow> ModifierCommandRows() { return rows; }
