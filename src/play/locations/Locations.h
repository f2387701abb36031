#pragma once
// Using map locations: Enter, Klimb and Descend, and the move a location
// makes (link types 1 to 6).
#include <cstdint>

#include "play/commands/CommandResult.h"

class CGame;
struct LocationObject;

int UseLocation(CGame& game, uint16_t locationId);  // 0 error, 1 done, 2 refused
// The same with the map and link type used when the location names none.
int UseLocationWith(CGame& game, uint16_t id, uint16_t defaultMap, uint8_t defaultType);
// Uses the location on the player's cell: 0 error, 1 done, 2 none there.
int LeaveByLocationHere(CGame& game);
CommandResult KlimbDescend(CGame& game, bool descend);
CommandResult Enter(CGame& game);
// The location standing on the player's cell (anywhere in its stack), 0 none.
uint16_t LocationHere(const CGame& game);
// The message a location shows after the player arrived through it.
int ShowArrival(CGame& game, const LocationObject& loc);
