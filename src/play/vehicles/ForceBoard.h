#pragma once
// Forced boarding: a character who cannot stand on its cell by itself (a
// swimmer beside its boat) is put aboard the vehicle there.
#include <cstdint>
#include <memory>

class CGame;
struct VehicleObject;

// Takes vehicle `id` off the map's list and its cell, into the caller's
// hands (to board it); null when there is no such vehicle.
std::shared_ptr<VehicleObject> TakeVehicleOffMap(CGame& game, uint16_t id);

// Nothing happens (1) when the active character is aboard already, when no
// vehicle is on the party's cell, or when the character's own capability
// may stand on the cell's terrain. Otherwise the vehicle leaves the map and
// the character enters it: 2. Any failure: "ERROR (ForceBoard): Failed", 0.
int ForceBoard(CGame& game);
