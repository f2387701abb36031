// The option reader every command family uses, and the failure report
// its steps return through.
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "scripting/ScriptFail.h"
#include "scripting/ScriptOptions.h"

namespace {
// Builds a line that holds just the given words as arguments, in order.
ScriptLine Line(const std::vector<std::string>& words) {
  ScriptLine line;
  for (const std::string& w : words) line.args.emplace_back(w);
  return line;
}

// A command with a flag, a number, a step that reads a value list and one
// that ends the reading.
struct TestRun {
  // Failures report through this engine, which keeps the error state the tests check.
  ScriptEngine& engine;
  bool flag = false;
  int32_t number = 0;
  std::vector<std::string> seen = {};
};

// Records the option word, then takes each following argument while ValueFollows allows, so the
// values end at the next option word or at the end of the line.
bool Collect(TestRun& run, ArgCursor& args, const std::string& word) {
  run.seen.push_back(word);
  while (ValueFollows(args)) run.seen.push_back(args.Next()->text);
  return true;
}

// EndOptions stops the reader, so every word after -STOP is left unread, even an unknown option.
bool Stop(TestRun& run, ArgCursor& args, const std::string&) {
  run.seen.push_back("stop");
  return EndOptions(args);
}

// Always fails: Fail prints the message under the command name plus the option and returns false,
// which ends the reading.
bool Refuse(TestRun& run, ArgCursor&, const std::string& word) {
  return Fail(run.engine, ("Test " + word).c_str(), "Refused %d", 7);
}

// SetsFlag and ReadsNumber are steps bound to a TestRun field through a member pointer; -N reads
// exactly one number.
const OptionRow<TestRun> options[] = {
    {"-FLAG", SetsFlag<&TestRun::flag>}, {"-N", ReadsNumber<&TestRun::number>}, {"-LIST", Collect},
    {"-STOP", Stop},                 {"-REFUSE", Refuse},
};

struct Reading : ::testing::Test {
  Capture capture;
  ScriptEngine engine;
  TestRun run{engine};

  // The command name "Test" given to the cursor is the name the error messages show. Words that
  // match no row go to other, or fail as invalid options when other is null.
  bool Read(const std::vector<std::string>& words, OptionStep<TestRun> other = nullptr) {
    ScriptLine line = Line(words);
    ArgCursor args(line, "Test");
    return ReadOptions(args, run, options, other);
  }
};

// By default any word starting with a dash is an option word. The DashLetter form also needs a
// letter after the dash, so "-3" and "-" count as values there.
TEST(OptionWords, DashOrDashLetter) {
  const struct {
    const char* text;
    bool dash, dashLetter;
  } cases[] = {
      {"-TAG", true, true}, {"-3", true, false}, {"-", true, false},
      {"", false, false},   {"TAG", false, false}, {"3-4", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsOptionWord(ScriptArg(c.text)), c.dash) << c.text;
    EXPECT_EQ(IsOptionWord(ScriptArg(c.text), OptionForm::DashLetter), c.dashLetter) << c.text;
  }
}

// The last -LIST has no values left after it, so only its word is recorded.
TEST_F(Reading, RowsRunInOrderWithTheirValues) {
  EXPECT_TRUE(Read({"-N", "12", "-LIST", "a", "b", "-FLAG", "-LIST"}));
  EXPECT_TRUE(run.flag);
  EXPECT_EQ(run.number, 12);
  EXPECT_EQ(run.seen, (std::vector<std::string>{"-LIST", "a", "b", "-LIST"}));
  EXPECT_EQ(capture.text, "");
}

TEST_F(Reading, EndOptionsLeavesTheRestUnread) {
  EXPECT_TRUE(Read({"-STOP", "-NOSUCH", "-FLAG"}));
  EXPECT_FALSE(run.flag);
  EXPECT_EQ(run.seen, (std::vector<std::string>{"stop"}));
  EXPECT_EQ(capture.text, "");
}

// Each case fails at its first bad word, before any later -N 3, which leaves number at 0. A word
// without a dash is invalid too, and -N at the end of the line is an underrun. Every message is
// followed by the line report and leaves the engine in StateError.
TEST_F(Reading, FailuresEndTheRunWithTheCommandsMessage) {
  const struct {
    std::vector<std::string> words;
    const char* message;
  } cases[] = {
      {{"-FLAG", "-NOSUCH", "-N", "3"}, "SCRIPT ERROR (Test): Invalid option: -NOSUCH\n"},
      {{"text", "-N", "3"}, "SCRIPT ERROR (Test): Invalid option: text\n"},
      {{"-N"}, "SCRIPT ERROR (Test -N): Argument underrun\n"},
      {{"-REFUSE", "-N", "3"}, "SCRIPT ERROR (Test -REFUSE): Refused 7\n"},
  };
  for (const auto& c : cases) {
    capture.text.clear();
    engine.resultState = StateNorm;
    run.flag = false;
    run.number = 0;
    EXPECT_FALSE(Read(c.words));
    EXPECT_EQ(capture.text, std::string(c.message) + "SCRIPT ERROR: Line 0\n") << c.words[0];
    EXPECT_EQ(engine.resultState, StateError);
    EXPECT_EQ(run.number, 0) << "a failure ends the reading";
  }
}

// With Collect as the command's own step, both the plain word and the unknown option go to it,
// while -FLAG still finds its row.
TEST_F(Reading, WordsWithoutARowGoToTheCommandsOwnStep) {
  EXPECT_TRUE(Read({"hello", "-FLAG", "-NOSUCH"}, Collect));
  EXPECT_TRUE(run.flag);
  EXPECT_EQ(run.seen, (std::vector<std::string>{"hello", "-NOSUCH"}));
}
}  // namespace
