#pragma once
// What NPCs hand over: the store and gift of a conversation, and the
// answer to an offer of gold.
#include "play/commands/CommandResult.h"

class CGame;
struct CreatureObject;

// After a conversation: the NPC's store (the creature is the merchant),
// then its gift. 0 on an internal error.
int TalkTrade(CGame& game, CreatureObject& npc);
// The gift of an NPC's give record: given once (its done flag), only when
// its required flag is set; otherwise its refusal text.
int GiveGift(CGame& game, CreatureObject& npc);
// O: offer gold to a creature.
CommandResult OfferCommand(CGame& game);
