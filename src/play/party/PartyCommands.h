#pragma once
// The party command (P) of overhead and first-person play: set the active
// member, list, ping, split or gather, trade, wait, the members' sheets and
// the options submenu (create, disband, reorder, remove, delete).
#include "play/commands/CommandResult.h"

class CGame;

// P when the scenario has a party. Says what the command did.
CommandResult PartyCommand(CGame& game);
// T of the party command: take items from another member.
CommandResult PartyTrade(CGame& game);
// Moves items from member `from` to the active member: 1 done (items
// moved), 2 nothing moved, 0 error.
int PartyTakeInv(CGame& game, int from);
