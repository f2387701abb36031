// Runs the treasure.dat reader over arbitrary bytes and checks that every
// table holds no more entries than its size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "play/trade/TreasureTables.h"
#include "text/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto set = LoadTreasureDefsText(text, "DATA1\\treasure.dat")) {
    for (int id = 1; id <= set->Count(); ++id)
      if (const TreasureTable* t = set->Find(id))
        if (int(t->entries.size()) > t->capacity) __builtin_trap();
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
