#include "play/zoom/ZoomVehicle.h"

#include "play/Game.h"
#include "play/vehicles/Vehicles.h"

VehicleObject* ZoomMapVehicle(const CGame& game) { return game.zoom.vehicle.get(); }

void HoldZoomVehicle(CGame& game) {
  game.zoom.wreck.reset();
  if (!game.pc || !game.pc->vehicle || game.zoom.vehicle) return;
  // Leaving hands the vehicle over even when its sound cannot be stopped.
  LeaveVehicle(game, &game.zoom.vehicle);
}

void RestoreZoomVehicle(CGame& game) {
  std::shared_ptr<VehicleObject> v = std::move(game.zoom.vehicle);
  game.zoom.vehicle.reset();
  if (!v || !game.pc) return;
  // A craft of the zoom map does not come along: the zoom map keeps it.
  if (game.pc->vehicle) LeaveVehicle(game, nullptr);
  if (v->def && v->def->maxHp > 0 && v->hp <= 0) game.zoom.wreck = v;
  // Boarding fails only by its continual sound, after the party is aboard.
  EnterVehicle(game, std::move(v));
}

bool LeaveWreckOnFoot(CGame& game) {
  std::shared_ptr<VehicleObject> wreck = game.zoom.wreck.lock();
  game.zoom.wreck.reset();
  PCRecord* pc = game.pc.get();
  if (!pc || !wreck || pc->vehicle != wreck) return false;
  const int onFoot = pc->def.terrainCap ? pc->def.terrainCap : pc->ownCap;
  if (game.CellBlockedFor(game.playerX, game.playerY, onFoot)) return false;
  LeaveVehicle(game, nullptr);  // the wreck is gone
  return true;
}
