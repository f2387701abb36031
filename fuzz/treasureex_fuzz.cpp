// Runs the treasureex.dat reader and the TRTAB: block reader over arbitrary
// bytes; every table read must write back and read again to the same
// entries (SELECT weights included).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "play/trade/TreasureTables.h"
#include "text/Output.h"

namespace {
// Traps unless the table keeps within its capacity and a save followed by a load gives back the
// same total and the same entries, field by field.
void CheckRoundTrip(const TreasureExTable& t) {
  if (int(t.entries.size()) > t.capacity) __builtin_trap();
  std::vector<std::string> lines = SaveTreasureExTable(&t, "TRTAB");
  if (lines.empty()) __builtin_trap();
  // This drops everything up to the first colon and the one character after it, so that only the
  // text after the label reaches LoadTreasureExTable.
  lines[0] = lines[0].substr(lines[0].find(':') + 2);
  auto back = LoadTreasureExTable(lines);
  if (!back || back->entries.size() != t.entries.size() || back->total != t.total) __builtin_trap();
  for (size_t i = 0; i < t.entries.size(); ++i) {
    const TreasureExEntry &a = t.entries[i], &b = back->entries[i];
    if (a.kind != b.kind || a.chance != b.chance || a.id != b.id || a.dice != b.dice || a.sides != b.sides) __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto set = LoadTreasureExDefsText(text, "DATA1\\treasureex.dat")) {
    for (int id = 1; id <= set->Count(); ++id)
      if (const TreasureExTable* t = set->Find(id)) CheckRoundTrip(*t);
  }
  // The same input is also split into lines and fed straight to the block reader, without the file
  // reader in front of it.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (auto own = LoadTreasureExTable(lines)) CheckRoundTrip(*own);
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
