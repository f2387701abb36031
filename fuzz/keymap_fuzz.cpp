// Reads arbitrary bytes as keymap.dat, splits what loads into the two maps
// and looks every key up in them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/Output.h"
#include "ui/KeyMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<std::vector<KeyDef>> defs = LoadKeymapText(text, "DATA1\\keymap.dat", true);
  if (defs) {
    const size_t count = defs->size();
    std::unique_ptr<CKeyMap> general, priority;
    // Every key the loader accepts translates.
    if (!CreateKMLists(defs.get(), &general, &priority)) __builtin_trap();
    const size_t mapped = (general ? general->defs.size() : 0) + (priority ? priority->defs.size() : 0);
    if (mapped != count) __builtin_trap();
    for (int key = 0; key < 256; ++key) {
      for (int held = 0; held < 4; ++held) {
        const KeyDef* def = FindKeyDef(priority.get(), key, held & 1, held & 2);
        if (def && def->command > KeyCommandCount) __builtin_trap();
        FindKeyDef(general.get(), key, held & 1, held & 2);
      }
    }
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
