// Reads arbitrary bytes as saveconv.dat (up to the first NUL byte) and the
// rest as a saved trigger file, then converts that file by every block the
// loader takes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/Output.h"
#include "world/SaveConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t nul = input.find('\0');
  const std::string saveconv = input.substr(0, nul);
  const std::string trigsave = nul == std::string::npos ? std::string() : input.substr(nul + 1);
  CheckSaveConvText(saveconv, "DATA1\\saveconv.dat");
  for (const char* version : {"0", "1.0", "2"}) {
    std::unique_ptr<SaveConvList> list = LoadSaveConvText(saveconv, "DATA1\\saveconv.dat", version);
    if (!list) continue;
    size_t pos = 0;
    while (pos < list->size()) {
      const size_t before = pos;
      std::string out;
      const int result = ConvertTrigText(*list, pos, trigsave, out);
      if (result < 0 || result > 2) __builtin_trap();
      if (result == 0) break;
      // Every section moves the position on, to a TYPE command or the end.
      if (pos <= before && before < list->size()) __builtin_trap();
      if (pos < list->size() && (*list)[pos].type != SaveConvTypeFile) __builtin_trap();
    }
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
