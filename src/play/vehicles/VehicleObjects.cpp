// New vehicle objects, their names and their saturating hit points.
#include <algorithm>

#include "play/vehicles/VehicleRules.h"
#include "scenario/Definitions.h"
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
