// Marks over view cells, drawn cell effects and the ring order.
#include "graphics/TileEffects.h"

#include <gtest/gtest.h>

#include "OverheadFixture.h"

namespace {

constexpr int S = 6;  // frame side
constexpr uint32_t White = 0xFFFFFF, Grey = 0x7F7F7F;

// A 6 x 6 frame of one colour (0x00RRGGBB).
uint8_t* SolidFrame(uint32_t rgb) {
  auto* b = new uint8_t[S * S * 4];
  for (int i = 0; i < S * S; ++i) {
    b[4 * i] = uint8_t(rgb);
    b[4 * i + 1] = uint8_t(rgb >> 8);
    b[4 * i + 2] = uint8_t(rgb >> 16);
    b[4 * i + 3] = 0;
  }
  return b;
}

class TileEffects : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    ASSERT_EQ(frames.Init(S, S, 4, 16, 0), 1);
    ASSERT_EQ(frames.AddNext(1, SolidFrame(0x102030)), 1);  // grass
    ASSERT_EQ(frames.AddNext(2, SolidFrame(White)), 1);     // snow
    ASSERT_EQ(frames.AddNext(3, SolidFrame(0x400000)), 1);  // water, animated with 4
    ASSERT_EQ(frames.AddNext(4, SolidFrame(0x500000)), 1);
    ASSERT_EQ(frames.AddNext(9, SolidFrame(0x00FF00)), 1);  // an effect frame
    AddTile(1, {1});
    AddTile(2, {2});
    AddTile(3, {3, 4});
    // Row 0: grass, snow, water; row 1: grass, empty, grass.
    ASSERT_EQ(map.cells.Init(3, 2, 2), 1);
    const uint16_t ids[6] = {1, 2, 3, 1, 0, 1};
    for (int i = 0; i < 6; ++i) map.SetTile(i % 3, i / 3, ids[i]);
    map.startX = 1;
    map.startY = 1;
    ASSERT_EQ(d.Init(0, 0, 3, 3, 1), 1);
    ASSERT_EQ(d.SetSets(&tiles, &frames), 1);
    ASSERT_EQ(d.SetMap(&map), 1);
    ASSERT_EQ(d.SetViewPos(1, 0), 1);  // view row 1 is map row 0
    ASSERT_EQ(d.CreateSTMap(), 1);
    ASSERT_EQ(d.CreateSFMap(), 1);
    ASSERT_EQ(ShowView(d), 1);
  }
  // The window pixel at (x, line) of a cell; line 0 is the frame's bottom.
  uint32_t At(int col, int row, int x, int line) { return Window().At(col * S + x, row * S + (S - 1 - line)); }
  bool Bordered(int col, int row, uint32_t border, uint32_t inside) {
    for (int i = 0; i < S; ++i)
      if (At(col, row, i, 0) != border || At(col, row, i, S - 1) != border || At(col, row, 0, i) != border ||
          At(col, row, S - 1, i) != border)
        return false;
    return At(col, row, 1, 3) == inside;
  }
  CMDisplay d;
};

TEST_F(TileEffects, OneCellAtATimeAndNothingLeftAfterClearing) {
  TileMarker m;
  ASSERT_EQ(m.Init(&d), 1);
  ASSERT_EQ(m.MarkCell(0, 1, MarkBorder, nullptr), 1);
  EXPECT_TRUE(Bordered(0, 1, White, 0x102030));
  // The empty cell shows the mark on black; the grass cell is itself again.
  ASSERT_EQ(m.MarkCell(1, 2, MarkBorderDiagonals, nullptr), 1);
  EXPECT_TRUE(Bordered(1, 2, White, 0));
  EXPECT_EQ(At(1, 2, 2, 2), White);  // a diagonal
  EXPECT_EQ(At(0, 1, 0, 0), 0x102030u);
  // An animated cell keeps its mark across animation ticks.
  ASSERT_EQ(m.MarkCell(2, 1, MarkCross, nullptr), 1);
  ASSERT_EQ(d.AnimationTick(0), 1);
  EXPECT_EQ(At(2, 1, 0, 0), 0x500000u);
  EXPECT_EQ(At(2, 1, S / 2, S / 2), White);
  ASSERT_EQ(m.ClearMarks(), 1);
  EXPECT_FALSE(d.HasPatch());
  ASSERT_EQ(d.AnimationTick(0), 1);
  EXPECT_EQ(At(0, 1, 0, 0), 0x102030u);
  EXPECT_EQ(At(1, 2, 0, 0), 0u);
  EXPECT_EQ(At(1, 2, 2, 2), 0u);
  EXPECT_EQ(At(2, 1, S / 2, S / 2), 0x400000u);
}

TEST_F(TileEffects, GreyOnWhiteTilesAndReuseOfMarkedFrames) {
  TileMarker m;
  m.Init(&d);
  MarkParams p;
  p.greyOnLight = 1;
  ASSERT_EQ(m.MarkCell(1, 1, MarkBorder, &p), 1);
  EXPECT_TRUE(Bordered(1, 1, Grey, White));
  ASSERT_EQ(m.MarkCell(0, 1, MarkBorder, &p), 1);
  EXPECT_TRUE(Bordered(0, 1, White, 0x102030));
  // The same tile and mark again: the marked copies are reused (the frame
  // changed underneath is not seen) unless reuse is 0.
  d.GetFrameSet()->Get(1)[0] = 0x77;
  ASSERT_EQ(m.MarkCell(2, 2, MarkBorder, &p), 1);
  EXPECT_EQ(At(2, 2, 2, 3), 0x102030u);
  p.reuse = 0;
  ASSERT_EQ(m.MarkCell(2, 2, MarkBorder, &p), 1);
  EXPECT_EQ(At(2, 2, 0, 0), White);
  m.ClearMarks();
}

TEST_F(TileEffects, MarkAllLaysAFrameOverEveryCell) {
  TileMarker m;
  m.Init(&d);
  MarkParams p;
  p.frameID = 9;
  p.red = p.green = p.blue = 0;  // black is transparent
  ASSERT_EQ(m.MarkAll(MarkOverlay, &p), 1);
  EXPECT_EQ(At(0, 1, 3, 3), 0x00FF00u);
  EXPECT_EQ(At(1, 2, 3, 3), 0x00FF00u);  // the empty cell too
  p.skipEmpty = 1;
  ASSERT_EQ(m.MarkAll(MarkOverlay, &p), 1);
  EXPECT_EQ(At(1, 2, 3, 3), 0u);
  EXPECT_EQ(At(2, 1, 3, 3), 0x00FF00u);
  ASSERT_EQ(m.ClearMarks(), 1);
  EXPECT_EQ(At(0, 1, 3, 3), 0x102030u);
}

TEST_F(TileEffects, CellFXTypesAndPosts) {
  d.SetAnimate(true);
  {
    CellFX fx;
    ASSERT_EQ(fx.Init(&d), 1);
    EXPECT_FALSE(d.Animate());
    uint8_t figure[S * S * 4] = {};  // a white figure (one element) on black
    figure[4 * (2 * S + 3)] = figure[4 * (2 * S + 3) + 1] = figure[4 * (2 * S + 3) + 2] = 255;
    auto px = [&fx](int x, int y) {
      const uint8_t* p = fx.Buffer().ElementPtr(x, y);
      return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    fx.SetType(3);  // the figure on red
    fx.SetColour(255, 0, 0);
    ASSERT_EQ(fx.Prepare(figure), 1);
    EXPECT_EQ(px(0, 0), 0xFF0000u);
    EXPECT_EQ(px(3, 2), White);
    fx.SetType(1);  // the negative silhouette: a black figure on white
    ASSERT_EQ(fx.Prepare(figure), 1);
    EXPECT_EQ(px(0, 0), White);
    EXPECT_EQ(px(3, 2), 0u);
    fx.SetType(5);  // dots on odd columns of odd rows
    fx.SetColour(0, 0, 255);
    ASSERT_EQ(fx.Prepare(figure), 1);
    EXPECT_EQ(px(1, 1), 0x0000FFu);
    EXPECT_EQ(px(1, 0), 0u);
    EXPECT_EQ(px(2, 1), 0u);
    fx.SetType(2);  // a white disc on black, black where the figure is
    ASSERT_EQ(fx.Prepare(figure), 1);
    EXPECT_EQ(px(0, 0), 0u);
    EXPECT_EQ(px(2, 3), White);
    EXPECT_EQ(px(3, 2), 0u);
    fx.SetType(6);  // frame 9 over the figure: missing frames fail
    fx.SetFrameID(7);
    EXPECT_EQ(fx.Prepare(figure), 0);
    fx.SetFrameID(9);
    ASSERT_EQ(fx.Prepare(figure), 1);
    EXPECT_EQ(px(0, 0), 0x00FF00u);
    ASSERT_EQ(fx.DrawAt(0, 1), 1);
    EXPECT_EQ(At(0, 1, 0, 0), 0x00FF00u);
  }
  EXPECT_TRUE(d.Animate());  // given back by the object's end
}

TEST(Disc, RoundInASquareAndStretchedInARectangle) {
  CBArray f;
  ASSERT_EQ(f.Init(8, 8, 4), 1);
  DrawDisc(f);
  auto on = [&f](int x, int y) { return f.ElementPtr(x, y)[0] == 255; };
  EXPECT_FALSE(on(0, 0));
  EXPECT_FALSE(on(7, 7));
  EXPECT_TRUE(on(3, 3) && on(4, 4) && on(0, 3) && on(3, 0) && on(7, 4) && on(4, 7));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(on(x, y), on(7 - x, y)) << x << " " << y;
  CBArray wide;
  ASSERT_EQ(wide.Init(12, 8, 4), 1);
  DrawDisc(wide);
  auto wideOn = [&wide](int x, int y) { return wide.ElementPtr(x, y)[0] == 255; };
  EXPECT_TRUE(wideOn(5, 0) && wideOn(6, 7));  // the band in the middle is full height
  EXPECT_FALSE(wideOn(0, 0));
  EXPECT_TRUE(wideOn(0, 4) && wideOn(11, 3));
}

TEST(Rings, FirstThreeRingsInTheirOrder) {
  using V = std::vector<std::pair<int, int>>;
  EXPECT_EQ(RingCells(1), (V{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}));
  EXPECT_EQ(RingCells(2), (V{{-1, -2}, {0, -2}, {1, -2}, {2, -1}, {2, 0}, {2, 1}, {1, 2}, {0, 2}, {-1, 2},
                             {-2, 1}, {-2, 0}, {-2, -1}}));
  EXPECT_EQ(RingCells(3), (V{{-2, -2}, {-1, -3}, {0, -3}, {1, -3}, {2, -2}, {3, -1}, {3, 0}, {3, 1}, {2, 2},
                             {1, 3}, {0, 3}, {-1, 3}, {-2, 2}, {-3, 1}, {-3, 0}, {-3, -1}}));
  EXPECT_TRUE(RingCells(0).empty());
}

}  // namespace
