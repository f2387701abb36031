// T of the party command: one member takes items from another.
#include "play/Game.h"
#include "play/party/Party.h"
#include "play/party/PartyCommands.h"
#include "text/Output.h"

namespace {
int Prompt(CGame& game) {
  if (game.playerMayAct) game.CommandPrompt();
  return 1;
}

// The member standing on the player's cell after the active one in list
// order (a split party trading "here").
int NextMemberHere(const CGame& game) {
  for (int i = 1; i < game.partySize; ++i) {
    const int k = (game.activeMember - 1 + i) % game.partySize + 1;
    const PCRecord* m = game.PartyMember(k);
    if (m && MemberPresent(*m) && m->body.x == game.playerX && m->body.y == game.playerY) return k;
  }
  return 0;
}

int MemberAt(const CGame& game, int x, int y) {
  for (int k = 1; k <= game.partySize; ++k)
    if (const PCRecord* m = game.PartyMember(k); m && k != game.activeMember && MemberPresent(*m) && m->body.x == x &&
                                                 m->body.y == y)
      return k;
  return 0;
}
}  // namespace

int PartyTrade(CGame& game) {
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
    if (!InputByte(&n)) return Prompt(game);
    from = n;
  } else {
    Print(" ");
    int dx = 0, dy = 0;
    if (!game.AskDirection(true, dx, dy)) return Prompt(game);
    from = dx == 0 && dy == 0 ? NextMemberHere(game) : MemberAt(game, game.playerX + dx, game.playerY + dy);
    if (!from) {
      PrintLine(" -- ");
      PrintLine("NONE!");
      return Prompt(game);
    }
    PrintLine(" -- %s", MemberName(*game.PartyMember(from)).c_str());
  }
  const int r = PartyTakeInv(game, from);
  if (r == 0) return 0;
  if (r == 1 && PartySplit(game)) return game.EndTurn();
  return Prompt(game);
}

int PartyTakeInv(CGame& game, int from) {
  if (!HasParty(game)) {
    PrintLine("ERROR (PartyTakeInv): No party");
    return 0;
  }
  const PCRecord* giver = game.PartyMember(from);
  if (!giver || !MemberPresent(*giver)) {
    PrintLine("NONE!");
    return 2;
  }
  if (from == game.activeMember) {
    PrintLine("You cannot trade to yourself!");
    return 2;
  }
  // Moving the items needs the inventory rules (room, weight, charges).
  PrintLine("Trading items between members is not available in this version of Korva");
  return 2;
}
