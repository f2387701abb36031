/*
 * Changes one attribute of the current character record and carries the change into the values
 * derived from it. The new value is clamped to 1..65535. Each derived bonus moves by the
 * difference between the truncated products before and after, and a bonus that moves against the
 * change refuses the whole adjustment. Carrying capacity and vehicle armour class are then
 * recomputed from the stored attributes.
 */
#include "play/party/Attributes.h"

#include <algorithm>
#include <cmath>

#include "play/Game.h"
#include "text/Output.h"

namespace {
// std::trunc rounds toward zero.
int32_t Trunc(float v) { return int32_t(std::trunc(v)); }

// A derived change that goes against the attribute's change is refused.
bool SignAgrees(int d, int change, const char* op, const char* what) {
  // A derived change of 0 always agrees.
  if (d > 0 && change < 0) {
    PrintLine("ERROR (AdjustAttrib %s): Invalid %s increase %d", op, what, change);
    return false;
  }
  if (d < 0 && change > 0) {
    PrintLine("ERROR (AdjustAttrib %s): Invalid %s decrease %d", op, what, change);
    return false;
  }
  return true;
}

// Capacity is the weight multiplier times (attribute 0 + attribute 2) times 1000, never below 0: a
// multiplier of 2 with attributes 10 and 12 gives 44000.
void RecomputeCapacity(const CGame& game, PCRecord& m) {
  m.capacity = uint32_t(std::max<int64_t>(0, int64_t(game.scenario.config.ccWeightMult) *
                                                 (int64_t(m.attrib[0]) + m.attrib[2]) * 1000));
}

// The cast wraps a negative sum modulo 65536: 3 - 5 gives 65534.
uint16_t Add16(uint16_t v, int d) { return uint16_t(int(v) + d); }
}  // namespace

void RecomputeVehicleAc(const CGame& game, PCRecord& m) {
  if (!m.vehicle || !m.vehicle->def) return;
  // Integer division: attributes 15 and 12 add 27 / 2 = 13 before the armour class and modifier
  // are added.
  m.vehicleAc = (int32_t(m.attrib[3]) + m.attrib[1]) / 2 + m.vehicle->def->armourClass +
                game.scenario.config.pcAttribMod;
}

bool AdjustAttrib(CGame& game, int a, int d) {
  if (a < 0 || a > 5) {
    PrintLine("ERROR (AdjustAttrib): Invalid type %d", a);
    return false;
  }
  if (!game.pc) return false;
  PCRecord& m = *game.pc;
  const ScenarioConfig& cfg = game.scenario.config;
  const int old = m.attrib[a];
  // The applied delta can be smaller than d: old 65530 with d 10 gives now 65535 and delta 5.
  const int now = std::clamp(old + d, 1, 65535);
  const int delta = now - old;
  switch (a) {
    case 0: {
      // With a multiplier of 0.5, going from 11 to 13 gives trunc(6.5) - trunc(5.5) = 1.
      const int ddb = Trunc(float(now) * cfg.ccDdbMult) - Trunc(float(old) * cfg.ccDdbMult);
      if (!SignAgrees(d, ddb, "STR", "DDB")) return false;
      m.baseDb += ddb;
      m.def.damageBonus = Add16(m.def.damageBonus, ddb);
      break;
    }
    case 1: {
      const int ab = Trunc(float(now) * cfg.ccAbMult) - Trunc(float(old) * cfg.ccAbMult);
      if (!SignAgrees(d, ab, "DEX", "AB") || !SignAgrees(d, delta, "DEX", "REF save")) return false;
      m.baseAb += ab;
      m.def.attackBonus = Add16(m.def.attackBonus, ab);
      m.def.saveReflex = Add16(m.def.saveReflex, delta);
      break;
    }
    case 2:
      if (!SignAgrees(d, delta, "CON", "AC") || !SignAgrees(d, delta, "CON", "FORT save")) return false;
      m.baseAc += delta;
      m.def.armourClass = Add16(m.def.armourClass, delta);
      m.def.saveFortitude = Add16(m.def.saveFortitude, delta);
      break;
    case 4:
      if (!SignAgrees(d, delta, "WIS", "WILL save")) return false;
      m.def.saveWill = Add16(m.def.saveWill, delta);
      break;
    default:
      break;
  }
  // A refusal returns before this write, so nothing is changed. Attributes 3 and 5 have no case of
  // their own; attribute 3 still recomputes the vehicle armour class.
  m.attrib[a] = uint16_t(now);
  if (a == 0 || a == 2) RecomputeCapacity(game, m);
  if (a == 1 || a == 3) RecomputeVehicleAc(game, m);
  return true;
}
