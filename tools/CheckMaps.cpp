/*
 * Checks a scenario's map files and its default inventory order against the item definitions,
 * printing each finding as "file:line: message" and adding it to the caller's error and warning
 * counters. CheckScenarioMaps lists the directory and picks the .dat files that hold an ILIST: or
 * VLIST: section. It scans each of them line by line, tracking the current list section and
 * whether it is inside a container block, and tests item records and container entries. It then
 * warns about zoom maps that cannot be won by kills. Last, it loads DefaultsLast.dat into the
 * scenario and runs the engine's own order check, with that check's printed lines captured and
 * reported again.
 */
#include "tools/CheckMaps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "play/Combat.h"
#include "play/items/InventoryList.h"
#include "play/zoom/ZoomMapDefs.h"
#include "world/MapFile.h"
#include "scenario/Scenario.h"
#include "scenario/ScanText.h"
#include "text/Output.h"

namespace {
// Shares the caller's counters through pointers. Error and Warning print the same way and differ
// only in which counter they raise; each message text carries its own ERROR or WARNING prefix.
struct Reporter {
  std::string file;
  int* errors;
  int* warnings;
  void Error(int line, const std::string& text) {
    ++*errors;
    std::printf("%s:%d: %s\n", file.c_str(), line, text.c_str());
  }
  void Warning(int line, const std::string& text) {
    ++*warnings;
    std::printf("%s:%d: %s\n", file.c_str(), line, text.c_str());
  }
};

// Skips leading spaces and tabs; a blank line gives the empty string.
std::string FirstWord(const std::string& line) {
  size_t a = line.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = line.find_first_of(" \t", a);
  return line.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// Always passes two longs, so a format with a single %ld ignores b. Text longer than the buffer is
// cut short.
std::string Format(const char* format, long a, long b = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

// An id below 1, or the absence of any item table, counts as undefined.
bool Defined(const ScenarioData& s, long id) { return s.defs.items && id >= 1 && s.defs.items->Find(int(id)); }

// The "id def quantity" entries of a container line, separated by ";"; the
// first piece of an "INV:" line is the container's weight.
void CheckEntries(const std::string& rest, bool weightFirst, const ScenarioData& s, Reporter& r, int line) {
  std::istringstream pieces(rest);
  std::string piece;
  bool first = true;
  // For "INV: 50; 1 1 1", the rest " 50; 1 1 1" splits into " 50", the weight that is skipped, and
  // " 1 1 1", which reads as id 1, definition 1, quantity 1.
  while (std::getline(pieces, piece, ';')) {
    if (first && weightFirst) {
      first = false;
      continue;
    }
    first = false;
    long v[3] = {0, 0, 0};
    const char* p = piece.c_str();
    char* end = nullptr;
    int read = 0;
    for (long& value : v) {
      value = std::strtol(p, &end, 10);
      if (end == p) break;
      p = end;
      ++read;
    }
    // A piece with fewer than two numbers has no definition to test and is passed over silently.
    if (read < 2) continue;
    // The quantity is tested only when the definition exists and a third number was read.
    if (!Defined(s, v[1])) r.Error(line, Format("ERROR (ApplyItemList): Container entry with no item definition %ld", v[1]));
    else if (read == 3 && v[2] < 1)
      r.Warning(line, Format("WARNING (ApplyItemList): Container entry of %ld with quantity %ld", v[1], v[2]));
  }
}

// section holds the letter of the latest xLIST: line. container is true from an INV: or INVEX:
// line until its END, so an END closes the container first and the section second.
void CheckMapFile(const std::string& path, const std::string& text, const ScenarioData& s, Reporter& r) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  char section = 0;
  bool container = false;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string word = FirstWord(line);
    if (word.empty() || word[0] == '#') continue;
    // Matches any six-character word of the form letter plus "LIST:"; "CLIST:", for example, sets
    // section to 'C'.
    if (word.size() == 6 && word.compare(1, 5, "LIST:") == 0) {
      section = word[0];
      continue;
    }
    if (word == "END") {
      if (container) container = false;
      else section = 0;
      continue;
    }
    // The rest of the line after the first word; only spaces and tabs precede that word, so find
    // lands on it.
    const std::string rest = line.substr(line.find(word) + word.size());
    // Containers can appear in item and vehicle lists. Only an INV: line starts with a weight
    // piece; INVEX: does not.
    if ((section == 'I' || section == 'V') && (word == "INV:" || word == "INVEX:")) {
      container = true;
      CheckEntries(rest, word == "INV:", s, r, number);
      continue;
    }
    // Beyond containers, only I: records of the item list are checked.
    if (section != 'I' || word != "I:") continue;
    // For "I: 1 1 3 2; 5 0", v is {1,1,3,2}, so definition 1 is tested, and the number after ';'
    // gives quantity 5.
    long v[4] = {0, 0, 0, 0};
    const char* p = rest.c_str();
    char* end = nullptr;
    for (long& value : v) {
      value = std::strtol(p, &end, 10);
      if (end == p) break;
      p = end;
    }
    // A definition of 0 is not tested.
    if (v[1] != 0 && !Defined(s, v[1])) r.Error(number, Format("ERROR (ApplyItemList): Could not get definition %ld", v[1]));
    const char* semi = std::strchr(rest.c_str(), ';');
    if (semi) {
      const long quantity = std::strtol(semi + 1, &end, 10);
      // The quantity is judged only if a number actually follows the ';'.
      if (end != semi + 1 && quantity < 1)
        r.Warning(number, Format("WARNING (ApplyItemList): Item of definition %ld with quantity %ld", v[1], quantity));
    }
  }
  (void)path;
}

// The keys must start a line; the caller prepends "\n" so a section on the file's first line still
// counts.
bool IsMapFile(const std::string& text) {
  for (const char* key : {"\nILIST:", "\nVLIST:"})
    if (text.find(key) != std::string::npos) return true;
  return false;
}

// The scenario's default inventory order against the item definitions.
void CheckDefaultOrder(const std::string& dir, const ScenarioData& s, int* errors, int* warnings) {
  std::string text;
  const std::string path = dir + "\\DefaultsLast.dat";
  // Nothing is checked when no order was loaded or the file cannot be read.
  if (!s.invOrder || !AReadFile(path, text)) return;
  int line = 1;
  const size_t at = text.find("INVORDER:");
  for (size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n';
  // The check works on a copy, so whatever CheckInvOrderList does to the list leaves s.invOrder as
  // loaded.
  std::vector<uint16_t> order = *s.invOrder;
  std::string printed;
  SetOutputCapture(&printed);
  CheckInvOrderList(&order, s.defs.items.get());
  SetOutputCapture(nullptr);
  Reporter r{path, errors, warnings};
  std::istringstream lines(printed);
  std::string message;
  // Each captured line becomes one finding at the INVORDER: line. Lines starting with WARNING
  // count as warnings and all others as errors.
  while (std::getline(lines, message)) {
    if (message.compare(0, 7, "WARNING") == 0) r.Warning(line, message);
    else r.Error(line, message);
  }
}
// A zoom map whose own creatures include one that is no enemy of the party
// can never be won by kills when its fight counts every creature that is
// not an ally (InitZMEnemies COUNT): that creature never adds to the losses.
void CheckZoomMapsWinnable(const std::string& dir, const ScenarioData& s, const std::vector<std::string>& names,
                           int* warnings) {
  // Each zoom map is warned about once, however many definitions name it.
  std::vector<int> warned;
  for (const std::string& name : names) {
    // Only zoommapdef files are read; their load messages are discarded here.
    if (name.compare(0, 10, "zoommapdef") != 0) continue;
    std::string text, ignored;
    if (!AReadFile(dir + "\\" + name, text)) continue;
    SetOutputCapture(&ignored);
    std::unique_ptr<ZoomMapDefTable> table = LoadZoomMapDefsText(text, name);
    SetOutputCapture(nullptr);
    if (!table) continue;
    for (const ZoomMapDef& def : table->entries) {
      const int m = def.zoomMap;
      // A zoom map number of 0 names no map.
      if (m == 0 || std::find(warned.begin(), warned.end(), m) != warned.end()) continue;
      const std::string path = dir + "\\map" + std::to_string(m) + ".dat";
      std::string mapText;
      LoadedObjectList list;
      SetOutputCapture(&ignored);
      // Only the creature list of the zoom map's file is loaded.
      const bool read = AReadFile(path, mapText) && LoadObjectListText(mapText, 'C', list);
      SetOutputCapture(nullptr);
      if (!read || !list.creatures) continue;
      for (int i = 1; i <= list.creatures->Size(); ++i) {
        CreatureObject* c = list.creatures->Get(i);
        const CreatureDef* cd = c && s.defs.creatures ? s.defs.creatures->Find(c->defId) : nullptr;
        if (!cd) continue;
        // The definition is attached, and a state of 0 takes the definition's state, before the
        // ally and hostility tests read them.
        c->def = cd;
        if (c->state == 0) c->state = cd->state;
        // Allies and hostile creatures without the peaceful flag pass; any other creature raises
        // the warning.
        if (IsAlly(*c) || (IsHostileState(c->state) && !(c->flags & CreaturePeaceful))) continue;
        ++*warnings;
        std::printf("%s: WARNING: zoom map %d holds %s (creature %d), which is no enemy of the party: a fight there "
                    "that counts every creature can never be won by kills\n",
                    path.c_str(), m, cd->name ? cd->name->c_str() : "", i);
        warned.push_back(m);
        // The first such creature is enough to warn about the map.
        break;
      }
    }
  }
}

}  // namespace

// If the directory cannot be listed, the map and zoom checks are skipped, but DefaultsLast.dat is
// still loaded and checked.
void CheckScenarioMaps(const std::string& dir, ScenarioData& s, int* errors, int* warnings) {
  std::vector<std::string> names;
  if (AListDir(dir, names)) {
    for (const std::string& name : names) {
      // Only names ending exactly in ".dat" are read; the comparison is case-sensitive.
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".dat") != 0) continue;
      std::string text;
      const std::string path = dir + "\\" + name;
      if (!AReadFile(path, text) || !IsMapFile("\n" + text)) continue;
      Reporter r{path, errors, warnings};
      CheckMapFile(path, text, s, r);
    }
    CheckZoomMapsWinnable(dir, s, names, warnings);
  }
  std::string ignored;
  SetOutputCapture(&ignored);
  // Loading fills the scenario's inventory order, with its messages discarded; a failed load
  // counts as one error and skips the order check.
  const int loaded = LoadGameDefaultsLastFile(s, nullptr);
  SetOutputCapture(nullptr);
  if (!loaded) {
    ++*errors;
    std::printf("%s\\DefaultsLast.dat: ERROR (LoadGameDefaultsLastFile): Could not load inventory order\n", dir.c_str());
    return;
  }
  // Runs only after a successful load, since it reads the order that the load set.
  CheckDefaultOrder(dir, s, errors, warnings);
}
