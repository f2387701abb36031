// New vehicle objects, their names and their saturating hit points;
// boarding the vehicle on the party's cell when the party cannot stand there.
#include <algorithm>

#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/movement/Movement.h"
#include "play/vehicles/VehicleRules.h"
#include "play/vehicles/Vehicles.h"
#include "scenario/Definitions.h"
#include "text/Output.h"
#include "world/MapObjects.h"

int16_t VehicleHp(int64_t hp) { return int16_t(std::clamp<int64_t>(hp, INT16_MIN, INT16_MAX)); }

std::shared_ptr<VehicleObject> NewVehicleObject(const VehicleDef& def) {
  auto v = std::make_shared<VehicleObject>();
  v->defId = def.id;
  v->def = &def;
  v->hp = VehicleHp(def.maxHp);
  if (def.cargo > 0) v->cargo = std::make_unique<Container>();
  return v;
}

const char* VehicleName(const VehicleObject& v) {
  if (v.name) return v.name->c_str();
  return v.def && v.def->name ? v.def->name->c_str() : "";
}

int ForceBoard(CGame& game) {
  PCRecord* pc = game.pc.get();
  if (!pc) {
    PrintLine("ERROR (ForceBoard): Failed");
    return 0;
  }
  if (pc->vehicle) return 1;
  VehicleObject* here = VehicleAt(game, game.playerX, game.playerY);
  if (!here) return 1;
  // On ground the character could stand on by itself nothing happens.
  const int terrain = game.CellTerrain(game.playerX, game.playerY);
  if (terrain >= 0 && !CheckTerrainForCap(game, terrain, pc->ownCap)) return 1;
  const uint16_t id = here->id;
  std::shared_ptr<VehicleObject> v;
  if (RemoveObject(game, KindVehicle, id, false)) v.reset(game.vehicles->Take(id).release());
  if (v) v->off = 0;
  if (!v || !EnterVehicle(game, v)) {
    if (v) PlaceVehicle(game, v, game.playerX, game.playerY);
    PrintLine("ERROR (ForceBoard): Failed");
    return 0;
  }
  game.redrawPending = true;
  return 2;
}
