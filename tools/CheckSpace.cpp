/*
 * Checks a scenario's space travel files. When space.dat is missing it only warns if some vehicle
 * is a space craft; otherwise the star chart is loaded through the game's loader with its messages
 * routed to OnMessage, each chart entry's landing map is looked up in the map set, and the space
 * picture space.til is checked. The listener and output capture are set only around LoadSpaceTable
 * and the flush. Counts holds the caller's counters, so messages add to them directly.
 */
#include "tools/CheckSpace.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/BArray.h"
#include "graphics/MapSet.h"
#include "platform/Files.h"
#include "scenario/LoadReport.h"
#include "scenario/Scenario.h"
#include "scenario/SpaceTable.h"
#include "play/vehicles/Flight.h"

namespace {
struct Counts {
  int* errors;
  int* warnings;
};

// Only ERROR and WARNING messages are counted and printed; every other message is dropped.
void OnMessage(void* user, const LoadMessage& m) {
  Counts& c = *static_cast<Counts*>(user);
  if (m.text.compare(0, 5, "ERROR") == 0) ++*c.errors;
  else if (m.text.compare(0, 7, "WARNING") == 0) ++*c.warnings;
  else return;
  if (m.line > 0) std::printf("%s:%d: %s\n", m.file.c_str(), m.line, m.text.c_str());
  else std::printf("%s: %s\n", m.file.c_str(), m.text.c_str());
}

bool HasSpaceCraft(const ScenarioData& data) {
  // Vehicle IDs are walked as 1..Count(); IDs Find does not know are skipped.
  if (!data.defs.vehicles) return false;
  for (int id = 1; id <= data.defs.vehicles->Count(); ++id)
    if (const VehicleDef* v = data.defs.vehicles->Find(id); v && v->subtype == VehicleSpaceCraft) return true;
  return false;
}
}  // namespace

void CheckScenarioSpace(const std::string& dir, int scenario, const ScenarioData& data, int* errors, int* warnings) {
  const std::string chartPath = dir + "\\space.dat", picturePath = dir + "\\space.til";
  const bool craft = HasSpaceCraft(data);
  if (!AFileExists(chartPath)) {
    if (craft) {
      ++*warnings;
      std::printf("%s: WARNING: a vehicle is a space craft but there is no star chart\n", chartPath.c_str());
    }
    return;
  }
  Counts counts{errors, warnings};
  std::string printed;
  SetOutputCapture(&printed);
  SetLoadMessageListener(OnMessage, &counts, &printed);
  std::unique_ptr<SpaceTable> chart = LoadSpaceTable(scenario);
  // Flushed while the listener is still set, so buffered messages still reach OnMessage.
  FlushLoadMessages();
  SetLoadMessageListener(nullptr, nullptr, nullptr);
  SetOutputCapture(nullptr);
  if (chart) {
    std::vector<MapSetEntry> maps;
    ListMapSetMaps(dir, maps);
    for (const SpaceEntry& e : chart->Entries()) {
      // An entry with map 0 is not checked; any other map must match an ID in the map set.
      if (!e.map || std::any_of(maps.begin(), maps.end(), [&](const MapSetEntry& m) { return m.id == e.map; }))
        continue;
      ++*errors;
      std::printf("%s: ERROR (LoadSpaceTable): %s lands on map %d, which the map set does not have\n",
                  chartPath.c_str(), e.name.c_str(), e.map);
    }
  }
  // A missing picture is only a warning and ends the check.
  if (!AFileExists(picturePath)) {
    ++*warnings;
    std::printf("%s: WARNING: no space picture; space is shown blank\n", picturePath.c_str());
    return;
  }
  CBArray picture;
  // A failed load and an element size other than 4 count as the same single error.
  if (!picture.Load(picturePath) || picture.ElementSize() != 4) {
    ++*errors;
    std::printf("%s: ERROR: not a picture of 4-byte pixels\n", picturePath.c_str());
  }
}
