#include "tools/CheckVehicles.h"

#include <cstdio>
#include <string>

#include "scenario/Keywords.h"
#include "scenario/ObjDefsReader.h"
#include "scenario/ScenarioFiles.h"

namespace {
// A field read as a number, and the value it keeps when it is not read.
struct NumberField {
  const char* name;
  const char* fallback;
};

// The keywords whose values are numbers, each value's field in order.
struct NumberKeyword {
  const char* word;
  NumberField fields[3];
};

constexpr NumberKeyword kKeywords[] = {
    {"VTILE:", {{"vector tile", "0"}}},
    {"VLTERRAIN:", {{"landing terrain", "0"}}},
    {"VSOUND:", {{"sound value 1", "0"}, {"sound value 2", "0"}}},
    {"ITEMS:", {{"item value 1", "0"}, {"item value 2", "0"}, {"item value 3", "0"}}},
    {"ITEMDEF:", {{"portable item", "0"}}},
    {"HP:", {{"hit points", "0"}}},
    {"AC:", {{"armour class", "-1"}}},
    {"WIND:", {{"wind value", "0"}}},
    {"TYPE:", {{"vehicle type", "0"}}},
    {"CARGOCAP:", {{"cargo capacity", "0"}}},
};

struct VehicleReport {
  std::string file;
  int* warnings;
  void Warning(int line, const std::string& text) {
    ++*warnings;
    std::printf("%s:%d: WARNING (LoadCreateDefs): %s\n", file.c_str(), line, text.c_str());
  }
};

enum class Read { Number, Word, End };

// Reads one value as the game does: a number (a fraction with `fraction`),
// else the word standing there (in *word), or nothing at the line end.
Read ReadNumber(ScanCursor& c, bool fraction, std::string* word) {
  float f = 0;
  uint16_t v = 0;
  if (fraction ? c.Float(f) : c.U16(v)) return Read::Number;
  return c.Word(*word) ? Read::Word : Read::End;
}

std::string Quote(const std::string& word) { return "\"" + word + "\""; }

// The V: record line after the ID and the quoted name: tile, subtype,
// terrain capability word, food-rate factor, value. The game stops at the
// first value it cannot read; the fields from there on keep their defaults.
void CheckRecordLine(ScanCursor c, int id, int line, VehicleReport& r) {
  std::string word;
  uint16_t skip = 0;
  c.U16(skip);
  c.SkipWhite();
  if (c.Quoted(word, false) != QuotedOk) return;  // the game reports a broken name
  const struct {
    const char* name;
    bool fraction;
  } numbers[] = {{"tile", false}, {"subtype", false}, {nullptr, false}, {"food-rate factor", true}, {"value", false}};
  for (const auto& n : numbers) {
    if (!n.name) {  // the terrain capability: a word
      if (!c.Word(word)) return;
      continue;
    }
    const Read got = ReadNumber(c, n.fraction, &word);
    if (got == Read::End) return;
    if (got == Read::Word) {
      r.Warning(line, "Vehicle " + std::to_string(id) + ": the " + n.name + " " + Quote(word) +
                          " on the V: line is not a number; it and the rest of the line keep their defaults");
      return;
    }
  }
}

void CheckKeyword(const NumberKeyword& k, ScanCursor c, int id, int line, VehicleReport& r) {
  std::string word;
  for (const NumberField& f : k.fields) {
    if (!f.name) return;
    const Read got = ReadNumber(c, false, &word);
    if (got == Read::End) return;
    if (got == Read::Number) continue;
    std::string text = "Vehicle " + std::to_string(id) + ": " + k.word + " " + Quote(word) +
                       " is not a number; the " + f.name + " stays " + f.fallback;
    // A capability name where the landing test wants the capability's number.
    const int capability = ParseWord(WordTable::TerrainCapability, word);
    if (std::string(k.word) == "VLTERRAIN:" && capability != 0)
      text += " (" + word + " is capability " + std::to_string(capability) + ")";
    r.Warning(line, text);
    return;
  }
}
}  // namespace

void CheckVehicleNumbers(const std::string& dir, int* warnings) {
  const std::string path = dir + "\\objdefs.dat";
  std::string text;
  if (!ReadScenarioText(path, text)) return;  // the game's load reports it
  VehicleReport report{path, warnings};
  // The section is walked as the game walks it: comments skipped, up to END.
  ObjDefsReader r(path, text, 'V');
  if (!r.FindSectionHeader()) return;
  r.SkipLine();
  std::string w;
  int id = -1;  // none before the first V: line
  while (r.NextWord(w) && w != "END") {
    const int line = r.site.Line();
    ScanCursor c = r.Line();
    if (w == "V:") {
      // Keywords after a record without a readable ID go to a definition
      // the game discards (and reports).
      uint16_t v = 0;
      ScanCursor idCursor = c;
      id = idCursor.U16(v) ? v : -1;
      if (id >= 0) CheckRecordLine(c, id, line, report);
    } else if (id >= 0) {
      for (const NumberKeyword& k : kKeywords)
        if (w == k.word) CheckKeyword(k, c, id, line, report);
    }
    r.SkipLine();
  }
}
