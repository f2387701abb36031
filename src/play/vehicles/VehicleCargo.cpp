// Binding a vehicle read from a map list or a character file to the
// scenario's definitions: its cargo keeps only items the scenario defines,
// and the craft carried in it get their vehicle definitions.
#include <algorithm>

#include "play/Game.h"
#include "play/items/Container.h"
#include "play/vehicles/VehicleRules.h"
#include "scenario/Keywords.h"
#include "scenario/ObjDefs.h"
#include "text/Output.h"

void BindVehicleCargo(const CGame& game, VehicleObject& v, const char* op) {
  if (!v.cargo) return;
  const ItemTable* items = game.scenario.defs.items.get();
  const VehicleTable* vehicles = game.scenario.defs.vehicles.get();
  auto bad = [&](InvEntry& e) {
    const ItemDef* def = items ? items->Find(e.defId) : nullptr;
    if (!def) {
      PrintLine("ERROR (%s): Vehicle %d cargo item definition %d missing; item removed", op, v.id, e.defId);
      return true;
    }
    if (def->subtype != ItemTypeVehicle) {
      e.vehicle.reset();
      return false;
    }
    // A craft stored without its vehicle gets a new one of its definition.
    if (!e.vehicle && vehicles && vehicles->Find(def->refId)) e.vehicle = NewVehicleObject(*vehicles->Find(def->refId));
    if (e.vehicle) e.vehicle->def = vehicles ? vehicles->Find(e.vehicle->defId) : nullptr;
    if (!e.vehicle || !e.vehicle->def) {
      PrintLine("ERROR (%s): Vehicle %d cargo craft %d has no vehicle definition; item removed", op, v.id, e.defId);
      return true;
    }
    return false;
  };
  auto& entries = v.cargo->entries;
  const size_t before = entries.size();
  entries.erase(std::remove_if(entries.begin(), entries.end(), bad), entries.end());
  if (entries.size() != before) CIContainer(*v.cargo, items).RecalculateWeight();
}
