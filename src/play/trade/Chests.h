#pragma once
// Treasure chests on the map, opened with Get.
#include "play/commands/CommandResult.h"

class CGame;
struct ItemObject;

// Get on a treasure chest: its lock, key and trap (PreprocessGetContainer),
// then its treasure (the chest's ITREASURE:/IREFID: table, else its
// definition's, and its own TRTAB: table). An opened chest leaves the map;
// a closed one stays. Says what the command did.
CommandResult GetChest(CGame& game, ItemObject& chest);
