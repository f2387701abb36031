// Gifts of NPCs and the Offer command.
#include "play/trade/Offers.h"

#include <cstdint>

#include "platform/RandomInt.h"
#include "play/ActionCommands.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/items/CommandSupport.h"
#include "play/items/Inventory.h"
#include "play/trade/Reward.h"
#include "play/trade/Store.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {
// A flag of the active character; 0 names no flag (a condition that holds
// for "set" never holds for flag 0).
bool FlagSet(const CGame& game, int flag) {
  uint8_t v = 0;
  return flag != 0 && game.pc && GetCharFlag(*game.pc, flag, &v) && v != 0;
}
void SetFlag(CGame& game, int flag) {
  if (flag != 0 && game.pc) SetCharFlag(*game.pc, flag, 1);
}
void Lines(const OwnedText& text) {
  if (text) PrintLines(text->c_str());
  PrintNewLine();
}
}  // namespace

int GiveGift(CGame& game, CreatureObject& npc) {
  const GiveDef* give = npc.npcDef ? npc.npcDef->give.get() : nullptr;
  if (!give) return 1;
  if (FlagSet(game, give->doneFlag) || (give->requiredFlag && !FlagSet(game, give->requiredFlag))) {
    if (give->refusalText) Lines(give->refusalText);
    return 1;
  }
  if (give->givenText) Lines(give->givenText);
  if (!ApplyReward(game, Reward{give->kind, give->id, give->amount})) return 0;
  SetFlag(game, give->doneFlag);
  return 1;
}

int TalkTrade(CGame& game, CreatureObject& npc) {
  if (!npc.npcDef) return 1;
  const uint16_t store = npc.npcDef->store;
  int result = 1;
  if (store && !DoStore(game, store, &npc, StoreOwnChoice)) result = 0;
  if (!GiveGift(game, npc)) result = 0;
  return result;
}

CommandResult OfferCommand(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  Print("OFFER GOLD DIRECT-");
  int dx = 0, dy = 0;
  if (!AskDirection(game, true, dx, dy)) return CommandResult::NoTurn;
  int x = -1, y = -1;
  CreatureObject* c = CellAt(game, dx, dy, &x, &y) ? CreatureAt(game, x, y) : nullptr;
  if (!c) {
    PrintLine("%s", "");
    return Refused("OFFER TO WHOM?");
  }
  PrintLine(" -- %s", CreatureName(*c));
  const int mult = game.scenario.config.offerMult;
  Print("How much (*%d)? ", mult);
  int32_t typed = 0;
  // An amount of 0 or less pays nothing (a negative one would pay the
  // player): the prompt comes back.
  if (!TypedCount(&typed) || typed <= 0) return CommandResult::NoTurn;
  const int64_t amount = int64_t(typed) * mult;
  const int64_t gold = HeldGold(game);
  if (gold < amount) return Refused("You don't have that much!");
  InvEntry* stack = FirstOfKind(game, *game.pc, ItemTypeCurrency);
  RemoveInvItem(game, *game.pc, stack, int32_t(amount));
  RefreshItemCounts(game, stack->defId);
  const OfferDef* offer = c->npcDef ? c->npcDef->offer.get() : nullptr;
  if (!offer) {
    PrintLine("Thank you very much!");
    return CommandResult::TookTurn;
  }
  // A chance of 0 accepts always, without a roll.
  const bool accepted = amount >= offer->minimum && !FlagSet(game, offer->onceFlag) &&
                        (!offer->requiredFlag || FlagSet(game, offer->requiredFlag)) &&
                        (offer->chance == 0 || RandomInt(1, 100) <= offer->chance);
  if (!accepted) {
    // The NPC's own words when it has them.
    PrintLine("%s", offer->declineText ? offer->declineText->c_str() : "Thank you very much!");
    return CommandResult::TookTurn;
  }
  if (offer->acceptText) PrintLine("%s", offer->acceptText->c_str());
  if (!ApplyReward(game, Reward{offer->kind, offer->id, offer->amount})) {
    // Nothing given, nothing taken: the gold goes back.
    GiveItemByGID(game, ItemTypeCurrency, int32_t(amount));
    return CommandResult::Failed;
  }
  SetFlag(game, offer->onceFlag);
  return CommandResult::TookTurn;
}
