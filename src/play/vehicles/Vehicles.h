#pragma once
// Travelling in vehicles: entering and leaving one (the capability, tile,
// armour class, rates and sounds it changes on the active character and the
// game), putting a vehicle back on the map and finding one on a cell.
#include <cstdint>
#include <memory>

#include "play/commands/CommandResult.h"

class CGame;
struct VehicleObject;

// The active character boards `v` (a vehicle held by nobody: taken off the
// map or out of an inventory). A character still aboard another vehicle
// leaves it first and that vehicle is put on the party's cell; when it
// cannot be put there nothing changes. 1, or 0 on failure (nothing
// changed). A continual sound that cannot start is reported as a warning
// and does not fail.
int EnterVehicle(CGame& game, std::shared_ptr<VehicleObject> v);
// The active character leaves its vehicle; the vehicle is handed back to
// the caller through `out` (null to drop it: callers place or keep it).
// 0 when there is no vehicle (nothing changed). A continual sound that
// cannot be stopped is reported as a warning and does not fail.
int LeaveVehicle(CGame& game, std::shared_ptr<VehicleObject>* out);
// Puts `v` in the first free slot of the map's vehicle list (the list does
// not grow) and on top of cell (x, y). 1, or 0 when the list is full or the
// cell cannot take it (then nothing changes).
int PlaceVehicle(CGame& game, std::shared_ptr<VehicleObject> v, int x, int y);
// The topmost vehicle on a cell, or null.
VehicleObject* GetVehicleAt(CGame& game, int x, int y);
// The tile the party is drawn with: its vehicle's while aboard, else the
// active character's own.
uint16_t PartyTile(const CGame& game);
// The sound of one step on the map: the vehicle's own while aboard, else 2
// overhead and none in the first-person view.
int StepSound(const CGame& game);

// The Board and X-it commands.
CommandResult BoardCommand(CGame& game);
CommandResult XitCommand(CGame& game);

// The vehicle menu's ready-ammunition choice: the ammunition kinds in the
// cargo, each once; the one chosen (0 none) is loaded for the vehicle's
// weapon. 1, or 0 when a listed definition is missing.
int ReadyVehicleAmmo(CGame& game);
// Boards a craft carried in the inventory or the vehicle's cargo: mode 1
// an escape craft (the lost vehicle is gone, the craft must be able to
// stand on the cell), mode 2 from the vehicle menu (the old vehicle is put
// on the party's cell). 0 failure, 1 boarded, 2 invalid choice or not
// here, 3 nothing boarded.
int BoardSecondaryCraft(CGame& game, int mode);
