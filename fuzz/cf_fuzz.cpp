// Unpacks arbitrary bytes as a combined file into a fresh directory. Nothing
// may be written outside that directory; a failed unpack leaves nothing; a
// successful one holds only files with valid names.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTempDir.h"
#include "data/CombinedFile.h"
#include "platform/Files.h"
#include "text/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] { return chdir(FuzzTempDir().c_str()) == 0; }();
  if (!ready) return 0;
  static std::string sink;
  SetOutputCapture(&sink);
  FuzzWriteFile("in.cf", data, size);
  const int result = CFUncombineDirFiles("in.cf", "out");
  std::vector<std::string> names;
  AListDir(".", names);
  // Only the input and the unpack directory exist here.
  for (const std::string& name : names)
    if (name != "in.cf" && name != "out") __builtin_trap();
  if (!result && ADirExists("out")) __builtin_trap();
  if (result && AListDir("out", names)) {
    for (const std::string& name : names)
      if (!IsValidCFMemberName(name) || ADirExists("out\\" + name)) __builtin_trap();
  }
  ADeleteDir("out");
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
