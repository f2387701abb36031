/*
 * Checks every script, trigger list, random encounter table and zoom-fight file of a scenario
 * directory by loading each with the game's own loaders and counting the messages as errors or
 * warnings. CheckScenarioScripts installs OnScriptMessage as the script-load listener over a
 * ScriptCheckLog, and captures engine output into a string, for the whole directory walk; both are
 * removed before the counts are added to the caller's. Encounter tables and zoom files get their
 * loader output captured per file, so CountLoaderErrors can turn each ERROR line into a counted
 * message tagged with the path. A load that fails without any message gets one generic error line.
 */
#include "tools/CheckScripts.h"

#include "play/encounters/RandomEncounters.h"
#include "play/zoom/EncounterGroups.h"
#include "play/zoom/ZoomMapDefs.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "scripting/ScriptLoader.h"
#include "scripting/Triggers.h"
#include "text/Output.h"

namespace {
// Shared by the listener and the directory walk; reported is reset before each file so a failed
// load the loader already explained can be told from a silent one.
struct ScriptCheckLog {
  int errors = 0;
  int warnings = 0;
  int reported = 0;  // messages of the file being checked
};

void OnScriptMessage(void* user, const std::string& file, int line, const std::string& text) {
  ScriptCheckLog& log = *static_cast<ScriptCheckLog*>(user);
  ++log.reported;
  // Anything not starting with WARNING counts as an error, including texts shorter than seven
  // characters, which compare unequal.
  if (text.compare(0, 7, "WARNING") == 0)
    ++log.warnings;
  else
    ++log.errors;
  // A message without a file is printed bare, and a line number of 0 or less is left out of the
  // location.
  if (file.empty())
    std::printf("%s\n", text.c_str());
  else if (line > 0)
    std::printf("%s:%d: %s\n", file.c_str(), line, text.c_str());
  else
    std::printf("%s: %s\n", file.c_str(), text.c_str());
}

// Cell trigger IDs of a map of any size: the check does not know the maps'
// sizes, so every placement is accepted.
class AnyCells : public TriggerCells {
 public:
  // Get reads 0 for every cell and Set drops the value, so no grid is ever stored for these sizes.
  int Width() const override { return 32767; }
  int Height() const override { return 32767; }
  uint16_t Get(int, int) const override { return 0; }
  void Set(int, int, uint16_t) override {}
};

// Only the name's characters are lowered, so the prefix must be passed in lower case; the
// extension must be .dat in any case. The length test keeps prefix and extension apart:
// "Script.DAT" with "script" passes (10 >= 6 + 4), while a bare "script" fails.
bool HasPrefix(const std::string& name, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (name.size() < n + 4) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".dat";
}

// Every ERROR line a loader printed is an error of the file.
void CountLoaderErrors(const std::string& path, const std::string& lines, ScriptCheckLog& log) {
  // A line counts only when it starts with ERROR in upper case; the last line needs no trailing
  // newline.
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    const std::string line = lines.substr(start, end - start);
    if (line.compare(0, 5, "ERROR") == 0) {
      ++log.errors;
      std::printf("%s: %s\n", path.c_str(), line.c_str());
    }
    // After a last line with no newline, end + 1 passes the size and ends the loop.
    start = end + 1;
  }
}

// The zoom-fight files: zoom-map tables, dynamic-map sets and every group
// of an encounter-group file (references followed within the directory).
// True when the file (and each of its groups) loads.
bool CheckZoomFile(const std::string& dir, const std::string& name, const std::string& text) {
  const std::string path = dir + "\\" + name;
  bool loaded = false;
  if (HasPrefix(name, "zoommapdef")) {
    loaded = LoadZoomMapDefsText(text, path) != nullptr;
  } else if (HasPrefix(name, "dynmapdef")) {
    loaded = LoadDynamicMapDefsText(text, path) != nullptr;
  } else if (HasPrefix(name, "egroup")) {
    // Groups that name other groups are found by reading egroup<n>.dat from the same directory.
    auto read = [&dir](int n, std::string& out) {
      return AReadFile(dir + "\\egroup" + std::to_string(n) + ".dat", out);
    };
    loaded = true;
    std::istringstream in(text);
    std::string line, key;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      unsigned id = 0;
      // Only lines whose first word is GROUP: followed by an ID in 1..65535 are checked, and each
      // such group is loaded from the whole file text by that ID.
      if (!(words >> key) || key != "GROUP:" || !(words >> id) || id == 0 || id > 65535) continue;
      std::unique_ptr<EncounterGroup> group = LoadEGroupText(text, 0, uint16_t(id), read);
      ZMSpecList specs;
      int total = 0;
      // One failing group marks the file as not loaded, but the remaining groups are still tried;
      // specs and total are scratch output only.
      if (!group || !ProcessEGroup(*group, 1, specs, total)) loaded = false;
    }
  }
  return loaded;
}
}  // namespace

void CheckScenarioScripts(const std::string& dir, uint16_t scenario, int* errors, int* warnings) {
  std::vector<std::string> names;
  // An unreadable directory returns before any listener or capture is set and adds nothing to the
  // counts.
  if (!AListDir(dir, names)) return;
  ScriptCheckLog log;
  std::string printed;  // the engine's own lines, reported through the listener
  SetOutputCapture(&printed);
  SetScriptLoadListener(OnScriptMessage, &log);
  for (const std::string& name : names) {
    const std::string path = dir + "\\" + name;
    log.reported = 0;
    if (HasPrefix(name, "script")) {
      std::unique_ptr<ScriptList> list(LoadScriptFile(path, scenario));
      // Without this a failed load that produced no listener message would go uncounted.
      if (!list && log.reported == 0) {
        ++log.errors;
        std::printf("%s: ERROR (SCRIPT LOADER): Script could not be loaded (no SCRIPT: line with a size, or a "
                    "command line without its command word)\n",
                    path.c_str());
      }
    } else if (HasPrefix(name, "enctab")) {
      // Random encounter tables: every loader line is an error of the file.
      std::string text, lines;
      // The table's loader lines are collected alone so only this file's ERROR lines are counted;
      // capture then returns to the shared buffer.
      SetOutputCapture(&lines);
      const bool read = AReadFile(path, text);
      std::unique_ptr<RandomEncTable> table = read ? LoadRandomEncTableText(text) : nullptr;
      SetOutputCapture(&printed);
      CountLoaderErrors(path, lines, log);
      if (!read) {
        ++log.errors;
        std::printf("%s: ERROR: Could not read the file\n", path.c_str());
      }
    } else if (HasPrefix(name, "zoommapdef") || HasPrefix(name, "dynmapdef") || HasPrefix(name, "egroup")) {
      std::string text, lines;
      bool loaded = false;
      SetOutputCapture(&lines);
      if (AReadFile(path, text)) loaded = CheckZoomFile(dir, name, text);
      SetOutputCapture(&printed);
      CountLoaderErrors(path, lines, log);
      // Skips the generic error when the loader already printed an ERROR line; a read failure,
      // which prints none, still gets it.
      if (!loaded && lines.find("ERROR") == std::string::npos) {
        ++log.errors;
        std::printf("%s: ERROR: Could not load the file (no DEFS: line, or a value missing)\n", path.c_str());
      }
    } else if (HasPrefix(name, "triglist")) {
      AnyCells cells;
      ZoneList zones;
      // Zones go into a throwaway list; only whether the list loads and what the listener reports
      // matter.
      std::unique_ptr<TriggerList> list = LoadTriggerListFile(path, scenario, &cells, &zones);
      if (!list && log.reported == 0) {
        ++log.errors;
        std::printf("%s: ERROR (Trigger loader): Trigger list could not be loaded (no LIST: line)\n", path.c_str());
      }
    }
  }
  // Both hooks are cleared before return so none keeps pointing at the local log or buffer.
  SetScriptLoadListener(nullptr, nullptr);
  SetOutputCapture(nullptr);
  *errors += log.errors;
  *warnings += log.warnings;
}
