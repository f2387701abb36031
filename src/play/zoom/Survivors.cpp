/*
 * Writes and reads the survivor records of world maps as keyword text, and keeps the in-memory
 * list. Records are appended on a retreat and taken out by encounter ID. Saving writes a header,
 * then for each record an EI: line (ID, first total), an SL: line (spec count) and one E: line per
 * spec. Loading checks each value's range and the order EI:, SL:, E:.
 */
#include "play/zoom/Survivors.h"

#include <cstdio>

#include "scenario/KeywordFile.h"
#include "text/Output.h"

namespace {
constexpr int kMaxSpecs = 65535;
}

std::string ZMEncFileName(int map) { return "egsave" + std::to_string(map) + ".dat"; }

std::string SaveZMEncListText(const ZMEncList& list) {
  std::string out = "QUORVELLIAN914 DATA V1";
  char line[64];
  for (const ZMEncInfo& r : list) {
    std::snprintf(line, sizeof line, "\nEI: %d %d\nSL: %d\n", r.encounterID, r.initialTotal, int(r.specs.size()));
    out += line;
    for (const ZMSpec& s : r.specs) {
      std::snprintf(line, sizeof line, "E: %d %d\n", s.creatureID, s.amount);
      out += line;
    }
  }
  return out;
}

bool LoadZMEncListText(const std::string& text, ZMEncList& out) {
  // The list is built aside and moved into `out` only on success, so after any failure `out` stays
  // empty.
  out.clear();
  KeywordFile file("egsave.dat", text);
  ZMEncList list;
  size_t room = 0;  // spec lines the current record still takes
  bool sized = false;
  std::string key;
  auto fail = [&](const char* format, int value) {
    PrintLine(format, value);
    return false;
  };
  while (file.Next(key)) {
    int32_t a = 0, b = 0;
    if (key == "EI:") {
      if (!file.Int(a) || !file.Int(b)) return fail("ERROR (LoadZMEncList): Could not create list entry", 0);
      if (a <= 0 || a > 65535) return fail("ERROR (LoadZMEncList): Invalid list ID %d", a);
      if (b <= 0 || b > 32767) return fail("ERROR (LoadZMEncList): Invalid original total %d", b);
      list.push_back({uint16_t(a), b, {}});
      // A new EI: resets the room, so an E: line before this record's SL: fails.
      sized = false, room = 0;
    } else if (key == "SL:") {
      if (!file.Int(a) || a < 1 || a > kMaxSpecs) return fail("ERROR (LoadZMEncList): Invalid spec list buffer size %d", a);
      if (list.empty()) return fail("ERROR (LoadZMEncList): Could not init spec list", 0);
      sized = true, room = size_t(a);
    } else if (key == "E:") {
      if (!file.Int(a) || !file.Int(b) || a <= 0 || a > 65535)
        return fail("ERROR (LoadZMEncList): Invalid spec ID %d", a);
      if (b <= 0 || b > 32767) return fail("ERROR (LoadZMEncList): Invalid spec amount %d", b);
      // More E: lines than SL: announced fail, while fewer are accepted; only an empty record is
      // rejected below.
      if (!sized || room == 0) return fail("ERROR (LoadZMEncList): Could not add spec object to list", 0);
      list.back().specs.push_back({uint16_t(a), b});
      --room;
    }
    // Any other key is passed over with the rest of its line.
    file.SkipLine();
  }
  // A record without creatures would start a fight without enemies.
  for (const ZMEncInfo& r : list)
    if (r.specs.empty()) return fail("ERROR (LoadZMEncList): Invalid spec list buffer size %d", 0);
  out = std::move(list);
  return true;
}

void StoreZMEncInfo(ZMEncList& list, ZMEncInfo info) { list.push_back(std::move(info)); }

bool TakeZMEncInfo(ZMEncList& list, uint16_t encounterID, ZMEncInfo& out) {
  // Only the first record with the ID is taken; later duplicates stay for later fights.
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->encounterID == encounterID) {
      out = std::move(*it);
      list.erase(it);
      return true;
    }
  return false;
}

int ZMEncTotal(const ZMSpecList& specs) {
  long long sum = 0;
  for (const ZMSpec& s : specs) sum += s.amount;
  // The sum is capped at 1000000000 so that a long list of large amounts cannot overflow int.
  return sum > 1000000000 ? 1000000000 : int(sum);
}
