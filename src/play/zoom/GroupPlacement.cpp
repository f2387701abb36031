/*
 * Turns an enemy group into cells of the zoom map: a default group from dice, or a plan that fills
 * the given cells in order.
 */
#include "play/zoom/GroupPlacement.h"

#include "play/Combat.h"
#include "scenario/ScenarioConfig.h"

ZMSpecList DefaultZoomGroup(const ScenarioConfig& config, uint16_t creature) {
  const int n = DiceRoll(config.zoomEnemies2, config.zoomEnemies3, config.zoomEnemies);
  return {{creature, n < 1 ? 1 : n}};
}

std::vector<ZoomPlacement> PlanZoomGroup(const ZMSpecList& specs, const std::vector<ZoomCell>& cells) {
  std::vector<ZoomPlacement> out;
  size_t next = 0;
  for (const ZMSpec& s : specs)
    for (int i = 0; i < s.amount && next < cells.size(); ++i) out.push_back({cells[next++], s.creatureID});
  return out;
}
