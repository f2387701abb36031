#pragma once
// File layer. Engine paths are written with backslashes ("DATA1\main.cfg") in
// data and messages; they are mapped to host paths here and only here. When an
// exact name is missing, each path component falls back to a case-insensitive
// match in its directory, so scenarios made on case-insensitive systems load.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A relative path into a scenario directory DATA<n> that the working
// directory lacks is looked up in the scenario roots (platform/DataPaths.h).
std::string HostPath(std::string_view enginePath);
// The installed copy of a scenario's native file (a plug-in library) under
// the library root; empty when there is none.
std::string InstalledLibraryPath(const std::string& enginePath);
FILE* AOpenFile(const std::string& enginePath, const char* mode);
bool AFileExists(const std::string& enginePath);
bool ADirExists(const std::string& enginePath);
// Whole file into `out`; false when it cannot be read.
bool AReadFile(const std::string& enginePath, std::string& out);
// Writes to a temporary file beside the target (".korva-write-XXXXXX"),
// syncs it, renames it into place and syncs the directory.
bool AWriteFileAtomic(const std::string& enginePath, std::string_view data);
// Writes the file in place and syncs it to the disk: for a file that nothing
// reads until a later rename makes it part of a whole (the staged files of a
// save transaction), never for a file that must survive a kill as it is.
bool AWriteFileSynced(const std::string& enginePath, std::string_view data);
// Syncs the data of an existing file to the disk (a file written by other
// means that a later rename makes part of a whole). False when it cannot.
bool ASyncFile(const std::string& enginePath);
// Makes the changes to a directory's entries (creations, renames, removals)
// durable. False when the directory cannot be opened or synced.
bool ASyncDir(const std::string& enginePath);
// Names in a directory (no "." or ".."), sorted; false when it cannot be listed.
bool AListDir(const std::string& enginePath, std::vector<std::string>& names);

// Each returns 1 on success, 0 on failure, with no message.
int ACopyFile(const std::string& from, const std::string& to);
int ADeleteFile(const std::string& path);
int ARenameFile(const std::string& from, const std::string& to);
// Renames a file over an existing one in one step (the old file is replaced,
// never missing in between).
int AReplaceFile(const std::string& from, const std::string& to);
int AMakeDir(const std::string& path);
// Return 1/0 and write LastErrorText on failure.
int ACopyDir(const std::string& from, const std::string& to);
int ADeleteDir(const std::string& path);

// The names a file may have when it comes from a data file or a player and
// must stay inside the directory it is read from: not empty, not absolute,
// no drive letter (no ':'), no ".." component, no control characters.
bool IsConfinedName(const std::string& name);

// Fault injection for tests. Every step that changes the disk (a file's data
// written, a sync, a rename, a removal, a directory made) is counted; the
// plan makes step number `at` (counted from 1 after the plan is set) fail:
//   FailOne  - only that step fails; later steps work again;
//   StopAll  - that step and every later one fail without touching the disk,
//              as if the process had been killed there (a file's data step
//              writes the first half of its data before it stops).
// A plan with `at` 0 switches injection off. FileStepCount() is the number
// of steps counted since the plan was set.
enum class FileFault { FailOne, StopAll };
void SetFileFault(long at, FileFault fault);
long FileStepCount();
