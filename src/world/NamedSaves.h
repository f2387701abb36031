#pragma once
// Named saves as directory copies, and the leftovers of interrupted saves.
// A copy is built aside ("save\.stage-<name>") and swapped in whole
// (platform/SaveTransaction.h), so that an interrupted save or load never
// leaves the previous state unusable; what an interruption leaves is
// finished or undone the next time the directory is used.
#include <string>

// Copies the working directory to the named save `target` ("save\<name>"):
// its files only (no leftovers), built in "save\.stage-<name>" and swapped
// in. Returns 1, or 0 after an ERROR line.
int WriteNamedSave(const std::string& workDir, const std::string& target);
// Copies the named save into the working directory the same way (a
// combined save already unpacked by UnpackNamedSave is moved in instead).
// Returns 1, or 0 after an ERROR line (the working directory is then
// unchanged).
int RestoreNamedSave(const std::string& source, const std::string& workDir);

// A named save as one combined file (data/CombinedFile.h): the files of the
// working directory (no leftovers) packed into "<target>", built beside it
// and renamed over it when complete, so that a failure keeps the previous
// file. Returns 1, or 0 after an ERROR line.
int WriteNamedCombinedSave(const std::string& workDir, const std::string& target);
// Unpacks combined save `cf` into a directory of its own beside it
// ("save\.stage-<name>.cf", a leftover that the next start removes) and
// checks it as a save to load (world/SaveChecks.h). The working save is not
// touched. Returns 1 with the directory in `unpacked`, or 0 after ERROR
// lines (nothing left behind). `workDir` names the working save in them.
int UnpackNamedSave(const std::string& cf, const std::string& workDir, std::string& unpacked);
// Whether `dir` is a directory made by UnpackNamedSave.
bool IsUnpackedSave(const std::string& dir);
// The name a save directory is shown by: the combined file for a directory
// made by UnpackNamedSave, else the directory itself.
std::string ShownSaveName(const std::string& dir);
// Removes a directory made by UnpackNamedSave that was not moved in (the
// load was cancelled); other paths are left alone.
void DiscardUnpackedSave(const std::string& dir);
// Undoes an interrupted swap of a named save or of the working directory
// and finishes or undoes an interrupted save inside it.
void RecoverInterruptedSave(const std::string& dir);
// What interrupted runs left in the save directory "save": unfinished
// copies and swaps, temporary files, and group buffers (which belong to the
// run that made them). Called when a game starts, before anything is read.
void RecoverSaveLeftovers();
