// korva-tool test replays each key script of DATA<n>/tests in a fresh copy of
// the game and compares the line log with the expected transcript.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ToolRun.h"

using namespace tooltest;

namespace {

std::set<std::string> FilesUnder(const fs::path& dir) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) files.insert(fs::relative(e.path(), dir).string());
  return files;
}

size_t LineStart(const std::string& text, int number) {
  size_t at = 0;
  for (int i = 1; i < number; ++i) at = text.find('\n', at) + 1;
  return at;
}

std::string LineOf(const std::string& text, int number) {
  const size_t at = LineStart(text, number);
  return text.substr(at, text.find('\n', at) - at);
}

}  // namespace

// --update writes the transcripts, a second run passes, and a changed line is
// named with its number, the expected and the actual text. The author's
// saves are neither read nor touched, and nothing else is left in the game.
TEST(ScenarioTestCommand, UpdatePassesAndNamesTheFirstDifferingLine) {
  ScratchGame game;
  game.CopyDemo();
  const fs::path tests = game.Dir() / "DATA1" / "tests";
  WriteAll(tests / "walk.keys", "1 y <Left> <Left> q n y\n");
  WriteAll(tests / "rest.keys", "<seed:7> 1 y r r\n");
  WriteAll(game.Dir() / "save" / "Default1" / "game.dat", "not a save\n");
  const std::set<std::string> before = FilesUnder(game.Dir());

  ToolResult r = RunTool("test --game-dir " + game.Arg() + " --update 1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "updated rest\nupdated walk\n2 updated, 0 failed\n");
  std::set<std::string> after = FilesUnder(game.Dir());
  after.erase("DATA1/tests/rest.expect");
  after.erase("DATA1/tests/walk.expect");
  EXPECT_EQ(after, before);
  EXPECT_EQ(ReadAll(game.Dir() / "save" / "Default1" / "game.dat"), "not a save\n");
  const std::string walk = ReadAll(tests / "walk.expect");
  EXPECT_NE(walk.find("main| CMD: WEST\n"), std::string::npos) << walk;

  r = RunTool("test --game-dir " + game.Arg() + " 1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "2 passed, 0 failed\n");

  std::string changed = walk;
  const std::string line20 = LineOf(walk, 20);
  changed.replace(LineStart(walk, 20), line20.size(), "main| CMD: NORTH");
  WriteAll(tests / "walk.expect", changed);
  r = RunTool("test --game-dir " + game.Arg() + " 1");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out, "FAIL walk: line 20: expected \"main| CMD: NORTH\", got \"" + line20 + "\"\n1 passed, 1 failed\n");

  WriteAll(tests / "walk.expect", walk + "main| one line more\n");
  r = RunTool("test --game-dir " + game.Arg() + " 1 walk");
  const int last = static_cast<int>(std::count(walk.begin(), walk.end(), '\n')) + 1;
  EXPECT_EQ(r.out, "FAIL walk: line " + std::to_string(last) +
                       ": expected \"main| one line more\", got (end of transcript)\n0 passed, 1 failed\n");
}

// Every broken test gets one line saying what is wrong with it, and the tests
// after it still run.
TEST(ScenarioTestCommand, BrokenTestsReportALineEachAndTheRestRun) {
  ScratchGame game;
  game.CopyDemo();
  const fs::path tests = game.Dir() / "DATA1" / "tests";
  WriteAll(tests / "good.keys", "1 y <Left>\n");
  ASSERT_EQ(RunTool("test --game-dir " + game.Arg() + " --update 1 good").status, 0);
  WriteAll(tests / "empty.keys", "  \n\n");
  WriteAll(tests / "binary.keys", std::string("PK\x03\x04\0\0", 6));
  WriteAll(tests / "badtoken.keys", "1 y <Nope>\n");
  WriteAll(tests / "dumpform.keys", "1 y\n");
  WriteAll(tests / "dumpform.expect", "=== main ===\nCMD: WEST\n=== sidebar ===\nH.P.=0024\n");
  WriteAll(tests / "noexpect.keys", "1 y\n");
  // The game still asks its question when the keys run out: the window
  // closes and the run ends.
  WriteAll(tests / "unanswered.keys", "1\n");
  WriteAll(tests / "unanswered.expect", "main| nothing like this\n");

  const ToolResult r = RunTool("test --game-dir " + game.Arg() +
                               " 1 absent empty binary badtoken dumpform noexpect unanswered ../../escape good");
  EXPECT_EQ(r.status, 1);
  const char* const expected[] = {
      "FAIL absent: no key script tests/absent.keys\n",
      "FAIL empty: tests/empty.keys is empty: a test presses at least one key\n",
      "FAIL binary: tests/binary.keys is not a key script (control character 0x03 at offset 2)\n",
      "FAIL badtoken: tests/badtoken.keys: ERROR (ParseKeyScript): ",
      "FAIL dumpform: tests/dumpform.expect is a text dump (the --dump form); tests compare the line log "
      "(the --log form): write it anew with --update\n",
      "FAIL noexpect: no expected transcript tests/noexpect.expect (write it with --update)\n",
      "FAIL unanswered: line 1: expected \"main| nothing like this\", got \"full| ",
      "FAIL ../../escape: not a test name: tests are files inside tests/\n",
      "8 failed\n",
  };
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = r.out.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\nin:\n" << r.out;
    if (found != std::string::npos) at = found;
  }
  EXPECT_NE(r.out.find("\n1 passed, 8 failed\n"), std::string::npos) << r.out;
}

// A run that goes on longer than its bound is stopped and reported; the
// next test still runs.
TEST(ScenarioTestCommand, ARunPastItsBoundIsStopped) {
  ScratchGame game;
  game.CopyDemo();
  WriteAll(game.Dir() / "DATA1" / "tests" / "slow.keys", "1 y\n");
  WriteAll(game.Dir() / "DATA1" / "tests" / "slow.expect", "main| x\n");
  const ToolResult r = RunTool("test --game-dir " + game.Arg() + " --timeout 0.001 1 slow slow");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "FAIL slow: stopped after 0.001 s: the run did not end when its keys ran out (a script in an "
            "endless loop?)\n"
            "FAIL slow: stopped after 0.001 s: the run did not end when its keys ran out (a script in an "
            "endless loop?)\n"
            "0 passed, 2 failed\n");
}

TEST(ScenarioTestCommand, BadArgumentsPrintTheUsage) {
  for (const char* args : {"test", "test --update", "test x", "test 1 --bogus", "test --timeout -1 1",
                           "test --record a 1 b"}) {
    const ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.out.find("usage: korva-tool test"), std::string::npos) << args << ": " << r.out;
  }
  const ToolResult r = RunTool("test --game-dir /nonexistent-korva 1");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "ERROR (test): no scenario directory DATA1 in /nonexistent-korva\n");
}
