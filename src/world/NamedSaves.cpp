#include "world/NamedSaves.h"

#include <cctype>
#include <vector>

#include "data/CombinedFile.h"
#include "platform/Files.h"
#include "platform/SaveTransaction.h"
#include "text/Output.h"
#include "world/SaveChecks.h"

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
  if (IsUnpackedSave(source)) {
    if (!SwapInDirectory(source, workDir)) {
      DiscardUnpackedSave(source);
      PrintLine("ERROR (LoadNamedGame): Could not move %s", workDir.c_str());
      return 0;
    }
    return 1;
  }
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

namespace {
bool IsSaveFile(const std::string& name) { return !IsSaveLeftover(name); }

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

int WriteNamedCombinedSave(const std::string& workDir, const std::string& target) {
  if (!CFCombineDirFilesReplace(workDir, target, IsSaveFile)) {
    PrintLine("ERROR (SaveNamedGame): Failed to combine %s to %s", workDir.c_str(), target.c_str());
    return 0;
  }
  return 1;
}

int UnpackNamedSave(const std::string& cf, const std::string& workDir, std::string& unpacked) {
  unpacked = StagedDirFor(cf);
  if (Exists(unpacked)) RemovePath(unpacked);
  if (!CFUncombineDirFiles(cf, unpacked)) {
    PrintLine("ERROR (PromptSetupLoad): Failed to uncombine %s to %s", cf.c_str(), workDir.c_str());
    return 0;
  }
  if (!ADirExists(unpacked)) {
    PrintLine("ERROR (PromptSetupLoad): %s holds no files", cf.c_str());
    return 0;
  }
  // Members named like the leftovers of an interrupted save are treated as
  // such; then the files must be a save the game can load. They reach the
  // disk before the directory can take the working save's place.
  RecoverSaveDir(unpacked);
  std::vector<std::string> names;
  ListSaveFiles(unpacked, names);
  for (const std::string& name : names)
    if (!ASyncFile(unpacked + "\\" + name)) {
      ADeleteDir(unpacked);
      PrintLine("ERROR (PromptSetupLoad): Could not write %s", (unpacked + "\\" + name).c_str());
      return 0;
    }
  if (!CheckSaveForLoad(unpacked, "PromptSetupLoad", &cf)) {
    ADeleteDir(unpacked);
    PrintLine("ERROR (PromptSetupLoad): Failed to uncombine %s to %s", cf.c_str(), workDir.c_str());
    return 0;
  }
  return 1;
}

bool IsUnpackedSave(const std::string& dir) {
  const std::string name = BaseName(dir);
  return name.rfind(".stage-", 0) == 0 && EndsWith(name, ".cf") && ADirExists(dir);
}

std::string ShownSaveName(const std::string& dir) {
  if (!IsUnpackedSave(dir)) return dir;
  const std::string name = BaseName(dir);
  return dir.substr(0, dir.size() - name.size()) + name.substr(7);  // without ".stage-"
}

void DiscardUnpackedSave(const std::string& dir) {
  if (IsUnpackedSave(dir)) ADeleteDir(dir);
}
