#pragma once
// Script references to items (ScriptObjectKind::Item): a stack of a party
// member's inventory, named by the member's party position and record ID
// and the stack's definition; or an item of the current map, named by the
// map and its list ID. A reference resolves only while what it names is
// still there.
#include <cstdint>

#include "scripting/ScriptRegisters.h"

class CGame;
struct InvEntry;
struct ItemObject;
struct PCRecord;

ObjectRef InventoryItemRef(const CGame& game, const PCRecord& member, int defId);
ObjectRef MapItemRef(const CGame& game, int listId);

struct ResolvedItem {
  PCRecord* member = nullptr;  // with `stack`
  InvEntry* stack = nullptr;
  ItemObject* mapItem = nullptr;
  bool Found() const { return stack || mapItem; }
};
ResolvedItem ResolveItemRef(CGame& game, const ObjectRef& ref);

// The party member at a party position (0: the character of a game
// without a party) with that record ID; null when it is gone.
PCRecord* MemberByRef(CGame& game, uint64_t position, uint64_t recordId);
