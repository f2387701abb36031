// Forced boarding of the vehicle on the party's cell.
#include "play/vehicles/ForceBoard.h"

#include <memory>

#include "play/Game.h"
#include "play/vehicles/Vehicles.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {
int Failed() {
  PrintLine("ERROR (ForceBoard): Failed");
  return 0;
}

// The terrain alone decides, as for a move without objects on the cell.
bool OwnCapabilityBlocked(const CGame& game, int x, int y) {
  const int cap = game.pc->def.terrainCap;
  const int terrain = game.CellTerrain(x, y);
  if (terrain < 0) return !(game.viewMode == 2 || cap == CapabilityAll);
  return game.CheckTerrainForCap(terrain, cap);
}
}  // namespace

std::shared_ptr<VehicleObject> TakeVehicleOffMap(CGame& game, uint16_t id) {
  if (!game.vehicles || !game.RemoveObject(KindVehicle, id, false)) return nullptr;
  std::shared_ptr<VehicleObject> v(game.vehicles->Take(id));
  if (v) v->off = 0;
  return v;
}

int ForceBoard(CGame& game) {
  if (!game.pc || game.pc->vehicle) return 1;
  const int x = game.playerX, y = game.playerY;
  VehicleObject* here = game.VehicleAt(x, y);
  if (!here || !OwnCapabilityBlocked(game, x, y)) return 1;
  if (!here->def) return Failed();
  std::shared_ptr<VehicleObject> v = TakeVehicleOffMap(game, here->id);
  // EnterVehicle fails before boarding only without a definition (checked
  // above); a sound that cannot start leaves the character aboard.
  if (!v || !EnterVehicle(game, v)) return Failed();
  game.redrawPending = true;
  return 2;
}
