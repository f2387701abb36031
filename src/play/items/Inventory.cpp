// The inventory rules: binding, listing and choosing, taking items in and
// out with their capacity, weight and charges.
#include "play/items/Inventory.h"

#include <algorithm>
#include <cstdio>

#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/powers/PCResist.h"
#include "play/items/CommandSupport.h"
#include "scenario/Keywords.h"
#include "text/Output.h"
#include "play/StatusSidebar.h"

namespace {
// When this scenario switch is off, weight is neither checked nor tracked by the add and remove
// paths.
bool WeightLimits(const CGame& game) { return game.scenario.config.weightLimits; }

// The stacks of a member in listing order: the inventory order first (its
// 0 entries, repeats and IDs without a stack skipped), then any stack the
// order does not name, in ID order.
std::vector<const InvEntry*> OrderedStacks(const CGame& game, const PCRecord& member) {
  // Without an order, stacks come out in the inventory's own iteration order.
  std::vector<const InvEntry*> out;
  const CGInventory& inv = member.inventory;
  const std::vector<uint16_t>* order = InventoryOrder(game);
  if (!order) {
    for (const InvEntry& e : inv) out.push_back(&e);
    return out;
  }
  // seen is indexed by stack ID. HasSlot is tested before it is read. Example: order 3,3,7 with
  // stacks 3,5,7 gives 3,7,5.
  std::vector<bool> seen(size_t(inv.Size()) + 1, false);
  for (uint16_t id : *order) {
    if (!inv.HasSlot(id) || seen[id]) continue;
    seen[id] = true;
    if (const InvEntry* e = inv.Find(id)) out.push_back(e);
  }
  for (const InvEntry& e : inv)
    if (!seen[e.id]) out.push_back(&e);
  return out;
}

// Stacks are kept only when they have a definition, a positive quantity and the listing class.
// Listing, selecting and the compact list all use this, so the numbers shown match the positions
// selected.
std::vector<const InvEntry*> Listed(const CGame& game, const PCRecord& member, int listingClass) {
  std::vector<const InvEntry*> out;
  for (const InvEntry* e : OrderedStacks(game, member)) {
    const ItemDef* def = ItemDefOf(game, e->defId);
    if (def && e->quantity > 0 && InListingClass(*def, listingClass)) out.push_back(e);
  }
  return out;
}

// refId names the vehicle definition. Hit points start at the definition's maximum, capped at
// INT16_MAX, and a cargo container exists only when the definition has cargo.
std::shared_ptr<VehicleObject> NewVehicleFor(const CGame& game, const ItemDef& def) {
  const VehicleDef* vdef = game.scenario.defs.vehicles ? game.scenario.defs.vehicles->Find(def.refId) : nullptr;
  if (!vdef) {
    PrintLine("ERROR (Inventory): Could not create vehicle: %d", def.refId);
    return nullptr;
  }
  auto v = std::make_shared<VehicleObject>();
  v->defId = def.refId;
  v->def = vdef;
  v->hp = int16_t(std::min<int>(vdef->maxHp, INT16_MAX));
  if (vdef->cargo > 0) v->cargo = std::make_unique<Container>();
  return v;
}

// Weight of n items, saturated to the 32-bit range.
int64_t WeightOf(const ItemDef& def, int64_t n) { return int64_t(def.weight) * n; }

// The carried weight is clamped to 0..UINT32_MAX.
void SetCarried(PCRecord& m, int64_t weight) {
  m.weight = uint32_t(std::clamp<int64_t>(weight, 0, UINT32_MAX));
}
}  // namespace

// The named listing classes test flags or subtypes. Any other value is compared directly with the
// item's subtype.
bool InListingClass(const ItemDef& def, int listingClass) {
  switch (listingClass) {
    case ListAll: return true;
    case ListWeapons: return def.flags & ItemWeapon;
    case ListArmour: return def.flags & ItemArmour;
    case ListShields: return def.subtype == ItemTypeShield;
    case ListOther:
      // "Other" excludes weapons, armour, core items, shields and spells.
      return !(def.flags & (ItemWeapon | ItemArmour | ItemCore)) && def.subtype != ItemTypeShield &&
             def.subtype != ItemTypeSpell;
    case ListUsable: return def.subtype == ItemTypeVehicle || def.subtype == ItemTypeScript;
    case ListReadyable:
      return (def.flags & ItemWeapon) || def.subtype == ItemTypeShield || def.subtype == ItemTypeAmmo;
    default: return def.subtype == listingClass;
  }
}

const ItemDef* ItemDefOf(const CGame& game, int defId) {
  return game.scenario.defs.items ? game.scenario.defs.items->Find(defId) : nullptr;
}

// Negative stored charges (-1 for an entry not yet bound) mean full charges.
int32_t StackCharges(const InvEntry& stack, const ItemDef& def) {
  return stack.charges < 0 ? def.charges : stack.charges;
}

// Returns false after any repair or error, but keeps going so that every stack is checked.
bool InitInventoryList(CGInventory& inventory, const ItemTable* items, const VehicleTable* vehicles) {
  bool ok = true;
  // A stack kept under another ID than its definition's moves to its own
  // slot (joining a stack already there), so that every look-up by
  // definition finds it.
  std::vector<int> strays;
  // The IDs are collected first, because the loop below removes and inserts entries.
  for (const InvEntry& e : inventory)
    if (e.id != e.defId) strays.push_back(e.id);
  for (int id : strays) {
    InvEntry stray = *inventory.Find(id);
    inventory.Remove(id);
    PrintLine("ERROR (CGInventory::InitList, item %d): Item ID is not its definition %d; moved", id, stray.defId);
    if (!inventory.HasSlot(stray.defId)) inventory.Resize(stray.defId);
    stray.id = stray.defId;
    // When a stack already holds the definition, the quantities are summed (negatives as 0,
    // clamped to INT32_MAX). Only the stray's quantity carries over.
    if (InvEntry* there = inventory.Find(stray.defId)) {
      there->quantity = int32_t(std::clamp<int64_t>(int64_t(std::max(there->quantity, 0)) +
                                                        std::max(stray.quantity, 0), 0, INT32_MAX));
      ok = false;
      continue;
    }
    inventory.Put(std::move(stray));
    ok = false;
  }
  // The second pass normalises every stack: negative quantities become 0, and charges outside
  // 0..def->charges become full.
  for (const InvEntry& e : inventory) {
    InvEntry& s = *inventory.Find(e.id);
    if (s.quantity < 0) s.quantity = 0;
    const ItemDef* def = items ? items->Find(s.defId) : nullptr;
    if (!def) {
      PrintLine("ERROR (CGInventory::InitList, item %d): Could not apply item - no definition for %d", s.id, s.defId);
      ok = false;
      continue;
    }
    if (s.charges < 0 || s.charges > def->charges) s.charges = def->charges;
    // Only vehicle items that are actually held need a bound vehicle object.
    if (def->subtype != ItemTypeVehicle || s.quantity <= 0) continue;
    if (!s.vehicle) {
      PrintLine("ERROR (CGInventory::InitList, item %d): Vehicle missing object reference", s.id);
      ok = false;
      continue;
    }
    if (!vehicles) {
      PrintLine("ERROR (CGInventory::InitList): Could not apply vehicle - no definitions");
      ok = false;
      continue;
    }
    // The vehicle's definition pointer is re-bound from the table by its stored defId.
    s.vehicle->def = vehicles->Find(s.vehicle->defId);
    if (!s.vehicle->def) {
      PrintLine("ERROR (CGInventory::InitList, item %d): Could not apply vehicle item - no definition for %d", s.id,
                s.vehicle->defId);
      ok = false;
    }
  }
  return ok;
}

// The world's order takes precedence over the scenario's.
const std::vector<uint16_t>* InventoryOrder(const CGame& game) {
  if (game.world.invOrder) return &*game.world.invOrder;
  if (game.scenario.invOrder) return &*game.scenario.invOrder;
  return nullptr;
}

std::vector<InvEntry*> ListedStacks(const CGame& game, PCRecord& member, int listingClass) {
  std::vector<InvEntry*> out;
  for (const InvEntry* e : Listed(game, member, listingClass)) out.push_back(const_cast<InvEntry*>(e));
  return out;
}

std::string StackName(const ItemDef& def, const InvEntry& stack) {
  std::string name = ItemName(&def);
  if (def.subtype == ItemTypeVehicle && stack.vehicle && stack.vehicle->name)
    name += " (" + *stack.vehicle->name + ")";
  return name;
}

// The compact layout prints one line and returns the number of stacks. Every other layout prints
// one numbered line per stack, counting from 1.
int ListInventory(const CGame& game, PCRecord& member, int layout, int listingClass) {
  const std::vector<const InvEntry*> stacks = Listed(game, member, listingClass);
  if (layout == LayoutCompact) {
    Print("%s", CompactInventoryList(game, member, listingClass).c_str());
    PrintNewLine();
    return int(stacks.size());
  }
  int n = 0;
  for (const InvEntry* e : stacks) {
    const ItemDef& def = *ItemDefOf(game, e->defId);
    const std::string name = StackName(def, *e);
    ++n;
    switch (layout) {
      case LayoutNumbered: PrintLine("%d: %s", n, name.c_str()); break;
      case LayoutQuantity: PrintLine("%d: %s (%d)", n, name.c_str(), e->quantity); break;
      case LayoutCharges:
        Print("%d: %s", n, name.c_str());
        if (e->quantity > 1) Print(" (%d)", e->quantity);
        // For example, " (C:2/5)" shows 2 of 5 charges; items without charges show nothing.
        if (def.charges) Print(" (C:%d/%d)", StackCharges(*e, def), def.charges);
        PrintNewLine();
        break;
      default: PrintLine("%d: %d %s", n, e->quantity, name.c_str()); break;
    }
  }
  return n;
}

// n counts from 1 in the Listed order. 0 or any number past the end gives null, which callers
// report as "None!".
InvEntry* SelectInventoryItem(const CGame& game, PCRecord& member, int listingClass, int n) {
  const std::vector<const InvEntry*> stacks = Listed(game, member, listingClass);
  if (n < 1 || n > int(stacks.size())) return nullptr;
  return const_cast<InvEntry*>(stacks[size_t(n - 1)]);
}

// Each stack adds its name, a dash, its quantity and a space, for example "Arrow-12 ".
std::string CompactInventoryList(const CGame& game, const PCRecord& member, int listingClass) {
  std::string list;
  char buf[64];
  for (const InvEntry* e : Listed(game, member, listingClass)) {
    list += ItemName(ItemDefOf(game, e->defId));
    std::snprintf(buf, sizeof buf, "-%d ", e->quantity);
    list += buf;
  }
  return list;
}

// Unlike FindOfKind, this also returns stacks with quantity 0, so a give can refill an empty
// stack.
InvEntry* FirstOfKind(const CGame& game, PCRecord& member, int kind) {
  for (const InvEntry* e : OrderedStacks(game, member)) {
    const ItemDef* def = ItemDefOf(game, e->defId);
    if (def && def->subtype == kind) return const_cast<InvEntry*>(e);
  }
  return nullptr;
}

InvEntry* FirstOwnedOfKind(const CGame& game, PCRecord& member, int kind) {
  InvEntry* one = nullptr;
  return FindOfKind(game, member, kind, &one) ? one : nullptr;
}

// Returns 0, 1, or 2 for more than one held stack. *one is the first match in listing order.
int FindOfKind(const CGame& game, PCRecord& member, int kind, InvEntry** one) {
  if (!one) {
    PrintLine("ERROR (Inventory find): Missing parameter");
    return 0;
  }
  *one = nullptr;
  int found = 0;
  for (const InvEntry* e : OrderedStacks(game, member)) {
    const ItemDef* def = ItemDefOf(game, e->defId);
    if (!def || def->subtype != kind || e->quantity <= 0) continue;
    if (found++ == 0) *one = const_cast<InvEntry*>(e);
  }
  return found > 1 ? 2 : found;
}

// Sums the positive quantities in inventory order; the listing order does not matter for a total.
int64_t CountOfKind(const CGame& game, const PCRecord& member, int kind) {
  int64_t total = 0;
  for (const InvEntry& e : member.inventory) {
    const ItemDef* def = ItemDefOf(game, e.defId);
    if (def && def->subtype == kind && e.quantity > 0) total += e.quantity;
  }
  return total;
}

// The sum is 64-bit and capped at UINT32_MAX.
uint32_t TotalWeight(const CGame& game, const PCRecord& member) {
  int64_t total = 0;
  for (const InvEntry& e : member.inventory) {
    const ItemDef* def = ItemDefOf(game, e.defId);
    if (def && e.quantity > 0) total += WeightOf(*def, e.quantity);
  }
  return uint32_t(std::min<int64_t>(total, UINT32_MAX));
}

// Returns the stack for a definition, creating an empty one with full charges when none exists
// yet.
InvEntry* GetInvItemObj(CGame& game, PCRecord& member, int defId) {
  const ItemDef* def = ItemDefOf(game, defId);
  if (!def) {
    PrintLine("ERROR (GetInvItemObj): Could not get item: %d", defId);
    return nullptr;
  }
  // The inventory has a slot for every defined item.
  if (!member.inventory.HasSlot(defId)) member.inventory.Resize(defId);
  if (InvEntry* stack = member.inventory.Find(defId)) return stack;
  InvEntry fresh;
  fresh.id = uint16_t(defId);
  fresh.defId = uint16_t(defId);
  fresh.charges = def->charges;
  member.inventory.Put(std::move(fresh));
  return member.inventory.Find(defId);
}

// Returns how many of n do not fit. A null stack fits nothing (n), and any n below 1 gives 0.
int32_t OverMaxInvItem(CGame& game, const PCRecord& member, const InvEntry* stack, int32_t n) {
  if (!stack) {
    PrintLine("ERROR (OverMaxInvItem): Missing item object parameter");
    return n;
  }
  if (n < 1) {
    PrintLine("ERROR (OverMaxInvItem): Quantity parameter out of range (%d)", n);
    return n < 0 ? 0 : n;
  }
  const ItemDef* def = ItemDefOf(game, stack->defId);
  if (!def) return n;
  int64_t over = 0;
  // Example: maxCount 20, 15 held, n 10 gives over = min(10, 5) = 5.
  if (def->maxCount > 0 && int64_t(stack->quantity) + n > int64_t(def->maxCount)) {
    over = std::min<int64_t>(n, int64_t(stack->quantity) + n - int64_t(def->maxCount));
    PrintLine("Could not get %d %s (already have %d of %d)", int(over), ItemName(def), stack->quantity,
              int(def->maxCount));
  }
  if (WeightLimits(game) && def->weight > 0) {
    // A character already over the limit (a weight left below 0) takes nothing.
    const int64_t left = int64_t(member.capacity) - int64_t(member.weight);
    // Example: capacity 100, weight 90 and item weight 3 leave 10, so 3 fit; for n 5 the shortfall
    // is 2. The larger of the two shortfalls is returned, not their sum.
    const int64_t fitting = left <= 0 ? 0 : left / def->weight;
    if (fitting < n) {
      const int64_t shortfall = n - fitting;
      PrintLine("Could not get %d %s (too heavy)", int(shortfall), ItemName(def));
      over = std::max(over, shortfall);
    }
  }
  return int32_t(over);
}

// Used charges add up. When they reach a whole item, one item is absorbed. Example: max 5, held 2
// (3 used) and incoming 3 (2 used) give 5 used, so count drops by 1 and the stack is full again.
// Fails only when count is already 0.
int CombineItemCharges(const ItemDef& def, int32_t& count, int32_t& stackCharges, int32_t incoming) {
  const int32_t max = def.charges;
  if (incoming == 0 || max == 0) return 1;
  // -1 (an entry bound to nothing yet) is a full item.
  incoming = incoming < 0 ? max : std::min(incoming, max);
  const int32_t held = std::min(stackCharges, max);
  int32_t used = (held <= 0 ? 0 : max - held) + (max - incoming);
  if (used >= max) {
    if (count - 1 < 0) return 0;
    --count;
    used -= max;
  }
  stackCharges = max - used;
  return 1;
}

int ApplyIncInvItem(CGame& game, PCRecord& member, InvEntry* stack, int32_t n, int32_t charges,
                    std::shared_ptr<VehicleObject> vehicle) {
  if (!stack) {
    PrintLine("ERROR (ApplyIncInvItem): Item object param may not be empty");
    return 0;
  }
  const ItemDef* def = ItemDefOf(game, stack->defId);
  if (!def || n < 0) return 0;
  // Both limits are checked before anything changes, so a refusal leaves the stack and weight
  // untouched.
  if (def->maxCount > 0 && int64_t(stack->quantity) + n > int64_t(def->maxCount)) {
    PrintLine("Could not get %d %s (already have %d of %d)", n, ItemName(def), stack->quantity, int(def->maxCount));
    return 0;
  }
  if (WeightLimits(game) && def->weight > 0 &&
      int64_t(member.weight) + WeightOf(*def, n) > int64_t(member.capacity)) {
    PrintLine("Too heavy!");
    return 0;
  }
  if (def->subtype == ItemTypeVehicle && n > 0) {
    // A supplied vehicle replaces the stack's one; otherwise an existing one is kept, or a new one
    // is made.
    if (vehicle) stack->vehicle = std::move(vehicle);
    if (!stack->vehicle) stack->vehicle = NewVehicleFor(game, *def);
    if (!stack->vehicle) return 0;
  }
  int32_t stackCharges = StackCharges(*stack, *def);
  // An empty stack starts full, whatever stale charges it holds.
  if (stack->quantity <= 0) stackCharges = def->charges;
  int32_t count = n;
  if (!CombineItemCharges(*def, count, stackCharges, charges)) {
    PrintLine("ERROR (ApplyIncInvItem): Failed to combine item charges");
    return 0;
  }
  stack->charges = stackCharges;
  const bool wasEmpty = stack->quantity <= 0;
  // count may be one less than n after the charges merged. Quantity and weight both use it.
  stack->quantity = int32_t(std::min<int64_t>(int64_t(stack->quantity) + count, INT32_MAX));
  if (WeightLimits(game)) SetCarried(member, int64_t(member.weight) + WeightOf(*def, count));
  // An item that resists powers joins the resistances as its stack fills.
  if (wasEmpty && stack->quantity > 0) CheckAddItemPCRes(game, member, *stack);
  return 1;
}

int RemoveInvItem(CGame& game, PCRecord& member, InvEntry* stack, int32_t n) {
  // Asking for more than the stack holds, or a negative number, changes nothing.
  if (!stack || n < 0 || stack->quantity < n) return 0;
  stack->quantity -= n;
  const ItemDef* def = ItemDefOf(game, stack->defId);
  if (WeightLimits(game) && def) VerifyWeight(game, member, int64_t(member.weight) - WeightOf(*def, n));
  // At 0 the vehicle is released, and an item with a resource flag leaves the resistances.
  if (stack->quantity == 0 && def && def->subtype == ItemTypeVehicle) stack->vehicle.reset();
  if (stack->quantity <= 0 && def && (def->flags & ItemHasResource)) RemoveItemPCRes(member, stack->defId);
  return 1;
}

int UseInvItem(CGame& game, PCRecord& member, InvEntry* stack) { return RemoveInvItem(game, member, stack, 1); }

void VerifyWeight(CGame& game, PCRecord& member, int64_t weight) {
  // A negative result is not trusted: the weight is recomputed from the inventory.
  if (weight < 0) {
    PrintLine("ERROR (VerifyWeight): Inventory weight has attempted to drop to %lld; recalculating",
              static_cast<long long>(weight));
    weight = TotalWeight(game, member);
  }
  SetCarried(member, weight);
  // A weight above the limit is kept as it is: taking it for 0 would let
  // the character pick up more than it can carry.
  if (member.weight > member.capacity)
    PrintLine("ERROR (VerifyWeight): Inventory weight %u greater than maximum of %u", member.weight,
              member.capacity);
}

int GiveIntoStack(CGame& game, InvEntry* stack, int32_t n) {
  PCRecord& pc = *game.pc;
  const ItemDef& def = *ItemDefOf(game, stack->defId);
  // Example: n 10 with 4 not fitting puts 4 on the ground at the player's cell and 6 in the stack,
  // with full charges.
  const int32_t over = OverMaxInvItem(game, pc, stack, n);
  if (over > 0) {
    if (!CreateApplyItem(game, def.id, game.playerX, game.playerY, over)) return 0;
    game.redrawPending = true;
  }
  if (n - over > 0) ApplyIncInvItem(game, pc, stack, n - over, def.charges);
  RefreshItemCounts(game, def.id);
  return 1;
}

// Fails without a character or for n below 1.
int GiveInvItem(CGame& game, int defId, int32_t n) {
  if (!game.pc || n < 1) return 0;
  InvEntry* stack = GetInvItemObj(game, *game.pc, defId);
  if (!stack) return 0;
  if (!GiveIntoStack(game, stack, n)) {
    PrintLine("ERROR (GiveInvItem): Could not create ground item %s", ItemName(ItemDefOf(game, defId)));
    return 0;
  }
  return 1;
}

// Gives into the first stack of an item type in listing order, even an empty one. n 0 succeeds
// without giving anything.
int GiveItemByGID(CGame& game, int itemType, int32_t n) {
  InvEntry* stack = game.pc && n >= 0 ? FirstOfKind(game, *game.pc, itemType) : nullptr;
  if (!stack) {
    PrintLine("ERROR (GiveItemByGID): Failed");
    return 0;
  }
  if (n == 0) return 1;
  if (!GiveIntoStack(game, stack, n)) {
    PrintLine("ERROR (GiveItemByGID): Could not create ground item %s", ItemName(ItemDefOf(game, stack->defId)));
    PrintLine("ERROR (GiveItemByGID): Failed");
    return 0;
  }
  return 1;
}

void RefreshItemCounts(CGame& game, int defId) { UpdateSidebarForItem(game, uint16_t(defId)); }
