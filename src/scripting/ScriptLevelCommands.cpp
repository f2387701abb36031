// Script-level commands: ScriptVal, Script, RunCommands,
// RunTemplateCommands, CheckScriptType and CheckMapLoadType.
#include "scripting/ScriptLevelCommands.h"

#include <cstring>
#include <string>
#include <vector>

#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptLoader.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"

namespace {
// N with "+n" / "-n": deliberate 32-bit wrapping arithmetic.
int32_t AdjustNumber(int32_t n, const ScriptArg& v) {
  // A leading '+' or '-' adjusts N by the number after the sign, using unsigned arithmetic so
  // overflow wraps: N=10 with "-3" gives 7, and N=2147483647 with "+1" gives -2147483648. Any
  // other text replaces N with its number. As a result, "-5" subtracts 5 and cannot set N to -5
  // directly.
  if (v.text[0] == '+' || v.text[0] == '-') {
    const uint32_t amount = static_cast<uint32_t>(ScriptArg(v.text.substr(1)).number);
    const uint32_t u = static_cast<uint32_t>(n);
    return static_cast<int32_t>(v.text[0] == '+' ? u + amount : u - amount);
  }
  return v.number;
}

// Guards the nesting of RunCommands and RunTemplateCommands.
struct CommandNesting {
  ScriptContext& game;
  bool ok;
  // The counter is incremented before the limit test, and the destructor always decrements it, so
  // it is restored even when ok is false. Callers must check ok before doing any work.
  explicit CommandNesting(ScriptContext& g) : game(g), ok(++g.commandNesting <= ScriptContext::MaxCommandNesting) {}
  ~CommandNesting() { --game.commandNesting; }
};

// ScriptVal: an object register O and a number register N (from TargetValue
// and NumberValue) that the options move between the script's values.
struct ValueRun {
  ScriptContext& game;
  ScriptEngine& engine;
  ScriptWorld& world;
  // o and n start as copies of TargetValue and NumberValue. Changes reach the context only through
  // the -SET...VAL options.
  ObjectRef o;
  int32_t n;
};

using ValueRow = OptionRow<ValueRun>;

bool SetActiveCharacter(ValueRun& run, ArgCursor&, const std::string&) {
  // Fails unless O refers to a party member and the world accepts it as the active character.
  if (!run.o.Is(ScriptObjectKind::PartyMember) || !run.world.SetActiveCharacter(run.o))
    return Fail(run.engine, "ScriptVal -SETACHAR", "Object is not a party member");
  return true;
}

// -SETDEFO, -SETDEFN, -GETDEFO, -GETDEFN: O or N to or from an argument of
// a Def line.
bool ReadDefLineArg(ArgCursor& args, const std::string& word, uint16_t* lineId, int32_t* index) {
  int32_t id = 0;
  if (!args.Need(2, word.c_str()) || !args.NextInt(&id) || !args.NextInt(index)) return false;
  *lineId = static_cast<uint16_t>(id);
  return true;
}

bool SetDefValue(ValueRun& run, ArgCursor& args, const std::string& word) {
  uint16_t lineId = 0;
  int32_t index = 0;
  if (!ReadDefLineArg(args, word, &lineId, &index)) return GameFail(run.engine);
  // The two options share this step: -SETDEFO writes O as object-reference text, and -SETDEFN
  // writes N as number text.
  const std::string text = word == "-SETDEFO" ? ObjectRefText(run.o) : NumberText(run.n);
  if (!run.engine.SetDefValue(lineId, index, text))
    return Fail(run.engine, ("ScriptVal " + word).c_str(), "Failed to set def command line %d arg %d to %s", lineId,
                index, text.c_str());
  return true;
}

bool GetDefValue(ValueRun& run, ArgCursor& args, const std::string& word) {
  uint16_t lineId = 0;
  int32_t index = 0;
  if (!ReadDefLineArg(args, word, &lineId, &index)) return GameFail(run.engine);
  const bool object = word == "-GETDEFO";
  const ScriptArg* value = run.engine.GetDefValue(lineId, index);
  ObjectRef read;
  // -GETDEFO needs the stored text to parse as an object reference, while -GETDEFN uses the
  // argument's number. On failure neither register changes.
  if (!value || (object && !ParseObjectRefText(value->text, &read)))
    return Fail(run.engine, ("ScriptVal " + word).c_str(), "Failed to get value from def command line %d arg %d",
                lineId, index);
  if (object)
    run.o = read;
  else
    run.n = value->number;
  return true;
}

bool GetArrayValue(ValueRun& run, ArgCursor& args, const std::string& word) {
  int32_t i = 0;
  if (!args.NextInt(&i, word.c_str())) return GameFail(run.engine);
  ObjectRef next;
  // O must be non-empty. On success O is replaced by reference i of the array it names, so
  // repeated -GETARRAYVAL options walk down nested arrays.
  if (run.o.Empty() || !run.world.GetArrayRef(run.o, i, &next))
    return Fail(run.engine, "ScriptVal -GETARRAYVAL", "Could not get reference %d", i);
  run.o = next;
  return true;
}

bool CreatureToPosition(ValueRun& run, ArgCursor&, const std::string&) {
  ScriptContext& game = run.game;
  int x = 0, y = 0;
  // Reads CreatureValue rather than O, so a script must use -SETCREATUREVAL first to act on O.
  // Coordinates are cut to 16 bits.
  if (!game.creatureValue.Is(ScriptObjectKind::Creature) || !run.world.CreaturePosition(game.creatureValue, &x, &y))
    return Fail(run.engine, "ScriptVal -CREATURETOPOS", "Creature value undefined");
  game.positionX = static_cast<int16_t>(x);
  game.positionY = static_cast<int16_t>(y);
  return true;
}

bool PositionToCreature(ValueRun& run, ArgCursor&, const std::string&) {
  ScriptContext& game = run.game;
  if (!game.creatureValue.Is(ScriptObjectKind::Creature) ||
      !run.world.SetCreaturePosition(game.creatureValue, game.positionX, game.positionY))
    return Fail(run.engine, "ScriptVal -POSTOCREATURE", "Creature value undefined");
  return true;
}

bool SetNumber(ValueRun& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* v = args.Next(word.c_str());
  if (!v) return GameFail(run.engine);
  run.n = AdjustNumber(run.n, *v);
  return true;
}

bool GetFlagValue(ValueRun& run, ArgCursor& args, const std::string& word) {
  int32_t flag = 0;
  if (!args.NextInt(&flag, word.c_str())) return GameFail(run.engine);
  uint8_t v = 0;
  // Flags hold one byte. -SETFLAG stores only the low 8 bits of N, so 300 becomes 44.
  if (!run.world.GetFlag(flag, &v)) return Fail(run.engine, "ScriptVal -GETFLAG", "Could not get value");
  run.n = v;
  return true;
}

bool SetFlagValue(ValueRun& run, ArgCursor& args, const std::string& word) {
  int32_t flag = 0;
  if (!args.NextInt(&flag, word.c_str())) return GameFail(run.engine);
  if (!run.world.SetFlag(flag, static_cast<uint8_t>(run.n)))
    return Fail(run.engine, "ScriptVal -SETFLAG", "Could not set new value for flag %d", flag);
  return true;
}

bool GetKeyword(ValueRun& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* w = args.Next(word.c_str());
  if (!w) return GameFail(run.engine);
  run.n = run.engine.MatchKeyword(w->c_str());
  return true;
}

bool SetKeyword(ValueRun& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* w = args.Next(word.c_str());
  if (!w) return GameFail(run.engine);
  // The keyword's value is N cut to 16 bits.
  if (!run.engine.AddKeyword(w->text, static_cast<uint16_t>(run.n)))
    return Fail(run.engine, "ScriptVal -SETKEYWORD", "Could not add keyword \"%s\"", w->c_str());
  return true;
}

bool CheckNumber(ValueRun& run, ArgCursor& args, const std::string& word) {
  // Need(3) guarantees that the three Next() calls below are non-null. The condition is parsed
  // only after the range and tag are consumed, and the jump to the tag happens only when the
  // condition holds for N.
  if (!args.Need(3, word.c_str())) return GameFail(run.engine);
  const ScriptArg& condition = *args.Next();
  const ValueRange range = ParseRange(args.Next()->c_str());
  const ScriptArg& tag = *args.Next();
  Condition c;
  if (!ParseCondition(condition.c_str(), &c))
    return Fail(run.engine, "ScriptVal -CHECKN", "Unknown condition: %s", condition.c_str());
  if (TestCondition(c, run.n, range) && !JumpText(run.engine, tag, "ScriptVal -CHECKN")) return GameFail(run.engine);
  return true;
}

// ReadOptions runs these options left to right on the same registers, so order matters. For
// example, "-GETNUMBERVAL -SETN +1 -SETNUMBERVAL" increments NumberValue by one.
const ValueRow valueOptions[] = {
    {"-GETTARGETVAL", [](ValueRun& r, ArgCursor&, const std::string&) { r.o = r.game.targetValue; return true; }},
    {"-SETTARGETVAL", [](ValueRun& r, ArgCursor&, const std::string&) { r.game.targetValue = r.o; return true; }},
    {"-GETCREATUREVAL", [](ValueRun& r, ArgCursor&, const std::string&) { r.o = r.game.creatureValue; return true; }},
    {"-SETCREATUREVAL", [](ValueRun& r, ArgCursor&, const std::string&) { r.game.creatureValue = r.o; return true; }},
    {"-GETACHAR", [](ValueRun& r, ArgCursor&, const std::string&) { r.o = r.world.ActiveCharacter(); return true; }},
    {"-SETACHAR", SetActiveCharacter},
    {"-SETDEFO", SetDefValue},
    {"-SETDEFN", SetDefValue},
    {"-GETDEFO", GetDefValue},
    {"-GETDEFN", GetDefValue},
    {"-GETARRAYVAL", GetArrayValue},
    {"-CREATURETOPOS", CreatureToPosition},
    {"-POSTOCREATURE", PositionToCreature},
    {"-SETN", SetNumber},
    {"-GETNUMBERVAL", [](ValueRun& r, ArgCursor&, const std::string&) { r.n = r.game.numberValue; return true; }},
    {"-SETNUMBERVAL", [](ValueRun& r, ArgCursor&, const std::string&) { r.game.numberValue = r.n; return true; }},
    {"-GETAMOUNTVAL", [](ValueRun& r, ArgCursor&, const std::string&) { r.n = r.game.amountValue; return true; }},
    {"-SETAMOUNTVAL", [](ValueRun& r, ArgCursor&, const std::string&) { r.game.amountValue = r.n; return true; }},
    {"-GETFLAG", GetFlagValue},
    {"-SETFLAG", SetFlagValue},
    {"-GETKEYWORD", GetKeyword},
    {"-SETKEYWORD", SetKeyword},
    {"-CHECKN", CheckNumber},
    {"-DISPLAYN", [](ValueRun& r, ArgCursor&, const std::string&) { Print("%d", r.n); return true; }},
};

bool ScriptValCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "ScriptVal");
  if (!args.Need(1)) return GameFail(engine);
  // At least one option is required. The registers start from TargetValue and NumberValue, so an
  // option such as -SETN without a preceding -GET works on NumberValue.
  ValueRun run{game, engine, game.World(), game.targetValue, game.numberValue};
  return ReadOptions(args, run, valueOptions);
}

bool ContextTestCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  // Both CheckScriptType and CheckMapLoadType come here and are told apart by the line's command.
  const bool scriptType = line.command == cmd::CheckScriptType;
  const char* name = scriptType ? "CheckScriptType" : "CheckMapLoadType";
  ArgCursor args(line, name);
  if (!args.Need(2)) return GameFail(engine);
  const ScriptArg& word = *args.Next();
  const int32_t tag = args.Next()->number;
  uint8_t wanted = 0;
  bool negate = false;
  if (scriptType) {
    if (!ParseScriptType(word.c_str(), &wanted)) {
      return Fail(engine, "CheckScriptType", "Unknown type: %s", word.c_str());
    }
    // -NOT may repeat and is accepted only by CheckScriptType. CheckMapLoadType reads nothing
    // after the tag.
    while (args.More()) {
      const ScriptArg& o = *args.Next();
      if (o.text != "-NOT") return FailInvalidOption(engine, "CheckScriptType", o.c_str());
      negate = true;
    }
  } else {
    // The matching word's index is the load type compared with MapLoadType(): NONE 0, LOADGAME 1,
    // STARTGAME 2.
    static const char* const words[] = {"NONE", "LOADGAME", "STARTGAME"};
    int found = -1;
    for (int i = 0; i < 3; ++i)
      if (word.text == words[i]) found = i;
    if (found < 0) return Fail(engine, "CheckMapLoadType", "Unknown type: %s", word.c_str());
    wanted = static_cast<uint8_t>(found);
  }
  const uint8_t current = scriptType ? game.scriptType : game.World().MapLoadType();
  // Jumps when the match differs from negate. For example, current 1 and wanted 1 with -NOT gives
  // true != true, so there is no jump.
  if ((current == wanted) != negate && !JumpNumeric(engine, tag, name)) return GameFail(engine);
  return true;
}

bool ScriptCallCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "Script");
  // The first argument is the script name, and every later word must be one of the three options.
  const ScriptArg* name = args.Next();
  if (!name) return GameFail(engine);
  uint8_t sflag = 0;
  bool byFileName = false, getState = false;
  while (args.More()) {
    const ScriptArg& o = *args.Next();
    if (o.text == "-SFLAG") {
      const ScriptArg* v = args.Next("-SFLAG");
      if (!v) return GameFail(engine);
      // "C" passes the caller's sflag on, and any other value is cut to 8 bits. Without -SFLAG the
      // called script runs with sflag 0.
      sflag = v->text == "C" ? game.sflag : static_cast<uint8_t>(v->number);
    } else if (o.text == "-FN") {
      byFileName = true;
    } else if (o.text == "-GETSTATE") {
      getState = true;
    } else {
      return FailInvalidOption(engine, "Script", o.c_str());
    }
  }
  // The caller's sflag and redrawMode are saved and restored whether the call succeeds or not, so
  // the called script cannot change them for the caller. It does inherit scriptType.
  const uint8_t callerSflag = game.sflag;
  const uint8_t callerRedraw = game.redrawMode;
  game.sflag = sflag;
  const bool ok = byFileName ? RunScriptFPName(game, name->text, game.scriptType, false)
                             : RunScriptFPSuffix(game, name->text, game.scriptType, false);
  game.sflag = callerSflag;
  game.redrawMode = callerRedraw;
  if (!ok) return Fail(engine, "Script", "Failed to run script %s", name->c_str());
  // lastResult is copied only after a successful call and only with -GETSTATE.
  if (getState) engine.resultState = game.lastResult;
  return true;
}

bool RunCommandsCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  if (line.ArgCount() < 1) {
    PrintUnderrun("Command", nullptr);
    return GameFail(engine);
  }
  // RunCommands and RunTemplateCommands share one depth counter, so lines that call each other
  // stop at MaxCommandNesting.
  CommandNesting nesting(game);
  if (!nesting.ok) return Fail(engine, "Command", "Calls nested too deeply (%d)", ScriptContext::MaxCommandNesting);
  for (int i = 0; i < line.ArgCount(); ++i) {
    const ScriptArg& tag = line.args[static_cast<size_t>(i)];
    // Tags run in order and the first failure stops the rest, but lines already run keep their
    // effects. Tags are cut to 16 bits before lookup.
    if (IsOptionWord(tag)) return FailInvalidOption(engine, "Command", tag.c_str());
    ScriptLine* target = engine.FindLine(static_cast<uint16_t>(tag.number));
    if (!target) return Fail(engine, "Command", "Invalid tag %d", static_cast<uint16_t>(tag.number));
    if (!RunScriptCommand(game, engine, *target, false)) return Fail(engine, "Command", "Called command failed");
  }
  return true;
}

// A group of template arguments: `count` texts of `source` from `start`
// (for a group taken from a line, everything from `start` on).
struct TemplateGroup {
  // source points into a line's argument vector, so that line must outlive the group.
  const std::vector<ScriptArg>* source = nullptr;
  int start = 0;
  int count = 0;
  // number is the value substituted for "$COUNT".
  int number = 0;  // "$COUNT"
};

// 1: ran and the script goes on here; 2: the template jumped (the command
// ends); 0: failure (messages written).
int RunTemplate(ScriptContext& game, ScriptEngine& engine, const ScriptLine* tmpl, const TemplateGroup& g) {
  // The template is null when a group fills before any -SETCOMMAND or -COMMAND has named one.
  if (!tmpl) {
    PrintLine("SCRIPT ERRR (RunTemplateCommands): Command undefined");
    return 0;
  }
  // Substitution works on a copy, so the template line keeps its placeholders for the next group.
  ScriptLine copy;
  copy.id = tmpl->id;
  copy.command = tmpl->command;
  copy.args.reserve(tmpl->args.size());
  for (const ScriptArg& a : tmpl->args) {
    // "$ARG" alone means position 1, and "$ARGn" means position n of the group, which maps to
    // source[start + n - 1]. For example, start 4 with "$ARG2" takes args[5]. The position must
    // lie in 1..count.
    if (a.text.compare(0, 4, "$ARG") == 0) {
      const int pos = a.text.size() > 4 ? ScriptArg(a.text.substr(4)).number : 1;
      if (pos < 1 || pos > g.count || !g.source) {
        PrintLine("SCRIPT ERRR (RunTemplateCommands): Arg %d out of range", pos);
        return 0;
      }
      copy.args.push_back((*g.source)[static_cast<size_t>(g.start + pos - 1)]);
    } else if (a.text == "$COUNT") {
      copy.args.emplace_back(NumberText(g.number));
    } else {
      copy.args.push_back(a);
    }
  }
  // A jump shows up as a change of the engine's next index. A halt also counts, and either one
  // ends the template loop.
  const int before = engine.NextIndex();
  if (!RunScriptCommand(game, engine, copy, false)) {
    PrintLine("SCRIPT ERROR (RunTemplateCommands): Called command failed");
    return 0;
  }
  return engine.NextIndex() != before || engine.Halted() ? 2 : 1;
}

// RunTemplateCommands: a template line run once per group of plain
// arguments, with "$ARGn" and "$COUNT" filled from the group.
struct TemplateRun {
  ScriptContext& game;
  ScriptEngine& engine;
  ScriptLine& line;
  const ScriptLine* tmpl = nullptr;
  // k is the group size set by -ARGS.
  int k = 0;            // arguments per group; 0 until -ARGS
  int groupStart = -1;  // first plain argument after -ARGS
  int collected = 0;    // plain arguments of the group being collected
  // groupsMet counts the groups collected from this line since the last -ARGS, and -PROMPT offers
  // choices from 1 to this count.
  int groupsMet = 0;
  TemplateGroup current = {};
};

// Runs the template on the current group; a template that jumped ends the
// command.
bool RunCurrentGroup(TemplateRun& run, ArgCursor& args) {
  const int r = RunTemplate(run.game, run.engine, run.tmpl, run.current);
  if (r == 0) return GameFail(run.engine);
  // SkipRest makes args.More() false, so ReadOptions stops after this step returns.
  if (r == 2) args.SkipRest();
  return true;
}

// -SETCOMMAND and -COMMAND: the template line; -COMMAND also runs it.
bool SetTemplate(TemplateRun& run, ArgCursor& args, const std::string& word) {
  int32_t tag = 0;
  if (!args.NextInt(&tag, word.c_str())) return GameFail(run.engine);
  run.tmpl = run.engine.FindLine(static_cast<uint16_t>(tag));
  if (!run.tmpl) return Fail(run.engine, "RunTemplateCommands", "Invalid tag %d", static_cast<uint16_t>(tag));
  // -COMMAND runs the template on whatever group is current. That may be one set by -PROMPT or
  // -GETARGCOMMAND, or an empty group where any "$ARG" fails.
  return word != "-COMMAND" || RunCurrentGroup(run, args);
}

bool SetGroupSize(TemplateRun& run, ArgCursor& args, const std::string&) {
  int32_t n = 0;
  if (!args.NextInt(&n, "-ARGS")) return GameFail(run.engine);
  if (n < 1) return Fail(run.engine, "RunTemplateCommands -ARGS", "Invalid number of args %d", n);
  run.k = n;
  // Groups start at the cursor position just after the -ARGS number, and collection restarts from
  // zero.
  run.groupStart = args.Position();
  run.collected = 0;
  run.groupsMet = 0;
  return true;
}

// Where the n-th group (from 1) among the plain arguments after -ARGS starts.
int GroupPosition(const ScriptLine& line, int groupStart, int k, int choice) {
  // Replays the line from groupStart, skipping option words together with their values
  // (-GETARGCOMMAND has none), and counts plain words in groups of k. With k=2 and "a b -PROMPT
  // txt c d", choice 2 stops at the position of c. This word list must match the options that take
  // a value.
  int seen = 0, pos = groupStart, inGroup = 0;
  for (; pos < line.ArgCount(); ++pos) {
    const std::string& t = line.args[static_cast<size_t>(pos)].text;
    if (t == "-SETCOMMAND" || t == "-COMMAND" || t == "-ARGS" || t == "-PROMPT") {
      ++pos;  // and its value
      continue;
    }
    if (t == "-GETARGCOMMAND") continue;
    // Stops at the first word of the chosen group, that is, when no group is half counted and
    // choice - 1 groups have been passed.
    if (inGroup == 0 && seen == choice - 1) break;
    if (++inGroup == k) {
      inGroup = 0;
      ++seen;
    }
  }
  return pos;
}

// The player picks one of the groups met so far; no valid choice ends the
// command.
bool PromptGroup(TemplateRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* text = args.Next("-PROMPT");
  if (!text) return GameFail(run.engine);
  if (run.k == 0) return Fail(run.engine, "RunTemplateCommands -PROMPT", "Preceding -ARGS command not set");
  Print("%s", text->c_str());
  // A choice outside 1..groupsMet ends the command as a success. A valid choice only selects the
  // group; a later -COMMAND runs it.
  const char* input = ScriptInputOutput().inputLine(0);
  const int32_t choice = input ? ScriptArg(input).number : 0;
  if (choice < 1 || choice > run.groupsMet) {
    args.SkipRest();
    return true;
  }
  run.current.source = &run.line.args;
  run.current.start = GroupPosition(run.line, run.groupStart, run.k, choice);
  run.current.count = run.k;
  run.current.number = choice;
  return true;
}

// The group is the arguments of the line TargetValue names, from
// NumberValue on.
bool GroupFromTarget(TemplateRun& run, ArgCursor&, const std::string&) {
  ScriptLine* source = ResolveScriptLine(run.game.targetValue);
  if (!source) return Fail(run.engine, "RunTemplateCommands -GETARGCOMMAND", "Script target object not set");
  // A negative NumberValue gives an empty group at the end of the arguments, and a start beyond
  // the end is clamped to it. For example, 5 arguments with NumberValue 2 give arguments 2 to 4,
  // count 3, and $COUNT 1.
  const int start = run.game.numberValue < 0 ? source->ArgCount() : run.game.numberValue;
  TemplateGroup& g = run.current;
  g.source = &source->args;
  g.start = start > source->ArgCount() ? source->ArgCount() : start;
  g.count = source->ArgCount() - g.start;
  g.number = 1;
  return true;
}

// A plain argument joins the group being collected; a full group runs the
// template.
bool CollectArgument(TemplateRun& run, ArgCursor& args, const std::string& word) {
  // Receives every word that has no option row. Only plain values are accepted here.
  if (IsOptionWord(word)) return FailInvalidOption(run.engine, "RunTemplateCommands", word.c_str());
  // Before any -ARGS the group size is 1, so each plain word runs the template on its own.
  const int size = run.k > 0 ? run.k : 1;
  if (run.collected == 0) {
    run.current.source = &run.line.args;
    // The cursor has already passed the word, so the group starts at Position() - 1.
    run.current.start = args.Position() - 1;
  }
  // The template runs only when a group is full, so a partial group at the end of the line never
  // runs.
  if (++run.collected < size) return true;
  run.collected = 0;
  run.current.count = size;
  // $COUNT is the group's number among those collected, counting from 1.
  run.current.number = ++run.groupsMet;
  return RunCurrentGroup(run, args);
}

const OptionRow<TemplateRun> templateOptions[] = {
    {"-SETCOMMAND", SetTemplate}, {"-COMMAND", SetTemplate},         {"-ARGS", SetGroupSize},
    {"-PROMPT", PromptGroup},     {"-GETARGCOMMAND", GroupFromTarget},
};

bool RunTemplateCommandsCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  if (line.ArgCount() < 1) {
    PrintUnderrun("RunTemplateCommands", nullptr);
    return GameFail(engine);
  }
  CommandNesting nesting(game);
  if (!nesting.ok) {
    return Fail(engine, "RunTemplateCommands", "Calls nested too deeply (%d)", ScriptContext::MaxCommandNesting);
  }
  ArgCursor args(line, "RunTemplateCommands");
  TemplateRun run{game, engine, line};
  // Each plain word goes to CollectArgument, while option words reach their rows.
  return ReadOptions(args, run, templateOptions, CollectArgument);
}

// Each row gives the command id, its handler, its usage, and a one-line meaning.
const GameCommandRow rows[] = {
    {cmd::ScriptVal, ScriptValCommand, "<option> ...",
     "reads and sets the script values (target, creature, position, number, amount) as the options say"},
    {cmd::CheckScriptType, ContextTestCommand, "<type> <tag> [-NOT]",
     "jumps when the script was started for that reason (CONV, TRIGGER, START, EXIT, USE, LOOK, RENC, POWER, NONE)"},
    {cmd::CheckMapLoadType, ContextTestCommand, "NONE|LOADGAME|STARTGAME <tag>",
     "jumps when the map was entered that way"},
    {cmd::Script, ScriptCallCommand, "<name> [-SFLAG <value>|C] [-FN] [-GETSTATE]",
     "runs another script (script<name>.dat, or the file <name> with -FN)"},
    {cmd::RunCommands, RunCommandsCommand, "<tag> [<tag> ...]",
     "runs the lines with those tags of this script, one after the other"},
    {cmd::RunTemplateCommands, RunTemplateCommandsCommand, "<tag> <options and values>",
     "runs one template line several times with its arguments filled in"},
};
}  // namespace

// The span covers a static array, so it stays valid for the whole run.
std::span<const GameCommandRow> ScriptLevelCommandRows() { return rows; }
