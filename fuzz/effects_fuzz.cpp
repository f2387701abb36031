// effects.dat reader over arbitrary text, then the type look-up of every
// effect (MULTI lists naming any ID).
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenario/EffectTable.h"
#include "text/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string printed;
  SetOutputCapture(&printed);
  // A scenario number without a directory: PSCRIPT: lines find no script.
  if (auto table = LoadEffectTableText(text, "DATA65000\\effects.dat", 65000)) {
    for (int id = 1; id <= table->Count(); ++id)
      if (const CGEffect* e = table->Find(id)) {
        if (e->power && e->power->id != id) __builtin_trap();
        for (int type = 1; type <= EffectMulti; ++type) GetEffectByGID(table.get(), e, type);
      }
  }
  SetOutputCapture(nullptr);
  return 0;
}
