// The flag commands: the active character's flags (numbered from 1, one
// byte each) and the SFLAG byte of the running script.
#include <string>

#include "data/DataScan.h"
#include "scripting/FlagCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"

namespace {
// A flag number or "SFLAG".
struct FlagRef {
  // When set, the reference is the script's SFLAG byte and number is not used.
  bool sflag = false;
  int number = 0;
};

// With allowSflag false (SetFlag, CheckFlag, SetBFlag, CheckBFlag), the word SFLAG is not special
// and is read through its number like any other argument.
FlagRef ReadFlagRef(const ScriptArg& a, bool allowSflag) {
  FlagRef f;
  if (allowSflag && a.text == "SFLAG")
    f.sflag = true;
  else
    f.number = a.number;
  return f;
}

bool GetValue(ScriptContext& game, const FlagRef& f, uint8_t* out) {
  if (f.sflag) {
    *out = game.sflag;
    return true;
  }
  return game.World().GetFlag(f.number, out);
}

bool SetValue(ScriptContext& game, const FlagRef& f, uint8_t value) {
  if (f.sflag) {
    game.sflag = value;
    return true;
  }
  return game.World().SetFlag(f.number, value);
}

// Without a value the flag becomes 1. A value that starts with + or - changes the old value by the
// amount and stops at 0 and 255: a flag at 250 with "+10" gives 255, and a flag at 3 with "-5"
// gives 0. A plain number keeps its low 8 bits, so 300 sets 44.
bool SetFlagCmd(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "SetFlag");
  const ScriptArg* flag = args.Next();
  if (!flag) return GameFail(engine);
  const FlagRef f = ReadFlagRef(*flag, false);
  uint8_t value = 1;
  if (const ScriptArg* v = args.Peek()) {
    // Because only the first character is tested, a negative number such as -3 is read as
    // "subtract 3" and not as a value to store.
    if (v->text[0] == '+' || v->text[0] == '-') {
      uint8_t old = 0;
      if (!GetValue(game, f, &old)) return Fail(engine, "SetFlag", "Could not get value of flag %d", f.number);
      // The amount after the sign; the sum stops at 0 and 255.
      const int64_t amount = datascan::TextToInt(v->text.c_str() + 1);
      int64_t n = v->text[0] == '+' ? old + amount : old - amount;
      value = static_cast<uint8_t>(n < 0 ? 0 : n > 255 ? 255 : n);
    } else {
      value = static_cast<uint8_t>(v->number);
    }
  }
  if (!SetValue(game, f, value)) return Fail(engine, "SetFlag", "Could not set new value for flag %d", f.number);
  return true;
}

bool CheckFlagCmd(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "CheckFlag");
  // Need(3) ensures the three Next() calls below return arguments.
  if (!args.Need(3)) return GameFail(engine);
  const FlagRef f = ReadFlagRef(*args.Next(), false);
  // Only the low 8 bits of the value are compared, so 257 matches a flag holding 1.
  const uint8_t wanted = static_cast<uint8_t>(args.Next()->number);
  const ScriptArg& tag = *args.Next();
  uint8_t value = 0;
  if (!GetValue(game, f, &value)) return Fail(engine, "CheckFlag", "Could not get value of flag %d", f.number);
  if (value == wanted && !JumpText(engine, tag, "CheckFlag")) return GameFail(engine);
  return true;
}

// The flag may be SFLAG. The condition word is checked after the range is parsed, and an unknown
// condition fails the line. A true test jumps; a false one lets the script go on.
bool CCheckFlagCmd(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "CCheckFlag");
  if (!args.Need(4)) return GameFail(engine);
  const FlagRef f = ReadFlagRef(*args.Next(), true);
  const ScriptArg& condition = *args.Next();
  const ValueRange range = ParseRange(args.Next()->c_str());
  const ScriptArg& tag = *args.Next();
  Condition c;
  if (!ParseCondition(condition.c_str(), &c)) {
    return Fail(engine, "CCheckFlag", "Unknown condition: %s", condition.c_str());
  }
  uint8_t value = 0;
  if (!GetValue(game, f, &value)) return Fail(engine, "CCheckFlag", "Could not get value");
  if (TestCondition(c, value, range) && !JumpText(engine, tag, "CCheckFlag")) return GameFail(engine);
  return true;
}

// After the flag come value/tag pairs compared against the flag's value. The first equal value
// jumps to its tag, and no match lets the script go on. For example, with the flag at 2, "1 10 2
// 20" jumps to 20. A matching last value that has no tag fails.
bool CheckFlagSwitchCmd(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "CheckFlagSwitch");
  const ScriptArg* flag = args.Next();
  if (!flag) return GameFail(engine);
  const FlagRef f = ReadFlagRef(*flag, true);
  uint8_t value = 0;
  if (!GetValue(game, f, &value)) return Fail(engine, "CheckFlagSwitch", "Could not get value");
  while (args.More()) {
    const uint8_t v = static_cast<uint8_t>(args.Next()->number);
    if (v != value) {
      // Steps over the tag of a pair whose value did not match.
      if (args.More()) args.Next();
      continue;
    }
    const ScriptArg* tag = args.Next();
    if (!tag) return GameFail(engine);
    if (!JumpText(engine, *tag, "CheckFlagSwitch")) return GameFail(engine);
    return true;
  }
  return true;
}

// Bits count from 1, and bit 1 is the lowest, since masks are built as 1 << (bit - 1).
bool BitInRange(int bit) { return bit >= 1 && bit <= 8; }

// The optional third argument decides: a leading ! flips the bit, no argument or a nonzero number
// sets it, and 0 clears it. For example, a flag at 0x05 with bit 3 and "!" becomes 0x01.
bool SetBFlagCmd(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "SetBFlag");
  if (!args.Need(2)) return GameFail(engine);
  const FlagRef f = ReadFlagRef(*args.Next(), false);
  const int bit = args.Next()->number;
  if (!BitInRange(bit)) return Fail(engine, "SetBFlag", "Bit %d out of range", bit);
  uint8_t value = 0;
  if (!GetValue(game, f, &value)) return Fail(engine, "SetBFlag", "Could not get value of flag %d", f.number);
  const uint8_t mask = static_cast<uint8_t>(1u << (bit - 1));
  const ScriptArg* v = args.Peek();
  if (v && v->text[0] == '!')
    value ^= mask;
  else if (!v || v->number != 0)
    value |= mask;
  else
    value &= static_cast<uint8_t>(~mask);
  if (!SetValue(game, f, value)) return Fail(engine, "SetBFlag", "Could not set new value for flag %d", f.number);
  return true;
}

bool CheckBFlagCmd(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "CheckBFlag");
  if (!args.Need(4)) return GameFail(engine);
  const FlagRef f = ReadFlagRef(*args.Next(), false);
  const int bit = args.Next()->number;
  // The bit reads as 0 or 1, so a wanted value other than those never jumps.
  const int wanted = args.Next()->number;
  const ScriptArg& tag = *args.Next();
  if (!BitInRange(bit)) return Fail(engine, "CheckBFlag", "Bit %d out of range", bit);
  uint8_t value = 0;
  if (!GetValue(game, f, &value)) return Fail(engine, "CheckBFlag", "Could not get value of flag %d", f.number);
  const int set = (value >> (bit - 1)) & 1;
  if (set == wanted && !JumpText(engine, tag, "CheckBFlag")) return GameFail(engine);
  return true;
}

// Flag: a view of some bits of a flag (all eight until -BRANGE) that the
// options test, set and show one after another.
struct FlagRun {
  // One Flag line's shared state: the flag byte read once, the bit window lo..hi, and the result
  // of the last test. The options read and change it in turn.
  ScriptContext& game;
  ScriptEngine& engine;
  FlagRef flag;
  // Set by FlagCmd before any option runs. Store keeps it current, so an option sees the writes
  // made by the options before it.
  uint8_t raw = 0;
  int lo = 1, hi = 8;  // the bits the view stands for
  bool mark = false;   // the outcome of the last test

  // hi - lo + 1 one-bits; for lo 3 and hi 5 that is 0x07, and for the full 1..8 it is 0xFF.
  uint8_t Width() const { return static_cast<uint8_t>((1u << (hi - lo + 1)) - 1); }
  // For example, raw 0xB4 with bits 3 to 5 gives (0xB4 >> 2) & 0x07 = 5.
  uint8_t View() const { return static_cast<uint8_t>((raw >> (lo - 1)) & Width()); }
  // Writes the view back into the flag.
  bool Store(uint8_t v, const char* command) {
    const uint8_t mask = static_cast<uint8_t>(Width() << (lo - 1));
    // Bits of v beyond the window's width are dropped, and bits outside the window keep their
    // values. For example, raw 0xB4 with bits 3 to 5 and v = 2 gives (0xB4 & 0xE3) | 0x08 = 0xA8.
    raw = static_cast<uint8_t>((raw & ~mask) | ((v << (lo - 1)) & mask));
    if (SetValue(game, flag, raw)) return true;
    return Fail(engine, command, "Could not set new value for flag %d", flag.number);
  }
};

// The test is made on the view, not the whole byte. It only sets mark; the jump happens at a later
// -TAG.
bool FlagCheck(FlagRun& run, ArgCursor& args, const std::string&) {
  if (!args.Need(2, "-CHECK")) return GameFail(run.engine);
  const ScriptArg& condition = *args.Next();
  const ValueRange range = ParseRange(args.Next()->c_str());
  Condition c;
  if (!ParseCondition(condition.c_str(), &c))
    return Fail(run.engine, "Flag -CHECK", "Unknown condition: %s", condition.c_str());
  run.mark = TestCondition(c, run.View(), range);
  return true;
}

// -CHECKBIT and -SETBIT: a bit of the view and 0 or 1.
bool FlagBit(FlagRun& run, ArgCursor& args, const std::string& word) {
  if (!args.Need(2, word.c_str())) return GameFail(run.engine);
  const int bit = args.Next()->number;
  const int value = args.Next()->number;
  const std::string command = "Flag " + word;
  if (!BitInRange(bit)) return Fail(run.engine, command.c_str(), "Invalid bit %d (must be 1-8)", bit);
  if (value != 0 && value != 1) return Fail(run.engine, command.c_str(), "Invalid value %d (must be 0-1)", value);
  if (word == "-CHECKBIT") {
    run.mark = ((run.View() >> (bit - 1)) & 1) == value;
    return true;
  }
  const uint8_t mask = static_cast<uint8_t>(1u << (bit - 1));
  const uint8_t v = value ? static_cast<uint8_t>(run.View() | mask) : static_cast<uint8_t>(run.View() & ~mask);
  return run.Store(v, "Flag -SETBIT");
}

bool FlagNot(FlagRun& run, ArgCursor&, const std::string&) {
  run.mark = !run.mark;
  return true;
}

// mark starts false, so a -TAG before any test never jumps. One test can drive several -TAGs.
bool FlagTag(FlagRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* tag = args.Next("-TAG");
  if (!tag) return GameFail(run.engine);
  if (run.mark && !JumpText(run.engine, *tag, "Flag -TAG")) return GameFail(run.engine);
  return true;
}

// Only narrows the view for the options after it; the flag byte itself is unchanged.
bool FlagBitRange(FlagRun& run, ArgCursor& args, const std::string&) {
  if (!args.Need(2, "-BRANGE")) return GameFail(run.engine);
  const int l = args.Next()->number;
  const int h = args.Next()->number;
  const char* command = "Flag -BRANGE";
  if (!BitInRange(l)) return Fail(run.engine, command, "Invalid lower bit %d (must be 1-8)", l);
  if (!BitInRange(h)) return Fail(run.engine, command, "Invalid upper bit %d (must be 1-8)", h);
  if (l > h)
    return Fail(run.engine, command, "Invalid lower bit %d (may not be greater than upper bit %d)", l, h);
  run.lo = l;
  run.hi = h;
  return true;
}

bool FlagSet(FlagRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* v = args.Next("-SET");
  if (!v) return GameFail(run.engine);
  uint8_t n;
  // A view at 250 with "+10" gives 260, which is stored as 4; Store then keeps only the window's
  // bits.
  if (v->text[0] == '+' || v->text[0] == '-') {
    // Wraps round in 8 bits, unlike SetFlag.
    const int32_t amount = ScriptArg(v->text.substr(1)).number;
    n = static_cast<uint8_t>(v->text[0] == '+' ? run.View() + amount : run.View() - amount);
  } else {
    n = static_cast<uint8_t>(v->number);
  }
  return run.Store(n, "Flag -SET");
}

bool FlagDisplay(FlagRun& run, ArgCursor&, const std::string&) {
  // Prints the view in decimal, with no line end.
  Print("%d", run.View());
  return true;
}

// Each row pairs an option word with its handler; FlagBit appears twice, for -CHECKBIT and
// -SETBIT.
const OptionRow<FlagRun> flagOptions[] = {
    {"-CHECK", FlagCheck}, {"-CHECKBIT", FlagBit},     {"-SETBIT", FlagBit}, {"-NOT", FlagNot},
    {"-TAG", FlagTag},     {"-BRANGE", FlagBitRange}, {"-SET", FlagSet},    {"-DISPLAY", FlagDisplay},
};

bool FlagCmd(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "Flag");
  const ScriptArg* flag = args.Next();
  if (!flag) return GameFail(engine);
  FlagRun run{game, engine, ReadFlagRef(*flag, true)};
  // The flag is read once here; every option after this works on run.raw.
  if (!GetValue(game, run.flag, &run.raw)) return Fail(engine, "Flag", "Could not get value");
  return ReadOptions(args, run, flagOptions);
}

bool SetSFlagCmd(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "SetSFlag");
  const ScriptArg* v = args.Next();
  if (!v) return GameFail(engine);
  // Only the low 8 bits of the number are kept.
  game.sflag = static_cast<uint8_t>(v->number);
  return true;
}

const GameCommandRow rows[] = {
    {cmd::SetFlag, SetFlagCmd, "<flag> [value]", "sets a flag to the value (1 when none is given)"},
    {cmd::SetSFlag, SetSFlagCmd, "<value>", "sets the script's SFLAG value"},
    {cmd::CheckFlag, CheckFlagCmd, "<flag> <value> <tag>", "jumps when the flag equals the value"},
    {cmd::CCheckFlag, CCheckFlagCmd, "<flag>|SFLAG <condition> <range> <tag>",
     "jumps when the flag meets the condition (==, !=, >, <, >=, <=) over the range"},
    {cmd::CheckFlagSwitch, CheckFlagSwitchCmd, "<flag>|SFLAG <value> <tag> [<value> <tag> ...]",
     "jumps to the tag paired with the first value the flag equals"},
    {cmd::SetBFlag, SetBFlagCmd, "<flag> <bit> [value]",
     "sets (value not 0 or none) or clears bit 1 to 8 of a flag"},
    {cmd::CheckBFlag, CheckBFlagCmd, "<flag> <bit> <value> <tag>",
     "jumps when bit 1 to 8 of the flag, as 0 or 1, equals the value"},
    {cmd::Flag, FlagCmd, "<flag>|SFLAG [options]",
     "tests, sets and shows a flag value or its bits (-CHECK, -CHECKBIT, -SET, -SETBIT, -TAG, -DISPLAY, ...)"},
};
}  // namespace

std::span<const GameCommandRow> FlagCommandRows() { return rows; }
