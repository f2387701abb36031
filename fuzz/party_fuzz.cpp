// Runs the party file reader (party.dat) over arbitrary bytes: every member
// position it accepts is inside the list and taken once, and what it reads
// writes back to a text that reads again the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/Output.h"
#include "world/CharacterFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  PartyFile party;
  if (LoadPartyText(text, party)) {
    std::string seen(size_t(party.size) + 1, 0);
    for (int k : party.members) {
      if (k < 1 || k > party.size || seen[size_t(k)]) __builtin_trap();
      seen[size_t(k)] = 1;
    }
    if (party.active < 1 || party.active > party.size || !seen[size_t(party.active)]) __builtin_trap();
    const std::string saved = SavePartyText(party);
    PartyFile again;
    if (!LoadPartyText(saved, again) || SavePartyText(again) != saved) __builtin_trap();
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
