// Runs the dynamic zoom-map set reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "play/zoom/ZoomMapDefs.h"
#include "text/Output.h"

// The sink takes the reader's messages so they are not printed, and it is emptied after each
// input. A set that loads must hold no more entries than it has slots and be at least 3 by 3.
// Because Find's result is used without a check, every loaded entry's world tile must be found
// again in its own set.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto set = LoadDynamicMapDefsText(text, "dynmapdef0.dat")) {
    if (int(set->entries.size()) > set->slots || set->width < 3 || set->height < 3) __builtin_trap();
    for (const DynamicMapDef& e : set->entries) (void)set->Find(e.worldTile)->Solid();
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
