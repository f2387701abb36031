/*
 * Runs one scenario test, or records a new one, by starting the engine as a child process on a
 * throwaway copy of the game directory. RunScenarioTest checks the key script and, unless
 * updating, the expected transcript. Replay then copies the game into a ScratchDir, runs the
 * engine headless with the keys and a log path, and reads the log into the outcome. The log is
 * either compared line by line with the expected text or written over it. RecordScenarioTest runs
 * the engine in its window to write the key script, and a recording that exits with status 0 is
 * then replayed through RunScenarioTest with update on.
 */
#include "tools/ScenarioTestRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/Files.h"
#include "platform/KeyScript.h"
#include "tools/Subprocess.h"
#include "tools/Transcripts.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF pairs as written for the line comparison. Returns false only when the
// file cannot be opened, and `out` is then left as it was.
bool ReadWhole(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// A directory of its own under the system's temporary one, removed with
// everything in it when the run is over.
class ScratchDir {
 public:
  // mkdtemp replaces the trailing XXXXXX in place and creates the directory. On failure `path_`
  // stays empty, which both callers check through Path() before use.
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "korva-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  // The error_code overload keeps a failed cleanup from throwing out of the destructor.
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // Not copyable, since a copy would remove the same directory a second time.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The game directory without the author's saves (a test starts from no game
// in progress) and without the tests themselves.
bool CopyGame(const ScenarioTestSetup& setup, const fs::path& to, std::string& problem) {
  // Every filesystem call shares `ec`, so the loop stops at the first error from the iterator,
  // relative() or a copy, and that error becomes `problem`.
  std::error_code ec;
  const fs::path from = setup.gameDir;
  const fs::path tests = fs::path(TestsDirectory(setup));
  fs::create_directories(to, ec);
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    // A `save` entry is skipped only directly under the game directory, whether file or directory;
    // the scenario's tests directory is skipped wherever it is met. disable_recursion_pending
    // keeps the iterator out of a skipped directory.
    if ((it.depth() == 0 && p.filename() == "save") || p == tests) {
      it.disable_recursion_pending();
      continue;
    }
    // For example, <gameDir>/DATA1/maps/a.dat becomes <to>/DATA1/maps/a.dat.
    const fs::path target = to / fs::relative(p, from, ec);
    if (it->is_directory(ec)) fs::create_directories(target, ec);
    else fs::copy_file(p, target, fs::copy_options::overwrite_existing, ec);
    if (ec) break;
  }
  if (ec) problem = "could not copy the game directory " + from.string() + ": " + ec.message();
  return !ec;
}

// Why the key script cannot drive a run, or empty.
std::string KeyScriptProblem(const fs::path& path, const std::string& shown) {
  std::string text;
  // Checks existence, readability, binary content, parsing and emptiness in that order and returns
  // the first failure; `shown` is the name used in messages.
  if (!fs::exists(path)) return "no key script " + shown;
  if (!ReadWhole(path, text)) return "could not read " + shown;
  const std::string binary = BinaryTextProblem(text);
  if (!binary.empty()) return shown + " is not a key script (" + binary + ")";
  KeyScript script;
  std::string error;
  if (!ParseKeyScript(text, script, error)) return shown + ": " + error;
  if (script.Empty()) return shown + " is empty: a test presses at least one key";
  return "";
}

// Why the expected transcript cannot be compared, or empty.
std::string ExpectProblem(const fs::path& path, const std::string& shown, std::string& text) {
  if (!fs::exists(path)) return "no expected transcript " + shown + " (write it with --update)";
  if (!ReadWhole(path, text)) return "could not read " + shown;
  const std::string binary = BinaryTextProblem(text);
  if (!binary.empty()) return shown + " is not a transcript (" + binary + ")";
  // A --dump transcript would fail on its first line anyway; this check names the form that is
  // wanted instead.
  if (LooksLikeTextDump(text))
    return shown + " is a text dump (the --dump form); tests compare the line log (the --log form): "
                   "write it anew with --update";
  return "";
}

// Replays `keys` headless in a fresh copy of the game; the line log in
// `outcome.transcript`, or the problem.
bool Replay(const ScenarioTestSetup& setup, const fs::path& keys, ScenarioTestOutcome& outcome) {
  // Each replay gets its own scratch directory, removed with the saves, log and output when
  // `scratch` goes out of scope.
  ScratchDir scratch;
  if (scratch.Path().empty()) {
    outcome.problem = "could not create a temporary directory";
    return false;
  }
  const fs::path game = scratch.Path() / "game", log = scratch.Path() / "out.log",
                 output = scratch.Path() / "out.txt";
  if (!CopyGame(setup, game, outcome.problem)) return false;
  // The key path is made absolute because the child's working directory is the scratch directory.
  std::vector<std::string> argv = {setup.korva, "--headless", "--game-dir", game.string(),
                                   "--keys-file", fs::absolute(keys).string(), "--log", log.string()};
  // For example, scenario 3 adds DATA3\main.cfg; scenario 1 adds nothing.
  if (setup.scenario != 1) argv.push_back("DATA" + std::to_string(setup.scenario) + "\\main.cfg");
  const ProcessResult run = RunProcess(argv, output.string(), setup.timeoutSeconds, scratch.Path().string());
  std::string printed;
  ReadWhole(output, printed);
  // With no newline this is the whole output; empty output adds nothing to the message.
  const std::string firstLine = printed.substr(0, printed.find('\n'));
  // A timed-out run has no meaningful status, and the log is read only after a clean exit.
  if (!run.started) {
    outcome.problem = "could not start " + setup.korva;
  } else if (run.timedOut) {
    char seconds[32];
    // %g drops trailing zeros, so 60 prints as "60" and 2.5 as "2.5".
    std::snprintf(seconds, sizeof seconds, "%g", setup.timeoutSeconds);
    outcome.problem = std::string("stopped after ") + seconds +
                      " s: the run did not end when its keys ran out (a script in an endless loop?)";
  } else if (run.status != 0) {
    outcome.problem = "korva failed (exit status " + std::to_string(run.status) + ")" +
                      (firstLine.empty() ? "" : ": " + firstLine);
  } else if (!ReadWhole(log, outcome.transcript)) {
    outcome.problem = "korva wrote no line log";
  }
  return outcome.problem.empty();
}

}  // namespace

std::string TestsDirectory(const ScenarioTestSetup& setup) {
  return (fs::path(setup.gameDir) / ("DATA" + std::to_string(setup.scenario)) / "tests").string();
}

ScenarioTestOutcome RunScenarioTest(const ScenarioTestSetup& setup, const std::string& name, bool update) {
  ScenarioTestOutcome outcome;
  if (!IsConfinedName(name)) {
    outcome.problem = "not a test name: tests are files inside tests/";
    return outcome;
  }
  const fs::path dir = TestsDirectory(setup);
  const fs::path keys = dir / (name + ".keys"), expectPath = dir / (name + ".expect");
  // The expected file is read only when it will be compared, so --update works for a test that has
  // no .expect yet.
  outcome.problem = KeyScriptProblem(keys, "tests/" + name + ".keys");
  std::string expected;
  if (outcome.problem.empty() && !update) outcome.problem = ExpectProblem(expectPath, "tests/" + name + ".expect", expected);
  // Replay sets outcome.problem itself when it fails.
  if (!outcome.problem.empty() || !Replay(setup, keys, outcome)) return outcome;
  if (update) {
    if (!AWriteFileAtomic(expectPath.string(), outcome.transcript))
      outcome.problem = "could not write tests/" + name + ".expect";
  } else {
    outcome.problem = FirstDifference(expected, outcome.transcript);
  }
  outcome.ok = outcome.problem.empty();
  return outcome;
}

ScenarioTestOutcome RecordScenarioTest(const ScenarioTestSetup& setup, const std::string& name) {
  ScenarioTestOutcome outcome;
  if (!IsConfinedName(name)) {
    outcome.problem = "not a test name: tests are files inside tests/";
    return outcome;
  }
  std::error_code ec;
  const fs::path dir = TestsDirectory(setup);
  fs::create_directories(dir, ec);
  ScratchDir scratch;
  if (scratch.Path().empty()) {
    outcome.problem = "could not create a temporary directory";
    return outcome;
  }
  const fs::path game = scratch.Path() / "game", keys = dir / (name + ".keys");
  if (!CopyGame(setup, game, outcome.problem)) return outcome;
  std::vector<std::string> argv = {setup.korva, "--game-dir", game.string(), "--record", fs::absolute(keys).string()};
  if (setup.scenario != 1) argv.push_back("DATA" + std::to_string(setup.scenario) + "\\main.cfg");
  const ProcessResult run = RunProcess(argv, "", 0);
  if (!run.started || run.status != 0) {
    outcome.problem = run.started ? "korva failed (exit status " + std::to_string(run.status) + ")"
                                  : "could not start " + setup.korva;
    return outcome;
  }
  // Replaying with update on rejects an empty recording and writes NAME.expect.
  return RunScenarioTest(setup, name, true);
}
