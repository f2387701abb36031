/*
 * Stores whole stacks by ID: Put and Remove act only on IDs that have a slot and report or ignore
 * the rest.
 */
#include "world/Inventory.h"

void CGInventory::Resize(int size) { slots_.resize(size > 0 ? static_cast<size_t>(size) : 0); }

bool CGInventory::Put(InvEntry stack) {
  if (stack.id == 0) stack.id = stack.defId;
  if (!HasSlot(stack.id)) return false;
  const size_t i = Index(stack.id);
  slots_[i] = std::move(stack);
  return true;
}

void CGInventory::Remove(int id) {
  if (HasSlot(id)) slots_[Index(id)].reset();
}
