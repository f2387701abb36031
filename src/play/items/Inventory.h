#pragma once
// The inventory rules over a character's CGInventory (world/Inventory.h):
// binding stacks to their definitions, taking items in (capacity, weight,
// charges), taking them out, counting, and the listings and numbered
// choices every item command uses. Listings walk the game's inventory
// order (the player's, else the scenario's default) or the ID order.
//
// Weights are thousandths of a weight unit and count only when the
// scenario switches weight limits on (CCWEIGHTMULT).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/CharacterFile.h"

class CGame;

// Which stacks a listing or a numbered choice includes (quantity above 0
// only). Any other number n: the stacks of item type n.
enum ListingClass {
  ListAll = 0,
  ListWeapons = 6,
  ListArmour = 7,
  ListShields = 8,
  ListOther = 18,      // not weapon, armour or core; not shield or spell
  ListUsable = 19,     // portable vehicles and script items
  ListReadyable = 20,  // weapons, shields, ammunition
};
bool InListingClass(const ItemDef& def, int listingClass);

// Listing layouts of ListInventory.
enum ListingLayout {
  LayoutNumbered = 1,   // "%d: %s"
  LayoutCompact = 2,    // "%s-%d " on one line
  LayoutQuantity = 3,   // "%d: %s (%d)"
  LayoutCharges = 4,    // "%d: %s", " (%d)" above 1, " (C:%d/%d)" with charges
  LayoutCounted = 5,    // "%d: %d %s"
};

// The item definition of an ID; null when there is none.
const ItemDef* ItemDefOf(const CGame& game, int defId);
// A stack's charges as the definition gives them when the stack has not
// been bound yet (-1).
int32_t StackCharges(const InvEntry& stack, const ItemDef& def);

// Binds every stack of an inventory (after loading): each needs its
// definition; charges not given become the definition's; a portable vehicle
// held needs its vehicle object and definition. Returns false after the
// error lines; a stack without its definition is kept as it was read
// (listings leave it out) so that saving the game does not lose it.
bool InitInventoryList(CGInventory& inventory, const ItemTable* items, const VehicleTable* vehicles);

// The order listings walk: the player's order, else the scenario's default
// order; null for the ID order.
const std::vector<uint16_t>* InventoryOrder(const CGame& game);
// The stacks a listing of that class shows, in listing order.
std::vector<InvEntry*> ListedStacks(const CGame& game, PCRecord& member, int listingClass);
// Prints the listing; returns how many stacks it showed.
int ListInventory(const CGame& game, PCRecord& member, int layout, int listingClass);
// The n-th stack (from 1) the same listing shows; null when there is none.
InvEntry* SelectInventoryItem(const CGame& game, PCRecord& member, int listingClass, int n);
// The compact listing as one text ("%s-%d " per stack, no line end).
std::string CompactInventoryList(const CGame& game, const PCRecord& member, int listingClass);
// A stack's name as listings show it: a carried vehicle with a name of its
// own is "definition (name)".
std::string StackName(const ItemDef& def, const InvEntry& stack);

// Stacks of an item type: the first (any quantity), the first owned.
InvEntry* FirstOfKind(const CGame& game, PCRecord& member, int kind);
InvEntry* FirstOwnedOfKind(const CGame& game, PCRecord& member, int kind);
// Owned stacks of an item type: 0 none, 1 exactly one (in *one), 2 several.
int FindOfKind(const CGame& game, PCRecord& member, int kind, InvEntry** one);
// The summed quantity of the owned stacks of an item type.
int64_t CountOfKind(const CGame& game, const PCRecord& member, int kind);
// Definition weight times quantity over every stack.
uint32_t TotalWeight(const CGame& game, const PCRecord& member);

// ---- taking items in and out (on the given member, normally the active one)

// The stack of a definition, made empty when the member has none;
// "ERROR (GetInvItemObj): Could not get item: %d" and null when the
// definition is unknown.
InvEntry* GetInvItemObj(CGame& game, PCRecord& member, int defId);
// How many of n cannot be taken (maximum count held, weight left), with
// the refusal messages; n must be at least 1.
int32_t OverMaxInvItem(CGame& game, const PCRecord& member, const InvEntry* stack, int32_t n);
// Adds n to a stack, merging the incoming charges (0: the item's are not
// known and the stack's stay); a portable vehicle item takes `vehicle`, or
// keeps its own, or gets a new one. Refuses (0) what would pass the
// maximum count or the weight limit.
int ApplyIncInvItem(CGame& game, PCRecord& member, InvEntry* stack, int32_t n, int32_t charges,
                    std::shared_ptr<VehicleObject> vehicle = nullptr);
// Merges `incoming` charges of `count` items into a stack's charges; a
// whole item may be used up (count - 1). 0 when count would drop below 0.
int CombineItemCharges(const ItemDef& def, int32_t& count, int32_t& stackCharges, int32_t incoming);
// Takes n from a stack (0 when it holds fewer); the carried weight follows.
int RemoveInvItem(CGame& game, PCRecord& member, InvEntry* stack, int32_t n);
int UseInvItem(CGame& game, PCRecord& member, InvEntry* stack);
// Sets the carried weight: one that went negative is recalculated from the
// inventory; one above the limit is reported.
void VerifyWeight(CGame& game, PCRecord& member, int64_t weight);
// Gives the active character n of a definition; what it cannot carry goes
// to the ground at the player's cell. 0 on failure.
int GiveInvItem(CGame& game, int defId, int32_t n);
// The same into a stack the active character has (n at least 1): 0 when
// the ground item for what does not fit could not be made.
int GiveIntoStack(CGame& game, InvEntry* stack, int32_t n);
// n more of the item in the active character's first stack of an item
// type (a sale's payment in currency); 0 without such a stack.
int GiveItemByGID(CGame& game, int itemType, int32_t n);

// The sidebar's gold, food and torch counts after a change of a definition.
void RefreshItemCounts(CGame& game, int defId);
