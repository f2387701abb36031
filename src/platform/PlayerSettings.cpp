/*
 * Reads and writes the speech choice in the player's settings file under the XDG config directory,
 * keeping every other line of that file untouched when writing.
 */
#include "platform/PlayerSettings.h"

#include <sstream>

#include "platform/DataPaths.h"
#include "platform/Files.h"

namespace {
constexpr const char* SpeechKey = "speech=";
}  // namespace

std::string PlayerSettingsPath() {
  const std::string config = XdgDir("XDG_CONFIG_HOME", ".config");
  return config.empty() ? std::string() : config + "/korva/settings";
}

bool ReadSpeechSetting() {
  std::string text;
  const std::string path = PlayerSettingsPath();
  if (path.empty() || !AReadFile(path, text)) return false;
  std::istringstream lines(text);
  bool on = false;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(SpeechKey, 0) == 0) on = line.substr(std::string(SpeechKey).size()) == "on";
  return on;
}

bool WriteSpeechSetting(bool on, std::string& error) {
  const std::string path = PlayerSettingsPath();
  if (path.empty()) {
    error = "no settings directory (neither XDG_CONFIG_HOME nor HOME is set)";
    return false;
  }
  std::string old, text;
  // A missing or unreadable file is treated as empty; old speech lines are dropped and one new
  // line is appended, so the file holds exactly one afterwards.
  AReadFile(path, old);
  std::istringstream lines(old);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(SpeechKey, 0) != 0) text += line + "\n";
  text += std::string(SpeechKey) + (on ? "on" : "off") + "\n";
  std::string reason;
  // The parent directory is created first, then the whole file is replaced atomically.
  if (!MakeHostDirs(path.substr(0, path.find_last_of('/')), reason) || !AWriteFileAtomic(path, text)) {
    error = "could not write " + path + (reason.empty() ? "" : ": " + reason);
    return false;
  }
  return true;
}
