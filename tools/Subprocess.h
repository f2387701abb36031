#pragma once
// Runs another program and waits for it, with a bound on the wait: the
// scenario tests start `korva --headless` once per test.
#include <string>
#include <vector>

struct ProcessResult {
  bool started = false;   // false: the program could not be started
  bool timedOut = false;  // stopped after the bound; `status` is meaningless
  int status = -1;        // the exit status, or 128 + signal when a signal ended it
};

// Runs `argv[0]` (a path) with `argv`, its standard output and error both
// written to `outputFile` (an empty name keeps the terminal's). A run still
// going after `timeoutSeconds` is killed; 0 waits as long as it takes (a
// window a player closes).
// It starts in directory `workingDir` (empty: this program's).
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& outputFile,
                         double timeoutSeconds, const std::string& workingDir = "");

// The directory of the running program ("/usr/bin" for /usr/bin/korva-tool).
std::string ProgramDirectory();
