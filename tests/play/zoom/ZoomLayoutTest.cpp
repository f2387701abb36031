// The geometry of zoom maps: side start cells, the rows of an enemy group,
// the generated map of a first-person fight and the sides left open in it.
#include <gtest/gtest.h>

#include "play/zoom/ZoomLayout.h"
#include "text/Output.h"

TEST(ZoomLayout, SideStartCells) {
  EXPECT_EQ(SideStartCell(9, 7, 0), (ZoomCell{4, 1}));
  EXPECT_EQ(SideStartCell(9, 7, 1), (ZoomCell{7, 3}));
  EXPECT_EQ(SideStartCell(9, 7, 2), (ZoomCell{4, 5}));
  EXPECT_EQ(SideStartCell(9, 7, 3), (ZoomCell{1, 3}));
}

TEST(ZoomLayout, GroupRowsFarthestInFirstWithAlternatingOffsets) {
  // 7 wide: rows of 5; 7 creatures make two rows, the first one farther in.
  EXPECT_EQ(ZoomGroupCells(7, 9, 0, 7, 0, false),
            (std::vector<ZoomCell>{{3, 2}, {2, 2}, {4, 2}, {1, 2}, {5, 2}, {3, 1}, {4, 1}}));
  // The same group from the south, the east and the west.
  EXPECT_EQ(ZoomGroupCells(7, 9, 2, 3, 0, false), (std::vector<ZoomCell>{{3, 7}, {4, 7}, {2, 7}}));
  EXPECT_EQ(ZoomGroupCells(7, 9, 1, 6, 0, false),
            (std::vector<ZoomCell>{{4, 4}, {4, 3}, {4, 5}, {4, 2}, {4, 6}, {5, 4}}));
  EXPECT_EQ(ZoomGroupCells(7, 9, 3, 2, 0, false), (std::vector<ZoomCell>{{1, 4}, {1, 5}}));
  // ZMCWOS widens the rows; ZMCBACK moves them back towards the edge.
  EXPECT_EQ(ZoomGroupCells(5, 9, 0, 4, 1, false).back(), (ZoomCell{0, 1}));  // one row of 5
  EXPECT_EQ(ZoomGroupCells(5, 9, 0, 4, 0, true), (std::vector<ZoomCell>{{2, 1}, {1, 1}, {3, 1}, {2, 0}}));
  EXPECT_TRUE(ZoomGroupCells(5, 9, 0, 0, 0, false).empty());
  EXPECT_EQ(ZoomGroupCells(5, 9, 0, 40, 0, false).size(), 40u);
}

namespace {
DynamicMapDefSet Set() {
  DynamicMapDefSet s;
  s.width = 9, s.height = 7, s.floorTile = 1, s.wallTile = 2;
  s.entries = {{10, 30, DynFeatureCorridor, 0, 0}, {11, 31, 0, 0, 0},  {12, 32, DynFeatureMiddle, 0, 0},
               {13, 33, DynFeatureSquare, 1, 5}, {14, 0, DynFeatureOpen, 0, 6}};
  return s;
}

std::string Rows(const DynamicZoomMap& m) {
  std::string s;
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) s += char('0' + m.At(x, y) % 10);
    s += '\n';
  }
  return s;
}
}  // namespace

TEST(ZoomLayout, CorridorBetweenSolidSidesGetsAWallAcrossTheMiddle) {
  // Facing north, solid rock east and west: the wall runs across the middle row.
  DynamicZoomMap m = GenerateDynamicZoomMap(Set(), {10, {14, 11, 14, 11}}, 0);
  EXPECT_EQ(Rows(m),
            "266666662\n"
            "211111112\n"
            "211111112\n"
            "222202222\n"
            "211111112\n"
            "211111112\n"
            "266666662\n");
  EXPECT_EQ(m.walled, (std::array<bool, 4>{false, true, false, true}));
  // Facing east the same world cell's rock lies ahead and behind.
  m = GenerateDynamicZoomMap(Set(), {10, {14, 11, 14, 11}}, 1);
  EXPECT_EQ(m.walled, (std::array<bool, 4>{true, false, true, false}));
  EXPECT_EQ(m.At(4, 1), 2);
  EXPECT_EQ(m.At(4, 3), 30);  // the corridor's feature tile in the middle
}

TEST(ZoomLayout, RoomsFeaturesAndTheSidesLeftOpen) {
  // A square of feature tiles; a solid neighbour north; unknown tiles around.
  DynamicZoomMap m = GenerateDynamicZoomMap(Set(), {13, {11, 0, 12, 99}}, 0);
  EXPECT_EQ(Rows(m),
            "222212222\n"
            "155555551\n"
            "155333551\n"
            "155333551\n"
            "155333551\n"
            "155555551\n"
            "211111112\n");
  EXPECT_TRUE(CheckBlocked(m, 0));
  EXPECT_FALSE(CheckBlocked(m, 2));
  std::string out;
  SetOutputCapture(&out);
  EXPECT_FALSE(CheckBlocked(m, 4));
  SetOutputCapture(nullptr);
  EXPECT_EQ(out, "ERROR (CheckBlocked): Invalid position 4\n");
  // The party's side is walled: +1 is the first open side; with the enemy
  // on side 2 the party tries 2 + 2 (its own, passed over), then 2 + 1.
  EXPECT_EQ(DynamicZMAdjustPos(m, 0, -1), 1);
  EXPECT_EQ(DynamicZMAdjustPos(m, 2, -1), 2);
  EXPECT_EQ(DynamicZMAdjustPos(m, 0, 2), 3);
  m.walled = {true, true, true, true};
  EXPECT_EQ(DynamicZMAdjustPos(m, 0, -1), 0);
}
