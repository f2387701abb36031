#pragma once
// Flying: the Launch command, the aircraft's flight over the map, the
// landing sweep of a craft coming down from space, and the space flight
// over the scenario's star chart. Flights poll the keys themselves
// (platform/KeyPoll.h) while the party moves on every period.
#include <cstdint>

#include "play/commands/CommandResult.h"

class CGame;
struct VehicleObject;

// Vehicle kinds (the subtype of a vehicle definition) that fly.
enum FlyingKind : uint16_t { VehicleAircraft = 3, VehicleSpaceCraft = 4 };

// The Launch command: an aircraft takes off, a space craft leaves for
// space; other vehicles and the party on foot print "WHAT?".
CommandResult LaunchCommand(CGame& game);
// The aircraft's flight: one cell every 250 ms in the direction steered,
// until it lands (L) on a cell its landing terrain allows. 1 when the
// flight ended, 0 on failure.
int FlyAircraft(CGame& game, VehicleObject& v);
// A craft come down from space sweeps over the map column by column, one
// cell every 100 ms, until L lands it (or crashes it: the active
// character's hit points become 0 where its landing terrain is refused).
// 1 landed, crashed or left; 0 on failure.
int LandingSweep(CGame& game, VehicleObject& v);
// The launch of a space craft and its flight over the star chart until it
// lands, explodes or is wrecked. 1, 0 on failure, 2 refused at once ("NOT
// HERE!": no place of the chart belongs to the map it launches from).
int SpaceFlight(CGame& game, VehicleObject& v);
// FUEL, XENO, YAKO and ZABO on the first four lines of the sidebar.
void ShowSpaceStatus(CGame& game, int64_t fuel, int32_t x, int32_t y, int32_t z);
