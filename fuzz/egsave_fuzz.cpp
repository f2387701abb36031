// Runs the survivor file reader over arbitrary bytes; a list read is written
// and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "play/zoom/Survivors.h"
#include "text/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  ZMEncList list;
  if (LoadZMEncListText(text, list)) {
    ZMEncList again;
    if (!LoadZMEncListText(SaveZMEncListText(list), again) || again.size() != list.size()) __builtin_trap();
    for (size_t i = 0; i < list.size(); ++i)
      if (again[i].specs != list[i].specs || again[i].initialTotal != list[i].initialTotal) __builtin_trap();
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
