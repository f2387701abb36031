/*
 * Computes zoom-map geometry: start cells one cell in from each side, the cells an enemy group is
 * set down in, and maps generated for first-person fights. GenerateDynamicZoomMap fills a map with
 * the centre entry's floor and paints its feature. It then uses a Painter to wall or re-floor each
 * side by the world neighbour that side faces, and records walled sides in DynamicZoomMap::walled.
 * CheckBlocked and DynamicZMAdjustPos later read those flags to move a party or group off a walled
 * side.
 */
#include "play/zoom/ZoomLayout.h"

#include "text/Output.h"

namespace {
// Wraps a side turned by a possibly negative amount into 0..3: Turned(0, -1) is ((-1 % 4) + 4) % 4
// = 3, and Turned(3, 2) is 1.
int Turned(int side, int by) { return ((side + by) % 4 + 4) % 4; }

struct Painter {
  DynamicZoomMap& m;
  void Put(int x, int y, uint16_t t) {
    // Cells outside the map are ignored, so callers may paint a square feature or a full wall line
    // without clipping it themselves.
    if (x >= 0 && y >= 0 && x < m.width && y < m.height) m.cells[size_t(y) * size_t(m.width) + size_t(x)] = t;
  }
  // The cells of an edge without its corners.
  template <class F>
  void Strip(int side, F f) {
    // Sides 0 and 2 run along the top and bottom rows, sides 1 and 3 along the right and left
    // columns; corners are skipped because the generator sets them to the wall tile on its own.
    if (side == 0 || side == 2)
      for (int x = 1; x < m.width - 1; ++x) f(x, side == 0 ? 0 : m.height - 1);
    else
      for (int y = 1; y < m.height - 1; ++y) f(side == 3 ? 0 : m.width - 1, y);
  }
  ZoomCell EdgeMiddle(int side) const {
    switch (side) {
      case 0: return {m.width / 2, 0};
      case 1: return {m.width - 1, m.height / 2};
      case 2: return {m.width / 2, m.height - 1};
      default: return {0, m.height / 2};
    }
  }
  void Wall(int side, uint16_t wall, uint16_t feature) {
    Strip(side, [&](int x, int y) { Put(x, y, wall); });
    ZoomCell c = EdgeMiddle(side);
    Put(c.x, c.y, feature);
    m.walled[size_t(side)] = true;
  }
};

uint16_t FloorOf(const DynamicMapDefSet& set, const DynamicMapDef* d) {
  return d && d->floor ? d->floor : set.floorTile;
}
}  // namespace

ZoomCell SideStartCell(int w, int h, int side) {
  switch (side) {
    case 0: return {w / 2, 1};
    case 1: return {w - 2, h / 2};
    case 2: return {w / 2, h - 2};
    default: return {1, h / 2};
  }
}

std::vector<ZoomCell> ZoomGroupCells(int w, int h, int side, int n, int extraPerSide, bool back) {
  std::vector<ZoomCell> out;
  if (n <= 0) return out;
  int perRow = w - 2 + (extraPerSide ? 2 * extraPerSide : 0);
  if (perRow < 1) perRow = 1;
  const int rows = (n - 1) / perRow + 1;
  ZoomCell start = SideStartCell(w, h, side);
  // With `back` the start row is lowered by rows - 1, stopping at 0: on side 0 with three rows,
  // start.y 1 becomes 0, so the rows fill y 2, 1, 0 instead of 3, 2, 1.
  if (back) start.y = start.y < rows - 1 ? 0 : start.y - (rows - 1);
  int f = rows - 1, g = 0, l = 1;
  out.reserve(size_t(n));
  for (int k = 0; k < n; ++k) {
    switch (side) {
      case 0: out.push_back({start.x + g, start.y + f}); break;
      case 1: out.push_back({start.x - f, start.y + g}); break;
      case 2: out.push_back({start.x - g, start.y - f}); break;
      default: out.push_back({start.x + f, start.y - g}); break;
    }
    // Within a row the offsets run 0, -1, +1, -2, ...; the sign follows the overall index k, so
    // with an odd row length the next row begins 0, +1, -1. A full row resets the offset and moves
    // one row nearer the side.
    if (l < perRow) {
      g = (k + 1) % 2 ? g - l : g + l;
      ++l;
    } else {
      g = 0, l = 1, --f;
    }
  }
  return out;
}

DynamicZoomMap GenerateDynamicZoomMap(const DynamicMapDefSet& set, const DynamicZoomGround& ground, int facing) {
  DynamicZoomMap m;
  m.width = set.width, m.height = set.height;
  const DynamicMapDef* d = set.Find(ground.centre);
  const uint16_t floor = FloorOf(set, d);
  m.cells.assign(size_t(m.width) * size_t(m.height), floor);
  Painter p{m};
  p.Put(0, 0, set.wallTile);
  p.Put(m.width - 1, 0, set.wallTile);
  p.Put(0, m.height - 1, set.wallTile);
  p.Put(m.width - 1, m.height - 1, set.wallTile);
  const int cx = m.width / 2, cy = m.height / 2;
  if (d && d->featureType == DynFeatureMiddle) p.Put(cx, cy, d->featureTile);
  if (d && d->featureType == DynFeatureSquare) {
    const int s = d->featureSize;
    for (int y = cy - s < 0 ? 0 : cy - s; y <= cy + s; ++y)
      for (int x = cx - s < 0 ? 0 : cx - s; x <= cx + s; ++x) p.Put(x, y, d->featureTile);
  }
  // Map side i looks at the world neighbour in direction facing + i.
  std::array<const DynamicMapDef*, 4> near{};
  std::array<bool, 4> solid{};
  int solidCount = 0;
  for (int i = 0; i < 4; ++i) {
    const DynamicMapDef* n = set.Find(ground.neighbours[size_t(Turned(facing, i))]);
    near[size_t(i)] = n;
    if (n && n->Solid()) {
      p.Wall(i, set.wallTile, n->featureTile);
      solid[size_t(i)] = true, ++solidCount;
    } else if (uint16_t edge = FloorOf(set, n); edge != floor) {
      p.Strip(i, [&](int x, int y) { p.Put(x, y, edge); });
    }
  }
  if (!d || d->featureType != DynFeatureCorridor) return m;
  // Exactly two solid opposite neighbours turn a corridor into a wall line across the middle with
  // the centre's feature tile in the middle cell; otherwise each side facing nothing, a middle
  // feature or a square feature is walled with the centre's feature tile.
  if (solidCount == 2 && solid[1] && solid[3]) {
    for (int x = 0; x < m.width; ++x) p.Put(x, cy, set.wallTile);
    p.Put(cx, cy, d->featureTile);
    m.walled[1] = m.walled[3] = true;
  } else if (solidCount == 2 && solid[0] && solid[2]) {
    for (int y = 0; y < m.height; ++y) p.Put(cx, y, set.wallTile);
    p.Put(cx, cy, d->featureTile);
    m.walled[0] = m.walled[2] = true;
  } else {
    for (int i = 0; i < 4; ++i) {
      const DynamicMapDef* n = near[size_t(i)];
      if (!n || n->featureType == DynFeatureMiddle || n->featureType == DynFeatureSquare)
        p.Wall(i, set.wallTile, d->featureTile);
    }
  }
  return m;
}

bool CheckBlocked(const DynamicZoomMap& map, int side) {
  if (side < 0 || side > 3) {
    PrintLine("ERROR (CheckBlocked): Invalid position %d", side);
    return false;
  }
  return map.walled[size_t(side)];
}

int DynamicZMAdjustPos(const DynamicZoomMap& map, int side, int otherSide) {
  if (!CheckBlocked(map, side)) return side;
  const int base = otherSide < 0 ? side : otherSide;
  // Without another side, a walled side 0 tries 1, 3, then 2; with other side 1 it tries 3, then
  // 2, and passes over 0 because that is the side itself.
  const int turns[2][3] = {{1, -1, 2}, {2, 1, -1}};
  for (int by : turns[otherSide < 0 ? 0 : 1]) {
    const int candidate = Turned(base, by);
    if (candidate == side) continue;
    if (!CheckBlocked(map, candidate)) return candidate;
  }
  return side;
}
