// The commands the script engine runs itself (ids 1 to 22).
#include <cstring>
#include <new>
#include <vector>

#include "platform/Frame.h"
#include "platform/Keys.h"
#include "platform/RandomInt.h"
#include "scripting/GameCommands.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptEngine.h"
#include "text/Output.h"
#include "text/TextDisplay.h"

namespace {
// Tags: a plain number is a line ID searched from the top; GOTO, Verify and
// the flag tests also take N<id> (forward) and P<id> (backward); 0 ends the
// script.
constexpr ScriptCommandDoc coreDocs[] = {
    {cmd::NOOP, "(any)", "does nothing"},
    {cmd::BREAK, "[state]", "ends the script, with the result state given (a word such as ABORT, or a number)"},
    {cmd::GOTO, "<tag>", "jumps to the line with that tag (N<id> forward, P<id> backward)"},
    {cmd::WaitTurns, "<turns>", "in the map's turn script, sleeps that many turns before the next line"},
    {cmd::WaitTime, "<milliseconds> [-SYNC|-ASYNC]", "waits that long; -ASYNC keeps the display animating"},
    {cmd::Message, "<text>", "writes the text as one line"},
    {cmd::DBG, "<text>", "writes the text as a debug line (shown only in debug mode)"},
    {cmd::AddKeyWords, "<word> <tag> [<word> <tag> ...]",
     "adds conversation keywords (a trailing * matches any input that begins so)"},
    {cmd::DoKeyWord, "<text>", "jumps to the tag of the keyword the text matches"},
    {cmd::DoConvInput, "[reply]", "conversation: reads lines until one matches a keyword (then jumps) or is empty"},
    {cmd::DoKeyInput, "[-SHOW ...]", "reads one key and jumps to the tag of the keyword it matches"},
    {cmd::DoStringInput, "[-PROMPT] [-ITAG <tag>] [-IMESSAGE <text>] [-NNL] [-IPAUSE] [-ABORTNONE]",
     "reads a line and jumps to the tag of the keyword it matches"},
    {cmd::Verify, "<tag> [-NOT] [-ND]", "asks yes or no and jumps on yes (on no with -NOT)"},
    {cmd::Pause, "[-APINC] [-DONE]", "waits for a key"},
    {cmd::Random, "<chance> <tag>", "jumps when a roll of 1 to 100 is at most the chance"},
    {cmd::CRandom, "<weight> <tag> <weight> <tag> ...", "jumps to one of the tags, chosen by weight (tag - stays)"},
    {cmd::CheckState, "[!]<state> <tag>", "jumps when the line before ended in that result state (! when not)"},
    {cmd::SetSafety, "<count>", "restarts the count of lines run and sets how many may run before the script stops"},
    {cmd::InitKWList, "<size>", "starts a new empty keyword list of that size"},
    {cmd::Def, "(any)", "a data line: does nothing when reached; commands read and write its values"},
    {cmd::Time, kNoArgs, "writes the time of day"},
    {cmd::PING, kNoArgs, "writes \"Script running\""},
    {cmd::Test, "(any)", "reserved: no command runs it, a line with it fails as an invalid command"},
};
}  // namespace

// Hands out the whole coreDocs table as a span. The array is a namespace-scope constant with
// static storage, so the span stays valid for the whole run.
std::span<const ScriptCommandDoc> CoreCommandDocs() { return coreDocs; }

namespace {
// Keeps only the low 16 bits of the argument's number; for example, 65537 becomes tag 1. It is
// used where an argument is a plain line ID. GOTO and Verify instead pass the whole argument to
// JumpToText, which also sees its text.
uint16_t Tag16(const ScriptArg& a) { return static_cast<uint16_t>(a.number); }
}  // namespace

// Runs one line whose command is one of the engine's own. Each case first checks its argument
// count. A short line or a jump to a tag that cannot be reached is reported as a SCRIPT ERROR
// through PrintLine and CoreFail. Otherwise the case changes engine state (resultState, halted_,
// waitCount, the safety counters, the keyword list) or jumps. Longer commands are handed to the
// member function of the same name.
void ScriptEngine::RunCore(ScriptLine& line) {
  const int argc = line.ArgCount();
  switch (line.command) {
    case cmd::NOOP:
    // Def lines only hold values that other commands read, so reaching one does nothing, just as
    // NOOP does.
    case cmd::Def:
      return;
    case cmd::BREAK:
      // The state is optional; without it resultState keeps its earlier value. halted_ is set in
      // both cases, so the script ends after this line.
      if (argc > 0) resultState = ParseScriptState(line.Arg(0));
      halted_ = true;
      return;
    case cmd::GOTO:
      if (argc < 1) {
        PrintLine("SCRIPT ERROR (GOTO): Argument underrun");
        CoreFail();
      } else if (!JumpToText(line.args[0])) {
        PrintLine("SCRIPT ERROR (GOTO): Invalid tag %s", line.Arg(0));
        CoreFail();
      }
      return;
    case cmd::WaitTurns:
      if (argc < 1) {
        PrintLine("SCRIPT ERROR (WaitTurns): Argument underrun");
        CoreFail();
        return;
      }
      // A count the 16-bit field holds; a negative count waits not at all.
      waitCount = line.args[0].number < 0 ? 0 : line.args[0].number > 32767 ? 32767 : line.args[0].number;
      return;
    case cmd::WaitTime: {
      if (argc < 1) {
        PrintLine("SCRIPT ERROR (WaitTime): Argument underrun");
        CoreFail();
        return;
      }
      // A negative duration is taken as 0 milliseconds.
      const int ms = line.args[0].number < 0 ? 0 : line.args[0].number;
      // -ASYNC is tested first and returns at once. Every other case, including no second
      // argument, ends in the synchronous wait below.
      if (argc > 1 && std::strcmp(line.Arg(1), "-ASYNC") == 0) {
        ScriptInputOutput().sleepAsync(static_cast<unsigned>(ms));
        return;
      }
      // An unknown type word is only reported. CoreFail is not called, and the line still waits
      // synchronously.
      if (argc > 1 && std::strcmp(line.Arg(1), "-SYNC") != 0)
        PrintLine("SCRIPT ERROR (WaitTime): Ignoring invalid type: %s", line.Arg(1));
      ScriptInputOutput().sleepSync(ms);
      return;
    }
    case cmd::Message:
      if (argc < 1) {
        PrintLine("SCRIPT ERROR (Message): Argument underrun");
        CoreFail();
      } else {
        PrintLine("%s", line.Arg(0));
      }
      return;
    case cmd::DBG:
      if (argc < 1) {
        PrintLine("SCRIPT ERROR (Message): Argument underrun");
        CoreFail();
      } else {
        DebugPrintLine("%s", line.Arg(0));
      }
      return;
    case cmd::AddKeyWords:
      AddKeyWords(line);
      return;
    // Unlike the other jumps in this switch, a text with no keyword or a keyword whose tag cannot
    // be reached also sets halted_. The script therefore stops instead of going on with the next
    // line.
    case cmd::DoKeyWord: {
      if (argc < 1) {
        PrintLine("SCRIPT ERROR (DoKeyWord): Argument underrun");
        CoreFail();
        return;
      }
      const uint16_t tag = MatchKeyword(line.Arg(0));
      // A tag of 0 is taken as "no keyword matched".
      if (tag == 0) {
        PrintLine("SCRIPT ERROR (DoKeyWord): Invalid tag for \"%s\"", line.Arg(0));
        CoreFail();
        halted_ = true;
      } else if (!JumpToTag(tag)) {
        PrintLine("SCRIPT ERROR (DoKeyWord): Invalid tag %d", tag);
        CoreFail();
        halted_ = true;
      }
      return;
    }
    case cmd::DoConvInput:
      DoConvInput(line);
      return;
    case cmd::DoKeyInput:
      DoKeyInput(line);
      return;
    case cmd::DoStringInput:
      DoStringInput(line);
      return;
    case cmd::Verify:
      Verify(line);
      return;
    case cmd::Pause:
      Pause(line);
      return;
    case cmd::Random: {
      if (argc < 2) {
        PrintLine("SCRIPT ERROR (Random): Argument underrun");
        CoreFail();
        return;
      }
      // With a chance of 30, rolls 1 to 30 jump (30 in 100) and rolls 31 to 100 go on to the next
      // line. A chance of 0 or less never jumps; 100 or more always does.
      const int roll = RandomInt(1, 100);
      const int chance = line.args[0].number;
      DebugPrintText("DBG (Random): Rolled %d (chance %d)", roll, chance);
      // The tag is only looked up when the roll succeeds. On a miss the line ends without checking
      // it.
      if (chance >= roll && !JumpToTag(Tag16(line.args[1]))) {
        PrintLine("SCRIPT ERROR (Random): Invalid tag %d", Tag16(line.args[1]));
        CoreFail();
      }
      return;
    }
    case cmd::CRandom:
      CRandom(line);
      return;
    case cmd::CheckState: {
      if (argc < 2) {
        PrintLine("SCRIPT ERROR (CheckState): Argument underrun");
        CoreFail();
        return;
      }
      const char* word = line.Arg(0);
      // A leading ! turns the test around. (previousState == state) != negate is true on a match
      // without !, and on a mismatch with it. For example, "!ABORT 40" jumps to 40 unless the line
      // before ended in the state that ABORT parses to.
      const bool negate = word[0] == '!';
      const uint8_t state = ParseScriptState(negate ? word + 1 : word);
      if ((previousState == state) != negate && !JumpToTag(Tag16(line.args[1]))) {
        PrintLine("SCRIPT ERROR (CheckState): Invalid tag %d", Tag16(line.args[1]));
        CoreFail();
      }
      return;
    }
    case cmd::SetSafety:
      if (argc < 1) {
        PrintLine("SCRIPT ERROR (SetSafety): Argument underrun");
        CoreFail();
        return;
      }
      // A fresh count starts under the new limit. DoConvInput, DoStringInput and Verify also zero
      // safetyCount before they wait for the player.
      safetyCount = 0;
      safetyLimit = line.args[0].number;
      return;
    case cmd::InitKWList: {
      if (argc < 1) {
        PrintLine("SCRIPT ERROR (InitKWList): Argument underrun");
        CoreFail();
        return;
      }
      const int size = line.args[0].number;
      // InitKeywords is only called for sizes from 1 to MaxKeywordCapacity. A false return from it
      // gets its own error message.
      if (size < 1 || size > MaxKeywordCapacity) {
        PrintLine("SCRIPT ERROR (InitKWList): Keyword list size %d out of range", size);
        CoreFail();
      } else if (!InitKeywords(size)) {
        PrintLine("SCRIPT ERROR (InitKWList): Init failed");
        CoreFail();
      }
      return;
    }
    case cmd::Time: {
      char text[64];
      // The buffer's size is passed along with it, and the text is then written after "Time: ".
      FormatTimeOfDay(text, sizeof text);
      PrintLine("Time: %s", text);
      return;
    }
    case cmd::PING:
      PrintLine("Script running");
      return;
    // Ids with no case here, Test among them, return without any effect.
    default:
      return;
  }
}

// Reads the arguments as word/tag pairs: argument 0 is a word, 1 its tag, 2 the next word, and so
// on. The pairs go to AddKeyword in order. The first empty word, word without a tag, or refused
// keyword stops the loop with an error, and the pairs before it stay added. For example, "yes 10
// no 20 maybe" adds yes and no, then fails on maybe.
void ScriptEngine::AddKeyWords(ScriptLine& line) {
  const int argc = line.ArgCount();
  if (argc < 1) {
    PrintLine("SCRIPT ERROR (AddKeyWords): Argument underrun");
    CoreFail();
    return;
  }
  for (int i = 0; i < argc; i += 2) {
    const ScriptArg& word = line.args[static_cast<size_t>(i)];
    if (word.text.empty()) {
      // i + 1 makes the reported argument number count from 1.
      PrintLine("SCRIPT ERROR (AddKeyWords): Empty argument (argument %d)", i + 1);
      CoreFail();
      return;
    }
    if (i + 1 >= argc) {
      // A last word without its tag.
      PrintLine("SCRIPT ERROR (AddKeyWords): Argument underrun");
      CoreFail();
      return;
    }
    if (!AddKeyword(word.text, Tag16(line.args[static_cast<size_t>(i + 1)]))) {
      PrintLine("SCRIPT ERROR (AddKeyWords): Could not add keyword \"%s\"", word.c_str());
      CoreFail();
      return;
    }
  }
}

// Picks one weight/tag pair with a probability in proportion to its weight. It sums the weights,
// rolls from 1 to the sum, and then walks the pairs again with a running total, taking the first
// pair whose total reaches the roll. For example, weights 2, 3 and 5 sum to 10. A roll of 1-2
// picks the first tag, 3-5 the second, and 6-10 the third.
void ScriptEngine::CRandom(ScriptLine& line) {
  const int argc = line.ArgCount();
  // At least two pairs are needed, and an odd count means a weight without its tag.
  if (argc < 4) {
    PrintLine("SCRIPT ERROR (CRandom): Argument underrun");
    CoreFail();
    return;
  }
  if (argc % 2 != 0) {
    PrintLine("SCRIPT ERROR (CRandom): Missing argument");
    CoreFail();
    return;
  }
  // The chances add up in 16 bits; each is cut to 16 bits first, so that a
  // huge one wraps instead of overflowing the addition.
  auto chance = [&](int i) { return static_cast<uint16_t>(line.args[static_cast<size_t>(i)].number); };
  uint16_t sum = 0;
  for (int i = 0; i < argc; i += 2) sum = static_cast<uint16_t>(sum + chance(i));
  const int roll = RandomInt(1, sum);
  DebugPrintText("DBG (CRandom): Rolled %d (chance %d)", roll, sum);
  uint16_t total = 0;
  for (int i = 0; i < argc; i += 2) {
    total = static_cast<uint16_t>(total + chance(i));
    if (total < roll) continue;
    const ScriptArg& tag = line.args[static_cast<size_t>(i + 1)];
    // A tag written as - is the "stay" outcome: nothing jumps, and the script goes on to the next
    // line.
    if (tag.text == "-") return;
    if (!JumpToTag(Tag16(tag))) {
      PrintLine("SCRIPT ERROR (CRandom): Invalid tag %d", Tag16(tag));
      CoreFail();
    }
    return;
  }
  // Reached only when no running total came up to the roll.
  PrintLine("SCRIPT ERROR (CRandom): Could not find tag");
  CoreFail();
}

// Loops: it prints the prompt and reads a line. The loop stops without a jump on failed input, an
// empty line or a quit request. It halts the script on !EXIT, and it jumps on the first line whose
// keyword has a reachable tag. Any other line prints unknownReply and the loop asks again.
void ScriptEngine::DoConvInput(ScriptLine& line) {
  // The reply is kept in unknownReply, so later DoConvInput lines that give none reuse it.
  if (line.ArgCount() > 0) unknownReply = line.args[0].text;
  safetyCount = 0;
  for (;;) {
    Print("%s", prompt.c_str());
    const char* input = ScriptInputOutput().inputLine(0);
    if (!input || input[0] == '\0' || QuitRequested()) return;
    if (std::strcmp(input, "!EXIT") == 0) {
      halted_ = true;
      return;
    }
    // Lines that begin with an underscore get no reply and no keyword lookup.
    if (input[0] == '_') continue;
    const uint16_t tag = MatchKeyword(input);
    if (tag != 0) {
      // A keyword whose tag cannot be reached is reported but not failed, and the conversation
      // keeps reading.
      if (JumpToTag(tag)) return;
      PrintLine("SCRIPT ERROR (ConvInput): Invalid tag %d", tag);
      continue;
    }
    PrintLine("%s", unknownReply.c_str());
  }
}

// Only -SHOW is accepted as an option, and it may appear any number of times. The arrow keys are
// matched as the words LEFT, UP, RIGHT and DOWN. A printable ASCII key (32 to 126) is matched as a
// one-character string. Any other key returns without a jump.
void ScriptEngine::DoKeyInput(ScriptLine& line) {
  bool show = false;
  for (const ScriptArg& a : line.args) {
    if (a.text != "-SHOW") {
      PrintLine("SCRIPT ERROR (DoKeyInput): Invalid option: %s", a.c_str());
      CoreFail();
      return;
    }
    show = true;
  }
  const int key = ScriptInputOutput().getKey();
  // text holds the key character plus its terminator, so input is a one-character C string when a
  // printable key is read.
  char text[2] = {0, 0};
  const char* input = text;
  switch (key) {
    case keys::Left: input = "LEFT"; break;
    case keys::Up: input = "UP"; break;
    case keys::Right: input = "RIGHT"; break;
    case keys::Down: input = "DOWN"; break;
    default:
      if (key < 32 || key > 126) return;
      text[0] = static_cast<char>(key);
  }
  const uint16_t tag = MatchKeyword(input);
  // With no match the script goes on with the next line, and the key is echoed only when it
  // matched.
  if (tag == 0) return;
  if (show) Print("%s", input);
  if (!JumpToTag(tag)) {
    PrintLine("SCRIPT ERROR (DoKeyInput): Invalid tag %d", tag);
    CoreFail();
  }
}

// Options are read first, in order, so -PROMPT prints the prompt at its place among them. One line
// is then read. An empty line or failed input halts with StateAbort under -ABORTNONE and otherwise
// lets the script go on. A matched keyword jumps. Otherwise the -IMESSAGE text is printed (without
// a line end under -NNL), -IPAUSE waits for a key, and -ITAG jumps.
void ScriptEngine::DoStringInput(ScriptLine& line) {
  const int argc = line.ArgCount();
  uint16_t itag = 0;
  const char* imessage = nullptr;
  bool noNewLine = false, ipause = false, abortNone = false;
  for (int i = 0; i < argc; ++i) {
    const std::string& o = line.args[static_cast<size_t>(i)].text;
    if (o == "-PROMPT") {
      Print("%s", prompt.c_str());
    } else if (o == "-ITAG") {
      if (i + 1 >= argc) {
        PrintLine("SCRIPT ERROR (DoStringInput -ITAG): Argument underrun");
        CoreFail();
        return;
      }
      // ++i takes in the option's value, so the loop does not read it as another option.
      itag = Tag16(line.args[static_cast<size_t>(++i)]);
    } else if (o == "-IMESSAGE") {
      if (i + 1 >= argc) {
        PrintLine("SCRIPT ERROR (DoStringInput -IMESSAGE): Argument underrun");
        CoreFail();
        return;
      }
      imessage = line.Arg(++i);
    } else if (o == "-NNL") {
      noNewLine = true;
    } else if (o == "-IPAUSE") {
      ipause = true;
    } else if (o == "-ABORTNONE") {
      abortNone = true;
    } else {
      PrintLine("SCRIPT ERROR (DoStringInput): Invalid option: %s", o.c_str());
      CoreFail();
      return;
    }
  }
  safetyCount = 0;
  const char* input = ScriptInputOutput().inputLine(0);
  if (!input || input[0] == '\0') {
    if (abortNone) {
      resultState = StateAbort;
      halted_ = true;
    }
    return;
  }
  const uint16_t tag = MatchKeyword(input);
  if (tag != 0) {
    if (!JumpToTag(tag)) {
      PrintLine("SCRIPT ERROR (DoStringInput): Invalid tag %d", tag);
      CoreFail();
    }
    return;
  }
  if (imessage) {
    if (noNewLine)
      Print("%s", imessage);
    else
      PrintLine("%s", imessage);
  }
  if (ipause) ScriptInputOutput().waitAnyKey();
  // itag stays 0 without -ITAG; the unmatched line then just lets the script go on.
  if (itag != 0 && !JumpToTag(itag)) {
    PrintLine("SCRIPT ERROR (DoStringInput): Invalid tag %d for \"invalid\" (unknown) string", itag);
    CoreFail();
  }
}

// Argument 0 is the tag, and every later argument must be -NOT or -ND; -ND asks through
// askYesNoStrict. The jump happens when the answer differs from negate: a yes jumps normally, and
// a no jumps with -NOT.
void ScriptEngine::Verify(ScriptLine& line) {
  const int argc = line.ArgCount();
  if (argc < 1) {
    PrintLine("SCRIPT ERROR (Verify): Argument underrun");
    CoreFail();
    return;
  }
  bool negate = false, strict = false;
  for (int i = 1; i < argc; ++i) {
    const std::string& o = line.args[static_cast<size_t>(i)].text;
    if (o == "-NOT")
      negate = true;
    else if (o == "-ND")
      strict = true;
    else {
      PrintLine("SCRIPT ERROR (Verify): Invalid option: %s", o.c_str());
      CoreFail();
      return;
    }
  }
  safetyCount = 0;
  const bool yes = strict ? ScriptInputOutput().askYesNoStrict() : ScriptInputOutput().askYesNo();
  if (yes != negate && !JumpToText(line.args[0])) {
    PrintLine("SCRIPT ERROR (Verify): Invalid tag %s", line.Arg(0));
    CoreFail();
  }
}

// Handles the options left to right. Each -APINC calls CheckAutoPause(true) on the text display,
// and -DONE drops the final wait for a key. An invalid option placed after -APINC fails after the
// display has already been called.
void ScriptEngine::Pause(ScriptLine& line) {
  bool wait = true;
  for (const ScriptArg& a : line.args) {
    if (a.text == "-APINC") {
      TextDisplay* display = GetOutput();
      if (!display) {
        PrintLine("SCRIPT ERROR (Pause -RESETAP): Could not get text display object");
        CoreFail();
        return;
      }
      display->CheckAutoPause(true);
    } else if (a.text == "-DONE") {
      wait = false;
    } else {
      PrintLine("SCRIPT ERROR (Pause): Invalid option: %s", a.c_str());
      CoreFail();
      return;
    }
  }
  if (wait) ScriptInputOutput().waitAnyKey();
}
