/*
 * Maintains a character's charge-based resistance list and resolves resistance rolls against it.
 * New entries are inserted at the head of a vector, so FindPCRes returns the most recently added
 * entry for a resistance number. Each entry gets a fresh key from nextKey, which the removal
 * functions use to find it. A PDEF entry may draw on a PPOOL entry whose itemOrUses counts the
 * PDEF entries referring to it, and the removal helpers keep that count and the pool's existence
 * in step. PCResistanceRoll spends item charges or PDEF points before it rolls the chance.
 */
#include "play/powers/PCResist.h"

#include <algorithm>
#include <memory>

#include "play/Game.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/party/Party.h"
#include "platform/RandomInt.h"
#include "text/Output.h"
#include "world/CharacterMods.h"

namespace {
int16_t Sat16(long long v) { return int16_t(std::clamp<long long>(v, INT16_MIN, INT16_MAX)); }

void EraseKey(PCResList& list, uint32_t key) {
  // Removes every entry carrying the key; keys come from the list's counter.
  std::erase_if(list.entries, [key](const PCResEntry& e) { return e.key == key; });
}
}  // namespace

PCResList* CheckCreatePCResList(PCRecord* member) {
  if (!member) {
    PrintLine("ERROR (CheckCreatePCResList): Missing param(s)");
    return nullptr;
  }
  // The list is made on first need and shared through the member's pointer.
  if (!member->resists) member->resists = std::make_shared<PCResList>();
  return member->resists.get();
}

uint32_t AddPPool(PCResList& list, int points, uint16_t trigger) {
  PCResEntry e;
  e.kind = ResPPool;
  e.points = Sat16(points);
  e.repOrTrigger = trigger;
  e.key = list.nextKey++;
  list.entries.insert(list.entries.begin(), e);
  return e.key;
}

bool AddPDef(PCResList& list, uint16_t resistanceId, int chance, int points, uint16_t trigger, uint32_t pool) {
  // Only the first existing PDEF for the same resistance decides. A higher old chance keeps it and
  // refuses the new entry; an equal or lower one is removed before the new entry goes in.
  for (const PCResEntry& old : list.entries) {
    if (old.kind != ResPDef || old.resistanceId != resistanceId) continue;
    if (chance < old.chance) return false;
    // When the old entry draws on a pool and has the same nonzero trigger, the pool and every
    // entry using it go; otherwise only the old entry goes, releasing its pool reference.
    if (old.pool && trigger != 0 && trigger == old.repOrTrigger) RemovePPoolAndRefs(list, old.pool);
    else RemoveDecRefUsage(list, old.key);
    break;
  }
  PCResEntry e;
  e.kind = ResPDef;
  e.resistanceId = resistanceId;
  e.chance = uint8_t(std::clamp(chance, 0, 255));
  e.points = Sat16(points);
  e.repOrTrigger = trigger;
  e.key = list.nextKey++;
  // A key that names no PPOOL entry leaves the new entry standalone, holding its own points. A
  // valid key raises the pool's user count, which saturates at 65535.
  if (PCResEntry* p = pool ? list.ByKey(pool) : nullptr; p && p->kind == ResPPool) {
    e.pool = pool;
    p->itemOrUses = uint16_t(std::min(p->itemOrUses + 1, 65535));
  }
  list.entries.insert(list.entries.begin(), e);
  return true;
}

bool RemoveDecRefUsage(PCResList& list, uint32_t key) {
  PCResEntry* e = list.ByKey(key);
  if (!e) {
    PrintLine("ERROR (RemoveDecRefUsage): Remove failed");
    return false;
  }
  // Only PDEF entries refer to pools. The pool key is read before the erase because the pointer is
  // invalid afterwards.
  const uint32_t pool = e->kind == ResPDef ? e->pool : 0;
  EraseKey(list, key);
  if (PCResEntry* p = pool ? list.ByKey(pool) : nullptr) {
    if (p->itemOrUses > 0) --p->itemOrUses;
    // The pool is removed once its count reaches 0, which includes a count that was already 0.
    if (p->itemOrUses == 0) EraseKey(list, pool);
  }
  return true;
}

bool RemovePPoolAndRefs(PCResList& list, uint32_t poolKey) {
  if (!list.ByKey(poolKey)) {
    PrintLine("ERROR (RemovePPoolAndRefs): Remove failed");
    return false;
  }
  // A single pass removes the pool and its users, so no user is left pointing at a missing pool.
  std::erase_if(list.entries,
                [poolKey](const PCResEntry& e) { return e.key == poolKey || (e.kind == ResPDef && e.pool == poolKey); });
  return true;
}

bool RemovePCResDefs(PCResList& list) {
  return std::erase_if(list.entries, [](const PCResEntry& e) { return e.kind == ResPDef || e.kind == ResPPool; }) > 0;
}

int CapPCRes(const PCResList& list, int points, int cap, uint16_t trigger) {
  // Counts the points of pools and of standalone PDEF entries, because pool users hold no points
  // of their own. Entries carrying the given nonzero trigger are skipped. Each point weighs 5.
  // Example: 10 held points under cap 100 weigh 50; asking 8 needs 40 and is allowed, while asking
  // 12 needs 60, so (100 - 50) / 5 = 10 are allowed.
  long long held = 0;
  for (const PCResEntry& e : list.entries) {
    if (trigger != 0 && e.repOrTrigger == trigger) continue;
    if (e.kind == ResPPool || (e.kind == ResPDef && !e.pool)) held += e.points;
  }
  held *= 5;
  if (held >= cap) return 0;
  if (5LL * points <= cap - held) return points;
  return int((cap - held) / 5);
}

PCResEntry* FindPCRes(PCResList& list, uint16_t id) {
  for (PCResEntry& e : list.entries)
    if (e.resistanceId == id && id != 0) return &e;
  return nullptr;
}

void CheckAddItemPCRes(CGame& game, PCRecord& member, const InvEntry& stack) {
  const ItemDef* def = ItemDefOf(game, stack.defId);
  // Items without the resource flag or a resource definition add nothing.
  if (!def || !(def->flags & ItemHasResource) || !def->resource) return;
  const ResourceDef& r = *def->resource;
  PCResList* list = CheckCreatePCResList(&member);
  if (!list) {
    PrintLine("ERROR (CheckAddItemPCRes): Could not create PC resistance list for item %d", stack.defId);
    return;
  }
  // Each item entry records the item definition in itemOrUses, and the low byte of usedCharges as
  // the charges spent per roll.
  auto add = [&](uint16_t id, int chance) {
    PCResEntry e;
    e.kind = ResItem;
    e.resistanceId = id;
    e.chance = uint8_t(std::clamp(chance, 0, 255));
    e.itemOrUses = stack.defId;
    e.points = int16_t(r.usedCharges & 0xFF);
    e.repOrTrigger = r.replacement;
    e.key = list->nextKey++;
    list->entries.insert(list->entries.begin(), e);
  };
  // With bit 1 of the resource flags clear, the item grants one resistance from its value and
  // chance. With the bit set, the value names a group of the scenario's resistance table, and
  // every entry of that group is added.
  if (!(r.flags & 1)) {
    add(r.value, r.chance);
    return;
  }
  const ResistanceTable* table = game.scenario.resistance.get();
  if (!table) {
    PrintLine("ERROR (CheckAddItemPCRes): Missing PC resistance table for item %d", stack.defId);
    return;
  }
  const ResistanceGroup* group = table->Get(r.value);
  if (!group) {
    PrintLine("ERROR (CheckAddItemPCRes): Missing resistance table entry %d for item %d", r.value, stack.defId);
    return;
  }
  if (group->entries.empty()) {
    PrintLine("ERROR (CheckAddItemPCRes): Invalid size %d in resistance table entry %d for item %d", 0, r.value,
              stack.defId);
    return;
  }
  for (const ResistanceEntry& e : group->entries) add(e.number, e.chance);
}

void RemoveItemPCRes(PCRecord& member, uint16_t itemDef) {
  if (!member.resists) return;
  // Removes only ITEM entries of that definition; script-given entries stay.
  std::erase_if(member.resists->entries,
                [itemDef](const PCResEntry& e) { return e.kind == ResItem && e.itemOrUses == itemDef; });
}

bool PCResistanceRoll(CGame& game, PCRecord& m, uint16_t id, const char* powerText) {
  PCResList* list = m.resists.get();
  PCResEntry* e = list ? FindPCRes(*list, id) : nullptr;
  if (!e) return false;
  std::string text;
  // The chance is copied first because the branches below may erase the entry before the roll.
  const int chance = e->chance;
  if (e->kind == ResItem) {
    InvEntry* stack = m.inventory.Find(e->itemOrUses);
    const ItemDef* def = stack ? ItemDefOf(game, stack->defId) : nullptr;
    // Without a held stack of positive quantity the entry stays in the list but does not resist.
    if (!stack || !def || stack->quantity <= 0) return false;
    const int cost = std::max<int>(0, e->points);
    if (cost > 0) {
      // Available charges are the full charges of every unit but the first, plus what the current
      // unit has left; items without charges count units. Example: 3 units of a 5-charge item with
      // 2 left give 2 × 5 + 2 = 12.
      const long long available =
          def->charges ? (long long)(stack->quantity - 1) * def->charges + StackCharges(*stack, *def) : stack->quantity;
      if (available < cost) return false;
      for (int i = 0; i < cost; ++i) UseItemCharge(game, m, m.inventory.Find(e->itemOrUses));
    }
    text = def->name ? *def->name : std::string();
  } else if (e->kind == ResPDef) {
    // A PDEF entry drawing on a pool spends its own points (at least 1) from the pool's points; a
    // standalone entry spends 1 of its own.
    PCResEntry* pool = e->pool ? list->ByKey(e->pool) : nullptr;
    int16_t& held = pool ? pool->points : e->points;
    const int cost = pool ? std::max<int>(1, e->points) : 1;
    const uint32_t poolKey = pool ? pool->key : 0, key = e->key;
    // With too few points, any remainder is zeroed and the entry, or the pool with all its users,
    // is removed without a roll. With nothing left at all the roll simply fails.
    if (held < cost) {
      if (held > 0) held = 0;
      else return false;
      if (poolKey) RemovePPoolAndRefs(*list, poolKey);
      else EraseKey(*list, key);
      return false;
    }
    held = int16_t(held - cost);
    // Spending down to 0 removes the entry or the pool before the roll. held is not read after
    // this point, because the removal invalidates it.
    const bool empty = held <= 0;
    if (empty) {
      if (poolKey) RemovePPoolAndRefs(*list, poolKey);
      else EraseKey(*list, key);
    }
    text = "charge-based resistance";
  } else {
    return false;
  }
  // A chance of 100 or more always resists. Otherwise a roll of 1..100 above the chance fails,
  // after the charges or points have already been spent.
  if (chance < 100) {
    const int roll = RandomInt(1, 100);
    if (game.verbosity >= 3) PrintLine("Resist roll (%%): %d", roll);
    if (chance < roll) return false;
  }
  if (powerText) {
    Print("%s resisted by %s", powerText, text.c_str());
    if (HasParty(game)) PrintLine(" (%s)", MemberName(m).c_str());
    else PrintLine("%s", "");
  }
  return true;
}

void PCResDisplay(const PCRecord& member) {
  const PCResList* list = member.resists.get();
  if (!list) return;
  bool first = true;
  for (const PCResEntry& e : list->entries) {
    if (e.kind != ResPDef) continue;
    if (first) PrintLine("Charge-based resistances:");
    first = false;
    const PCResEntry* pool = nullptr;
    for (const PCResEntry& p : list->entries)
      if (e.pool && p.key == e.pool) pool = &p;
    // Pool users show their own cost followed by the pool's points; standalone entries show cost 1
    // followed by their own points.
    if (pool)
      PrintLine(" Type: %d  Chance: %d  Points: %d %d (pool)", e.resistanceId, e.chance, e.points, pool->points);
    else
      PrintLine(" Type: %d  Chance: %d  Points: 1 %d", e.resistanceId, e.chance, e.points);
  }
}
