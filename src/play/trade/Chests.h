#pragma once
// Treasure chests on the map, opened with Get.
class CGame;
struct ItemObject;

// Get on a treasure chest: its lock, key and trap (PreprocessGetContainer),
// then its treasure (the chest's ITREASURE:/IREFID: table, else its
// definition's, and its own TRTAB: table). An opened chest leaves the map;
// a closed one stays. Returns as a command does (0 on an internal error).
int GetChest(CGame& game, ItemObject& chest);
