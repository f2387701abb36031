#pragma once
// The vehicle rules beside boarding and leaving: new vehicle objects, their
// names and hit points, and the Fire command.
#include <cstdint>
#include <memory>

#include "play/commands/CommandResult.h"

class CGame;
struct VehicleDef;
struct VehicleObject;

// A vehicle of a definition held by nobody, with full hit points and an
// empty cargo when it holds cargo.
std::shared_ptr<VehicleObject> NewVehicleObject(const VehicleDef& def);
// Hit points kept in the vehicle's 16 bits: larger values saturate.
int16_t VehicleHp(int64_t hp);
// The vehicle's own name, else its definition's ("" without either).
const char* VehicleName(const VehicleObject& v);

// A vehicle read from a file: cargo items without a definition are
// removed and the craft in its cargo are bound (each removal gets an error
// line naming `op`).
void BindVehicleCargo(const CGame& game, VehicleObject& v, const char* op);

// Before a fight on a zoom map and for scripts: a party on foot on a cell
// it could not stand on by itself boards the vehicle there. 0 failure,
// 1 nothing done, 2 boarded.
int ForceBoard(CGame& game);

// F, overhead: fires the weapon of the party's vehicle.
CommandResult FireCommand(CGame& game);
