/*
 * Packs and unpacks the item references scripts hold. key1 carries the source in bits 48 and up.
 * For a stack it also holds the member's party position in bits 16–31 and the record ID in the low
 * 16 bits; for a map item it holds the map number. key2 holds the definition or list ID. Resolving
 * checks the record ID and that the map is still current, so stale references come back empty.
 */
#include "play/items/ItemRefs.h"

#include "play/Game.h"

namespace {
enum ItemRefSource : uint64_t { SourceInventory = 1, SourceMap = 2 };

uint64_t MemberPosition(const CGame& game, const PCRecord& member) {
  if (game.party.size == 0) return 0;
  for (int k = 1; k <= game.party.size; ++k)
    if (game.PartyMember(k) == &member) return uint64_t(k);
  return 0;
}
}  // namespace

PCRecord* MemberByRef(CGame& game, uint64_t position, uint64_t recordId) {
  if (position > 255) return nullptr;
  const int k = int(position);
  // Position 0 names the lone character only when there is no party.
  PCRecord* m = k == 0 ? (game.party.size == 0 ? game.pc.get() : nullptr) : game.PartyMember(k);
  return m && !m->gone && m->recordId == recordId ? m : nullptr;
}

ObjectRef InventoryItemRef(const CGame& game, const PCRecord& member, int defId) {
  ObjectRef ref;
  ref.kind = ScriptObjectKind::Item;
  ref.key1 = (uint64_t(SourceInventory) << 48) | (MemberPosition(game, member) << 16) | member.recordId;
  ref.key2 = uint64_t(defId);
  return ref;
}

ObjectRef MapItemRef(const CGame& game, int listId) {
  ObjectRef ref;
  ref.kind = ScriptObjectKind::Item;
  ref.key1 = (uint64_t(SourceMap) << 48) | game.mapNumber;
  ref.key2 = uint64_t(listId);
  return ref;
}

ResolvedItem ResolveItemRef(CGame& game, const ObjectRef& ref) {
  ResolvedItem out;
  if (!ref.Is(ScriptObjectKind::Item) || ref.key2 > 0xFFFF) return out;
  const uint64_t source = ref.key1 >> 48;
  if (source == SourceInventory) {
    PCRecord* m = MemberByRef(game, (ref.key1 >> 16) & 0xFFFF, ref.key1 & 0xFFFF);
    InvEntry* stack = m ? m->inventory.Find(int(ref.key2)) : nullptr;
    if (stack) {
      out.member = m;
      out.stack = stack;
    }
  } else if (source == SourceMap && (ref.key1 & 0xFFFF) == game.mapNumber && game.items) {
    out.mapItem = game.items->Get(int(ref.key2));
  }
  return out;
}
