#pragma once
// A character's charge-based resistances (PCResList): entries that let it
// resist powers of a resistance number through items it carries (ITEM) or
// through charges given by scripts (PDEF, alone or drawing on a shared pool,
// PPOOL). The list lives in the character record; these are its rules.
#include <cstdint>

class CGame;
struct InvEntry;
struct PCRecord;
struct PCResEntry;
struct PCResList;

PCResList* CheckCreatePCResList(PCRecord* member);
// A new pool at the head with its points and trigger; its key.
uint32_t AddPPool(PCResList& list, int points, uint16_t trigger);
// Adds a PDEF entry unless one for the same resistance has a higher
// chance; true when added (the old one removed first).
bool AddPDef(PCResList& list, uint16_t resistanceId, int chance, int points, uint16_t trigger, uint32_t pool);
// Removes a PDEF entry (its pool goes when no entry draws on it any more).
bool RemoveDecRefUsage(PCResList& list, uint32_t key);
// Removes a pool and every entry drawing on it.
bool RemovePPoolAndRefs(PCResList& list, uint32_t poolKey);
// PCRes -REMOVEDEFS: every PDEF and PPOOL entry; whether any was removed.
bool RemovePCResDefs(PCResList& list);
// The charge points allowed under a cap (five times the held points count).
int CapPCRes(const PCResList& list, int points, int cap, uint16_t trigger);
PCResEntry* FindPCRes(PCResList& list, uint16_t resistanceId);

// An item stack first filled: the item's resistances join the list.
void CheckAddItemPCRes(CGame& game, PCRecord& member, const InvEntry& stack);
// An item's stack emptied: its entries leave the list.
void RemoveItemPCRes(PCRecord& member, uint16_t itemDef);

// The resistance roll of a member against a power's resistance number:
// true when resisted ("%s resisted by %s" with the power's text).
bool PCResistanceRoll(CGame& game, PCRecord& member, uint16_t resistanceId, const char* powerText);

// "Charge-based resistances:" and one line per PDEF entry.
void PCResDisplay(const PCRecord& member);
