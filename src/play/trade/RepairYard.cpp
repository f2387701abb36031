// The repair yard: mending the map's vehicles and the carried ones for gold.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "play/Game.h"
#include "play/items/Inventory.h"
#include "play/trade/Store.h"
#include "play/trade/StoreTables.h"
#include "scenario/Keywords.h"
#include "scripting/PriceRules.h"
#include "text/Output.h"

namespace {
// A vehicle is served only when its definition exists and has hit points; a yard without a TYPES:
// list serves every type, otherwise only the listed ones.
bool Served(const RepairStore& yard, const VehicleDef* def) {
  if (!def || def->maxHp == 0) return false;
  return !yard.hasTypes || std::find(yard.types.begin(), yard.types.end(), def->type) != yard.types.end();
}

// The vehicle's own name comes first, then its definition's name, else an empty string.
const char* VehicleName(const VehicleObject& v) {
  if (v.name) return v.name->c_str();
  return v.def && v.def->name ? v.def->name->c_str() : "";
}

// A final message: the yard's text, else the default.
void Say(const OwnedText& text, const char* fallback) { PrintLine("%s", text ? text->c_str() : fallback); }

// Example: 10 points at 3 gold each, with a multiplier of 1.5 and a buyer factor of 1.2 in use,
// give a raw cost of 30, and 30 × 1.5 × 1.2 = 54, rounded half up. Any non-zero raw cost is
// charged at least 1, however small the multiplier.
int64_t RepairCost(const RepairStore& yard, int64_t points, float f) {
  const double x = yard.usePriceFactor ? f : 1.0;
  const int64_t raw = points * yard.costPerPoint;
  const int64_t cost = int64_t(std::floor(double(raw) * double(yard.priceMultiplier) * x + 0.5));
  return raw != 0 && cost < 1 ? 1 : cost;
}
}  // namespace

int RepairVehicles(CGame& game, const RepairStore& yard, int64_t& gold, float f) {
  Say(yard.header, "Vehicles:");
  std::vector<VehicleObject*> found;
  // Map vehicles are numbered from 1 in table order and carried ones continue the same numbering,
  // so the number typed later maps to found[n - 1].
  for (int id = 1; game.vehicles && id <= game.vehicles->Size(); ++id) {
    VehicleObject* v = game.vehicles->Get(id);
    if (!v || !Served(yard, v->def)) continue;
    found.push_back(v);
    // The offset is measured from the party; a zero offset is shown as W or N.
    const int dx = v->x - game.playerX, dy = v->y - game.playerY;
    PrintLine("%d: %s %d/%d (%d%c %d%c)", int(found.size()), VehicleName(*v), v->hp, v->def->maxHp, std::abs(dx),
              dx > 0 ? 'E' : 'W', std::abs(dy), dy > 0 ? 'S' : 'N');
  }
  for (const InvEntry* e : ListedStacks(game, *game.pc, ItemTypeVehicle)) {
    VehicleObject* v = e->vehicle.get();
    if (!v || !Served(yard, v->def)) continue;
    found.push_back(v);
    PrintLine("%d: %s %d/%d (inventory)", int(found.size()), VehicleName(*v), v->hp, v->def->maxHp);
  }
  if (found.empty()) {
    Say(yard.none, "None");
    return 1;
  }
  // A single candidate is taken without asking.
  VehicleObject* v = found[0];
  if (found.size() > 1) {
    Print("%s", yard.choicePrompt ? yard.choicePrompt->c_str() : "Which? ");
    int n = 0;
    if (!InputInt(&n)) {
      Say(yard.declined, "None");
      return 1;
    }
    if (n < 1 || n > int(found.size())) {
      Say(yard.invalid, "Invalid selection");
      return 1;
    }
    v = found[size_t(n - 1)];
  }
  const int maximum = v->def->maxHp;
  // A vehicle below the MINP: share is refused with the same text as when there is no vehicle.
  if (yard.minPercent && v->hp < PercentOfMax(maximum, yard.minPercent)) {
    Say(yard.none, "None");
    return 1;
  }
  // The target is the MAXP: share of the maximum, or the full maximum without one; a vehicle
  // already at or above it gets the no-damage text.
  const int target = yard.maxPercent ? PercentOfMax(maximum, yard.maxPercent) : maximum;
  int64_t need = int64_t(target) - v->hp;
  if (need <= 0) {
    Say(yard.noDamage, yard.maxPercent ? "No more can be done" : "Not damaged");
    return 1;
  }
  int64_t cost = RepairCost(yard, need, f);
  Print("%s", FillStoreText(yard.costPrompt ? *yard.costPrompt : "Cost: %d, pay? ", nullptr, {cost}).c_str());
  if (!AskYesNo()) {
    if (yard.declined) PrintLine("%s", yard.declined->c_str());
    return 1;
  }
  // Partial work scales the points by the gold held. Example: need 50, cost 200 and gold 60 give
  // 50 × 60 / 200 = 15 points. Those points are repriced, and the price never exceeds the gold.
  if (cost > 0 && gold < cost) {
    PrintLine("You don't have that much! (costs %lld, you have %lld)", static_cast<long long>(cost),
              static_cast<long long>(gold));
    if (gold <= 0) return 1;
    const int64_t part = std::min<int64_t>(need * gold / cost, INT16_MAX);
    if (part <= 0) return 1;
    cost = std::min(RepairCost(yard, part, f), gold);
    Print("%s",
          FillStoreText(yard.partial ? *yard.partial : "Partial work for %d? ", nullptr, {cost}).c_str());
    if (!AskYesNo()) {
      Say(yard.declined, "Canceled");
      return 1;
    }
    need = part;
  }
  gold -= cost;
  // Hit points are held to the 16-bit range.
  v->hp = int16_t(std::min<int64_t>(v->hp + need, INT16_MAX));
  Say(yard.done, "Done");
  return 1;
}
