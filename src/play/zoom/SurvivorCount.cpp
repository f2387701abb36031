/*
 * Groups the accepted creatures of a zoom map by definition into one survivor record, scanning IDs
 * from 1 to Size in order.
 */
#include "play/zoom/SurvivorCount.h"

ZMEncInfo GetZMEncInfo(const CreatureList& creatures, uint16_t encounterID, int initialTotal,
                       const std::function<bool(const CreatureObject&)>& counts) {
  ZMEncInfo info{encounterID, initialTotal, {}};
  for (int id = 1; id <= creatures.Size(); ++id) {
    const CreatureObject* c = creatures.Get(id);
    if (!c || !counts(*c)) continue;
    bool added = false;
    for (ZMSpec& s : info.specs)
      if (s.creatureID == c->defId) ++s.amount, added = true;
    if (!added) info.specs.push_back({c->defId, 1});
  }
  return info;
}
