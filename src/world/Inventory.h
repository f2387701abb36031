#pragma once
// CGInventory: what a character carries. One stack per item definition,
// addressed by the definition's ID: the slot of ID d holds the stack of
// definition d or nothing. A stack whose quantity is 0 is kept (its charges
// stay with it) but not listed. The list has a slot for every ID from 1 to
// Size(); an ID beyond it has no slot.
#include <cstdint>
#include <optional>
#include <vector>

#include "world/MapObjects.h"

class CGInventory {
 public:
  CGInventory() = default;
  explicit CGInventory(int size) { Resize(size); }

  // Slots for IDs 1..size; stacks beyond a smaller size are dropped.
  void Resize(int size);
  int Size() const { return static_cast<int>(slots_.size()); }
  bool HasSlot(int id) const { return id >= 1 && id <= Size(); }

  // The stack of definition `id`; null when it has no slot or no stack.
  InvEntry* Find(int id) { return HasSlot(id) && slots_[Index(id)] ? &*slots_[Index(id)] : nullptr; }
  const InvEntry* Find(int id) const {
    return HasSlot(id) && slots_[Index(id)] ? &*slots_[Index(id)] : nullptr;
  }
  // Stores `stack` in the slot of its ID (an ID of 0 takes the definition
  // ID); false when that ID has no slot.
  bool Put(InvEntry stack);
  // Empties the slot of `id` (the stack is gone, not only empty).
  void Remove(int id);
  void Clear() { slots_.assign(slots_.size(), std::nullopt); }
  // The quantity held of definition `id`; 0 without a stack.
  int32_t Quantity(int id) const {
    const InvEntry* e = Find(id);
    return e ? e->quantity : 0;
  }

  // The stacks in ID order (empty ones included).
  class Iterator {
   public:
    Iterator(const CGInventory* inv, int id) : inv_(inv), id_(id) { Skip(); }
    const InvEntry& operator*() const { return *inv_->Find(id_); }
    const InvEntry* operator->() const { return inv_->Find(id_); }
    Iterator& operator++() {
      ++id_;
      Skip();
      return *this;
    }
    bool operator!=(const Iterator& o) const { return id_ != o.id_; }

   private:
    void Skip() {
      while (id_ <= inv_->Size() && !inv_->Find(id_)) ++id_;
    }
    const CGInventory* inv_;
    int id_;
  };
  Iterator begin() const { return Iterator(this, 1); }
  Iterator end() const { return Iterator(this, Size() + 1); }

 private:
  static size_t Index(int id) { return static_cast<size_t>(id - 1); }
  std::vector<std::optional<InvEntry>> slots_;
};
