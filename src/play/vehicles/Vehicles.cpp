// Entering and leaving vehicles, and the X-it command.
#include "play/vehicles/Vehicles.h"

#include <algorithm>

#include "play/CreatureTurns.h"
#include "play/Game.h"
#include "play/commands/Commands.h"
#include "play/objects/Objects.h"
#include "play/TurnCycle.h"
#include "play/MapView.h"
#include "text/Output.h"
#include "scenario/SoundSet.h"

namespace {
// The rates follow the vehicle's food-rate factor; each recomputation
// rescales its own timer from the old rate to the new one.
void RecomputeRates(CGame& game) {
  ComputeFoodRate(game);
  ComputeLightRates(game);
  ComputePoisonRates(game);
}

// The party is drawn with the vehicle's tile while aboard, its own after.
void ShowPlayerTile(CGame& game) {
  if (CMapView* view = game.View()) view->ShowPlayer(game.drawParty, PartyTile(game));
  game.redrawPending = true;
}

}  // namespace

uint16_t PartyTile(const CGame& game) {
  if (!game.pc) return 0;
  const VehicleObject* v = game.pc->vehicle.get();
  if (v && v->def && v->def->tile) return v->def->tile;
  return DrawnTile(*game.pc);
}

int StepSound(const CGame& game) {
  if (game.pc && game.pc->vehicle && game.pc->vehicle->def) return game.pc->vehicle->def->sound1;
  return game.viewMode == 2 ? 0 : 2;
}

VehicleObject* GetVehicleAt(CGame& game, int x, int y) { return VehicleAt(game, x, y); }

int PlaceVehicle(CGame& game, std::shared_ptr<VehicleObject> v, int x, int y) {
  if (!v || !game.vehicles) return 0;
  const int id = game.vehicles->FirstFree();
  if (!id) return 0;
  auto placed = std::make_unique<VehicleObject>(std::move(*v));
  placed->id = uint16_t(id);
  placed->x = int16_t(x);
  placed->y = int16_t(y);
  placed->off = 0;
  game.vehicles->Set(id, std::move(placed));
  if (!PushObject(game, KindVehicle, uint16_t(id), x, y, 0)) {
    // The cell refused it: the vehicle goes back to its holder whole.
    *v = std::move(*game.vehicles->Take(id));
    return 0;
  }
  return 1;
}

namespace {
// Starts or stops a vehicle's continual sound. Sound is no part of
// travelling (the player may have no sound device): a sound that cannot
// play is reported once in a game, and boarding or leaving goes on.
void VehicleSound(CGame& game, uint16_t sound, int mode, const char* operation) {
  if (!sound || game.PlayGameSound(sound, mode)) return;
  if (!game.unplayableSounds.insert(sound).second) return;
  PrintLine("WARNING (%s): Could not %s sound %d", operation, mode == SoundStop ? "stop" : "play", sound);
}
}  // namespace

int LeaveVehicle(CGame& game, std::shared_ptr<VehicleObject>* out) {
  PCRecord* pc = game.pc.get();
  if (!pc || !pc->vehicle) return 0;
  std::shared_ptr<VehicleObject> v = std::move(pc->vehicle);
  pc->vehicle.reset();
  pc->vehicleAc = -1;
  pc->vehicleAmmo = 0;
  RecomputeRates(game);
  ShowPlayerTile(game);
  if (v->def) VehicleSound(game, v->def->sound2, SoundStop, "LeaveVehicle");
  if (out) *out = std::move(v);
  return 1;
}

int EnterVehicle(CGame& game, std::shared_ptr<VehicleObject> v) {
  PCRecord* pc = game.pc.get();
  if (!pc || !v || !v->def) return 0;
  if (pc->vehicle) {
    // The old vehicle is put on the party's cell first: it is never lost.
    if (!game.vehicles || !game.vehicles->FirstFree()) return 0;
    std::shared_ptr<VehicleObject> old;
    if (!LeaveVehicle(game, &old)) return 0;
    if (!PlaceVehicle(game, old, game.playerX, game.playerY)) {
      EnterVehicle(game, old);
      return 0;
    }
  }
  pc->vehicle = v;
  pc->vehicleAmmo = v->ammo;
  if (v->def->armourClass >= 0)
    pc->vehicleAc = v->def->armourClass + game.scenario.config.pcAttribMod + (pc->attrib[3] + pc->attrib[1]) / 2;
  RecomputeRates(game);
  ShowPlayerTile(game);
  VehicleSound(game, v->def->sound2, SoundContinual, "EnterVehicle");
  return 1;
}

CommandResult XitCommand(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  Print("X-IT");
  PCRecord* pc = game.pc.get();
  if (!pc || !pc->vehicle) {
    return Refused(" WHAT?");
  }
  // The vehicle stays aboard unless it can be put on the cell: a full
  // vehicle list refuses as an occupied cell does.
  if ((game.qmap && game.qmap->Top(game.playerX, game.playerY)) || !game.vehicles || !game.vehicles->FirstFree()) {
    return Refused(" NOT HERE!");
  }
  PrintNewLine();
  std::shared_ptr<VehicleObject> v;
  if (!LeaveVehicle(game, &v)) {
    PrintLine("ERROR (X-it): Exit failed");
    return CommandResult::Failed;
  }
  if (!PlaceVehicle(game, v, game.playerX, game.playerY)) {
    PrintLine("ERROR (X-it): Could not place vehicle on map");
    EnterVehicle(game, v);
    return CommandResult::Failed;
  }
  game.redrawPending = true;
  return CommandResult::TookTurn;
}
