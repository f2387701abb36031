// Interpreter rules beyond the transcripts: the turn script, limits,
// keyword ownership, registers, shared value rules.
#include <memory>

#include "ScriptTestSupport.h"
#include "platform/RandomInt.h"
#include "scripting/PriceRules.h"
#include "scripting/ScriptArgs.h"

namespace {
// Bundles a fake world, a context bound to it and an output capture. Members are built in
// declaration order, so the context can take the world's address, and the capture records
// everything printed while the test runs.
struct Game {
  FakeWorld world;
  ScriptContext context{&world, 1};
  Capture capture;
};
}  // namespace

TEST(TurnScript, WaitTurnsSleepsAcrossTurns) {
  InDirectory dir(InDirectory::Fixture());
  Game g;
  // Script 900 is read from the fixture directory entered just above.
  ASSERT_TRUE(SetTurnScript(g.context, 900));
  std::vector<std::string> perTurn;
  for (int turn = 0; turn < 6; ++turn) {
    // Clearing before each run keeps one turn's output in each vector entry.
    g.capture.text.clear();
    EXPECT_TRUE(RunTurnScript(g.context));
    perTurn.push_back(g.capture.text);
  }
  // WaitTurns 3: the next line runs during the third following turn.
  EXPECT_EQ(perTurn, (std::vector<std::string>{"turn-a\n", "", "", "turn-b\n", "turn-c\n", ""}));
  // Setting script 0 is accepted, and a turn run afterwards still reports success.
  EXPECT_TRUE(SetTurnScript(g.context, 0));
  EXPECT_TRUE(RunTurnScript(g.context));
}

// Only the turn script sleeps across turns. In an ordinary run WaitTurns is passed over, and both
// messages print in the same run.
TEST(TurnScript, WaitTurnsElsewhereHasNoVisibleEffect) {
  Game g;
  std::unique_ptr<ScriptList> s(LoadScriptText("SCRIPT: 5\n1 M a\n2 WaitTurns 3\n3 M b\n"));
  ASSERT_TRUE(RunScript(g.context, s.get()));
  EXPECT_EQ(g.capture.text, "a\nb\n");
}

// The safety limit equals the script's declared capacity of 300, so the endless GOTO stops with
// that number in the message, and RunScript still returns true.
TEST(Engine, SafetyLimitFollowsCapacity) {
  Game g;
  std::unique_ptr<ScriptList> s(LoadScriptText("SCRIPT: 300\n1 GOTO 1\n"));
  ASSERT_TRUE(RunScript(g.context, s.get()));
  EXPECT_EQ(g.capture.text, "SCRIPT ERROR (Safety Mechanism): Reached safety value of 300\n");
}

// SetSafety in a loop keeps the safety limit away for ever: the run still
// lets the window's messages through now and then, and a step budget ends it.
TEST(Engine, AnEndlessLoopPumpsMessagesAndEndsAtTheStepBudget) {
  Game g;
  // A lambda with no captures can only reach a static counter. It is reset here because the static
  // keeps its value from earlier tests.
  static int pumps = 0;
  pumps = 0;
  ScriptInputOutput().pumpMessages = [] { return ++pumps; };
  // With a budget of three pump intervals plus 5 steps, messages are pumped at the end of each
  // full interval, 3 times in all. The last 5 steps run without a pump.
  g.context.stepBudget = 3 * ScriptContext::PumpInterval + 5;
  std::unique_ptr<ScriptList> s(LoadScriptText("SCRIPT: 3\n1 SetSafety 10\n2 NOOP\n3 GOTO 1\n"));
  EXPECT_TRUE(RunScript(g.context, s.get()));
  ResetScriptInputOutput();
  EXPECT_EQ(pumps, 3);
  // The run stops on the budget, not on the safety limit, after exactly stepBudget steps.
  EXPECT_EQ(g.context.stepsTaken, g.context.stepBudget);
  EXPECT_EQ(g.capture.text, "");
  // The budget is spent for every later run too.
  std::unique_ptr<ScriptList> other(LoadScriptText("SCRIPT: 1\n1 M never\n"));
  EXPECT_TRUE(RunScript(g.context, other.get()));
  EXPECT_EQ(g.capture.text, "");
}

// Each DoStringInput resets the safety count, so 15 answered inputs let the ten-line loop pass 16
// times. The 16th input finds the queue empty and echoes an empty line, and -ABORTNONE turns that
// empty answer into the StateAbort result.
TEST(Engine, InputCommandsResetTheSafetyCount) {
  Game g;
  FakeInput::Install();
  for (int i = 0; i < 15; ++i) FakeInput::Lines().push_back("x");
  std::unique_ptr<ScriptList> s(LoadScriptText(
      "SCRIPT: 10\n1 M tick\n2 DoStringInput -ABORTNONE\n3 NOOP\n4 NOOP\n5 NOOP\n6 NOOP\n7 NOOP\n8 NOOP\n9 NOOP\n"
      "10 GOTO 1\n"));
  ASSERT_TRUE(RunScript(g.context, s.get()));
  ResetScriptInputOutput();
  // 16 turns of a ten-line loop: far beyond the limit of 100 without the resets.
  std::string expected;
  for (int i = 0; i < 15; ++i) expected += "tick\nx\n";
  EXPECT_EQ(g.capture.text, expected + "tick\n\n");
  EXPECT_EQ(g.context.lastResult, StateAbort);
}

TEST(Engine, DefArgumentsByDollarId) {
  std::unique_ptr<ScriptList> s(LoadScriptText("SCRIPT: 2\n1 NOOP $7 $9 7\n7 Def 250\n"));
  ScriptEngine e;
  e.Attach(s.get());
  const ScriptLine& l = *s->At(0);
  EXPECT_STREQ(DefArgumentText(e, l.args[0]), "250");
  EXPECT_STREQ(DefArgumentText(e, l.args[1]), "$9");
  EXPECT_STREQ(DefArgumentText(e, l.args[2]), "7");
}

// A GOTO to a line that does not exist ends the run normally, so lastResult is StateNorm; BREAK 9
// makes the last result 9.
TEST(Engine, LastResultIsTheFinalLinesState) {
  Game g;
  std::unique_ptr<ScriptList> s(LoadScriptText("SCRIPT: 5\n1 GOTO 77\n2 NOOP\n"));
  ASSERT_TRUE(RunScript(g.context, s.get()));
  EXPECT_EQ(g.context.lastResult, StateNorm);
  std::unique_ptr<ScriptList> b(LoadScriptText("SCRIPT: 5\n1 BREAK 9\n"));
  ASSERT_TRUE(RunScript(g.context, b.get()));
  EXPECT_EQ(g.context.lastResult, 9);
}

// "gate*" matches any word that starts with GATE, whatever its case, so GATEKEEPER returns tag 7
// while "gat" is too short. "yes" has no star and matches only the whole word, so "yesterday"
// returns 0, which means no match.
TEST(Engine, KeywordsOutliveTheScriptThatAddedThem) {
  Game g;
  std::unique_ptr<ScriptList> s(LoadScriptText("SCRIPT: 5\n1 AddKeyWords \"gate*\" 7 yes 8\n"));
  ASSERT_TRUE(RunScript(g.context, s.get()));
  s.reset();  // the main engine keeps its list until the next run
  EXPECT_EQ(g.context.mainEngine.MatchKeyword("GATEKEEPER"), 7);
  EXPECT_EQ(g.context.mainEngine.MatchKeyword("yes"), 8);
  EXPECT_EQ(g.context.mainEngine.MatchKeyword("yesterday"), 0);
  EXPECT_EQ(g.context.mainEngine.MatchKeyword("gat"), 0);
}

// The list holds two words. Adding "A" after "a" replaces the tag of the existing word instead of
// taking the second slot, so "b" still fits and only "c" fails with the list-full message; "a"
// then matches with the new tag 5.
TEST(Engine, KeywordListFullAndRetag) {
  ScriptEngine e;
  ASSERT_TRUE(e.InitKeywords(2));
  EXPECT_TRUE(e.AddKeyword("a", 1));
  EXPECT_TRUE(e.AddKeyword("A", 5));  // same word ignoring case: new tag
  EXPECT_TRUE(e.AddKeyword("b", 2));
  Capture c;
  EXPECT_FALSE(e.AddKeyword("c", 3));
  EXPECT_EQ(c.text, "ERROR (AddKeyWord): List full, could not add keyword\n");
  EXPECT_EQ(e.MatchKeyword("a"), 5);
  // A lone star matches every word.
  EXPECT_TRUE(KeywordMatches("*", "anything"));
}

// Reseeding with the same value gives the same 20 rolls, all inside the inclusive range 1 to 100.
// A minimum above the maximum returns 0 and prints an error.
TEST(Engine, RandomIsDeterministicWithASeed) {
  auto rolls = [] {
    SeedRandom(77);
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(RandomInt(1, 100));
    return v;
  };
  const std::vector<int> a = rolls(), b = rolls();
  EXPECT_EQ(a, b);
  for (int r : a) EXPECT_TRUE(r >= 1 && r <= 100);
  Capture c;
  EXPECT_EQ(RandomInt(5, 4), 0);
  EXPECT_EQ(c.text, "ERROR (RandomInt): Min 5 > Max 4\n");
}

// A script that runs its own commands recurses until a nesting depth of 16 is refused. The run
// fails, and the nesting counter is back to 0 once the calls unwind.
TEST(Engine, RunCommandsRecursionIsBounded) {
  Game g;
  std::unique_ptr<ScriptList> s(LoadScriptText("SCRIPT: 5\n1 RunCommands 1\n"));
  EXPECT_FALSE(RunScript(g.context, s.get()));
  EXPECT_NE(g.capture.text.find("SCRIPT ERROR (Command): Calls nested too deeply (16)"), std::string::npos);
  EXPECT_EQ(g.context.commandNesting, 0);
}

// The Test command loads but is refused when executed. The message gives its command number and
// line index 0, and the M after it never runs.
TEST(Engine, TestCommandIsRejectedWhenRun) {
  Game g;
  std::unique_ptr<ScriptList> s(LoadScriptText("SCRIPT: 5\n1 Test\n2 M never\n"));
  EXPECT_FALSE(RunScript(g.context, s.get()));
  EXPECT_EQ(g.capture.text, "SCRIPT ERROR: Invalid command (186)\nSCRIPT ERROR: Line 0\n");
}

TEST(Registers, ObjectReferencesAreCheckedHandles) {
  Game g;
  std::unique_ptr<ScriptList> s(LoadScriptText("SCRIPT: 5\n1 ScriptVal -GETDEFO 9 0\n9 Def 140737488355328\n"));
  EXPECT_FALSE(RunScript(g.context, s.get()));  // a number is never taken as an address
  EXPECT_NE(g.capture.text.find("SCRIPT ERROR (ScriptVal -GETDEFO): Failed to get value from def command line 9 arg 0"),
            std::string::npos);

  // A line reference stops resolving once its list is freed.
  auto list = std::unique_ptr<ScriptList>(LoadScriptText("SCRIPT: 2\n1 Def a b\n"));
  // A reference built from a list and a line index survives conversion to text and back, and it
  // still resolves to the same line while the list lives.
  ObjectRef ref = MakeScriptLineRef(*list, 0);
  ASSERT_NE(ResolveScriptLine(ref), nullptr);
  ObjectRef back;
  ASSERT_TRUE(ParseObjectRefText(ObjectRefText(ref), &back));
  EXPECT_EQ(ResolveScriptLine(back), list->At(0));
  list.reset();
  EXPECT_EQ(ResolveScriptLine(back), nullptr);

  // A creature command on a register that holds a line fails with its own message.
  g.capture.text.clear();
  g.context.creatureValue = back;
  std::unique_ptr<ScriptList> p(LoadScriptText("SCRIPT: 2\n1 ScriptVal -POSTOCREATURE\n"));
  EXPECT_FALSE(RunScript(g.context, p.get()));
  EXPECT_EQ(g.capture.text,
            "SCRIPT ERROR (ScriptVal -POSTOCREATURE): Creature value undefined\nSCRIPT ERROR: Line 0\n");
}

TEST(Registers, OwnedObjectsAreFreedWhenOverwritten) {
  // Probe records its destruction through the pointer, which shows when the register lets go of
  // the owned object.
  struct Probe : ScriptOwnedObject {
    bool* freed;
    explicit Probe(bool* f) : freed(f) {}
    ~Probe() override { *freed = true; }
  };
  bool freed = false;
  Game g;
  g.context.targetValue.kind = ScriptObjectKind::Iterator;
  g.context.targetValue.owned = std::make_shared<Probe>(&freed);
  // The text is taken while the object is alive. Once the register is overwritten and the object
  // freed, the same text no longer parses into a reference.
  const std::string text = ObjectRefText(g.context.targetValue);
  g.context.targetValue = ObjectRef();
  EXPECT_TRUE(freed);
  ObjectRef back;
  EXPECT_FALSE(ParseObjectRefText(text, &back));
}

// The expected values fit max times percent over 100, minus 1, but never below 1: 100 at 50 gives
// 49, 200 at 50 gives 99, and 10 at 1 falls below 1 and is raised to 1. With attributes 10, 10 and
// 0, a base of 100 buys at 95 and sells at 105. Attributes of 200 make the factor 0 or less, and
// the selling price is 0. With the flag set, the buying price stays at the base.
TEST(SharedRules, PercentOfMaxAndPrices) {
  EXPECT_EQ(PercentOfMax(100, 50), 49);
  EXPECT_EQ(PercentOfMax(100, 100), 99);
  EXPECT_EQ(PercentOfMax(200, 50), 99);
  EXPECT_EQ(PercentOfMax(10, 1), 1);  // at least 1
  EXPECT_EQ(PercentOfMax(0, 50), 1);
  const float f = PriceFactor(10, 10, 0, false, 0);
  EXPECT_EQ(BuyingPrice(100, f), 95);
  EXPECT_EQ(SellingPrice(100, f), 105);
  EXPECT_EQ(SellingPrice(100, PriceFactor(200, 200, 0, false, 0)), 0);  // no division by a factor of 0 or less
  EXPECT_EQ(BuyingPrice(10, PriceFactor(10, 10, 0, true, 0)), 10);
}

// A single number is a one-value range, and a range written high to low, 9-2, still holds 9.
// Negative bounds carry their own dash, as in -5--2. ">" compares with the top of the range, so 5
// fails and 6 passes. "<=" compares with the bottom, so 3 passes and 4 fails although 4 lies
// inside. A lone "=" is not a condition.
TEST(SharedRules, ConditionsAndRanges) {
  struct Case {
    const char* condition;
    const char* range;
    int value;
    bool result;
  } cases[] = {
      {"==", "3-5", 4, true},  {"==", "3-5", 6, false}, {"!=", "3-5", 2, true},   {">", "3-5", 5, false},
      {">", "3-5", 6, true},   {"<", "3-5", 2, true},   {">=", "3-5", 5, true},   {"<=", "3-5", 3, true},
      {"<=", "3-5", 4, false}, {"==", "7", 7, true},    {"==", "9-2", 9, true},   {"==", "-5--2", -3, true},
  };
  for (const Case& c : cases) {
    Condition cond;
    ASSERT_TRUE(ParseCondition(c.condition, &cond));
    EXPECT_EQ(TestCondition(cond, c.value, ParseRange(c.range)), c.result) << c.condition << " " << c.range << " " << c.value;
  }
  Condition cond;
  EXPECT_FALSE(ParseCondition("=", &cond));
}
