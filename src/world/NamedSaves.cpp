#include "world/NamedSaves.h"

#include <cctype>
#include <vector>

#include "platform/Files.h"
#include "platform/SaveTransaction.h"
#include "text/Output.h"

namespace {
bool Exists(const std::string& path) { return ADirExists(path) || AFileExists(path); }

bool RemovePath(const std::string& path) { return ADirExists(path) ? ADeleteDir(path) : ADeleteFile(path); }

bool EndsWith(const std::string& s, const char* suffix) {
  const std::string t(suffix);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// `prefix` (lower case, compared without case) and one or more digits:
// "buffer" for a group buffer, "default" for a working save directory.
bool IsEngineDirName(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}
}  // namespace

void RecoverInterruptedSave(const std::string& dir) {
  RecoverDirSwap(dir);
  // Earlier versions kept the previous working directory as "<dir>.tmp" and
  // built the new one in "<dir>.stage".
  const std::string tmp = dir + ".tmp";
  if (ADirExists(tmp)) {
    if (!Exists(dir)) ARenameFile(tmp, dir);
    else ADeleteDir(tmp);
  }
  if (ADirExists(dir + ".stage")) ADeleteDir(dir + ".stage");
  if (ADirExists(dir)) RecoverSaveDir(dir);
}

void RecoverSaveLeftovers() {
  std::vector<std::string> names;
  if (!AListDir("save", names)) return;
  for (const std::string& name : names) {
    const std::string path = "save\\" + name;
    if (name.rfind(".old-", 0) == 0) RecoverDirSwap("save\\" + name.substr(5));
    else if (name.rfind(".stage-", 0) == 0) RecoverDirSwap("save\\" + name.substr(7));
    else if (name.rfind(".korva-write-", 0) == 0) ADeleteFile(path);
    else if ((EndsWith(name, ".tmp") || EndsWith(name, ".stage")) &&
             IsEngineDirName(name.substr(0, name.rfind('.')), "default"))
      RecoverInterruptedSave(path.substr(0, path.rfind('.')));
    else if (IsEngineDirName(name, "buffer") && ADirExists(path)) ADeleteDir(path);
  }
}

int WriteNamedSave(const std::string& workDir, const std::string& target) {
  RecoverInterruptedSave(target);
  const std::string stage = StagedDirFor(target);
  if (Exists(stage)) RemovePath(stage);
  // The copy takes the working save's plain files only: what an interrupted
  // save left there is finished or undone first, so that the named save
  // never holds files older than the manifest copied with them.
  if (!RecoverSaveDir(workDir) || !CopySaveDir(workDir, stage)) {
    ADeleteDir(stage);
    PrintLine("ERROR (SaveNamedGame): Could not copy directory %s to %s", workDir.c_str(), target.c_str());
    return 0;
  }
  if (!SwapInDirectory(stage, target)) {
    ADeleteDir(stage);
    PrintLine("ERROR (SaveNamedGame): Could not delete %s", target.c_str());
    return 0;
  }
  return 1;
}

int RestoreNamedSave(const std::string& source, const std::string& workDir) {
  RecoverInterruptedSave(workDir);
  const std::string stage = StagedDirFor(workDir);
  if (Exists(stage)) RemovePath(stage);
  if (!CopySaveDir(source, stage)) {
    ADeleteDir(stage);
    PrintLine("ERROR (LoadNamedGame): Could not copy directory %s to %s", source.c_str(), workDir.c_str());
    return 0;
  }
  if (!SwapInDirectory(stage, workDir)) {
    ADeleteDir(stage);
    PrintLine("ERROR (LoadNamedGame): Could not move %s", workDir.c_str());
    return 0;
  }
  return 1;
}
