#pragma once
// Containers: the contents of an interactive container item (a bag, a
// chest to rummage in) and of a vehicle's cargo. CIContainer works on the
// Container record the object lists keep (world/MapObjects.h): an ordered
// list of item entries and the weight they add up to. The capacity (0 =
// unlimited) is not stored; it comes from the container item's definition
// or the vehicle's cargo capacity and is passed to each operation.
//
// UseContainer is the interactive menu (list, put, take, combine, split,
// reorder, destroy) that Use, Get, the cargo commands and scripts open.
#include <cstdint>

#include "world/MapObjects.h"

class CGame;
struct PCRecord;

class CIContainer {
 public:
  CIContainer(Container& box, const ItemTable* items) : box_(box), items_(items) {}

  int Count() const { return int(box_.entries.size()); }
  int32_t Weight() const { return box_.weight; }
  // The entry at a position (from 1); null outside the list.
  InvEntry* At(int position);
  const ItemDef* DefOf(const InvEntry& e) const { return items_ ? items_->Find(e.defId) : nullptr; }

  // Appends an entry; 0 when its weight would pass a capacity (not 0).
  int Add(InvEntry item, int32_t capacity);
  // Takes the entry at a position out of the list (into *out when given),
  // subtracting its weight when asked.
  int Remove(int position, bool subtractWeight, InvEntry* out = nullptr);
  // Lowers an entry's quantity by n (at most what it holds).
  int DecItem(int position, int32_t n, bool subtractWeight);
  // Takes one away: a quantity of 2 or more decreases, 1 removes the entry.
  int DecDelItemNC(int position, bool subtractWeight);
  // Moves the entry at `from` before the entry at `to` (0 or past the end:
  // to the end).
  int Move(int from, int to);

  // "%d: %d %s" per entry; with a capacity "Weight: %g/%g" after them.
  void List(int32_t capacity, bool showWeight) const;
  // Positions (from 1, 0 none): the n-th entry of an item type, the first
  // of a definition; the total quantity of a definition.
  int NthOfKind(int kind, int n) const;
  int FirstOfDefinition(int defId) const;
  int64_t TotalOfDefinition(int defId) const;
  void RecalculateWeight();
  void FreeAll();

  // How many of n items of a definition do not fit (0: all fit).
  int32_t RoomShortfall(const ItemDef& def, int32_t n, int32_t capacity) const;

 private:
  int64_t EntryWeight(const InvEntry& e, int32_t n) const;
  void SubtractWeight(int64_t w, const char* op);

  Container& box_;
  const ItemTable* items_;
};

struct ContainerOptions {
  bool take = true;
  bool destroy = false;
};

// A new entry of n items of a definition in the container. 0 after
// "ERROR (CreateContainerItem): ..." when it cannot be made or does not fit.
int CreateContainerItem(CGame& game, Container* box, int32_t capacity, int defId, int32_t n);

// The container menu: 1, or 0 on an internal error. `mark` flags what the
// player puts in for the security check of the map.
int UseContainer(CGame& game, Container* box, int32_t capacity, bool mark, const ContainerOptions& options);
// The menu's operations on the active character and the container.
int PutInContainer(CGame& game, CIContainer& box, int32_t capacity, bool mark);
int TakeFromContainer(CGame& game, CIContainer& box);
int CombineContainerItem(CGame& game, CIContainer& box);
int SplitContainerItem(CGame& game, CIContainer& box);
int ReorderContainerItem(CGame& game, CIContainer& box);
int DestroyContainerItem(CGame& game, CIContainer& box);

// A vehicle's cargo: the menu with take and destroy allowed and nothing
// marked ("You may not store items here." without a cargo capacity); the
// cargo container, made on first use; items put into it by scripts
// (1 given, 2 not enough room, 0 error).
int UseVehicleContainer(CGame& game, VehicleObject* vehicle);
Container* GetVehicleContainer(VehicleObject& vehicle);
int GiveCargo(CGame& game, VehicleObject* vehicle, int defId, int32_t n);

// Opens an interactive container item on the map (Use, Get, the
// UseContainer script command): its lock first, then the menu with the
// definition's capacity. 1, or 0 on an error.
int UseItemContainer(CGame& game, ItemObject* item, const ContainerOptions& options = {});
