// Runs the encounter-group reader over arbitrary bytes (the input is every
// file a reference names, so references loop until the depth limit), then
// works out the group.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Random.h"
#include "play/zoom/EncounterGroups.h"
#include "text/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto read = [&text](int, std::string& out) {
    out = text;
    return true;
  };
  for (uint16_t id : {uint16_t(1), uint16_t(3)}) {
    if (auto group = LoadEGroupText(text, 1, id, read)) {
      if (int(group->entries.size()) > group->slots) __builtin_trap();
      SeedRandom(1);
      ZMSpecList specs;
      int total = 0;
      if (ProcessEGroup(*group, 5, specs, total))
        for (const ZMSpec& s : specs)
          if (s.amount < 1) __builtin_trap();
    }
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
