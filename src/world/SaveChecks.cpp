#include "world/SaveChecks.h"

#include <cctype>
#include <cstring>

#include "platform/Files.h"
#include "platform/Frame.h"
#include "platform/SaveTransaction.h"
#include "text/Output.h"

namespace {
// A line the engine writes: its keyword, the values that follow it ('n' a
// whole number, 'w' a word; more may follow) and whether every file of its
// kind has it. `section` limits the rule to one "!SECTION" of the file.
struct LineRule {
  const char* key;
  // One letter per expected value. Only 'n' values are checked for form, a 'w' just has to be
  // present, and "" expects none.
  const char* values;
  bool required;
  // Null lets the rule match in any section.
  const char* section = nullptr;
};

constexpr LineRule GameDatRules[] = {
    {"DATAID:", "n", true},        {"BORDERDIR:", "n", true},  {"EXITMAP:", "nnn", false},
    {"EXITMAP2:", "nnn", false},   {"EXITMAP3:", "nnn", false}, {"LIGHT:", "nn", false},
    {"LIGHTTIMER:", "n", false},   {"FOOD:", "nn", false},     {"XTURNS:", "n", false},
    {"WON:", "n", false},          {"TES:", "n", false},       {"TESPOINTS:", "nnnn", false},
    {"INVORDER:", "n", false},
};
constexpr LineRule VersionRules[] = {{"MAIN:", "w", false}};
constexpr LineRule PartyRules[] = {{"LIST:", "n", true}, {"PC:", "n", false}};
constexpr const char* General = "!GENERAL";
constexpr const char* Character = "!CHARACTER";
constexpr const char* Inventory = "!INVENTORY";
constexpr LineRule PcRules[] = {
    {"BDEF:", "nw", true, General},        {"DEF:", "nw", true, General},
    {"POS:", "nnnn", true, General},       {"NAME:", "", true, Character},
    {"TYPE:", "nnn", true, Character},     {"LVLXP:", "nn", true, Character},
    {"ATTRIB:", "nnnnnn", true, Character}, {"BCSTATS:", "nnnnn", true, Character},
    {"CSTATS:", "nnnnn", true, Character}, {"SAVES:", "nnn", true, Character},
    {"HP:", "nn", true, Character},        {"CONDITION:", "nnnn", true, Character},
    {"EQUIPMENT:", "nnn", true, Character}, {"INVWEIGHT:", "nn", true, Character},
    {"SP:", "nn", false, Character},       {"POISON:", "n", false, Character},
    {"SLEEP:", "nn", false, Character},    {"SHIELD:", "n", false, Character},
    {"AMMO:", "n", false, Character},      {"VAC:", "n", false, Character},
    {"AMMORQ:", "nn", false, Character},   {"CDEF:", "n", false, Character},
    {"NPCDEF:", "n", false, Character},    {"ID:", "n", false, Character},
    {"V:", "nnnnn", false, Character},     {"FLAGS:", "n", false, Character},
    {"INV:", "n", true, Inventory},
};
constexpr LineRule MapRules[] = {
    {"INITDONE:", "n", true},   {"SAVE:", "n", true},      {"PSTTRIGGER:", "n", true},
    {"STARTSCRIPT:", "n", false}, {"EXITSCRIPT:", "n", false}, {"TURNSCRIPT:", "n", false},
    {"TRIGGERLIST:", "n", false}, {"GROUP:", "n", false},   {"EXITMAP:", "nnn", false},
    {"CLIST:", "n", true},      {"VLIST:", "n", true},     {"ILIST:", "n", true},
};
constexpr LineRule TrigsaveRules[] = {
    {"TRIGGERS:", "n", true}, {"POSITIONS:", "nn", true}, {"T:", "nnn", false}, {"P:", "nnn", false}};
constexpr LineRule StackRules[] = {{"STACK:", "nn", false}, {"E:", "nnn", false}};

struct FileRules {
  const LineRule* rules = nullptr;
  size_t count = 0;
  // RulesFor returns the empty default, with rules null, for names it does not know, and
  // CheckSaveFileText then checks nothing.
  bool endsWithEnd = false;  // the last line is "END" (a map file's item list)
};

template <size_t N>
FileRules Rules(const LineRule (&r)[N], bool endsWithEnd = false) {
  return FileRules{r, N, endsWithEnd};
}

// "<prefix><digits><suffix>" (the digits may be absent when `optional`).
bool NumberedName(const std::string& name, const char* prefix, const char* suffix, bool optional = false) {
  // Example: "pc12.dat" with "pc" and ".dat" leaves the digits "12". "pc.dat" passes only when
  // optional. "pcid.dat" fails "pc" because "id" are not digits, and fails "pcid" because it has
  // no digits.
  const size_t p = std::strlen(prefix), s = std::strlen(suffix);
  // The size test comes first so that the prefix and suffix cannot overlap in a short name.
  if (name.size() < p + s || name.compare(0, p, prefix) != 0 || name.compare(name.size() - s, s, suffix) != 0)
    return false;
  const size_t digits = name.size() - p - s;
  if (digits == 0) return optional;
  for (size_t i = p; i < p + digits; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

FileRules RulesFor(const std::string& name) {
  if (name == "save.dat") return Rules(GameDatRules);
  if (name == "version.dat") return Rules(VersionRules);
  if (name == "party.dat") return Rules(PartyRules);
  if (NumberedName(name, "pc", ".dat", true) || NumberedName(name, "pcid", ".dat")) return Rules(PcRules);
  if (NumberedName(name, "map", ".dat")) return Rules(MapRules, true);
  if (NumberedName(name, "trigsave", ".dat")) return Rules(TrigsaveRules);
  if (NumberedName(name, "qmstack", ".dat")) return Rules(StackRules);
  return {};
}

// ';' counts as a separator, so "TESPOINTS: 1;2 3 4" splits into four values.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == ';'; }

// The next value of a line (values are separated by blanks and ';').
bool NextValue(const std::string& line, size_t& pos, std::string& out) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  const size_t start = pos;
  while (pos < line.size() && !IsBlank(line[pos])) ++pos;
  out = line.substr(start, pos - start);
  // False when only separators are left; pos then rests at the end of the line.
  return pos > start;
}

bool IsWholeNumber(const std::string& v) {
  // Callers pass only values that NextValue returned as non-empty, so v[0] exists. A lone sign is
  // not a number, while "+7" and "-3" are.
  size_t i = v[0] == '-' || v[0] == '+' ? 1 : 0;
  if (i >= v.size()) return false;
  for (; i < v.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

const char* WantedText(char kind) { return kind == 'n' ? "a number" : "a word"; }
}  // namespace

bool CheckSaveFileText(const std::string& path, const std::string& name, const std::string& text,
                       std::vector<SaveFileError>& errors) {
  const FileRules rules = RulesFor(name);
  if (!rules.rules) return true;
  // errors may already hold other files' entries; counting from here keeps the cap and the result
  // per file.
  const size_t before = errors.size();
  constexpr size_t MaxPerFile = 5;
  auto add = [&](int line, const std::string& what) {
    // Past five errors in this file, further ones are dropped silently.
    if (errors.size() - before < MaxPerFile) errors.push_back({path, line, what});
  };
  std::vector<bool> seen(rules.count, false);
  std::string section, lastLine;
  bool inComment = false;
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    const bool cut = end == std::string::npos;
    if (cut) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Text after the last '\n' means the file does not end with a newline, e.g. a final "SAVE: 1".
    // It is reported as cut and scanning stops.
    if (cut) {
      add(lineNumber, "the file ends inside this line (cut short)");
      break;
    }
    size_t p = 0;
    std::string key;
    // Blank lines are skipped and do not change lastLine.
    if (!NextValue(line, p, key)) continue;
    // Set before the comment checks, so lastLine is the first value of the last non-blank line,
    // whatever kind it is.
    lastLine = key;
    if (inComment) {
      if (key == "*/") inComment = false;
      continue;
    }
    if (key == "/*") {
      inComment = true;
      continue;
    }
    // key is non-empty here, since NextValue returned true.
    if (key[0] == '#') continue;
    if (key[0] == '!') {
      // The whole first value, e.g. "!CHARACTER", stays the section until the next '!' line.
      section = key;
      continue;
    }
    for (size_t r = 0; r < rules.count; ++r) {
      const LineRule& rule = rules.rules[r];
      // A rule with a section matches only inside it, so NAME: outside !CHARACTER is neither
      // checked nor counted as seen.
      if (key != rule.key || (rule.section && section != rule.section)) continue;
      seen[r] = true;
      std::string value;
      for (const char* v = rule.values; *v; ++v) {
        if (!NextValue(line, p, value)) {
          // Example: "POS: 1 2" in !GENERAL reports "POS: has too few values (4 expected)". Values
          // beyond the expected ones are not checked.
          add(lineNumber, std::string(rule.key) + " has too few values (" + std::to_string(std::strlen(rule.values)) +
                              " expected)");
          break;
        }
        if (*v == 'n' && !IsWholeNumber(value)) {
          // The first bad value ends the checks of this line.
          add(lineNumber, std::string(rule.key) + " has \"" + value + "\" where " + WantedText(*v) + " belongs");
          break;
        }
      }
      // Only the first matching rule counts for a line.
      break;
    }
  }
  for (size_t r = 0; r < rules.count; ++r) {
    if (!rules.rules[r].required || seen[r]) continue;
    std::string where = rules.rules[r].section ? std::string(" in ") + rules.rules[r].section : std::string();
    add(0, std::string("the line ") + rules.rules[r].key + where + " is missing");
  }
  // Skipped when this file already has errors, so a file cut short is not reported twice.
  if (rules.endsWithEnd && errors.size() == before && lastLine != "END")
    add(lineNumber, "the last line is not END (the file is cut short)");
  return errors.size() == before;
}

int CheckSaveForLoad(const std::string& dir, const char* operation, const std::string* shownDir) {
  // shown is used only in messages; files are read from dir.
  const std::string& shown = shownDir ? *shownDir : dir;
  std::vector<std::string> names;
  ListSaveFiles(dir, names);
  std::vector<SaveFileError> errors;
  for (const std::string& name : names) {
    // The manifest is skipped here and handled below through CheckSaveManifest.
    if (name == SaveManifestName) continue;
    std::string text;
    const std::string path = shown + "\\" + name;
    if (!AReadFile(dir + "\\" + name, text)) errors.push_back({path, 0, "cannot be read"});
    else CheckSaveFileText(path, name, text, errors);
  }
  for (const SaveFileError& e : errors) {
    if (e.line > 0) PrintLine("ERROR (%s): %s line %d: %s", operation, e.path.c_str(), e.line, e.what.c_str());
    else PrintLine("ERROR (%s): %s: %s", operation, e.path.c_str(), e.what.c_str());
  }
  // Any content error refuses the load with 0 before the manifest is consulted.
  if (!errors.empty()) return 0;

  std::vector<SaveFileProblem> problems;
  // A nonzero result from CheckSaveManifest returns 1 at once, with no warnings or question.
  if (CheckSaveManifest(dir, problems) != 0) return 1;
  for (const SaveFileProblem& p : problems) {
    const std::string path = shown + "\\" + p.name;
    switch (p.state) {
      case SaveFileState::Missing:
        PrintLine("WARNING (%s): %s is missing", operation, path.c_str());
        break;
      case SaveFileState::Cut:
        // The casts match %llu.
        PrintLine("WARNING (%s): %s is cut short (%llu of %llu bytes)", operation, path.c_str(),
                  static_cast<unsigned long long>(p.size), static_cast<unsigned long long>(p.expected));
        break;
      case SaveFileState::Changed:
        PrintLine("WARNING (%s): %s has changed since the game was saved", operation, path.c_str());
        break;
      case SaveFileState::Unreadable:
        PrintLine("WARNING (%s): %s cannot be read", operation, path.c_str());
        break;
    }
  }
  Print("The save is not as the game left it. Load anyway? ");
  // Declining returns 0. Accepting rebuilds the manifest; a failed rebuild is only printed, and
  // the load still goes ahead with 1.
  if (!AskYesNo()) return 0;
  if (!RebuildSaveManifest(dir)) PrintLine("%s", LastErrorText());
  return 1;
}
