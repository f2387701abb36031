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
// Copies the named save into the working directory the same way. Returns 1,
// or 0 after an ERROR line (the working directory is then unchanged).
int RestoreNamedSave(const std::string& source, const std::string& workDir);
// Undoes an interrupted swap of a named save or of the working directory
// and finishes or undoes an interrupted save inside it.
void RecoverInterruptedSave(const std::string& dir);
// What interrupted runs left in the save directory "save": unfinished
// copies and swaps, temporary files, and group buffers (which belong to the
// run that made them). Called when a game starts, before anything is read.
void RecoverSaveLeftovers();
