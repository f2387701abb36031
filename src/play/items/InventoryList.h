#pragma once
// The full inventory list (Control+I) and the inventory order: the
// player's own order of listings (save.dat INVORDER:), the scenario's
// default order (DefaultsLast.dat INVORDER:) and the inventory options of
// the options menu.
#include <cstdint>
#include <optional>
#include <vector>

#include "play/commands/CommandResult.h"
#include "scenario/Definitions.h"

class CGame;
struct PCRecord;

// "INVENTORY:" and every owned stack with its quantity, weight (with weight
// limits) and charges, then a blank line.
void FullList(const CGame& game, PCRecord& member);
// Control+I: the full list and the carried weight. No turn.
CommandResult InventoryListCommand(CGame& game);

// Every defined item ID in ID order, as long as the definition table
// (at most 65535), zero-filled; none without definitions.
std::optional<std::vector<uint16_t>> CreateInvOrderList(const ItemTable* items);
// Repairs an order against the definitions: IDs out of range, repeated or
// undefined are cleared, defined IDs that are missing fill the free (0)
// positions. False when it cannot be used or a defined ID found no room.
bool CheckInvOrderList(std::vector<uint16_t>* order, const ItemTable* items);
// Checks the player's order and the default order of a loaded game.
bool CheckGameInvOrders(CGame& game);

// The player moves listed items in the order: 2 when anything changed,
// 1 otherwise, 0 on an error.
int ReorderInventory(CGame& game);
// Options menu I: R reorder, D restore the default order, S definition
// order. Ends with the prompt.
int InventoryOptions(CGame& game);
