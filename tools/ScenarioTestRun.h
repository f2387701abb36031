#pragma once
// One scenario test: its key script DATA<n>/tests/NAME.keys replayed by
// `korva --headless` in a fresh copy of the game directory, and the line log
// of the run compared with NAME.expect.
#include <string>

struct ScenarioTestSetup {
  std::string gameDir;   // the author's game directory (absolute)
  int scenario = 1;      // n of DATA<n>
  std::string korva;     // the korva program
  double timeoutSeconds = 60;  // a run still going after this is stopped
};

struct ScenarioTestOutcome {
  bool ok = false;
  std::string problem;     // the line that says why not (no test name)
  std::string transcript;  // the run's line log, when it ran
};

// The directory of the tests: <gameDir>/DATA<n>/tests.
std::string TestsDirectory(const ScenarioTestSetup& setup);

// Runs test `name` and, unless `update`, compares its transcript.
ScenarioTestOutcome RunScenarioTest(const ScenarioTestSetup& setup, const std::string& name, bool update);

// Starts korva with its window on a fresh copy of the game, recording the
// keys into tests/NAME.keys; when the window closes, the recording is
// replayed headless and its transcript written to NAME.expect.
ScenarioTestOutcome RecordScenarioTest(const ScenarioTestSetup& setup, const std::string& name);
