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
  // The tag's jump target as written, with a leading "!" removed by Read.
  std::string text;
  bool invert = false;
  // Set once a -TAG was read; FinishGive jumps only then.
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
  // The flag gets 1 after a give, the code VerifyCSpell returned after a refused spell, and
  // otherwise 0, narrowed to 8 bits.
  if (resultFlag) context.sflag = uint8_t(result);
  // A plain tag jumps when no verification failed, and a "!" tag jumps when one did: failed equal
  // to invert picks the case. A jump that cannot be made fails the game.
  if (tag.set && failed == tag.invert && !JumpText(engine, ScriptArg(tag.text), command)) return GameFail(engine);
  return true;
}

// The state of both Give commands while their options are read.
struct GiveRun {
  CGame& game;
  ScriptEngine& engine;
  int32_t id = 0;  // GiveCSpells -ID
  // 1 after a spell was given, or the code VerifyCSpell returned when it refused a spell.
  int result = 0;
  bool failed = false;  // a verification failed: the options after it are not read
  // -VERIFY and -GIVE of GiveCSpellsEx mean verify only, or give without verifying; -RESULTFLAG
  // copies result into the script flag.
  bool resultFlag = false, verifyOnly = false, giveOnly = false;
  SpellTag tag = {};

  // Whether the active character may learn the spell; when not, the
  // verification failed with its result.
  bool Learnable(int spell) {
    // With no active character the check counts as SpellUndefined, so the command reports a failed
    // verification instead of stopping.
    const int check = game.pc ? VerifyCSpell(game, *game.pc, uint16_t(spell)) : SpellUndefined;
    if (check == SpellLearnable) return true;
    result = check;
    failed = true;
    return false;
  }
  bool Give(int spell, const char* command) {
    // No active character, or a refused append, stops the command with an error rather than a
    // failed verification, and result keeps its old value.
    if (!game.pc || !AddKnownSpell(*game.pc, uint16_t(spell)))
      return Fail(engine, command, "Could not append new spell to list");
    result = 1;
    return true;
  }
};

bool ReadSpellTag(GiveRun& run, ArgCursor& args, const std::string&) {
  // The word after -TAG is its value; a second -TAG replaces the first.
  const ScriptArg* t = args.Next("-TAG");
  if (!t) return GameFail(run.engine);
  run.tag.Read(*t);
  return true;
}

bool VerifySpell(GiveRun& run, ArgCursor& args, const std::string&) {
  // id is 0 until a nonzero -ID has been read, so -VERIFY without one is an error.
  if (run.id == 0) return Fail(run.engine, "GiveCSpells -VERIFY", "ID undefined");
  // On a refused spell EndOptions decides the return, and FinishGive later sees failed set.
  return run.Learnable(run.id) || EndOptions(args);
}

bool GiveSpell(GiveRun& run, ArgCursor&, const std::string&) {
  // -GIVE does not verify; a -VERIFY given before it does the checking.
  if (run.id == 0) return Fail(run.engine, "GiveCSpells -GIVE", "ID undefined");
  return run.Give(run.id, "GiveCSpells -GIVE");
}

const OptionRow<GiveRun> giveOptions[] = {
    {"-ID", ReadsNumber<&GiveRun::id>},  {"-VERIFY", VerifySpell}, {"-TAG", ReadSpellTag},
    {"-GIVE", GiveSpell},                {"-RESULTFLAG", SetsFlag<&GiveRun::resultFlag>},
};

bool GiveCSpellsCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "GiveCSpells");
  GiveRun run{ScriptGame(context), engine};
  // A false return from ReadOptions stops the command before any flag is set or jump made.
  if (!ReadOptions(args, run, giveOptions)) return false;
  return FinishGive(context, engine, run.tag, run.resultFlag, run.result, run.failed, "GiveCSpells");
}

// A spell ID of GiveCSpellsEx: verified unless -GIVE, given unless -VERIFY.
bool VerifyAndGive(GiveRun& run, ArgCursor& args, const std::string& word) {
  // An option word reaching this handler is refused rather than read as a spell ID.
  if (IsOptionWord(word)) return FailInvalidOption(run.engine, "GiveCSpellsEx", word.c_str());
  const int32_t id = ScriptArg(word).number;
  // IDs are narrowed to 16 bits, so only 1 to 65535 are accepted; 0 or 70000 fails.
  if (id <= 0 || id > 65535) return Fail(run.engine, "GiveCSpellsEx", "ID undefined");
  // The first refused ID ends the list: with GiveCSpellsEx 4 9 12 and 9 not learnable, 4 is given
  // and 12 is neither verified nor given.
  if (!run.giveOnly && !run.Learnable(id)) return EndOptions(args);
  // With both -VERIFY and -GIVE nothing is verified or given; only the ID range is checked.
  return run.verifyOnly || run.Give(id, "GiveCSpells");
}

const OptionRow<GiveRun> giveExOptions[] = {
    {"-VERIFY", SetsFlag<&GiveRun::verifyOnly>},      {"-GIVE", SetsFlag<&GiveRun::giveOnly>},
    {"-RESULTFLAG", SetsFlag<&GiveRun::resultFlag>}, {"-TAG", ReadSpellTag},
};

bool GiveCSpellsExCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "GiveCSpellsEx");
  GiveRun run{ScriptGame(context), engine};
  // VerifyAndGive receives the words that are not among giveExOptions, the spell IDs.
  if (!ReadOptions(args, run, giveExOptions, VerifyAndGive)) return false;
  return FinishGive(context, engine, run.tag, run.resultFlag, run.result, run.failed, "GiveCSpellsEx");
}

bool CheckSPCostCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckSPCost");
  int32_t spell = 0, tag = 0;
  // Spell, condition, value and tag are positional and all required; each is read only if the one
  // before it was.
  const ScriptArg* condition = args.NextInt(&spell) ? args.Next() : nullptr;
  const ScriptArg* value = condition ? args.Next() : nullptr;
  if (!value || !args.NextInt(&tag)) return GameFail(engine);
  // -1 marks a spell the scenario does not list, or a scenario with no spell table.
  long long cost = -1;
  if (const CSpell* s = game.scenario.cspells ? game.scenario.cspells->Find(spell) : nullptr) cost = s->cost;
  while (const ScriptArg* o = args.More() ? args.Next() : nullptr) {
    int32_t m = 0;
    // Only a word other than -MULT prints the invalid-option message here; a -MULT with no number
    // fails without it.
    if (o->text != "-MULT" || !args.NextInt(&m, "-MULT")) {
      if (o->text != "-MULT") PrintLine("SCRIPT ERROR (CheckSPCost): Invalid option: %s", o->text.c_str());
      return GameFail(engine);
    }
    // Each -MULT multiplies the cost by its number taken as an 8-bit unsigned value: cost 5 with
    // -MULT 2 -MULT 3 becomes 30.
    if (cost >= 0) cost *= uint8_t(m);
  }
  Condition c;
  // The condition is parsed even when the cost is unknown, so a bad condition is reported for any
  // spell.
  if (!ParseCondition(condition->c_str(), &c)) {
    return Fail(engine, "CheckSPCost", "Unknown condition: %s", condition->c_str());
  }
  // An unknown spell or a missing active character ends the command without a jump.
  if (cost < 0 || !game.pc) return true;  // no complex spells, or no such spell
  ValueRange against;
  // SP and SPM compare against the character's current or maximum points as a one-value range; any
  // other word is parsed as a range.
  if (value->text == "SP") against.lo = against.hi = game.pc->sp;
  else if (value->text == "SPM") against.lo = against.hi = game.pc->spMax;
  else against = ParseRange(value->c_str());
  // The jump to the numeric tag happens only when the cost meets the condition.
  if (TestCondition(c, cost, against) && !JumpNumeric(engine, tag, "CheckSPCost")) return GameFail(engine);
  return true;
}

const GameCommandRow Rows[] = {
    {cmd::GiveCSpells, GiveCSpellsCommand, "<options>", "gives the active character spells"},
    {cmd::GiveCSpellsEx, GiveCSpellsExCommand, "[options] <spell> ...",
     "gives the active character the listed spells"},
    {cmd::CheckSPCost, CheckSPCostCommand, "<spell> <condition> <value> <tag> [-MULT m ...]",
     "jumps when the spell's point cost meets the condition"},
};
}  // namespace

std::span<const GameCommandRow> SpellCommandRows() { return Rows; }
