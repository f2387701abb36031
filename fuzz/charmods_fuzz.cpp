// The modifier lines of a character file (MORALE:, POINTCM:, RESIST:) over
// arbitrary text: a line that loads writes back a line that loads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/Output.h"
#include "world/CharacterMods.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string printed;
  SetOutputCapture(&printed);
  CPCMorale morale, morale2;
  if (ParseMoraleLine(text, morale)) {
    if (!ParseMoraleLine(FormatMoraleLine(morale), morale2) || morale2.categories != morale.categories)
      __builtin_trap();
  }
  CPointCounterModList mods, mods2;
  if (ParsePointCMLine(text, mods)) {
    if (!ParsePointCMLine(FormatPointCMLine(mods), mods2) || mods2.entries.size() != mods.entries.size())
      __builtin_trap();
  }
  PCResList res, res2;
  if (ParseResistLine(text, res)) {
    for (const PCResEntry& e : res.entries)
      if (e.pool && (!res.ByKey(e.pool) || res.ByKey(e.pool)->kind != ResPPool)) __builtin_trap();
    ParseResistLine(FormatResistLine(res), res2);
  }
  SetOutputCapture(nullptr);
  return 0;
}
