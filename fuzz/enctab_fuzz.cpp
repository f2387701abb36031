// Runs the random encounter table reader over arbitrary bytes, then picks
// from the table the way the turns and the fills do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "play/encounters/RandomEncounters.h"
#include "text/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto table = LoadRandomEncTableText(text)) {
    if (int(table->entries.size()) > table->capacity) __builtin_trap();
    int32_t last = 0;
    for (const RandomEncEntry& e : table->entries) {
      if (e.cumulative < last || e.cumulative > table->totalWeight) __builtin_trap();
      last = e.cumulative;
    }
    int32_t count = 0;
    for (int i = 0; i < 4; ++i) PickRandomEnc(*table, i % 2 ? PickFill : PickQuery, count);
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
