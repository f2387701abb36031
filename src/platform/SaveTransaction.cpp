// Saves that change in one step: staged files, the manifest whose rename
// commits them, recovery of interrupted saves, whole-directory swaps.
#include "platform/SaveTransaction.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/Crc32.h"
#include "platform/Files.h"
#include "platform/Frame.h"

namespace {
// Written at the top of every manifest; the parser skips a first line that begins with this
// header's first word, and blank lines anywhere.
constexpr const char* Header = "QUORVELLIAN914 DATA V1\n\n";
// The three prefixes IsSaveLeftover recognises; StagePrefix and OldPrefix also name staged files
// and the sibling directories used by a swap.
constexpr const char* StagePrefix = ".stage-";
constexpr const char* OldPrefix = ".old-";
constexpr const char* WritePrefix = ".korva-write-";

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// A name that may stand for a file of a save: one plain name inside the
// directory, not a leftover and not the manifest itself.
bool IsPlainSaveName(const std::string& name) {
  // Both kinds of separator are refused, so a name taken from a manifest stays a single entry
  // inside the directory.
  return IsConfinedName(name) && name.find_first_of("\\/") == std::string::npos && name != "." &&
         !IsSaveLeftover(name) && name != SaveManifestName;
}

bool PathExists(const std::string& path) { return AFileExists(path) || ADirExists(path); }

bool RemovePath(const std::string& path) {
  // Directories go through ADeleteDir, anything else through ADeleteFile; both report success as
  // nonzero.
  if (ADirExists(path)) return ADeleteDir(path) != 0;
  return ADeleteFile(path) != 0;
}

// "save\name" -> "save\<prefix>name".
std::string Sibling(const std::string& dir, const char* prefix) {
  // Example: "save\slot" with ".stage-" gives "save\.stage-slot"; with no separator the prefix
  // goes in front of the whole name.
  const size_t slash = dir.find_last_of("\\/");
  if (slash == std::string::npos) return prefix + dir;
  return dir.substr(0, slash + 1) + prefix + dir.substr(slash + 1);
}

std::string ParentDir(const std::string& dir) {
  const size_t slash = dir.find_last_of("\\/");
  // With no separator the parent is the current directory.
  return slash == std::string::npos ? "." : dir.substr(0, slash);
}

// Eight lower-case hex digits.
bool ParseHex8(const std::string& text, uint32_t& out) {
  // Upper-case digits are refused; only the lower-case form written with %08x elsewhere in this
  // file is accepted.
  if (text.size() != 8) return false;
  out = 0;
  for (char c : text) {
    const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (v < 0) return false;
    out = out << 4 | uint32_t(v);
  }
  return true;
}

// Decimal digits at `p` (at most `maxDigits`) into `out`; false without any.
bool TakeDecimal(const std::string& s, size_t& p, size_t maxDigits, uint64_t& out) {
  const size_t start = p;
  out = 0;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9' && p - start < maxDigits) out = out * 10 + uint64_t(s[p++] - '0');
  return p > start;
}

// ".stage-<crc>-<name>" -> crc and name; false for any other form.
bool SplitStagedName(const std::string& staged, uint32_t& crc, std::string& name) {
  const size_t p = std::strlen(StagePrefix);
  // Needs eight hex digits, a '-' and at least one name character: ".stage-0012abcd-a.sav" gives
  // crc 0x0012abcd and name "a.sav".
  if (!StartsWith(staged, StagePrefix) || staged.size() < p + 10 || staged[p + 8] != '-') return false;
  if (!ParseHex8(staged.substr(p, 8), crc)) return false;
  name = staged.substr(p + 9);
  return IsPlainSaveName(name);
}

std::string StagedFileName(const SaveFileEntry& e) {
  char crc[16];
  // The CRC is part of the staged name, so the same name with different data stages to a different
  // file; Put relies on this when it replaces a stage.
  std::snprintf(crc, sizeof crc, "%08" PRIx32 "-", e.crc);
  return StagePrefix + std::string(crc) + e.name;
}

// The staged file `path` holds the data the manifest lists for `name`.
bool StagedMatches(const std::string& path, const SaveFileEntry* e, uint32_t crc) {
  // A partly written stage fails the length or CRC check and is then removed by Recover instead of
  // being moved into place.
  if (!e || e->crc != crc) return false;
  std::string data;
  return AReadFile(path, data) && data.size() == e->size && SaveDataCrc(data) == crc;
}

// Finishes (staged files that the manifest lists, dropped files) or undoes
// (every other leftover) an interrupted transaction.
bool Recover(const std::string& dir, const std::vector<std::string>& names, const SaveManifest& manifest) {
  bool ok = true, changed = false;
  for (const std::string& entry : names) {
    // Only leftovers are touched; ordinary save files stay as they are.
    if (!IsSaveLeftover(entry)) continue;
    const std::string path = dir + "\\" + entry;
    uint32_t crc = 0;
    std::string name;
    // A stage the manifest lists with the same CRC means the commit reached the manifest, so the
    // move is finished; every other leftover (a stage of an uncommitted save, a stray .old- or
    // write file) is removed.
    if (SplitStagedName(entry, crc, name) && AFileExists(path) && StagedMatches(path, manifest.Find(name), crc)) {
      if (!AReplaceFile(path, dir + "\\" + name)) ok = false;
    } else if (!RemovePath(path)) {
      ok = false;
    }
    changed = true;
  }
  // Deletions recorded in the manifest are finished, except for a name the manifest also lists as
  // a file.
  for (const std::string& name : manifest.removed) {
    const std::string path = dir + "\\" + name;
    if (manifest.Find(name) || !AFileExists(path)) continue;
    if (!ADeleteFile(path)) ok = false;
    changed = true;
  }
  // The directory is synced only when something was moved or deleted.
  if (changed && !ASyncDir(dir)) ok = false;
  if (!ok) SetLastErrorText("ERROR (RecoverSaveDir): Could not finish the interrupted save in " + dir);
  return ok;
}

bool EntryFromDisk(const std::string& dir, const std::string& name, SaveFileEntry& out) {
  std::string data;
  if (!AReadFile(dir + "\\" + name, data)) return false;
  out = SaveFileEntry{name, data.size(), SaveDataCrc(data)};
  return true;
}

void SortEntries(std::vector<SaveFileEntry>& files) {
  // Sorting by name is what Find's binary search requires.
  std::sort(files.begin(), files.end(), [](const SaveFileEntry& a, const SaveFileEntry& b) { return a.name < b.name; });
}

// The manifest of the files as they are.
bool ManifestFromDisk(const std::string& dir, SaveManifest& out) {
  std::vector<std::string> names;
  // ListSaveFiles already skips leftovers; the manifest itself is skipped here, and one unreadable
  // file fails the whole listing.
  if (!ListSaveFiles(dir, names)) return false;
  out.files.clear();
  for (const std::string& name : names) {
    if (name == SaveManifestName) continue;
    SaveFileEntry e;
    if (!EntryFromDisk(dir, name, e)) return false;
    out.files.push_back(std::move(e));
  }
  return true;
}
}  // namespace

// Binary search by name; `files` must be sorted, as ParseSaveManifest and Commit leave it.
const SaveFileEntry* SaveManifest::Find(const std::string& name) const {
  auto it = std::lower_bound(files.begin(), files.end(), name,
                             [](const SaveFileEntry& e, const std::string& n) { return e.name < n; });
  return it != files.end() && it->name == name ? &*it : nullptr;
}

uint32_t SaveDataCrc(std::string_view data) {
  return Crc32(data.data(), data.size());
}

std::string SaveManifestText(const SaveManifest& m) {
  // One line per file, for example "FILE: 12 0012abcd a.sav", followed by one "REMOVED: name" line
  // per removal.
  std::string s = Header;
  char line[64];
  for (const SaveFileEntry& e : m.files) {
    std::snprintf(line, sizeof line, "FILE: %" PRIu64 " %08" PRIx32 " ", e.size, e.crc);
    s += line + e.name + "\n";
  }
  for (const std::string& name : m.removed) s += "REMOVED: " + name + "\n";
  return s;
}

bool ParseSaveManifest(const std::string& text, SaveManifest& out, std::string* error) {
  out = SaveManifest();
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  if (text.empty() || text.back() != '\n') {
    lineNumber = int(std::count(text.begin(), text.end(), '\n')) + 1;
    return fail("the last line is cut short");
  }
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    // A trailing carriage return is dropped so CR-LF text parses the same way.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || (lineNumber == 1 && StartsWith(line, "QUORVELLIAN914"))) continue;
    if (StartsWith(line, "FILE: ")) {
      // "FILE: <size> <crc, 8 hex digits> <name>"
      size_t p = 6;
      uint64_t size = 0;
      uint32_t crc = 0;
      // After the size, `p` sits on the space: in "FILE: 12 0012abcd a.sav" the digits end at 8,
      // the CRC fills 9 to 16, 17 is a space and the name starts at 18; `p + 10 < size` forces a
      // non-empty name.
      if (!TakeDecimal(line, p, 19, size) || p + 10 >= line.size() || line[p] != ' ' || line[p + 9] != ' ' ||
          !ParseHex8(line.substr(p + 1, 8), crc))
        return fail("bad FILE: line");
      SaveFileEntry e{line.substr(p + 10), size, crc};
      if (!IsPlainSaveName(e.name)) return fail("bad file name \"" + e.name + "\"");
      out.files.push_back(std::move(e));
    } else if (StartsWith(line, "REMOVED: ")) {
      std::string name = line.substr(9);
      if (!IsPlainSaveName(name)) return fail("bad file name \"" + name + "\"");
      out.removed.push_back(std::move(name));
    } else {
      return fail("unknown line");
    }
  }
  SortEntries(out.files);
  for (size_t i = 1; i < out.files.size(); ++i)
    if (out.files[i].name == out.files[i - 1].name) {
      lineNumber = 0;
      return fail("file \"" + out.files[i].name + "\" listed twice");
    }
  return true;
}

bool ReadSaveManifest(const std::string& dir, SaveManifest& out) {
  std::string text;
  // False both when the manifest cannot be read and when it does not parse.
  if (!AReadFile(dir + "\\" + SaveManifestName, text)) return false;
  return ParseSaveManifest(text, out, nullptr);
}

bool IsSaveLeftover(const std::string& name) {
  return StartsWith(name, WritePrefix) || StartsWith(name, StagePrefix) || StartsWith(name, OldPrefix);
}

bool ListSaveFiles(const std::string& dir, std::vector<std::string>& names) {
  std::vector<std::string> all;
  names.clear();
  if (!AListDir(dir, all)) return false;
  for (std::string& name : all)
    if (!IsSaveLeftover(name) && AFileExists(dir + "\\" + name)) names.push_back(std::move(name));
  return true;
}

bool RecoverSaveDir(const std::string& dir) {
  std::vector<std::string> names;
  // A directory that cannot be listed counts as having nothing to recover.
  if (!AListDir(dir, names)) return true;  // no directory: nothing to finish
  SaveManifest manifest;
  ReadSaveManifest(dir, manifest);
  return Recover(dir, names, manifest);
}

// The manifest is read before Recover because Recover uses it to decide which stages belong to a
// committed save; after recovery `previous_` describes the save as it stands.
SaveTransaction::SaveTransaction(const std::string& dir) : dir_(dir) {
  std::vector<std::string> names;
  AListDir(dir_, names);
  const bool hadManifest = ReadSaveManifest(dir_, previous_);
  Recover(dir_, names, previous_);
  if (!hadManifest) {
    // A save from before manifests (or with a manifest that cannot be read):
    // its files as they are make the previous save.
    previous_ = SaveManifest();
    ManifestFromDisk(dir_, previous_);
  }
}

// Stages of a transaction that never committed are deleted; after a commit they have already been
// moved, or are left for RecoverSaveDir.
SaveTransaction::~SaveTransaction() {
  if (committed_) return;
  for (const SaveFileEntry& e : staged_) ADeleteFile(StagedPath(e));
}

std::string SaveTransaction::StagedPath(const SaveFileEntry& entry) const { return PathOf(StagedFileName(entry)); }

// The failure is sticky: later Put and Commit calls return false without setting a new error text.
bool SaveTransaction::Fail(const std::string& text) {
  failed_ = true;
  SetLastErrorText(text);
  return false;
}

// The data is written and synced to its staged file before the transaction records it, and a
// failed write deletes the partial stage.
bool SaveTransaction::Put(const std::string& name, std::string_view data) {
  if (committed_) return Fail("ERROR (SaveTransaction): Already committed");
  if (failed_) return false;
  if (!IsPlainSaveName(name)) return Fail("ERROR (SaveTransaction): Invalid file name " + name);
  SaveFileEntry entry{name, data.size(), SaveDataCrc(data)};
  const std::string staged = StagedPath(entry);
  if (!AWriteFileSynced(staged, data)) {
    ADeleteFile(staged);
    return Fail("ERROR (SaveTransaction): Could not write " + staged);
  }
  // Putting a name cancels an earlier Remove of it.
  removed_.erase(std::remove(removed_.begin(), removed_.end(), name), removed_.end());
  for (SaveFileEntry& e : staged_)
    if (e.name == name) {
      // Putting a name again replaces its entry; the older stage is deleted only when its CRC
      // differs, since an equal CRC means the same staged file was just overwritten.
      if (e.crc != entry.crc) ADeleteFile(StagedPath(e));
      e = std::move(entry);
      return true;
    }
  staged_.push_back(std::move(entry));
  return true;
}

void SaveTransaction::Remove(const std::string& name) {
  // Silently ignored after a commit or for a name that is not a plain save name.
  if (committed_ || !IsPlainSaveName(name)) return;
  for (size_t i = 0; i < staged_.size(); ++i)
    if (staged_[i].name == name) {
      ADeleteFile(StagedPath(staged_[i]));
      staged_.erase(staged_.begin() + long(i));
      break;
    }
  // A name is recorded once however often it is removed, and it is recorded even when the previous
  // save never had it.
  if (std::find(removed_.begin(), removed_.end(), name) == removed_.end()) removed_.push_back(name);
}

// Answers for the save as it would be after Commit: a staged name exists, a removed one does not,
// anything else as in the previous save.
bool SaveTransaction::Has(const std::string& name) const {
  for (const SaveFileEntry& e : staged_)
    if (e.name == name) return true;
  if (std::find(removed_.begin(), removed_.end(), name) != removed_.end()) return false;
  return previous_.Find(name) != nullptr;
}

bool SaveTransaction::Commit() {
  if (committed_) return Fail("ERROR (SaveTransaction): Already committed");
  if (failed_) return false;
  // The staged files' names reach the disk before the manifest names them.
  if (!ASyncDir(dir_)) return Fail("ERROR (SaveTransaction): Could not sync " + dir_);
  SaveManifest next;
  // The next manifest is the previous one minus removed or replaced names, plus every staged
  // entry, sorted.
  for (const SaveFileEntry& e : previous_.files) {
    bool replaced = std::find(removed_.begin(), removed_.end(), e.name) != removed_.end();
    for (const SaveFileEntry& s : staged_) replaced |= s.name == e.name;
    if (!replaced) next.files.push_back(e);
  }
  for (const SaveFileEntry& s : staged_) next.files.push_back(s);
  SortEntries(next.files);
  // Removals are written into the manifest so that Recover can finish them after an interruption.
  next.removed = removed_;
  // The one step in which the save changes.
  if (!AWriteFileAtomic(PathOf(SaveManifestName), SaveManifestText(next)))
    return Fail("ERROR (SaveTransaction): Could not write " + PathOf(SaveManifestName));
  // From this point the new save is the committed one, even if moving the files fails; the
  // destructor then leaves the stages for recovery.
  committed_ = true;
  bool ok = true;
  for (const SaveFileEntry& s : staged_)
    if (!AReplaceFile(StagedPath(s), PathOf(s.name))) ok = false;
  for (const std::string& name : removed_)
    if (AFileExists(PathOf(name)) && !ADeleteFile(PathOf(name))) ok = false;
  if (!ASyncDir(dir_)) ok = false;
  // If a move or delete failed, RecoverSaveDir retries from the manifest just written; false only
  // when that also fails.
  if (ok || RecoverSaveDir(dir_)) return true;
  SetLastErrorText("ERROR (SaveTransaction): The save in " + dir_ +
                   " is recorded, but its files could not all be moved into place");
  return false;
}

// Returns -1 when there is no manifest, 1 when every listed file matches, and 0 with the problems
// otherwise. A manifest that exists but cannot be read is reported as Unreadable.
int CheckSaveManifest(const std::string& dir, std::vector<SaveFileProblem>& problems) {
  problems.clear();
  std::string text;
  const std::string path = dir + "\\" + SaveManifestName;
  if (!AReadFile(path, text) && !AFileExists(path)) return -1;
  SaveManifest m;
  if (!ParseSaveManifest(text, m, nullptr)) {
    problems.push_back({SaveManifestName, SaveFileState::Unreadable, text.size(), 0});
    return 0;
  }
  for (const SaveFileEntry& e : m.files) {
    std::string data;
    if (!AReadFile(dir + "\\" + e.name, data)) {
      problems.push_back({e.name, SaveFileState::Missing, 0, e.size});
    } else if (data.size() < e.size) {
      problems.push_back({e.name, SaveFileState::Cut, data.size(), e.size});
    } else if (data.size() != e.size || SaveDataCrc(data) != e.crc) {
      problems.push_back({e.name, SaveFileState::Changed, data.size(), e.size});
    }
  }
  return problems.empty() ? 1 : 0;
}

// Trusts the files as they are on disk and writes a manifest describing them, with no removals.
bool RebuildSaveManifest(const std::string& dir) {
  SaveManifest m;
  if (!ManifestFromDisk(dir, m)) {
    SetLastErrorText("ERROR (RebuildSaveManifest): Could not read the files of " + dir);
    return false;
  }
  if (!AWriteFileAtomic(dir + "\\" + SaveManifestName, SaveManifestText(m))) {
    SetLastErrorText("ERROR (RebuildSaveManifest): Could not write " + dir + "\\" + SaveManifestName);
    return false;
  }
  return true;
}

// Example: "save\slot" gives "save\.stage-slot", and OldDirFor gives "save\.old-slot".
std::string StagedDirFor(const std::string& dir) { return Sibling(dir, StagePrefix); }
std::string OldDirFor(const std::string& dir) { return Sibling(dir, OldPrefix); }

// Moves a fully prepared directory into place: sync it, clear a stale .old- copy, move the target
// aside, then rename the stage in. Returns 1 on success and 0 with an error text otherwise.
int SwapInDirectory(const std::string& stage, const std::string& target) {
  const std::string old = OldDirFor(target);
  if (!ASyncDir(stage)) {
    SetLastErrorText("ERROR (SwapInDirectory): Could not sync " + stage);
    return 0;
  }
  if (PathExists(old) && !RemovePath(old)) {
    SetLastErrorText("ERROR (SwapInDirectory): Could not delete " + old);
    return 0;
  }
  const bool hadTarget = PathExists(target);
  if (hadTarget && !ARenameFile(target, old)) {
    SetLastErrorText("ERROR (SwapInDirectory): Could not move " + target + " aside");
    return 0;
  }
  if (!ARenameFile(stage, target)) {
    // A failed rename of the stage moves the old target back, so the target is not left missing.
    if (hadTarget) ARenameFile(old, target);
    SetLastErrorText("ERROR (SwapInDirectory): Could not move " + stage + " to " + target);
    return 0;
  }
  ASyncDir(ParentDir(target));
  // A copy that cannot be deleted now is a leftover: the next start removes it.
  if (hadTarget) RemovePath(old);
  return 1;
}

// After an interruption, a lone .old- copy means the target had been moved aside but nothing
// replaced it, so it is renamed back; if the target exists the copy is stale and removed. A
// leftover stage is always removed.
void RecoverDirSwap(const std::string& dir) {
  const std::string old = OldDirFor(dir);
  if (PathExists(old)) {
    if (!PathExists(dir)) ARenameFile(old, dir);
    else RemovePath(old);
  }
  const std::string stage = StagedDirFor(dir);
  if (PathExists(stage)) RemovePath(stage);
}

// Copies only the names ListSaveFiles returns, so leftovers are not copied; creates `to` if needed
// and returns 1 on success, 0 with an error text at the first failure.
int CopySaveDir(const std::string& from, const std::string& to) {
  std::vector<std::string> names;
  if (!ListSaveFiles(from, names)) {
    SetLastErrorText("ERROR (CopySaveDir): Could not list " + from);
    return 0;
  }
  if (!ADirExists(to) && !AMakeDir(to)) {
    SetLastErrorText("ERROR (CopySaveDir): Could not create " + to);
    return 0;
  }
  for (const std::string& name : names)
    if (!ACopyFile(from + "\\" + name, to + "\\" + name)) {
      SetLastErrorText("ERROR (CopySaveDir): Could not copy " + from + "\\" + name);
      return 0;
    }
  if (!ASyncDir(to)) {
    SetLastErrorText("ERROR (CopySaveDir): Could not sync " + to);
    return 0;
  }
  return 1;
}
