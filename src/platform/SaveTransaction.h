#pragma once
// Saves that change in one step.
//
// A save directory (the working save save\Default<n>, a group buffer, a named
// save, a directory being built) holds its files under their plain names and
// "manifest.dat": for every file of the save its size and CRC-32, and the
// files that the latest save dropped.
//
// How a save is written (SaveTransaction):
//   1. Put() writes each new file beside its final name as
//      ".stage-<crc>-<name>" (crc: the CRC-32 of its data, 8 hex digits) and
//      syncs it; Remove() notes a file that the save drops.
//   2. Commit() syncs the directory, then writes the new manifest: to a
//      temporary file, synced, renamed over "manifest.dat", directory synced.
//      That rename is the one step in which the save changes. Before it the
//      previous manifest and all previous files are in place, untouched; after
//      it the manifest lists the new files.
//   3. Commit() renames every staged file over its plain name, removes the
//      dropped files and syncs the directory.
// A kill during 1 or 2 leaves staged files that the manifest does not list
// (their checksum is not the one the manifest gives for their name):
// RecoverSaveDir removes them, and the previous save is whole. A kill during
// 3 leaves staged files whose name, size and checksum the manifest lists:
// RecoverSaveDir renames them into place and removes the dropped files, and
// the new save is whole. (A staged file that the manifest lists although the
// save did not commit has the very data of the saved file: renaming it into
// place changes nothing.) The manifest depends only on the files, so saving
// the same state twice writes the same manifest. Loading runs RecoverSaveDir first, and so does every
// transaction before it stages anything.
//
// A whole directory is replaced by building it aside ("save\.stage-<name>")
// and calling SwapInDirectory: the old directory is renamed to
// "save\.old-<name>", the new one takes its place, the old one is deleted. A
// kill between the two renames leaves only ".old-<name>": RecoverDirSwap
// renames it back.
//
// Uses by later kinds of save file: a file that belongs to the save is always
// written with Put() on the transaction of the save being made (the game's
// SaveGame hands its transaction to every part that adds a file), never by a
// direct write into the directory. A tool that packs a save into one file
// packs ListSaveFiles(); one that unpacks a save builds StagedDirFor(target),
// writes its files there through a SaveTransaction (which gives the copy its
// manifest) and calls SwapInDirectory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* SaveManifestName = "manifest.dat";

struct SaveFileEntry {
  std::string name;
  uint64_t size = 0;
  uint32_t crc = 0;
};

struct SaveManifest {
  std::vector<SaveFileEntry> files;   // sorted by name
  std::vector<std::string> removed;   // files the latest save dropped
  const SaveFileEntry* Find(const std::string& name) const;
};

// The manifest file's text, and its reader (false with `error` set when the
// text is not a manifest).
std::string SaveManifestText(const SaveManifest& manifest);
bool ParseSaveManifest(const std::string& text, SaveManifest& out, std::string* error);
// The manifest of a directory; false when it is missing or unreadable.
bool ReadSaveManifest(const std::string& dir, SaveManifest& out);

// The CRC-32 of a file's data (as zlib computes it).
uint32_t SaveDataCrc(std::string_view data);

class SaveTransaction {
 public:
  // Recovers what an interrupted save left in `dir` (which must exist) and
  // reads its manifest (a save without one: the files as they are).
  explicit SaveTransaction(const std::string& dir);
  // A transaction that was not committed removes the files it staged.
  ~SaveTransaction();
  SaveTransaction(const SaveTransaction&) = delete;
  SaveTransaction& operator=(const SaveTransaction&) = delete;

  // Stages file `name` (a plain name inside the directory) with `data`.
  // False when it cannot be written (LastErrorText says why); the
  // transaction then cannot commit.
  bool Put(const std::string& name, std::string_view data);
  // The save drops file `name` (nothing happens when there is none).
  void Remove(const std::string& name);
  // Whether the save holds file `name` (as it was, or staged here).
  bool Has(const std::string& name) const;
  // Makes the staged files and removals the save, in one step. False when
  // nothing changed (LastErrorText says why), or when the save changed but
  // its files could not all be moved into place (the next recovery finishes
  // that).
  bool Commit();

  const std::string& Dir() const { return dir_; }
  // The path of a file of this directory ("<dir>\<name>").
  std::string PathOf(const std::string& name) const { return dir_ + "\\" + name; }

 private:
  std::string StagedPath(const SaveFileEntry& entry) const;
  bool Fail(const std::string& text);

  std::string dir_;
  SaveManifest previous_;
  std::vector<SaveFileEntry> staged_;
  std::vector<std::string> removed_;
  bool failed_ = false;
  bool committed_ = false;
};

// Whether a name in a save directory is a leftover of an interrupted write,
// save or swap (".korva-write-*", ".stage-*", ".old-*"): never part of a save.
bool IsSaveLeftover(const std::string& name);
// Finishes or undoes what an interrupted transaction left in `dir` (see
// above). False when something could not be repaired (LastErrorText).
bool RecoverSaveDir(const std::string& dir);
// The files of a save directory, sorted: plain files, no leftovers (the
// manifest is one of them). False when the directory cannot be listed.
bool ListSaveFiles(const std::string& dir, std::vector<std::string>& names);

// How a file of a save differs from its manifest.
enum class SaveFileState { Missing, Cut, Changed, Unreadable };
struct SaveFileProblem {
  std::string name;  // the file's name in the directory
  SaveFileState state = SaveFileState::Changed;
  uint64_t size = 0, expected = 0;
};
// Compares the files of `dir` with its manifest: -1 when there is no
// manifest (nothing to compare), 0 when problems were found (listed), 1 when
// every file is as the manifest says. A manifest that cannot be read is one
// problem of the state Unreadable.
int CheckSaveManifest(const std::string& dir, std::vector<SaveFileProblem>& problems);
// Writes a manifest for the files as they are now (the player chose to keep
// a save that differs from its manifest).
bool RebuildSaveManifest(const std::string& dir);

// "save\name" -> "save\.stage-name" and "save\.old-name".
std::string StagedDirFor(const std::string& dir);
std::string OldDirFor(const std::string& dir);
// Replaces directory `target` with the complete directory `stage` (synced
// before the renames). 1, or 0 with LastErrorText; on failure `target` is
// as it was.
int SwapInDirectory(const std::string& stage, const std::string& target);
// Undoes an interrupted swap of `dir` and removes an unfinished stage.
void RecoverDirSwap(const std::string& dir);
// Copies the files of save `from` (ListSaveFiles) into the new directory
// `to`, synced. 1, or 0 with LastErrorText.
int CopySaveDir(const std::string& from, const std::string& to);
