#pragma once
// Which creature of an enemy group goes to which cell of the zoom map.
#include <cstdint>
#include <vector>

#include "play/zoom/EncounterGroups.h"
#include "play/zoom/ZoomLayout.h"

struct ScenarioConfig;

struct ZoomPlacement {
  ZoomCell cell;
  uint16_t creatureID = 0;
  bool operator==(const ZoomPlacement&) const = default;
};

// A group without a group file: ZOOMENEMIES dice of the encounter's own
// creature, at least one.
ZMSpecList DefaultZoomGroup(const ScenarioConfig& config, uint16_t creature);

// The specs in order, each for its amount, onto the cells in order; a group
// larger than the cells keeps only as many creatures as there are cells.
std::vector<ZoomPlacement> PlanZoomGroup(const ZMSpecList& specs, const std::vector<ZoomCell>& cells);
