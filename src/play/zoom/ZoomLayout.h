#pragma once
// The geometry of a zoom map: where a side's party or group starts, the
// rows an enemy group is set down in, and the map generated for a fight on
// a first-person map from the party's cell and its four neighbours.
#include <array>
#include <cstdint>
#include <vector>

#include "play/zoom/ZoomMapDefs.h"

struct ZoomCell {
  int x = 0, y = 0;
  bool operator==(const ZoomCell&) const = default;
};

// The start cell on side s (0 north, 1 east, 2 south, 3 west) of a W x H map.
ZoomCell SideStartCell(int width, int height, int side);

// The cells of n creatures of a group set down on side s: rows of W - 2
// (plus twice `extraPerSide` when it is not 0) around the side's start
// cell, the first row farthest into the map, offsets 0, -1, +1, -2, ...
// within a row; `back` (ZMCBACK) moves the rows back towards the edge.
// Cells may lie outside the map for a group larger than it.
std::vector<ZoomCell> ZoomGroupCells(int width, int height, int side, int n, int extraPerSide, bool back);

// A map generated for a fight on a first-person map, already turned so
// that its north edge lies in the party's facing.
struct DynamicZoomMap {
  int width = 0, height = 0;
  std::vector<uint16_t> cells;     // row by row from the north
  std::array<bool, 4> walled{};    // the sides walled off, in map sides
  uint16_t At(int x, int y) const { return cells[size_t(y) * size_t(width) + size_t(x)]; }
};

// The world tiles around the party: its own and its neighbours by world
// direction (0 north .. 3 west); a tile outside the map (no border to
// follow) is 0.
struct DynamicZoomGround {
  uint16_t centre = 0;
  std::array<uint16_t, 4> neighbours{};
};

DynamicZoomMap GenerateDynamicZoomMap(const DynamicMapDefSet& set, const DynamicZoomGround& ground, int facing);

// Whether a side of a generated map is walled off; another side prints
// "ERROR (CheckBlocked): Invalid position %d" and counts as open.
bool CheckBlocked(const DynamicZoomMap& map, int side);

// The side a party or group is put on when its own is walled off: without
// an other side (-1) the side turned by +1, -1 and 2; with one, the other's
// side turned by 2, +1 and -1, passing over its own. The first open one;
// with none open the side stays.
int DynamicZMAdjustPos(const DynamicZoomMap& map, int side, int otherSide);
