/*
 * Loads space.dat into a SpaceTable: the LIST: count fixes the table's capacity, each E: line
 * becomes one entry appended in file order, and the lookups return the first match found by a
 * linear search.
 */
#include "scenario/SpaceTable.h"

#include "platform/Files.h"
#include "scenario/KeywordFile.h"
#include "scenario/ScanText.h"
#include "scenario/ScenarioFiles.h"

bool SpaceTable::Add(SpaceEntry entry) {
  if (int(entries_.size()) >= capacity_) return false;
  entries_.push_back(std::move(entry));
  return true;
}

// Entries given without a map hold 0, so FindByMap(0) finds the first of them.
const SpaceEntry* SpaceTable::FindByMap(uint16_t map) const {
  for (const SpaceEntry& e : entries_)
    if (e.map == map) return &e;
  return nullptr;
}

const SpaceEntry* SpaceTable::FindByCoords(int32_t x, int32_t y, int32_t z) const {
  for (const SpaceEntry& e : entries_)
    if (e.x == x && e.y == y && e.z == z) return &e;
  return nullptr;
}

std::unique_ptr<SpaceTable> LoadSpaceTableText(const std::string& text, const std::string& fileName) {
  KeywordFile file(fileName, text);
  int count = 0;
  if (!ScenarioListCount(file, "LoadSpaceTable", kMaxSpaceEntries, count)) return nullptr;
  auto table = std::make_unique<SpaceTable>(count);
  std::string key, rest;
  while (file.Next(key)) {
    if (key != "E:") {
      file.SkipLine();  // other keywords are not the chart's
      continue;
    }
    rest.clear();
    file.RestOfLine(rest);
    ScanCursor c(rest);
    SpaceEntry e;
    // A line missing any of the four numbers is skipped, and the load goes on with the next line.
    if (!c.Int(e.x) || !c.Int(e.y) || !c.Int(e.z) || !c.U16(e.kind)) {
      ScenarioMessage("ERROR (LoadSpaceTable): Entry needs XENO, YAKO, ZABO and kind; passed over");
      file.SkipLine();
      continue;
    }
    // The name and the map may be left out (none, no landing).
    c.SkipWhite();
    if (c.Peek() == '"') {
      // The map is read only after a properly closed name; an unclosed name is reported, yet the
      // entry is still added with map 0.
      if (c.Quoted(e.name, false) == QuotedOk) c.U16(e.map);
      else ScenarioMessage("ERROR (LoadSpaceTable): Name without closing quote");
    }
    // The capacity is the LIST: count, so LIST: 2 followed by three E: lines fails the whole load
    // at the third.
    if (!table->Add(std::move(e))) {
      ScenarioMessage("ERROR (LoadSpaceTable): More entries than LIST: %d; no chart", count);
      return nullptr;
    }
    file.SkipLine();
  }
  return table;
}

std::unique_ptr<SpaceTable> LoadSpaceTable(int scenarioNumber) {
  const std::string path = ScenarioPath(scenarioNumber, "space.dat");
  if (!AFileExists(path)) return nullptr;
  std::string text;
  if (!ReadScenarioText(path, text)) {
    ScenarioMessage("ERROR (LoadSpaceTable): Could not read %s", path.c_str());
    return nullptr;
  }
  return LoadSpaceTableText(text, path);
}
