#pragma once
// Maps at run time: loading (from the memory buffer or from the map's
// files), the map start, group buffers, leaving and changing maps.
#include <cstdint>
#include <memory>
#include <string>

#include "world/MapFile.h"

class CGame;
class CMap;

int LoadMap(CGame& game, uint16_t m);
// Makes a map built in memory the current one, numbered 0, with `data` as
// its game data: no files stand behind it (no object lists, triggers or
// encounters), and it is never saved.
int EnterBuiltMap(CGame& game, std::unique_ptr<CMap> built, MapGameData data);
int LeaveMap(CGame& game, bool autosave);
// Moves the whole current map into the memory buffer under its number.
void BufferInMemory(CGame& game);
int ChangeMap(CGame& game, uint16_t m, int x, int y, bool keepFacing);
// Loads the target map of a move; when that fails the map that was just
// left is brought back with the player where it stood, so that the game
// always has a current map.
int LoadMapOrReturn(CGame& game, uint16_t target, uint16_t from, int fromX, int fromY);
// The start of play on a map just made current: darkness, food rate, wind,
// the exit slot, triggers and the party arriving together.
void MapStart(CGame& game);
// The loaded map object becomes the current map: view mode, view, the
// player on its start.
void SetCurrentMap(CGame& game, std::unique_ptr<CMap> next, uint16_t m);
int UpdateGroupBuffer(CGame& game);
// The scenario's game data file of the current map.
std::string ScenarioMapFile(const CGame& game);
int SwitchViewMode(CGame& game, int mode);
// The saved text of the current map (its game data and object lists).
std::string MapFileText(const CGame& game);
