// korva-tool save-check [--game-dir DIR] N [NAME...]: checks the working save
// of scenario N (and the named saves given) as the game's next load would:
// what an interrupted save left is finished or undone first, then every
// file is compared with the manifest and read by the rules of its kind.
// Prints one verdict line per save; exits 0 when every save is whole.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/SaveTransaction.h"
#include "text/Output.h"
#include "tools/ToolCommands.h"
#include "world/NamedSaves.h"
#include "world/SaveChecks.h"
#include "world/WorldPaths.h"

namespace {
int Leftovers(const std::string& dir) {
  std::vector<std::string> names;
  int n = 0;
  if (AListDir(dir, names))
    for (const std::string& name : names) n += IsSaveLeftover(name);
  return n + ADirExists(StagedDirFor(dir)) + ADirExists(OldDirFor(dir));
}

const char* StateWord(SaveFileState s) {
  switch (s) {
    case SaveFileState::Missing: return "missing";
    case SaveFileState::Cut: return "cut short";
    case SaveFileState::Changed: return "changed";
    default: return "unreadable";
  }
}

// 1 when the save is whole.
int CheckOne(const std::string& dir) {
  const int leftovers = Leftovers(dir);
  RecoverInterruptedSave(dir);
  if (!ADirExists(dir)) {
    std::printf("%s: no save\n", dir.c_str());
    return 1;
  }
  int problems = 0;
  std::vector<SaveFileProblem> differ;
  const int manifest = CheckSaveManifest(dir, differ);
  for (const SaveFileProblem& p : differ) {
    std::printf("%s\\%s: %s\n", dir.c_str(), p.name.c_str(), StateWord(p.state));
    ++problems;
  }
  std::vector<std::string> names;
  ListSaveFiles(dir, names);
  std::vector<SaveFileError> errors;
  for (const std::string& name : names) {
    std::string text;
    const std::string path = dir + "\\" + name;
    if (AReadFile(path, text)) CheckSaveFileText(path, name, text, errors);
  }
  for (const SaveFileError& e : errors) {
    std::printf("%s:%d: %s\n", e.path.c_str(), e.line, e.what.c_str());
    ++problems;
  }
  std::printf("%s: %s%s%s\n", dir.c_str(), problems ? "TORN" : "whole",
              manifest < 0 ? " (no manifest)" : "", leftovers ? " (an interrupted save was finished or undone)" : "");
  return problems == 0;
}

int RunSaveCheck(int argc, char** argv) {
  const char* gameDir = nullptr;
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--game-dir") == 0 && i + 1 < argc) gameDir = argv[++i];
    else args.push_back(argv[i]);
  }
  char* end = nullptr;
  const long n = args.empty() ? -1 : std::strtol(args[0].c_str(), &end, 10);
  if (args.empty() || *end != '\0' || n < 0 || n > 65535) {
    std::fprintf(stderr, "usage: korva-tool save-check [--game-dir DIR] N [NAME...]\n");
    return 2;
  }
  if (gameDir && ::chdir(gameDir) != 0) {
    std::fprintf(stderr, "korva-tool save-check: cannot enter %s\n", gameDir);
    return 2;
  }
  std::string printed;
  SetOutputCapture(&printed);
  int whole = CheckOne(WorkingSaveDir(int(n)));
  for (size_t i = 1; i < args.size(); ++i) {
    std::string why;
    if (!CheckSaveName(args[i], &why)) {
      std::fprintf(stderr, "korva-tool save-check: invalid save name %s (%s)\n", args[i].c_str(), why.c_str());
      return 2;
    }
    whole &= CheckOne("save\\" + args[i]);
  }
  SetOutputCapture(nullptr);
  return whole ? 0 : 1;
}

ToolRegistration saveCheckRegistration("save-check",
                                       "save-check [--game-dir DIR] N [NAME...]   check that saves are whole",
                                       RunSaveCheck);
}  // namespace
