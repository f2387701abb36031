#pragma once
// Saves of an older scenario version: the warning before such a save is
// loaded, and their conversion by the scenario's saveconv.dat.
//
// saveconv.dat (a scenario data file) holds one block of commands per save
// version it converts from:
//   DEF: <count> <from-version> <note>     opens a block of <count> commands
//   TYPE TRIG <list>                       the trigger-state file of <list>
//   VERLSIZE <count>                       the count that file must have
//   INSERT <trigger ID> <done>             a trigger inserted into the list
// A conversion rewrites the save's trigger-state files by the block of the
// save's version into "<working save>-conv", built as a save of its own
// (platform/SaveTransaction.h) with the scenario's version and the save's
// other files, and then swaps it in as the working save.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum SaveConvType : uint16_t { SaveConvTypeFile = 1, SaveConvVerlsize = 2, SaveConvInsert = 3 };

struct SaveConvCommand {
  uint16_t type = 0;
  std::string text;  // the rest of the command line, leading blanks dropped
};
using SaveConvList = std::vector<SaveConvCommand>;

// The command block of saveconv.dat text for saves of `version`; none when
// no block matches, or after "ERROR (LoadSaveConvList): Failed" (the lines
// go through the scenario message printer, with file and line in the check
// tool). `path` names the file in messages.
std::unique_ptr<SaveConvList> LoadSaveConvText(const std::string& text, const std::string& path,
                                               const std::string& version);
// "DATA<n>\saveconv.dat"; a file that cannot be read gives none silently.
std::unique_ptr<SaveConvList> LoadSaveConvList(const std::string& version, int scenario);
// Every block of the file checked (the scenario check): false after the
// error lines of the first bad block.
bool CheckSaveConvText(const std::string& text, const std::string& path);

// The version in a save directory's version.dat; empty when there is none.
std::string LoadSaveDirVersion(const std::string& dir);

// Rewrites trigger-state text by the commands that follow the TYPE command
// at index `pos` of `list`, up to the next TYPE command; `pos` then moves to
// that command (or the end). 1 done, 2 the saved count did not match a
// VERLSIZE (the text is copied unchanged), 0 a line or command that does not
// scan (after "ERROR (ConvertTrigSave): Failed").
int ConvertTrigText(const SaveConvList& list, size_t& pos, const std::string& text, std::string& out);

// Before a save (a directory, or none for the working save) is loaded:
// 1 go on, 2 the player cancelled after the version warning.
int CheckSaveVersion(const std::string* dir, const std::string* scenarioVersion);

// Converts save directory `source` into `dest` (created here; a directory
// left there by an earlier attempt is removed first). 1 or 0.
int ConvertSave(const SaveConvList& list, const std::string& source, const std::string& dest,
                const std::string& targetVersion);

// The conversion of save `dir` for scenario `scenario` with the scenario's
// save version: 0 failure, 1 converted (it is now the working save), 2 not
// converted (no save, or the player said no), 3 nothing to convert.
int CheckConvertSave(const std::string* dir, const std::string* scenarioVersion, int scenario);
