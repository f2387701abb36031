// Where a game's files are read and written: the player's directory, the
// installed scenarios and their native files.
#include "platform/DataPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifndef KORVA_INSTALL_BINDIR
#define KORVA_INSTALL_BINDIR "bin"
#endif
#ifndef KORVA_INSTALL_DATADIR
#define KORVA_INSTALL_DATADIR "share"
#endif
#ifndef KORVA_INSTALL_LIBDIR
#define KORVA_INSTALL_LIBDIR "lib"
#endif

namespace {

DataPaths dataPaths;

bool IsDir(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Parent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool MakeHostDirs(const std::string& path, std::string& reason) {
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos < path.size() && path[pos] != '/') continue;
    const std::string part = path.substr(0, pos);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      reason = std::strerror(errno);
      return false;
    }
  }
  if (!IsDir(path)) {
    reason = "it is not a directory";
    return false;
  }
  if (::access(path.c_str(), W_OK) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

void SetDataPaths(DataPaths paths) { dataPaths = std::move(paths); }
const DataPaths& GetDataPaths() { return dataPaths; }

std::string XdgDir(const char* variable, const char* underHome) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/" + underHome;
  return "";
}

std::string RunningExecutable() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

InstalledDirs FindInstalledDirs(const std::string& exe) {
  InstalledDirs dirs;
  // The programs live in <prefix>/bin, or in <prefix>/games where a
  // distribution keeps its games.
  const std::string binDir = Parent(exe);
  const std::string binName = binDir.substr(binDir.find_last_of('/') + 1);
  if (binDir.find('/') == std::string::npos || (binName != KORVA_INSTALL_BINDIR && binName != "games"))
    return dirs;
  const std::string prefix = Parent(binDir);
  const std::string share = prefix + "/" KORVA_INSTALL_DATADIR "/korva";
  const std::string library = prefix + "/" KORVA_INSTALL_LIBDIR "/korva";
  if (IsDir(share)) dirs.share = share;
  if (IsDir(library)) dirs.library = library;
  return dirs;
}

bool ChooseGameDirs(const GameDirChoice& choice, GameDirs& out, std::string& error) {
  out = GameDirs();
  if (choice.installed.share.empty()) return true;  // not installed: the current directory alone
  const std::string player = choice.xdgDataHome.empty() ? "" : choice.xdgDataHome + "/korva";
  out.paths.libraryRoot = choice.installed.library;
  if (choice.gameDirGiven || choice.cwdHasGame) {
    if (IsDir(player)) out.paths.scenarioRoots.push_back(player);
    out.paths.scenarioRoots.push_back(choice.installed.share);
    return true;
  }
  if (player.empty()) {
    error = "no directory for the player's files: neither XDG_DATA_HOME nor HOME is set (name one "
            "with --game-dir DIR)";
    return false;
  }
  std::string reason;
  if (!MakeHostDirs(player, reason)) {
    error = "cannot make the player's directory " + player + ": " + reason + " (name another with --game-dir DIR)";
    return false;
  }
  out.writable = player;
  out.paths.scenarioRoots.push_back(choice.installed.share);
  return true;
}
