#pragma once
// Where a game's files are read and where the engine writes.
//
// Started in a game's directory (or with --game-dir) the engine reads and
// writes there, as it always has. An installed engine started anywhere else
// writes into the player's own directory ($XDG_DATA_HOME/korva) and reads
// each scenario directory DATA<n> from the first place that has it: the
// working directory, then the player's directory, then the scenarios
// installed with the engine (<prefix>/share/korva, found relative to the
// executable, so an install under any prefix works). Native files of the
// installed scenarios (plug-in libraries) live apart, under
// <prefix>/<libdir>/korva.
#include <string>
#include <vector>

struct DataPaths {
  // Directories searched, in order, for a DATA<n> directory missing from
  // the working directory. Each holds whole scenarios: the first one that
  // has DATA<n> serves every file of it.
  std::vector<std::string> scenarioRoots;
  // The installed scenarios' native files (DATA<n>/plugins/...), or empty.
  std::string libraryRoot;
};

void SetDataPaths(DataPaths paths);
const DataPaths& GetDataPaths();

// $`variable` when it is set to an absolute path, else $HOME/`underHome`;
// empty when neither is known.
std::string XdgDir(const char* variable, const char* underHome);

// The installed engine's directories, found from the running executable's
// path `exe` (/usr/bin/korva gives /usr/share/korva and
// /usr/lib/<arch>/korva); each is empty when it does not exist.
struct InstalledDirs {
  std::string share;
  std::string library;
};
InstalledDirs FindInstalledDirs(const std::string& exe);
// Makes host directory `path` and every missing one above it; false with
// `reason` when it cannot, or when the result is not a writable directory.
bool MakeHostDirs(const std::string& path, std::string& reason);
// The running executable's path ("" when it cannot be read).
std::string RunningExecutable();

// How a start finds its game. Nothing changes where no installed scenarios
// exist (a build tree): `writable` stays empty, `paths` too, and the engine
// works in its current directory. Installed, the player's directory
// ($XDG_DATA_HOME/korva, from `xdgDataHome`) and the installed scenarios are
// searched after the working directory; a start with --game-dir, or in a
// directory holding DATA1 (`cwdHasGame`), still writes where it is, and any
// other start writes into the player's directory (`writable`, made when
// missing). False, with `error`, when that directory cannot be made.
struct GameDirChoice {
  bool gameDirGiven = false;
  bool cwdHasGame = false;
  InstalledDirs installed;
  std::string xdgDataHome;
};
struct GameDirs {
  std::string writable;
  DataPaths paths;
};
bool ChooseGameDirs(const GameDirChoice& choice, GameDirs& out, std::string& error);
