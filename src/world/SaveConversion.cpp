#include "world/SaveConversion.h"

#include <cstring>

#include "platform/Files.h"
#include "platform/Frame.h"
#include "platform/SaveTransaction.h"
#include "scenario/KeywordFile.h"
#include "scenario/LoadReport.h"
#include "scenario/ScenarioFiles.h"
#include "text/Output.h"
#include "world/GameDat.h"
#include "world/NamedSaves.h"
#include "world/WorldPaths.h"

namespace {
constexpr const char* UndefinedVersion = "[undefined]";

// Integers of a text as the formats scan them ("%d" saturating at 32 bits,
// "%hu" wrapping into 16), white space skipped before each.
struct TextScan {
  const char* p;
  bool Next(int64_t& v) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    const char* q = p;
    bool negative = false;
    if (*q == '-' || *q == '+') negative = *q++ == '-';
    if (*q < '0' || *q > '9') return false;
    v = 0;
    for (; *q >= '0' && *q <= '9'; ++q)
      if (v < (1LL << 40)) v = v * 10 + (*q - '0');
    if (negative) v = -v;
    p = q;
    return true;
  }
  bool Int(int& out) {
    int64_t v;
    if (!Next(v)) return false;
    out = int(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    return true;
  }
  bool U16(int& out) {
    int64_t v;
    if (!Next(v)) return false;
    out = uint16_t(v);
    return true;
  }
  // "%s": one run of non-blank characters.
  bool Word(std::string& out) {
    while (*p == ' ' || *p == '\t') ++p;
    const char* q = p;
    while (*q && *q != ' ' && *q != '\t' && *q != '\r' && *q != '\n') ++q;
    if (q == p) return false;
    out.assign(p, q);
    p = q;
    return true;
  }
};

uint16_t CommandType(const std::string& keyword) {
  if (keyword == "TYPE") return SaveConvTypeFile;
  if (keyword == "VERLSIZE") return SaveConvVerlsize;
  if (keyword == "INSERT") return SaveConvInsert;
  return 0;
}

// Whether a command's text scans as its type needs.
bool CommandScans(const SaveConvCommand& c) {
  TextScan s{c.text.c_str()};
  std::string kind;
  int a = 0, b = 0;
  switch (c.type) {
    case SaveConvTypeFile: return s.Word(kind) && s.U16(a);
    case SaveConvVerlsize: return s.U16(a);
    case SaveConvInsert: return s.U16(a) && s.U16(b);
    default: return false;
  }
}

// The rest of a command line with at most 8 leading blanks dropped.
std::string CommandText(KeywordFile& file) {
  std::string rest;
  file.RestOfLine(rest);
  size_t drop = 0;
  while (drop < rest.size() && drop < 8 && (rest[drop] == ' ' || rest[drop] == '\t')) ++drop;
  return rest.substr(drop);
}

std::unique_ptr<SaveConvList> Failed() {
  ScenarioMessage("ERROR (LoadSaveConvList): Failed");
  return nullptr;
}

// Reads saveconv.dat text. With `check`, every block is checked as if it
// were the one taken (the scenario check); otherwise only the block of
// `version` is taken.
std::unique_ptr<SaveConvList> ReadSaveConv(const std::string& text, const std::string& path,
                                           const std::string& version, bool check) {
  KeywordFile file(path, text);
  std::unique_ptr<SaveConvList> result;
  SaveConvList* taking = nullptr;
  SaveConvList checked;
  int capacity = 0;
  std::string keyword;
  while (file.Next(keyword)) {
    if (keyword == "DEF:") {
      taking = nullptr;
      uint16_t count = 0;
      std::string from, note;
      if (!file.U16(count) || !file.Word(from) || !file.Word(note)) {
        if (check) ScenarioMessage("ERROR (LoadSaveConvList): DEF: needs a count and two version words");
        return Failed();
      }
      if (check) {
        if (count < 1) ScenarioMessage("WARNING (LoadSaveConvList): No commands for version %s", from.c_str());
        checked.clear();
        taking = &checked;
      } else if (from == version) {
        if (count < 1) return nullptr;
        result = std::make_unique<SaveConvList>();
        taking = result.get();
      }
      capacity = count;
    } else if (const uint16_t type = CommandType(keyword); type && taking) {
      if (int(taking->size()) >= capacity) {
        if (check) ScenarioMessage("ERROR (LoadSaveConvList): More commands than the %d of DEF:", capacity);
        return Failed();
      }
      SaveConvCommand command{type, CommandText(file)};
      if (check && !CommandScans(command)) {
        ScenarioMessage("ERROR (LoadSaveConvList): Invalid %s command: %s", keyword.c_str(), command.text.c_str());
        return Failed();
      }
      taking->push_back(std::move(command));
      continue;  // the rest of the line is the command's text
    }
    file.SkipLine();
  }
  return check ? std::make_unique<SaveConvList>() : std::move(result);
}

// The word that starts a line (at most 15 characters), after blanks; the
// position after it in `rest`.
std::string FirstWord(const std::string& line, const char** rest) {
  const char* p = line.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  const char* q = p;
  while (*q && *q != ' ' && *q != '\t') ++q;
  *rest = q;
  return std::string(p, size_t(q - p) > 15 ? 15 : size_t(q - p));
}

bool TrigFailed() {
  PrintLine("ERROR (ConvertTrigSave): Failed");
  return false;
}

// The section of commands after the TYPE command at `pos`: [begin, end).
void Section(const SaveConvList& list, size_t pos, size_t& begin, size_t& end) {
  begin = pos < list.size() ? pos + 1 : list.size();
  end = begin;
  while (end < list.size() && list[end].type != SaveConvTypeFile) ++end;
}

std::string Line(const char* format, int a, int b, int c) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

// The inserted trigger of an INSERT command (ID and done value).
bool InsertValues(const SaveConvCommand& c, int& id, int& done) {
  TextScan s{c.text.c_str()};
  return s.U16(id) && s.U16(done);
}

// ConvertTrigSave: one trigger-state file of `source` into `save`.
int ConvertTrigSave(const SaveConvList& list, const std::string& source, SaveTransaction& save, int listNumber,
                    size_t& pos) {
  const std::string name = "trigsave" + std::to_string(listNumber) + ".dat";
  const std::string from = source + "\\" + name;
  std::string text;
  if (!AReadFile(from, text)) {
    size_t begin, end;
    Section(list, pos, begin, end);
    pos = end;
    return 1;  // nothing to convert
  }
  PrintLine("Converting %s", (ShownSaveName(source) + "\\" + name).c_str());
  std::string out;
  const int result = ConvertTrigText(list, pos, text, out);
  if (result == 0) return 0;
  if (!save.Put(name, out)) {
    PrintLine("ERROR (ConvertTrigSave): Could not open %s", save.PathOf(name).c_str());
    TrigFailed();
    return 0;
  }
  return result;
}
}  // namespace

std::unique_ptr<SaveConvList> LoadSaveConvText(const std::string& text, const std::string& path,
                                               const std::string& version) {
  return ReadSaveConv(text, path, version, false);
}

std::unique_ptr<SaveConvList> LoadSaveConvList(const std::string& version, int scenario) {
  const std::string path = ScenarioPath(scenario, "saveconv.dat");
  std::string text;
  if (!ReadScenarioText(path, text)) return nullptr;
  return LoadSaveConvText(text, path, version);
}

bool CheckSaveConvText(const std::string& text, const std::string& path) {
  return ReadSaveConv(text, path, std::string(), true) != nullptr;
}

std::string LoadSaveDirVersion(const std::string& dir) {
  std::string text;
  if (!AReadFile(dir + "\\version.dat", text)) return {};
  return LoadVersionText(text);
}

namespace {
// One trigger-state file being converted by the commands [begin, end). Each
// line step returns false when its line does not scan.
struct TrigConversion {
  const SaveConvList& list;
  size_t begin, end;
  std::string& out;
  bool mismatch = false;  // the saved count did not match a VERLSIZE: copy as it is
  int inserted = 0;       // triggers inserted so far in this file

  // "TRIGGERS: count": the count grows by the inserted triggers, unless a
  // VERLSIZE names another count.
  bool Count(TextScan& s, const std::string& line) {
    int count = 0;
    if (!s.Int(count)) return false;
    int converted = count;
    for (size_t i = begin; i < end && !mismatch; ++i) {
      int a = 0, b = 0;
      if (list[i].type == SaveConvVerlsize) {
        TextScan c{list[i].text.c_str()};
        c.U16(a);
        mismatch = a != converted;
      } else if (list[i].type == SaveConvInsert && InsertValues(list[i], a, b)) {
        ++converted;
      }
    }
    // A file of another count is copied as it is, this line too.
    out += mismatch ? line + "\n" : Line("TRIGGERS: %d\n", converted, 0, 0);
    return true;
  }

  // "T: slot id done": inserted triggers go in before the one they displace;
  // the IDs after them move up.
  bool Trigger(TextScan& s) {
    int slot = 0, id = 0, done = 0;
    if (!s.Int(slot) || !s.U16(id) || !s.U16(done)) return false;
    slot += inserted;
    for (size_t i = begin; i < end; ++i) {
      int u = 0, v = 0;
      if (list[i].type != SaveConvInsert || !InsertValues(list[i], u, v)) continue;
      if (u == id) {
        out += Line("T: %d %d %d\n", slot, u, v);
        ++slot;
        ++id;
        ++inserted;
      } else if (u < id) {
        ++id;
      }
    }
    out += Line("T: %d %d %d\n", slot, id, done);
    return true;
  }

  // "P: x y id": the trigger ID moves up past every insertion at or below it.
  bool Position(TextScan& s) {
    int x = 0, y = 0, id = 0;
    if (!s.Int(x) || !s.Int(y) || !s.U16(id)) return false;
    for (size_t i = begin; i < end; ++i) {
      int u = 0, v = 0;
      if (list[i].type == SaveConvInsert && InsertValues(list[i], u, v) && id >= u) ++id;
    }
    out += Line("P: %d %d %d\n", x, y, id);
    return true;
  }

  // One line without its end; other lines are copied.
  bool Convert(const std::string& line) {
    const char* rest = nullptr;
    const std::string word = mismatch ? std::string() : FirstWord(line, &rest);
    TextScan s{rest};
    if (word == "TRIGGERS:") return Count(s, line);
    if (word == "T:") return Trigger(s);
    if (word == "P:") return Position(s);
    out += line + "\n";
    return true;
  }
};
}  // namespace

int ConvertTrigText(const SaveConvList& list, size_t& pos, const std::string& text, std::string& out) {
  size_t begin, end;
  Section(list, pos, begin, end);
  for (size_t i = begin; i < end; ++i)
    if (!CommandScans(list[i])) return TrigFailed();
  out.clear();
  TrigConversion conversion{list, begin, end, out};
  size_t start = 0;
  while (start < text.size()) {
    size_t stop = text.find('\n', start);
    if (stop == std::string::npos) stop = text.size();
    std::string line = text.substr(start, stop - start);
    start = stop + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!conversion.Convert(line)) return TrigFailed();
  }
  pos = end;
  return conversion.mismatch ? 2 : 1;
}

int CheckSaveVersion(const std::string* dir, const std::string* scenarioVersion) {
  if (!dir || !scenarioVersion) return 1;
  const std::string version = LoadSaveDirVersion(*dir);
  if (version == *scenarioVersion) return 1;
  PrintLine(
      "WARNING: This save is version %s but the current save version is %s.  This save may or may not function "
      "correctly in this version.  However, there is an option available to attempt to convert old saves to the "
      "current version (an advanced option in the main menu).",
      version.empty() ? UndefinedVersion : version.c_str(), scenarioVersion->c_str());
  Print("Do you wish to cancel? ");
  return AskYesNo() ? 2 : 1;
}

int ConvertSave(const SaveConvList& list, const std::string& source, const std::string& dest,
                const std::string& targetVersion) {
  if (list.empty()) {
    PrintLine("ERROR (ConvertSave): No commands defined");
    return 0;
  }
  // What a failed conversion left is no part of this one.
  if (ADirExists(dest) && !ADeleteDir(dest)) {
    PrintLine("ERROR (ConvertSave): Could not delete %s", dest.c_str());
    return 0;
  }
  if (!AMakeDir(dest)) {
    PrintLine("ERROR (ConvertSave): Could not create destination directory %s", dest.c_str());
    return 0;
  }
  bool ok = true;
  {
    SaveTransaction save(dest);
    size_t pos = 0;
    while (pos < list.size() && list[pos].type != SaveConvTypeFile) ++pos;
    while (ok && pos < list.size()) {
      TextScan s{list[pos].text.c_str()};
      std::string kind;
      int listNumber = 0;
      if (!s.Word(kind) || !s.U16(listNumber)) {
        ok = TrigFailed();
        break;
      }
      if (kind != "TRIG") {
        ok = false;
        break;
      }
      const int result = ConvertTrigSave(list, source, save, listNumber, pos);
      if (result == 0) ok = false;
      if (result != 1) break;  // a mismatch: the other sections are not applied
    }
    if (ok && !save.Put("version.dat", SaveVersionText(&targetVersion))) {
      PrintLine("ERROR (SaveVersionFile): Could not open %s", save.PathOf("version.dat").c_str());
      ok = false;
    }
    // The save's other files come along as they are.
    std::vector<std::string> names;
    if (ok && !ListSaveFiles(source, names)) {
      PrintLine("ERROR (CopyMissingFiles): Could not list %s", source.c_str());
      ok = false;
    }
    for (size_t i = 0; ok && i < names.size(); ++i) {
      const std::string& name = names[i];
      if (name == SaveManifestName || save.Has(name)) continue;
      std::string data;
      if (!AReadFile(source + "\\" + name, data) || !save.Put(name, data)) {
        PrintLine("ERROR (CopyMissingFiles): Could not copy %s", (source + "\\" + name).c_str());
        ok = false;
      }
    }
    if (ok && !save.Commit()) {
      PrintLine("%s", LastErrorText());
      ok = false;
    }
  }
  if (!ok) ADeleteDir(dest);
  return ok ? 1 : 0;
}

int CheckConvertSave(const std::string* dir, const std::string* scenarioVersion, int scenario) {
  if (!dir) {
    PrintLine("No save name specified so no conversion possible");
    return 2;
  }
  if (!scenarioVersion) {
    PrintLine("No current save version specified for scenario %d so no conversion necessary", scenario);
    return 3;
  }
  const std::string version = LoadSaveDirVersion(*dir);
  if (version == *scenarioVersion) {
    PrintLine("Versions match so no conversion necessary");
    return 3;
  }
  std::unique_ptr<SaveConvList> list = LoadSaveConvList(version.empty() ? "0" : version, scenario);
  if (!list) {
    PrintLine("Unabled to load conversion command list; conversion not possible");
    return 3;
  }
  PrintLine("Version of save (source): %s", version.empty() ? UndefinedVersion : version.c_str());
  PrintLine("Current save version (target): %s", scenarioVersion->c_str());
  PrintLine("Save: %s", ShownSaveName(*dir).c_str());
  Print("Do you wish to continue? ");
  if (!AskYesNo()) return 2;
  const std::string work = WorkingSaveDir(scenario);
  const std::string conv = work + "-conv";
  if (!ConvertSave(*list, *dir, conv, *scenarioVersion)) return 0;
  RecoverInterruptedSave(work);
  if (!SwapInDirectory(conv, work)) {
    PrintLine("ERROR (CheckConvertSave): Could not rename %s to %s", conv.c_str(), work.c_str());
    ADeleteDir(conv);
    return 0;
  }
  PrintLine("Done");
  return 1;
}
