#pragma once
// Options from the command line of the host executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LaunchOptions {
  bool headless = false;
  std::string gameDir;                 // empty: current directory
  std::optional<uint32_t> seed;        // --seed, or <seed:N> at the start of a key script
  std::string keys;                    // --keys SCRIPT, or the text of --keys-file
  std::string dumpFile;                // --dump FILE: text displays at exit
  std::string logFile;                 // --log FILE: every line as it is left
  std::string screenshotFile;          // --screenshot FILE.png: the picture at exit
  std::string recordFile;              // --record FILE: a key script of this session
  std::string configPath;              // positional CONFIG_PATH, empty when none
  bool noPlugIns = false;              // --no-plugins: the scenario's plug-ins are not loaded
  bool trustPlugIns = false;           // --trust-plugins: no question before a plug-in loads
  bool speech = false;                 // --speech: every line is also spoken
  // Not an option: the launcher sets it for the real window without
  // --trust-plugins, so that an untrusted plug-in is asked about first.
  bool askPlugInTrust = false;
  bool help = false;                   // --help: the usage is printed, nothing runs
  bool version = false;                // --version: the version is printed, nothing runs
};

// The engine's version ("0.1").
const char* KorvaVersion();
// What `korva --help` prints: the command line and every option.
const char* LaunchUsage();
// The line that follows the error of a start where directory `scenarioDir`
// ("DATA1") is missing: how to point korva at a game.
std::string MissingGameHint(const std::string& scenarioDir);

// Splits a command line into words; double quotes group, a doubled quote
// inside quotes is a literal quote, backslashes are literal.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
// Returns false and sets `error` for an unknown option or a missing value.
bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out,
                        std::string& error);

// `path` taken relative to directory `dir` unless it is absolute (or empty).
std::string PathAgainst(const std::string& dir, const std::string& path);
// The output files (--dump, --log, --screenshot, --record) made absolute
// against `dir`, the directory the command was started in: --game-dir
// changes the working directory later, and a relative output path means the
// starting directory, as it does for --keys-file and for every other tool.
void ResolveOutputPaths(LaunchOptions& options, const std::string& dir);

const LaunchOptions& GetLaunchOptions();
void SetLaunchOptions(const LaunchOptions& options);
