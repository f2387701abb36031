// Handing over a reward.
#include "play/trade/Reward.h"

#include <algorithm>
#include <cstdint>

#include "play/Game.h"
#include "play/items/Inventory.h"
#include "play/party/CharacterValues.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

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
    case RewardVehicle:
      // Boarding is not part of the game yet.
      PrintLine("ERROR (ApplyReward): Vehicle rewards are not available");
      return 0;
    case RewardFlag: return SetCharFlag(pc, reward.id, 1) ? 1 : 0;
    case RewardAttrib: return AdjustAttrib(game, reward.id & 0xFF, int16_t(reward.amount & 0xFFFF)) ? 1 : 0;
    default: PrintLine("ERROR: Item undefined"); return 0;
  }
}
