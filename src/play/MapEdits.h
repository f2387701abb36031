#pragma once
// Changes that scripts make to the current map while it is played: its
// tiles, the objects standing on it and their list IDs. Positions are
// checked by the callers; every change keeps the stack map, the overlay and
// the display in step and marks the display for redraw.
#include <cstdint>
#include <string>

class CGame;
struct CGEffect;

// The map object kinds by their script words ("Creature", "Vehicle",
// "Location", "Item", case as written); 0 for another word.
int MapObjectKindWord(const char* word);
const char* MapObjectKindName(int kind);

// Writes `tile` into every cell from (x1, y1) to (x2, y2) (inclusive, on the map).
void AlterTileRect(CGame& game, uint16_t tile, int x1, int y1, int x2, int y2);
// The same on the display's overlay layer (the object tiles drawn over the map).
void AlterOverlayRect(CGame& game, uint16_t tile, int x1, int y1, int x2, int y2);
// Every tile `from` in the rectangle becomes `to`; the number of cells changed.
int ReplaceTileRect(CGame& game, uint16_t from, uint16_t to, int x1, int y1, int x2, int y2);
// The terrain class of a tile of the current view's tile set; -1 for none.
int TileTerrain(const CGame& game, uint16_t tile);
// The effect of that type (a boarding point, a counter...) that the map
// tile of cell (x, y) carries: the tile's own effect, or the first of its
// MULTI list with that type. Null when it carries none; a tile naming an
// effect the table lacks is reported by GetEffectByGID.
const CGEffect* TileEffectAt(const CGame& game, int x, int y, int type);

// Where an object of the current map stands; false when there is none.
bool MapObjectPlace(const CGame& game, int kind, uint16_t id, int* x, int* y, bool* off);

enum class MoveObjectResult { Moved, NoObject, NotRemoved, NotPlaced };
// Moves an object of the current map to (x, y): off its old cell's stack,
// onto the new one's top, both cells' overlays refreshed.
MoveObjectResult MoveMapObject(CGame& game, int kind, uint16_t id, int x, int y);

// The creatures with list IDs a and b exchange their slots and IDs; the
// stack entries on their cells take the new IDs. Bit 1: creature 1 could
// not be set to b, bit 2: creature 2 to a, bit 4 / bit 8: the stack entry of
// creature 1 / 2 could not be changed. 0 when everything was done.
int SwapCreatureIds(CGame& game, uint16_t a, uint16_t b);

// A position moved off the map comes back over an edge whose border wraps,
// as a step would; false when it stays off the map.
bool WrapOntoMap(const CGame& game, int* x, int* y);
// Whether the cell's terrain keeps items off it (ITEMTERRAINCAP, else the
// active member's capability).
bool ItemBlockedAt(const CGame& game, int x, int y);

// A picture of the scenario ("DATA<n>\<name>") shown in place of the map
// (UI mode Image) and the return to the play mode of the map, which is
// redrawn. 0 when the view could not show it or go back.
int ShowMapPicture(CGame& game, const std::string& name);
int EndMapPicture(CGame& game);
