#pragma once
// Descriptions on demand, for a player who cannot see the map (each is also
// what speech says): the party's status, the player's cell and its four
// neighbours, what is near, and the exits of the map. Each is a few lines of
// text; the keys print them on the console and cost no turn.
#include <string>
#include <vector>

#include "play/commands/CommandResult.h"

class CGame;

// The keys: F5 status, F6 here, F7 near, Control+F7 exits (keys no scenario
// key map can bind and no built-in command uses; F10 never reaches the game,
// the window's system menu takes it).
bool IsDescribeKey(int key, bool ctrl);
CommandResult DescribeKey(CGame& game, int key, bool ctrl);

// Hit points, food, experience, gold, light, wind, the active member and
// its conditions.
std::vector<std::string> DescribeStatus(const CGame& game);
// The player's cell, then north, east, south and west: terrain (the tile's
// name), the objects there, open or blocked, an edge or an exit.
std::vector<std::string> DescribeHere(const CGame& game);
// Creatures and items in sight within `radius` cells, nearest first:
// "Goblin, 3 east 1 north, hostile".
std::vector<std::string> DescribeNear(const CGame& game, int radius);
// The locations and edges of this map that lead elsewhere, nearest first.
std::vector<std::string> DescribeExits(const CGame& game);

// Where a cell lies from the player: "3 east 1 north", "here".
std::string OffsetText(int dx, int dy);
// The cell at an offset from the player, as the target cursor says it:
// "2 east 1 north: Grass, Goblin, blocked".
std::string DescribeOffset(const CGame& game, int dx, int dy);
// Why the player cannot step onto cell (x, y): "the goblin", "water", "the
// edge of the map".
std::string BlockedReason(const CGame& game, int x, int y);
