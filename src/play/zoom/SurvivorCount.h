#pragma once
// What is left of an enemy group on a zoom map, as a survivor record.
#include <cstdint>
#include <functional>

#include "play/zoom/Survivors.h"
#include "world/MapObjects.h"

// The survivors on a zoom map: the creatures `counts` accepts (the living
// enemies of the group: no party member, nothing summoned or charmed) per
// creature definition, in the order each definition first appears.
ZMEncInfo GetZMEncInfo(const CreatureList& creatures, uint16_t encounterID, int initialTotal,
                       const std::function<bool(const CreatureObject&)>& counts);
