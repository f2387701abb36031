// The Data File Strip Tool: copies a scenario's data files (or one of them)
// without comments, with the directories taken from DFStrip.cfg.
#include <string>

#include "data/DataFileStrip.h"
#include "data/FileIdentity.h"
#include "platform/Files.h"
#include "platform/Frame.h"
#include "platform/Keys.h"
#include "text/Output.h"
#include "ui/FileTools.h"

namespace {

void ShowMenu() {
  PrintLine("ESCAPE: Exit");
  PrintLine("RETURN: Strip");
  PrintLine("P: Set path prefix (optional)");
  PrintLine("D: Set destination dir");
  PrintLine("S: Set source dir");
  PrintLine("F: Set file (optional)");
  PrintLine("V: Display current values");
}

// The directories come from DFStrip.cfg and S and D overwrite them; the prefix and file name stay
// empty until set.
struct StripState {
  DFStripConfig dirs;
  std::string prefix, file;

  void ShowValues() const {
    PrintLine("Values:");
    if (!prefix.empty()) PrintLine("Pref: %s", prefix.c_str());
    PrintLine("SDir: %s", dirs.sourceDir.c_str());
    PrintLine("DDir: %s", dirs.destDir.c_str());
    if (!file.empty()) PrintLine("File: %s", file.c_str());
    PrintLine("(Press command, 'M' for menu, or ESCAPE to exit)");
  }

  void Strip() const {
    // The prefix is joined with no separator, so it must carry its own trailing slash, as the P
    // prompt asks.
    std::string source = prefix + dirs.sourceDir;
    std::string destination = prefix + dirs.destDir;
    const bool oneFile = !file.empty();
    if (oneFile) source += "\\" + file;
    // With a file set, the source must be that file; without one, it must be a directory.
    if (oneFile ? !AFileExists(source) : !ADirExists(source)) {
      PrintLine("ERROR (UIDataFileStripTool): Source does not exist: %s", source.c_str());
      return;
    }
    // The destination is checked as a directory before the file name is added, since the stripped
    // file need not exist yet.
    if (!ADirExists(destination)) {
      PrintLine("ERROR (UIDataFileStripTool): Destination does not exist: %s", destination.c_str());
      return;
    }
    if (oneFile) destination += "\\" + file;
    // Compared as places, so "src" and ".\src" are the same directory.
    if (SamePlace(source, destination)) {
      PrintLine("ERROR (UIDataFileStripTool): Source and destination may not be the same");
      return;
    }
    PrintLine("Source: %s", source.c_str());
    PrintLine("Destination: %s", destination.c_str());
    Print("Proceed? ");
    if (!AskYesNo()) return;
    if (oneFile) {
      PrintLine(StripTextFile(source, destination) ? "Done" : "Failed");
      return;
    }
    // StripTextFileDir fills this with how many files it handled, and the count is shown only on
    // success.
    int processed = 0;
    if (StripTextFileDir(source, destination, &processed)) PrintLine("Done (%d processed)", processed);
    else PrintLine("Failed");
  }
};
}  // namespace

int UIDataFileStripTool() {
  StripState state;
  // The configured directories are read first, so Return can strip at once without any paths being
  // typed.
  ReadDFStripConfig(state.dirs);
  PrintLine("*** Data File Strip Tool ***");
  ShowMenu();
  // The menu is shown once before the loop; M shows it again, and unlisted keys are ignored.
  for (;;) {
    const int key = GetKey();
    if (key == 0 || key == keys::Escape || QuitRequested()) return 1;
    switch (key) {
      case keys::Return: state.Strip(); break;
      case 'P': state.prefix = AskToolText("Path prefix? (include trailing slash)"); break;
      case 'D': state.dirs.destDir = AskToolText("Destination dir?"); break;
      case 'S': state.dirs.sourceDir = AskToolText("Source dir?"); break;
      case 'F': state.file = AskToolText("File?"); break;
      case 'V': state.ShowValues(); break;
      case 'M': ShowMenu(); break;
      default: break;
    }
  }
}
