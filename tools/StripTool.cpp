// korva-tool strip SRC DST: the Data File Strip Tool from the command line.
// A source file is stripped to DST (or to a file of its name inside DST when
// DST is a directory); a source directory has its ".dat" files stripped into
// the existing directory DST.
#include <cstdio>
#include <string>

#include "data/DataFileStrip.h"
#include "data/FileIdentity.h"
#include "platform/Files.h"
#include "text/Output.h"
#include "tools/ToolCommands.h"

namespace {
constexpr const char* Usage = "usage: korva-tool strip SRC DST\n";

int Fail(const char* format, const std::string& path) {
  std::printf(format, path.c_str());
  std::printf("\n");
  return 1;
}

int RunStrip(int argc, char** argv) {
  if (argc != 2) {
    std::fputs(Usage, stderr);
    return 2;
  }
  const std::string source = argv[0];
  std::string destination = argv[1];
  std::string printed;
  SetOutputCapture(&printed);
  int result = 1;
  if (ADirExists(source)) {
    if (!ADirExists(destination)) {
      SetOutputCapture(nullptr);
      return Fail("ERROR (strip): Destination does not exist: %s", destination);
    }
    if (SamePlace(source, destination)) {
      SetOutputCapture(nullptr);
      return Fail("ERROR (strip): Source and destination may not be the same: %s", source);
    }
    int processed = 0;
    result = StripTextFileDir(source, destination, &processed);
    SetOutputCapture(nullptr);
    std::fputs(printed.c_str(), stdout);
    if (result) std::printf("Done (%d processed)\n", processed);
  } else if (AFileExists(source)) {
    if (ADirExists(destination)) {
      const size_t slash = source.find_last_of("/\\");
      destination += "/" + (slash == std::string::npos ? source : source.substr(slash + 1));
    }
    result = StripTextFile(source, destination);
    SetOutputCapture(nullptr);
    std::fputs(printed.c_str(), stdout);
    if (result) std::printf("Done\n");
  } else {
    SetOutputCapture(nullptr);
    return Fail("ERROR (strip): Source does not exist: %s", source);
  }
  return result ? 0 : 1;
}

ToolRegistration stripRegistration("strip", "strip SRC DST   copy data files without comments (a file, or the .dat files of a directory)",
                                   RunStrip);
}  // namespace
