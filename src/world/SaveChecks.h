#pragma once
// Checks of a save before it is loaded. A save's text files are written
// whole by the engine, so every one of them has the lines the engine always
// writes, with all their values, and ends with a line end; a file that does
// not is damaged (cut short, garbled), and loading it would fill the game
// with defaults. The manifest (platform/SaveTransaction.h) tells files that
// were changed or cut since the save was made.
#include <string>
#include <vector>

// One problem of a file: "<path> line <n>: <what>" or "<path>: <what>".
struct SaveFileError {
  std::string path;
  int line = 0;  // 0: the file as a whole
  std::string what;
};

// Checks the text of the save file `name` (its file name decides which rules
// apply: save.dat, version.dat, party.dat, pc.dat, pc<k>.dat and pcid<t>.dat,
// map<m>.dat, trigsave<t>.dat, qmstack<m>.dat; other files have none). `path` is used in
// the errors. Returns false when errors were added.
bool CheckSaveFileText(const std::string& path, const std::string& name, const std::string& text,
                       std::vector<SaveFileError>& errors);

// Before the working save `dir` is loaded: every file that fails its rules
// is reported ("ERROR (LoadCurrentGame): ...") and the load refused; then
// every file that differs from the manifest is reported ("WARNING
// (LoadCurrentGame): ...") and the player is asked whether to load anyway
// (yes keeps the files as they are: the manifest is written anew). Returns 1
// to load, 0 to refuse.
// `operation` names the operation in the lines; `shownDir`, when given, is
// the name the files are shown under (a combined file unpacked into `dir`).
int CheckSaveForLoad(const std::string& dir, const char* operation = "LoadCurrentGame",
                     const std::string* shownDir = nullptr);
