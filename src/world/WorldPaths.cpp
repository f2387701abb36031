/*
 * Turns scenario, group and map numbers into the engine's save and map names, and decides whether
 * a player's save name may be used. CheckSaveName runs its checks in a fixed order and reports
 * only the first one that fails, using HasControl and IsEngineDirName for the character and
 * reserved-name tests.
 */
#include "world/WorldPaths.h"

#include <cctype>

std::string WorkingSaveDir(int scenario) { return "save\\Default" + std::to_string(scenario); }
std::string GroupBufferDir(int group) { return "save\\Buffer" + std::to_string(group); }
std::string MapDataFileName(uint16_t map) { return "map" + std::to_string(map) + ".dat"; }

namespace {
// Bytes below 32 and the byte 127 count as control characters; bytes from 128 up pass.
bool HasControl(const std::string& name) {
  for (unsigned char c : name)
    if (c < 32 || c == 127) return true;
  return false;
}

// "Default" or "Buffer" followed by nothing but digits, without case.
bool IsEngineDirName(const std::string& name, const char* prefix) {
  size_t n = std::char_traits<char>::length(prefix);
  if (name.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  // With no digits at all this loop is skipped, so the bare prefix ("default") matches as well.
  for (size_t i = n; i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}
}  // namespace

bool CheckSaveName(const std::string& name, std::string* why) {
  auto refuse = [&](const char* text) {
    if (why) *why = text;
    return false;
  };
  // Because this check comes first, the name[0] read below is always in range.
  if (name.empty()) return refuse("empty name");
  if (name.size() > MaxSaveNameLength) return refuse("name too long");
  if (HasControl(name)) return refuse("control characters are not allowed");
  if (name.find_first_of("\\/:") != std::string::npos) return refuse("path separators are not allowed");
  if (name.find("..") != std::string::npos) return refuse("\"..\" is not allowed");
  if (name[0] == '.') return refuse("a name may not begin with a dot");
  // The part before the first dot, so that "Default1.tmp" is refused too.
  std::string base = name.substr(0, name.find('.'));
  // The whole name, lowercased, is compared with "game.dat", so "Game.DAT" is refused while
  // "game.dat.bak" is not.
  std::string lower;
  for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
  if (IsEngineDirName(base, "Default") || IsEngineDirName(base, "Buffer") || lower == "game.dat")
    return refuse("the name is reserved by the engine");
  return true;
}
