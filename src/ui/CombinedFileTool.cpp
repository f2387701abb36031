// The Combined File Tool: packs a directory (or every subdirectory of one)
// into combined files, unpacks them, verifies a batch and compares files
// and directories.
#include <string>

#include "data/CombinedFile.h"
#include "data/FileIdentity.h"
#include "platform/Frame.h"
#include "platform/Keys.h"
#include "text/Output.h"
#include "ui/FileTools.h"

namespace {
// The source the batch actions use when none has been set; with nothing set, A, V and X all read
// from and write under Save.
constexpr const char* BatchDefault = "Save";

// Printed again on every pass of the loop in UICombinedFileTool, so the menu returns after each
// action.
void ShowMenu() {
  PrintLine("*** Combined File Tool ***");
  PrintLine("ESC: Exit");
  PrintLine("S: Set source");
  PrintLine("D: Set destination");
  PrintLine("C: Combine for single directory");
  PrintLine("U: Uncombine for single directory");
  PrintLine("A: Combine for all subdirs");
  PrintLine("V: Verify combined files for all subdirs");
  PrintLine("X: Uncombine combined files for all subdirs");
  PrintLine("Z: Show current values");
  PrintLine("1: Compare files");
  PrintLine("2: Compare directories");
}

// The paths of one action, shown before the question.
bool Confirm(const char* title, const std::string& source, const std::string& destination) {
  PrintLine("%s", title);
  PrintLine("Source: %s", source.c_str());
  PrintLine("Destination: %s", destination.c_str());
  Print("Proceed? ");
  return AskYesNo();
}

// A nonzero result from the combine or uncombine calls prints Done, and zero prints Failed.
void Report(int result) { PrintLine(result ? "Done" : "Failed"); }

// True only when the last three characters are .cf; a path shorter than three characters gives
// false without any comparison.
bool EndsWithCf(const std::string& path) { return path.size() >= 3 && path.compare(path.size() - 3, 3, ".cf") == 0; }

// Holds the two paths typed with S and D across the tool's loop; an empty string means unset, and
// each action picks its own default for it.
struct ToolState {
  std::string source, destination;

  void Combine() const {
    if (source.empty()) {
      PrintLine("Please set a source");
      return;
    }
    // With no destination the combined file sits beside the source, so source Data gives Data.cf.
    const std::string cf = destination.empty() ? source + ".cf" : destination;
    if (SamePlace(source, cf)) {
      PrintLine("ERROR: Source and destination must differ");
      return;
    }
    if (Confirm("Create combined file", source, cf)) Report(CFCombineDirFiles(source, cf));
  }

  void Uncombine() const {
    if (source.empty()) {
      PrintLine("Please set a source");
      return;
    }
    // The source names the directory and .cf is added below, so a source ending in .cf would look
    // for name.cf.cf.
    if (EndsWithCf(source)) {
      PrintLine("Please set a source without the extension");
      return;
    }
    const std::string cf = source + ".cf";
    // With no destination the files go back into the directory the combined file was named after,
    // so source Data reads Data.cf into Data.
    const std::string dir = destination.empty() ? source : destination;
    if (SamePlace(cf, dir)) {
      PrintLine("ERROR: Source and destination must differ");
      return;
    }
    if (Confirm("Uncombine file", cf, dir)) Report(CFUncombineDirFiles(cf, dir));
  }

  // The batch forms: the source defaults to "Save", the destination to the source.
  void Batch(int key) const {
    const std::string from = source.empty() ? BatchDefault : source;
    const std::string to = destination.empty() ? from : destination;
    // A combines, V verifies, and any other key uncombines; from the loop that other key can only
    // be X.
    if (key == 'A') {
      if (Confirm("Create combined file for each subdirectory", from, to)) Report(CFCombineAllSubDirs(from, to));
    } else if (key == 'V') {
      if (!Confirm("Verify combined file for each subdirectory", from, to)) return;
      const int result = CFVerifyAllSubDirs(from, to);
      // Verification has three outcomes rather than the two Report knows, so directories that
      // differ are reported apart from a failure.
      PrintLine(result == CFSame ? "Done" : result == CFDiffer ? "Dirs differ" : "Failed");
    } else if (Confirm("Uncombined all files", from, to)) {
      Report(CFUncombineAllSubDirs(from, to));
    }
  }

  void ShowValues() const {
    PrintLine("Values:");
    if (source.empty()) PrintLine("Source: [NONE]");
    else PrintLine("Source: %s", source.c_str());
    if (destination.empty()) PrintLine("Dest: [NONE]");
    else PrintLine("Dest: %s", destination.c_str());
  }
};

// Asks for two paths and compares them as files or as directories; a result that is neither CFSame
// nor CFDiffer prints nothing.
void Compare(bool directories) {
  const std::string a = AskToolText(directories ? "Dir 1?" : "File 1?");
  const std::string b = AskToolText(directories ? "Dir 2?" : "File 2?");
  const int result = directories ? CompareDirs(a, b) : CcmpareFiles(a, b);
  if (result == CFSame) PrintLine(directories ? "Dirs are the same" : "Files are the same");
  else if (result == CFDiffer) PrintLine(directories ? "Dirs differ" : "Files differ");
}
}  // namespace

// Reads at most 511 characters after the prompt; when InputLine gives null the empty string is
// returned, which S and D treat as unset.
std::string AskToolText(const char* prompt) {
  Print("%s ", prompt);
  const char* line = InputLine(511);
  return line ? std::string(line) : std::string();
}

int UICombinedFileTool() {
  ToolState state;
  for (;;) {
    ShowMenu();
    const int key = GetKey();
    // Key 0, Escape or a quit request all leave with 1, and the paths set in the tool are not
    // kept.
    if (key == 0 || key == keys::Escape || QuitRequested()) return 1;
    switch (key) {
      case 'S': state.source = AskToolText("Source dir?"); break;
      case 'D': state.destination = AskToolText("Destination file?"); break;
      case 'C': state.Combine(); break;
      case 'U': state.Uncombine(); break;
      case 'A':
      case 'V':
      case 'X': state.Batch(key); break;
      case 'Z': state.ShowValues(); break;
      case '1': Compare(false); break;
      case '2': Compare(true); break;
      default: break;
    }
  }
}
