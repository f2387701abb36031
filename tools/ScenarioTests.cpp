// korva-tool test: the scenario's regression tests. Each test is a key script
// DATA<n>/tests/NAME.keys and the line log it is expected to produce,
// NAME.expect; see ScenarioTestRun.h.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/ScenarioTestRun.h"
#include "tools/Subprocess.h"
#include "tools/ToolCommands.h"

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: korva-tool test [--game-dir DIR] [--update] [--record NAME] [--timeout SECONDS] N [NAME...]\n"
    "  runs every test of scenario N (or the named ones): DATA<N>/tests/NAME.keys is a key script\n"
    "  (the form of korva --keys-file) replayed headless from the main menu in a fresh copy of the\n"
    "  game directory without its saves; its line log (the form of korva --log) must equal\n"
    "  DATA<N>/tests/NAME.expect\n"
    "  --update           writes each NAME.expect anew from the run\n"
    "  --record NAME      plays in the window, recording tests/NAME.keys; NAME.expect is written\n"
    "                     when the window closes\n"
    "  --timeout SECONDS  a run still going after this is stopped (default 60)\n";

// Scenario 0 means none has been given yet.
struct TestArgs {
  std::string gameDir = ".";
  bool update = false;
  std::string record;
  double timeout = 60;
  int scenario = 0;
  std::vector<std::string> names;
};

// `argv` starts after the command name. The first bare word is the scenario; later bare words are
// test names. An option that needs a value but comes last falls through to the "--" branch and
// fails.
bool ParseArgs(int argc, char** argv, TestArgs& out) {
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--game-dir" && hasValue) out.gameDir = argv[++i];
    else if (a == "--update") out.update = true;
    else if (a == "--record" && hasValue) out.record = argv[++i];
    else if (a == "--timeout" && hasValue) {
      char* end = nullptr;
      out.timeout = std::strtod(argv[++i], &end);
      // The whole word must be a number above zero, so "10s", "0" and NaN are refused.
      if (*end != '\0' || !(out.timeout > 0)) return false;
    } else if (a.rfind("--", 0) == 0) {
      return false;
    } else if (out.scenario == 0) {
      char* end = nullptr;
      const long n = std::strtol(a.c_str(), &end, 10);
      // For example, "2" is accepted, while "0", "2x" and "70000" are refused.
      if (*end != '\0' || n < 1 || n > 65535) return false;
      out.scenario = static_cast<int>(n);
    } else {
      out.names.push_back(a);
    }
  }
  // A scenario is required, and --record takes no test names beside it.
  return out.scenario != 0 && (out.record.empty() || out.names.empty());
}

// Every NAME of a NAME.keys in the tests directory, sorted.
std::vector<std::string> AllTests(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing tests directory sets `ec` and yields no names instead of throwing.
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".keys") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
// The engine beside this tool: in the same directory (a build tree,
// <prefix>/bin), or in ../games where a distribution keeps its games.
std::string KorvaProgram() {
  const std::string dir = ProgramDirectory();
  for (const char* name : {"/korva", "/../games/korva"})
    if (access((dir + name).c_str(), X_OK) == 0) return dir + name;
  return dir + "/korva";
}
}  // namespace

int RunTests(int argc, char** argv) {
  TestArgs args;
  if (!ParseArgs(argc, argv, args)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::error_code ec;
  ScenarioTestSetup setup;
  // The path is made absolute because TestsDirectory and CopyGame build and compare paths from it
  // while the child runs elsewhere.
  setup.gameDir = fs::absolute(args.gameDir, ec).lexically_normal().string();
  setup.scenario = args.scenario;
  setup.korva = KorvaProgram();
  setup.timeoutSeconds = args.timeout;
  const std::string scenarioDir = "DATA" + std::to_string(args.scenario);
  // A wrong N is reported once, with status 2 like a usage error.
  if (!fs::is_directory(fs::path(setup.gameDir) / scenarioDir)) {
    std::fprintf(stderr, "ERROR (test): no scenario directory %s in %s\n", scenarioDir.c_str(), setup.gameDir.c_str());
    return 2;
  }
  if (!args.record.empty()) {
    const ScenarioTestOutcome outcome = RecordScenarioTest(setup, args.record);
    if (!outcome.ok) {
      std::printf("FAIL %s: %s\n", args.record.c_str(), outcome.problem.c_str());
      return 1;
    }
    std::printf("recorded tests/%s.keys and tests/%s.expect\n", args.record.c_str(), args.record.c_str());
    return 0;
  }
  // Named tests run even without a matching .keys file and then fail with "no key script".
  std::vector<std::string> names = args.names.empty() ? AllTests(TestsDirectory(setup)) : args.names;
  if (names.empty()) std::printf("no tests in %s/tests\n", scenarioDir.c_str());
  int passed = 0, failed = 0;
  for (const std::string& name : names) {
    const ScenarioTestOutcome outcome = RunScenarioTest(setup, name, args.update);
    if (outcome.ok) {
      ++passed;
      if (args.update) std::printf("updated %s\n", name.c_str());
    } else {
      ++failed;
      std::printf("FAIL %s: %s\n", name.c_str(), outcome.problem.c_str());
    }
    // Flushing after each test makes results appear as they come, even through a pipe.
    std::fflush(stdout);
  }
  // For example, "5 passed, 1 failed". The exit status is 0 when no test failed, and also when
  // there were none.
  std::printf("%d %s, %d failed\n", passed, args.update ? "updated" : "passed", failed);
  return failed ? 1 : 0;
}

ToolRegistration testRegistration("test",
                                  "test [--game-dir DIR] [--update] [--record NAME] N [NAME...]   replay "
                                  "DATA<N>/tests/NAME.keys headless and compare the line log with NAME.expect",
                                  RunTests);

}  // namespace
