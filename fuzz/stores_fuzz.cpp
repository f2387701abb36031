// Runs the stores.dat reader over arbitrary bytes and prices every entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "play/trade/StoreTables.h"
#include "text/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Store IDs from 1 to Count are visited, and empty slots or slots without a store are skipped. A
  // store may not hold more entries than its capacity.
  if (auto set = LoadStoreDefsText(text, "DATA1\\stores.dat")) {
    for (int id = 1; id <= set->Count(); ++id) {
      const StoreSet::Slot* slot = set->Find(id);
      if (!slot || !slot->store) continue;
      const CGStore& s = *slot->store;
      if (int(s.entries.size()) > s.capacity) __builtin_trap();
      for (const StoreEntry& e : s.entries) {
        (void)s.BuyPrice(e, 0.75f);
        if (s.sellPercent > 0) (void)s.SellPrice(e, 0.75f);
      }
    }
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
