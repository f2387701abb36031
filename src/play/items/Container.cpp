// Containers: the entry list with its weight, and the container menu.
#include "play/items/Container.h"

#include <algorithm>
#include <cstdlib>

#include "play/Game.h"
#include "play/ScreenToggles.h"
#include "play/items/CommandSupport.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/trade/ContainerLock.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {
// "0: None", the container's listing, "Which? ": a position, 0 for none.
int ChooseEntry(CIContainer& box) {
  PrintLine("0: None");
  box.List(0, false);
  Print("Which? ");
  int n = 0;
  // A typed 0, a number with no entry, or input that is not a number all return 0.
  if (!InputInt(&n) || !box.At(n)) return 0;
  return n;
}
}  // namespace

InvEntry* CIContainer::At(int position) {
  // Positions are 1-based: position 1 is entries[0].
  return position >= 1 && position <= Count() ? &box_.entries[size_t(position - 1)] : nullptr;
}

int64_t CIContainer::EntryWeight(const InvEntry& e, int32_t n) const {
  // Per-unit weight of the definition times n, in 64 bits; an entry without a definition weighs
  // nothing.
  const ItemDef* def = DefOf(e);
  return def ? int64_t(def->weight) * n : 0;
}

void CIContainer::SubtractWeight(int64_t w, const char* op) {
  const int64_t left = int64_t(box_.weight) - w;
  // A result below zero means the stored weight was off, so it is rebuilt from the entries instead
  // of going negative.
  if (left < 0) {
    PrintLine("ERROR (%s): Container weight has attempted to drop to %lld; recalculating", op,
              static_cast<long long>(left));
    RecalculateWeight();
    return;
  }
  box_.weight = int32_t(left);
}

int CIContainer::Add(InvEntry item, int32_t capacity) {
  // Entries below quantity 1 are refused; Add always appends and never merges with an equal entry.
  if (item.quantity < 1) return 0;
  const int64_t w = int64_t(box_.weight) + EntryWeight(item, item.quantity);
  // Capacity 0 or less means no limit, but the total must still fit in int32; a refused item is
  // not kept.
  if (capacity > 0 && w > capacity) return 0;
  if (w > INT32_MAX) return 0;
  box_.weight = int32_t(w);
  box_.entries.push_back(std::move(item));
  return 1;
}

int CIContainer::Remove(int position, bool subtractWeight, InvEntry* out) {
  InvEntry* e = At(position);
  if (!e) return 0;
  // Weighed before the entry leaves; with subtractWeight false the stored weight is not changed.
  const int64_t w = EntryWeight(*e, e->quantity);
  if (out) *out = std::move(*e);
  box_.entries.erase(box_.entries.begin() + (position - 1));
  if (subtractWeight) SubtractWeight(w, "CIContainer::Remove");
  return 1;
}

int CIContainer::DecItem(int position, int32_t n, bool subtractWeight) {
  InvEntry* e = At(position);
  // A partial decrease only: n must be at least 1 and below the quantity, so an entry is never
  // emptied here.
  if (!e || n < 1 || n >= e->quantity) return 0;
  e->quantity -= n;
  if (subtractWeight) SubtractWeight(EntryWeight(*e, n), "CIContainer::DecItem");
  return 1;
}

int CIContainer::DecDelItemNC(int position, bool subtractWeight) {
  InvEntry* e = At(position);
  if (!e) return 0;
  // One unit: a quantity of 2 or more drops by one, exactly 1 removes the entry, and below 1 is
  // reported and refused.
  if (e->quantity >= 2) {
    e->quantity -= 1;
    if (subtractWeight) SubtractWeight(EntryWeight(*e, 1), "CIContainer::DecDelItemNC");
    return 1;
  }
  if (e->quantity == 1) {
    const int64_t w = EntryWeight(*e, 1);
    box_.entries.erase(box_.entries.begin() + (position - 1));
    if (subtractWeight) SubtractWeight(w, "CIContainer::DecDelItemNC");
    return 1;
  }
  PrintLine("ERROR (CIContainer::DecDelItemNC): Cannot decrement item with quantity %d", e->quantity);
  return 0;
}

int CIContainer::Move(int from, int to) {
  if (!At(from)) return 0;
  InvEntry item = std::move(box_.entries[size_t(from - 1)]);
  box_.entries.erase(box_.entries.begin() + (from - 1));
  // The target counts in the list as it was before the entry left it.
  int index = to - 1;
  // Count() here is after the removal; a target below 1 or past the end puts the entry last.
  if (to < 1 || to > Count() + 1) index = Count();
  else if (to > from) index -= 1;
  box_.entries.insert(box_.entries.begin() + index, std::move(item));
  return 1;
}

void CIContainer::List(int32_t capacity, bool showWeight) const {
  int n = 0;
  for (const InvEntry& e : box_.entries) {
    ++n;
    const ItemDef* def = DefOf(e);
    if (e.vehicle && e.vehicle->name)
      PrintLine("%d: %d %s (%s)", n, e.quantity, ItemName(def), e.vehicle->name->c_str());
    else
      PrintLine("%d: %d %s", n, e.quantity, ItemName(def));
  }
  // Weights are stored in thousandths and shown divided by 1000: 2500 shows as 2.5.
  if (showWeight && capacity > 0) PrintLine("Weight: %g/%g", box_.weight * 0.001, capacity * 0.001);
}

int CIContainer::NthOfKind(int kind, int n) const {
  int seen = 0;
  for (int i = 0; i < Count(); ++i) {
    const ItemDef* def = DefOf(box_.entries[size_t(i)]);
    // n counts from 1 among entries of that subtype; the result is a 1-based position, 0 when
    // there is no nth one.
    if (def && def->subtype == kind && ++seen == n) return i + 1;
  }
  return 0;
}

int CIContainer::FirstOfDefinition(int defId) const {
  for (int i = 0; i < Count(); ++i)
    if (box_.entries[size_t(i)].defId == defId) return i + 1;
  return 0;
}

int64_t CIContainer::TotalOfDefinition(int defId) const {
  int64_t total = 0;
  for (const InvEntry& e : box_.entries)
    if (e.defId == defId && e.quantity > 0) total += e.quantity;
  return total;
}

void CIContainer::RecalculateWeight() {
  int64_t total = 0;
  // Negative quantities weigh as 0; the total is capped at INT32_MAX.
  for (const InvEntry& e : box_.entries) total += EntryWeight(e, std::max(e.quantity, 0));
  box_.weight = int32_t(std::min<int64_t>(total, INT32_MAX));
}

void CIContainer::FreeAll() {
  box_.entries.clear();
  box_.weight = 0;
}

int32_t CIContainer::RoomShortfall(const ItemDef& def, int32_t n, int32_t capacity) const {
  // 0 means all fit; no limit (capacity 0 or less), a weightless item or n below 1 never falls
  // short.
  if (capacity <= 0 || def.weight == 0 || n < 1) return 0;
  // A container already over its capacity takes nothing (never a negative
  // room).
  const int64_t left = int64_t(capacity) - box_.weight;
  const int64_t fitting = left <= 0 ? 0 : left / def.weight;
  // Capacity 1000, stored 700, unit weight 100, n 5: 300 left fits 3, so 2 fall short.
  return fitting < n ? int32_t(n - fitting) : 0;
}

int CreateContainerItem(CGame& game, Container* box, int32_t capacity, int defId, int32_t n) {
  if (!box) {
    PrintLine("ERROR (CreateContainerItem): Missing container object");
    return 0;
  }
  const ItemDef* def = ItemDefOf(game, defId);
  InvEntry e;
  // The new entry uses the definition ID for both id and defId and starts with the definition's
  // charges.
  e.id = uint16_t(defId);
  e.defId = uint16_t(defId);
  e.quantity = n;
  e.charges = def ? def->charges : 0;
  if (!def || !CIContainer(*box, game.scenario.defs.items.get()).Add(std::move(e), capacity)) {
    PrintLine("ERROR (CreateContainerItem): Failed to create %d %s", n, ItemName(def));
    return 0;
  }
  return 1;
}

// Returns 1 for every outcome the player chooses or meets (cancel, refusal, success) and 0 only
// when the container refuses the prepared item.
int PutInContainer(CGame& game, CIContainer& box, int32_t capacity, bool mark) {
  PCRecord& pc = *game.pc;
  PrintLine("0: None");
  ListInventory(game, pc, LayoutQuantity, ListAll);
  Print("Which? ");
  int n = 0;
  if (!InputInt(&n)) return 1;
  InvEntry* stack = SelectInventoryItem(game, pc, ListAll, n);
  if (!stack) return 1;
  const ItemDef& def = *ItemDefOf(game, stack->defId);
  int32_t count = 1;
  // A single item moves without asking for a count.
  if (stack->quantity >= 2) {
    Print("You own %d; move how many? ", stack->quantity);
    if (!TypedCount(&count) || count <= 0) return 1;
    // Never more than is owned.
    count = std::min(count, stack->quantity);
  }
  // Moving a whole stack whose item is in use is refused; part of the stack may move.
  if (count == stack->quantity && ItemInUse(pc, stack->defId)) {
    PrintLine("In use!  You may not move this item.");
    return 1;
  }
  const int32_t shortfall = box.RoomShortfall(def, count, capacity);
  // Nothing fits: refused. Part fits: the rest stays in the inventory and is reported.
  if (shortfall >= count) {
    PrintLine("There is not enough room");
    return 1;
  }
  if (shortfall > 0) {
    PrintLine("Could not put %d %s (too heavy)", shortfall, ItemName(&def));
    count -= shortfall;
  }
  InvEntry item;
  item.id = stack->defId;
  item.defId = stack->defId;
  item.quantity = count;
  item.secCheck = mark;
  // The whole stack takes its state along; for a part, the moved entry gets StackCharges of the
  // stack and the stack left behind goes back to the definition's charges.
  if (count == stack->quantity) {
    TakeItemState(def, *stack, item);
  } else {
    item.charges = StackCharges(*stack, def);
    stack->charges = def.charges;
  }
  // Kept aside because item is moved into Add; if Add refuses it, the stack gets the vehicle back.
  std::shared_ptr<VehicleObject> vehicle = item.vehicle;
  if (!box.Add(std::move(item), capacity)) {
    stack->vehicle = vehicle;
    PrintLine("ERROR (PutInContainer): Could not create inventory object");
    return 0;
  }
  // Taken out of the inventory only after the container accepted the item.
  RemoveInvItem(game, pc, stack, count);
  RefreshItemCounts(game, def.id);
  return 1;
}

int TakeFromContainer(CGame& game, CIContainer& box) {
  PCRecord& pc = *game.pc;
  const int pos = ChooseEntry(box);
  if (!pos) return 1;
  InvEntry& e = *box.At(pos);
  const ItemDef* def = box.DefOf(e);
  // An entry without a definition is reported like a missing inventory stack.
  InvEntry* stack = def ? GetInvItemObj(game, pc, e.defId) : nullptr;
  if (!stack) {
    PrintLine("ERROR (TakeFromContainer): Could not get inventory object");
    return 0;
  }
  // How much fits is the quantity minus what OverMaxInvItem reports beyond the inventory's limit;
  // if nothing fits the take ends quietly.
  const int32_t take = e.quantity - OverMaxInvItem(game, pc, stack, e.quantity);
  if (take <= 0) return 1;
  const bool all = take == e.quantity;
  // A partial take leaves the used item behind: what is taken is full.
  if (!ApplyIncInvItem(game, pc, stack, take, all ? StackCharges(e, *def) : def->charges, all ? e.vehicle : nullptr))
    return 1;
  // All taken removes the entry; a part lowers it with DecItem; both subtract the weight.
  const int ok = all ? box.Remove(pos, true) : box.DecItem(pos, take, true);
  if (!ok) {
    PrintLine("ERROR (TakeFromContainer): Could not remove item %d", pos);
    return 0;
  }
  RefreshItemCounts(game, def->id);
  return 1;
}

int CombineContainerItem(CGame&, CIContainer& box) {
  PrintLine("Source:");
  const int from = ChooseEntry(box);
  if (!from) return 1;
  const ItemDef* def = box.DefOf(*box.At(from));
  // The source's type is checked first, before a destination is asked for.
  if (def && def->subtype == ItemTypeVehicle) {
    PrintLine("You may not combine vehicles");
    return 1;
  }
  PrintLine("Destination:");
  const int to = ChooseEntry(box);
  if (!to) return 1;
  if (to == from) {
    PrintLine("You must choose different items of the same type");
    return 1;
  }
  InvEntry& src = *box.At(from);
  InvEntry& dst = *box.At(to);
  if (src.defId != dst.defId || !def) {
    PrintLine("You may not combine these items; they must be the same type");
    return 1;
  }
  int32_t count = src.quantity;
  int32_t charges = StackCharges(dst, *def);
  // CombineItemCharges gets the source count and both charge values and may change the count that
  // is added.
  if (!CombineItemCharges(*def, count, charges, StackCharges(src, *def))) {
    PrintLine("ERROR (CombineContainerItem): Failed to combine item charges");
    return 0;
  }
  dst.charges = charges;
  // The destination grows by that count, capped at INT32_MAX; the source then goes without weight
  // subtraction.
  dst.quantity = int32_t(std::min<int64_t>(int64_t(dst.quantity) + count, INT32_MAX));
  if (!box.Remove(from, false)) {
    PrintLine("ERROR (CombineContainerItem): Could not remove item %d", from);
    return 0;
  }
  // An item whose charges were all used by the merge is gone: its weight too.
  box.RecalculateWeight();
  return 1;
}

int SplitContainerItem(CGame&, CIContainer& box) {
  const int pos = ChooseEntry(box);
  if (!pos) return 1;
  const int32_t q = box.At(pos)->quantity;
  if (q <= 1) {
    PrintLine("You may only split an item with a quantity of 2 or more");
    return 1;
  }
  Print("How many of %d? ", q);
  int32_t n = 0;
  if (!TypedCount(&n) || n <= 0) return 1;
  if (n >= q) {
    PrintLine("You may only split up to %d", q - 1);
    return 1;
  }
  // A copy of the entry without its vehicle, appended at the end; no capacity limit, since Add
  // raises the weight by the part and DecItem lowers it by the same.
  InvEntry part = *box.At(pos);
  part.quantity = n;
  part.vehicle.reset();
  if (!box.Add(std::move(part), 0) || !box.DecItem(pos, n, true)) {
    PrintLine("ERROR (SplitContainerItem): Could not create inventory object");
    return 0;
  }
  return 1;
}

int ReorderContainerItem(CGame&, CIContainer& box) {
  Print("Move which? ");
  int from = 0, to = 0;
  if (!InputInt(&from) || !box.At(from)) {
    PrintLine("None");
    return 1;
  }
  Print("To where? ");
  // 0 is accepted and, like any target past the end, moves the entry last.
  if (!InputInt(&to) || to < 0) {
    PrintLine("None");
    return 1;
  }
  if (!box.Move(from, to)) PrintLine("Get/remove source failed for item %d", from);
  return 1;
}

int DestroyContainerItem(CGame&, CIContainer& box) {
  const int pos = ChooseEntry(box);
  if (!pos) return 1;
  Print("Are you sure? ");
  if (!AskYesNo()) return 1;
  if (!box.Remove(pos, true)) {
    PrintLine("ERROR (DestroyContainerItem): Could not remove item %d", pos);
    return 0;
  }
  return 1;
}

// Returns 0 only when an action reports an internal failure; RETURN, any key not listed, or T and
// D when not offered leave with 1.
int UseContainer(CGame& game, Container* container, int32_t capacity, bool mark, const ContainerOptions& options) {
  if (!container || !game.pc) {
    PrintLine("ERROR (UseContainer): Missing parameter");
    return 0;
  }
  CIContainer box(*container, game.scenario.defs.items.get());
  // Entries read with nothing in them (a quantity below 1) are not items.
  for (int pos = box.Count(); pos >= 1; --pos)
    if (box.At(pos)->quantity < 1) {
      PrintLine("ERROR (UseContainer): Entry %d has quantity %d; removed", pos, box.At(pos)->quantity);
      box.Remove(pos, true);
    }
  bool menu = true;
  for (;;) {
    // The text pause is off while the menu or prompt prints and restored before the key is read.
    SetTextPause(false);
    if (menu) {
      PrintLine("L: List content");
      PrintLine("P: Put in content");
      if (options.take) PrintLine("T: Take from content");
      PrintLine("C: Combine items");
      PrintLine("S: Split items");
      PrintLine("R: Reorder item");
      if (options.destroy) PrintLine("D: Destroy item");
      PrintLine("M: Display menu");
      PrintLine("(<RETURN> to exit)");
      Print("Option? ");
      menu = false;
    } else {
      Print("Option (M for menu)? ");
    }
    RestoreTextPause(game);
    int result = 1;
    switch (GetKey()) {
      case 'L':
        PrintLine("List");
        box.List(capacity, true);
        break;
      case 'P':
        PrintLine("Put");
        result = PutInContainer(game, box, capacity, mark);
        break;
      case 'T':
        if (!options.take) {
          PrintNewLine();
          return 1;
        }
        PrintLine("Take");
        result = TakeFromContainer(game, box);
        break;
      case 'C':
        PrintLine("Combine");
        result = CombineContainerItem(game, box);
        break;
      case 'S':
        PrintLine("Split");
        result = SplitContainerItem(game, box);
        break;
      case 'R':
        PrintLine("Reorder");
        result = ReorderContainerItem(game, box);
        break;
      case 'D':
        if (!options.destroy) {
          PrintNewLine();
          return 1;
        }
        PrintLine("Destroy");
        result = DestroyContainerItem(game, box);
        break;
      case 'M':
        PrintLine("Menu");
        menu = true;
        break;
      default:
        PrintNewLine();
        return 1;
    }
    if (!result) return 0;
  }
}

int UseItemContainer(CGame& game, ItemObject* item, const ContainerOptions& options) {
  if (!item || !item->def) {
    PrintLine("ERROR (UseItemContainer): Missing parameter");
    return 0;
  }
  // 0 is a failure, 1 ends with 1 without opening, any other value goes on.
  const int opened = PreprocessGetContainer(game, *item);
  if (opened == 0) return 0;
  if (opened == 1) return 1;
  if (!item->contents) {
    // Empty contents are created only when the item has no other attachment; otherwise it is an
    // error.
    if (item->HasAttachment()) {
      PrintLine("ERROR (UseItemContainer): Could not init container object");
      return 0;
    }
    item->contents = std::make_unique<Container>();
  }
  // Security 101 on the item's definition or on the map turns marking off; otherwise the item gets
  // ItemSecCheck and each entry put in gets secCheck.
  const bool mark = item->def->security != 101 && game.mapData.security != 101;
  if (mark) item->flags |= ItemSecCheck;
  return UseContainer(game, item->contents.get(), item->def->capacity, mark, options);
}

Container* GetVehicleContainer(VehicleObject& vehicle) {
  // Cargo is created empty on first use.
  if (!vehicle.cargo) vehicle.cargo = std::make_unique<Container>();
  return vehicle.cargo.get();
}

int UseVehicleContainer(CGame& game, VehicleObject* vehicle) {
  // A vehicle without positive cargo capacity only gets a message, not a failure.
  if (!vehicle || !vehicle->def || vehicle->def->cargo <= 0) {
    PrintLine("You may not store items here.");
    return 1;
  }
  ContainerOptions options;
  // Only destroy is set here; entries put in vehicle cargo are not marked.
  options.destroy = true;
  return UseContainer(game, GetVehicleContainer(*vehicle), vehicle->def->cargo, false, options);
}

// Returns 1 when added, 2 when there is not room for all n (nothing is added), 0 on failure.
int GiveCargo(CGame& game, VehicleObject* vehicle, int defId, int32_t n) {
  const ItemDef* def = ItemDefOf(game, defId);
  if (!vehicle || !vehicle->def || !def || n < 1) {
    PrintLine("ERROR (GiveCargo): Failed");
    return 0;
  }
  Container* cargo = GetVehicleContainer(*vehicle);
  if (CIContainer(*cargo, game.scenario.defs.items.get()).RoomShortfall(*def, n, vehicle->def->cargo) > 0) {
    PrintLine("There is not enough room");
    return 2;
  }
  if (!CreateContainerItem(game, cargo, vehicle->def->cargo, defId, n)) {
    PrintLine("ERROR (GiveCargo): Failed");
    return 0;
  }
  return 1;
}
