// Runs the star chart reader over arbitrary bytes, then looks places up the
// way a launch and a hyperwarp do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenario/SpaceTable.h"
#include "text/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto chart = LoadSpaceTableText(text, "DATA1\\space.dat")) {
    if (int(chart->Entries().size()) > chart->Capacity()) __builtin_trap();
    for (const SpaceEntry& e : chart->Entries()) {
      const SpaceEntry* byMap = chart->FindByMap(e.map);
      const SpaceEntry* byCoords = chart->FindByCoords(e.x, e.y, e.z);
      if (!byMap || byMap->map != e.map || !byCoords || byCoords->x != e.x) __builtin_trap();
    }
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
