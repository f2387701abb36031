// Handing over a reward.
#include "play/trade/Reward.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "play/Game.h"
#include "play/items/Inventory.h"
#include "play/party/CharacterValues.h"
#include "play/party/Party.h"
#include "play/vehicles/VehicleRules.h"
#include "play/vehicles/Vehicles.h"
#include "scenario/Definitions.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {
// The vehicle still aboard is put on the party's cell; when it cannot be,
// the character stays aboard it.
bool SetDownVehicle(CGame& game) {
  std::shared_ptr<VehicleObject> old;
  if (LeaveVehicle(game, &old) && PlaceVehicle(game, old, game.playerX, game.playerY)) return true;
  if (old && !game.pc->vehicle) EnterVehicle(game, old);
  PrintLine("ERROR (ApplyReward): Could not place vehicle on map");
  return false;
}

// A new vehicle of the definition, held by nobody, is boarded. A vehicle
// is never lost: when the one aboard cannot be set down, nothing is given;
// a split party must gather first, as for boarding.
int GiveVehicle(CGame& game, uint16_t defId) {
  const VehicleDef* def = game.scenario.defs.vehicles ? game.scenario.defs.vehicles->Find(defId) : nullptr;
  if (!def) {
    PrintLine("ERROR (ApplyReward): Could not get vehicle definition %d", defId);
    return 0;
  }
  if (PartySplit(game)) {
    PrintLine("You must gather your party before you can board");
    return 0;
  }
  if (game.pc->vehicle && !SetDownVehicle(game)) return 0;
  std::shared_ptr<VehicleObject> v = NewVehicleObject(*def);
  if (!EnterVehicle(game, v)) {
    PrintLine("ERROR (ApplyReward): Board failed");
    return 0;
  }
  game.redrawPending = true;
  return 1;
}
}  // namespace

int ApplyReward(CGame& game, const Reward& reward) {
  if (!game.pc) return 0;
  PCRecord& pc = *game.pc;
  switch (reward.kind) {
    case 0: return 1;
    case RewardItem: return GiveInvItem(game, reward.id, reward.amount) ? 1 : 0;
    case RewardXhp: {
      // The maximum does not limit the gain; the change and the result are
      // held to the 16-bit hit points, so a large gain is never a loss.
      const int32_t change = std::clamp<int32_t>(reward.amount, INT16_MIN, INT16_MAX);
      pc.body.hp = int16_t(std::clamp<int32_t>(pc.body.hp + change, INT16_MIN, INT16_MAX));
      return 1;
    }
    case RewardVehicle: return GiveVehicle(game, reward.id);
    case RewardFlag: return SetCharFlag(pc, reward.id, 1) ? 1 : 0;
    case RewardAttrib: return AdjustAttrib(game, reward.id & 0xFF, int16_t(reward.amount & 0xFFFF)) ? 1 : 0;
    default: PrintLine("ERROR: Item undefined"); return 0;
  }
}
