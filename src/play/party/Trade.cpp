// T of the party command: one member takes items from another.
#include "play/Game.h"
#include "play/commands/Commands.h"
#include "play/ScreenToggles.h"
#include "play/items/CommandSupport.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/party/Party.h"
#include "play/party/PartyCommands.h"
#include "text/Output.h"

namespace {
// No turn passes: the prompt follows unless the player may not act.
CommandResult Prompt(const CGame& game) {
  return game.playerMayAct ? CommandResult::NoTurn : CommandResult::Done;
}

// The member standing on the player's cell after the active one in list
// order (a split party trading "here").
int NextMemberHere(const CGame& game) {
  for (int i = 1; i < game.party.size; ++i) {
    // Member numbers are 1-based and the search starts after the active one and wraps; e.g. size
    // 4, active 2 gives k = 3, 4, then 1, and the active member is never tried.
    const int k = (game.party.active - 1 + i) % game.party.size + 1;
    const PCRecord* m = game.PartyMember(k);
    if (m && MemberPresent(*m) && m->body.x == game.playerX && m->body.y == game.playerY) return k;
  }
  // 0 means no other present member stands on the player's cell; PartyTrade reports it as NONE!.
  return 0;
}

}  // namespace

CommandResult PartyTrade(CGame& game) {
  Print("TRADE FROM --");
  if (!HasParty(game)) {
    PrintLine(" NONE!");
    return Prompt(game);
  }
  int from = 0;
  if (!PartySplit(game)) {
    PrintNewLine();
    PartyList(game, false);
    Print("Which? ");
    uint8_t n = 0;
    // Any byte is accepted here; a number that names no present member is rejected inside
    // PartyTakeInv with NONE!.
    if (!InputByte(&n)) return Prompt(game);
    from = n;
  } else {
    Print(" ");
    int dx = 0, dy = 0;
    if (!AskDirection(game, true, dx, dy)) return Prompt(game);
    // A zero direction means the player's own cell, where other members of a split party may
    // stand; any other direction looks at the neighbouring cell.
    from = dx == 0 && dy == 0 ? NextMemberHere(game) : SplitMemberAt(game, game.playerX + dx, game.playerY + dy);
    if (!from) {
      PrintLine(" -- ");
      PrintLine("NONE!");
      return Prompt(game);
    }
    // from is non-zero here, so the record is looked up only for a member that was found.
    PrintLine(" -- %s", MemberName(*game.PartyMember(from)).c_str());
  }
  const int r = PartyTakeInv(game, from);
  // PartyTakeInv returns 0 on an error, 1 when items moved and 2 when nothing moved.
  if (r == 0) return CommandResult::Failed;
  // A trade costs a turn only in a split party; otherwise even a completed trade goes straight
  // back to the prompt.
  if (r == 1 && PartySplit(game)) return CommandResult::TookTurn;
  return Prompt(game);
}

int PartyTakeInv(CGame& game, int from) {
  if (!HasParty(game)) {
    PrintLine("ERROR (PartyTakeInv): No party");
    return 0;
  }
  PCRecord* giver = game.PartyMember(from);
  if (!giver || !MemberPresent(*giver)) {
    PrintLine("NONE!");
    return 2;
  }
  // The active member is the taker (game.pc), so giving from the active member would move items
  // onto the same record.
  if (from == game.party.active) {
    PrintLine("You cannot trade to yourself!");
    return 2;
  }
  {
    // The braces end the pause guard's scope after the list, before the Which? prompt.
    TextPauseOff pause(game);
    PrintLine("0: None");
    ListInventory(game, *giver, LayoutQuantity, ListAll);
  }
  Print("Which? ");
  int16_t which = 0;
  // A failed read, or a choice SelectInventoryItem does not resolve to an entry, moves nothing.
  InvEntry* given = InputShort(&which) ? SelectInventoryItem(game, *giver, ListAll, which) : nullptr;
  if (!given) return 2;
  int32_t count = 1;
  // A single item moves without asking, so count stays 1.
  if (given->quantity >= 2) {
    Print("There are %d; move how many? ", given->quantity);
    if (!TypedCount(&count) || count < 1 || count > given->quantity) {
      PrintLine("NONE!");
      return 2;
    }
  }
  // Only moving the whole stack of an item in use is refused, and only while the giver is alive;
  // taking part of it leaves the rest behind.
  if (count == given->quantity && giver->body.hp > 0 && ItemInUse(*giver, given->defId)) {
    PrintLine("In use!  You may not take this item.");
    return 2;
  }
  PCRecord& taker = *game.pc;
  InvEntry* stack = GetInvItemObj(game, taker, given->defId);
  if (!stack) return 0;
  // OverMaxInvItem gives the amount beyond the taker's limit; e.g. moving 5 when 2 do not fit
  // takes 3 and prints the message.
  const int32_t taken = count - OverMaxInvItem(game, taker, stack, count);
  if (taken <= 0) return 2;
  if (taken < count) PrintLine("You are only able to take %d", taken);
  const ItemDef& def = *ItemDefOf(game, given->defId);
  // The whole stack goes with its used item and vehicle; a part is full.
  InvEntry moving;
  // The whole stack carries its used state and vehicle to the taker; a part arrives with the
  // definition's full charges.
  if (taken == given->quantity) TakeItemState(def, *given, moving);
  else moving.charges = def.charges;
  if (!ApplyIncInvItem(game, taker, stack, taken, StackCharges(moving, def), moving.vehicle)) {
    // On a failed add the vehicle that went into moving is put back on the giver's entry, so it is
    // not lost.
    if (moving.vehicle) given->vehicle = moving.vehicle;
    return 2;
  }
  // Items leave the giver only after the add succeeded, so a failed add leaves both inventories as
  // they were.
  RemoveInvItem(game, *giver, given, taken);
  RefreshItemCounts(game, def.id);
  return 1;
}
