#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {
Canvas Numbered(int w, int h) {
  Canvas c;
  c.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.Row(y)[x] = static_cast<uint32_t>(1000 + y * 100 + x);
  return c;
}
}  // namespace

TEST(Canvas, MoveRectMovesWhatLiesInsideTheCanvasBothWays) {
  const struct {
    int x, y, w, h, dx, dy;
  } cases[] = {
      {1, 2, 6, 5, 0, -1},    // up by one row, overlapping
      {1, 1, 6, 5, 0, 2},     // down, overlapping
      {2, 1, 5, 4, -2, 0},    // left within the rows
      {0, 0, 5, 4, 3, 1},     // right and down
      {-3, -2, 8, 6, 2, 1},   // source partly off the canvas
      {4, 3, 6, 6, 0, -2},    // source hanging off the bottom right
      {0, 0, 9, 7, 0, -9},    // destination wholly off the canvas
      {0, 0, 9, 7, 0, 0},     // no move
      {2, 2, 0, 3, 0, -1},    // empty
  };
  for (const auto& c : cases) {
    Canvas canvas = Numbered(9, 7);
    const Canvas before = canvas;
    canvas.MoveRect(c.x, c.y, c.w, c.h, c.dx, c.dy);
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 9; ++x) {
        // The pixel comes from (x - dx, y - dy) when that lies in the
        // rectangle and on the canvas; otherwise it keeps its value.
        int sx = x - c.dx, sy = y - c.dy;
        bool moved = sx >= c.x && sy >= c.y && sx < c.x + c.w && sy < c.y + c.h && sx >= 0 &&
                     sy >= 0 && sx < 9 && sy < 7;
        uint32_t want = moved ? before.At(sx, sy) : before.At(x, y);
        ASSERT_EQ(canvas.At(x, y), want)
            << "case " << c.x << "," << c.y << " " << c.w << "x" << c.h << " by " << c.dx << ","
            << c.dy << " at " << x << "," << y;
      }
    }
  }
}

TEST(CanvasWatch, LearnsOfEveryDrawingThatMeetsItsRectangle) {
  Canvas canvas = Numbered(20, 10);
  CanvasWatch watch;
  EXPECT_TRUE(watch.Damaged());  // following nothing
  watch.Follow(&canvas, 5, 2, 6, 4);  // x 5..10, y 2..5
  EXPECT_TRUE(watch.Damaged());       // new: nothing known yet
  watch.Clear();
  EXPECT_FALSE(watch.Damaged());

  const struct {
    const char* what;
    void (*draw)(Canvas&);
    bool damages;
  } cases[] = {
      {"fill beside", [](Canvas& c) { c.FillRect(0, 0, 5, 10, 1); }, false},
      {"fill below", [](Canvas& c) { c.FillRect(5, 6, 6, 4, 1); }, false},
      {"fill over one corner pixel", [](Canvas& c) { c.FillRect(10, 5, 3, 3, 1); }, true},
      {"invert inside", [](Canvas& c) { c.InvertRect(6, 3, 1, 1); }, true},
      {"invert undone before anyone looks", [](Canvas& c) { c.InvertRectTransient(6, 3, 2, 2); },
       false},
      {"move into it", [](Canvas& c) { c.MoveRect(0, 0, 4, 4, 6, 0); }, true},
      {"move out of it", [](Canvas& c) { c.MoveRect(5, 2, 2, 2, -5, 4); }, false},
      {"reported direct writes", [](Canvas& c) { c.Damage(8, 0, 1, 3); }, true},
      {"resize", [](Canvas& c) { c.Resize(c.width, c.height); }, true},
      {"assigned a picture", [](Canvas& c) { c = Numbered(20, 10); }, true},
  };
  for (const auto& c : cases) {
    watch.Clear();
    c.draw(canvas);
    EXPECT_EQ(watch.Damaged(), c.damages) << c.what;
  }
  // Another watch elsewhere on the same canvas is told only of its own area.
  CanvasWatch other;
  other.Follow(&canvas, 0, 0, 4, 4);
  watch.Clear();
  other.Clear();
  canvas.FillRect(0, 0, 1, 1, 7);
  EXPECT_FALSE(watch.Damaged());
  EXPECT_TRUE(other.Damaged());
  // A copy of the canvas has no watches; drawing on it tells nobody.
  Canvas copy = canvas;
  watch.Clear();
  copy.FillRect(0, 0, 20, 10, 3);
  EXPECT_FALSE(watch.Damaged());
}

TEST(CanvasWatch, DamagedAreaHoldsEveryDrawingSinceTheLastClearInsideItsRectangle) {
  Canvas canvas = Numbered(20, 10);
  CanvasWatch watch;
  watch.Follow(&canvas, 5, 2, 6, 4);  // x 5..10, y 2..5
  struct Area {
    int x, y, w, h;
    bool operator==(const Area&) const = default;
  };
  auto area = [&] {
    Area a{};
    watch.DamagedArea(&a.x, &a.y, &a.w, &a.h);
    return a;
  };
  EXPECT_EQ(area(), (Area{5, 2, 6, 4}));  // new: all of it
  watch.Clear();
  EXPECT_EQ(area().w, 0);
  canvas.FillRect(0, 3, 6, 1, 1);   // reaches column 5 of row 3
  canvas.Damage(9, 5, 8, 8);        // from (9, 5) on, clipped to the rectangle
  canvas.FillRect(0, 0, 4, 10, 1);  // beside it: no part
  EXPECT_EQ(area(), (Area{5, 3, 6, 3}));
  watch.Clear();
  canvas.Resize(20, 10);
  EXPECT_EQ(area(), (Area{5, 2, 6, 4}));
}

TEST(CanvasWatch, CanvasAndWatchMayGoInEitherOrder) {
  auto canvas = std::make_unique<Canvas>(Numbered(8, 8));
  {
    CanvasWatch early;
    early.Follow(canvas.get(), 0, 0, 8, 8);
  }  // the canvas forgets it
  canvas->FillRect(0, 0, 8, 8, 1);
  CanvasWatch watch;
  watch.Follow(canvas.get(), 0, 0, 8, 8);
  watch.Clear();
  canvas.reset();
  EXPECT_TRUE(watch.Damaged());
  EXPECT_FALSE(watch.Follows(nullptr, 0, 0, 8, 8));
  watch.Clear();
  EXPECT_TRUE(watch.Damaged());  // following nothing stays damaged
}

namespace {
// Shows a numbered pattern in its rectangle: drawn at once into `eager`,
// and as pending drawing into `lazy`.
struct PatternPainter : CanvasPainter {
  PatternPainter(int x, int y, int w, int h) : x(x), y(y), w(w), h(h) {}
  ~PatternPainter() { PaintNow(); }
  void Show(Canvas& eager, Canvas& lazy, uint32_t value) {
    shown = value;
    Draw(eager);
    lazy.SetPending(this, x, y, w, h);
  }
  void Draw(Canvas& canvas) {
    for (int row = std::max(y, 0); row < std::min(y + h, canvas.height); ++row)
      for (int col = std::max(x, 0); col < std::min(x + w, canvas.width); ++col)
        canvas.Row(row)[col] = shown * 977 + static_cast<uint32_t>(row * 31 + col);
    canvas.Damage(x, y, w, h);
  }
  void PaintPending(Canvas& canvas) override {
    ++paints;
    Draw(canvas);
  }
  int x, y, w, h;
  uint32_t shown = 0;
  int paints = 0;
};
}  // namespace

// Two canvases take the same random operations, one with the painters'
// drawing done at once and one with it pending: every look at the pixels
// (a read, a copy, a comparison) sees the same picture.
TEST(CanvasPainter, PendingDrawingLooksLikeDrawingAtOnce) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    uint32_t r = seed * 2654435761u;
    auto next = [&r](uint32_t n) {
      r = r * 1103515245u + 12345u;
      return (r >> 16) % n;
    };
    Canvas eager = Numbered(24, 18), lazy = Numbered(24, 18);
    PatternPainter a(2, 1, 10, 8), b(9, 6, 12, 9), c(-3, 12, 9, 9);  // b meets a, c hangs off
    PatternPainter* painters[] = {&a, &b, &c};
    for (int step = 0; step < 200; ++step) {
      const int x = static_cast<int>(next(26)) - 2, y = static_cast<int>(next(20)) - 2;
      const int w = static_cast<int>(next(12)), h = static_cast<int>(next(10));
      const uint32_t colour = next(1u << 24);
      switch (next(9)) {
        case 0:
        case 1:
        case 2: painters[next(3)]->Show(eager, lazy, colour); break;
        case 3:
          if (next(4) == 0) {  // over everything pending: dropped unpainted
            eager.FillRect(-1, 0, 26, 18, colour);
            lazy.FillRect(-1, 0, 26, 18, colour);
          } else {
            eager.FillRect(x, y, w, h, colour);
            lazy.FillRect(x, y, w, h, colour);
          }
          break;
        case 4:
          eager.InvertRect(x, y, w, h);
          lazy.InvertRect(x, y, w, h);
          break;
        case 5: {
          const int dx = static_cast<int>(next(7)) - 3, dy = static_cast<int>(next(7)) - 3;
          eager.MoveRect(x, y, w, h, dx, dy);
          lazy.MoveRect(x, y, w, h, dx, dy);
          break;
        }
        case 6:
          if (y >= 0 && y < 18 && x >= 0 && x < 24) {
            eager.Row(y)[x] = colour;
            lazy.Row(y)[x] = colour;
          }
          break;
        case 7:
          if (y >= 0 && y < 18 && x >= 0 && x < 24) {
            ASSERT_EQ(lazy.At(x, y), eager.At(x, y)) << "seed " << seed << " step " << step;
          }
          break;
        default: {
          const Canvas copy = lazy;  // a copy takes the painted picture
          ASSERT_EQ(copy.Pixels(), eager.Pixels()) << "seed " << seed << " step " << step;
        }
      }
    }
    EXPECT_EQ(lazy.Pixels(), eager.Pixels()) << "seed " << seed;
    EXPECT_FALSE(lazy.HasPending());
  }
}

TEST(CanvasPainter, PaintsOnlyWhenLookedAtAndSurvivesEitherGoingFirst) {
  Canvas eager = Numbered(16, 16), lazy = Numbered(16, 16);
  PatternPainter p(0, 0, 8, 8);
  for (uint32_t v = 1; v <= 5; ++v) p.Show(eager, lazy, v);
  lazy.FillRect(8, 8, 8, 8, 7);  // elsewhere: paints nothing
  eager.FillRect(8, 8, 8, 8, 7);
  EXPECT_EQ(p.paints, 0);
  EXPECT_EQ(lazy.Pixels(), eager.Pixels());
  EXPECT_EQ(p.paints, 1);  // five pictures, the last one painted once

  // Drawing that a fill covers entirely is never painted; partly is.
  p.Show(eager, lazy, 6);
  lazy.FillRect(0, 0, 16, 8, 2);
  eager.FillRect(0, 0, 16, 8, 2);
  EXPECT_FALSE(lazy.HasPending());
  p.Show(eager, lazy, 7);
  lazy.FillRect(0, 0, 16, 7, 2);
  eager.FillRect(0, 0, 16, 7, 2);
  EXPECT_EQ(p.paints, 2);
  EXPECT_EQ(lazy.Pixels(), eager.Pixels());

  {
    PatternPainter gone(4, 4, 4, 4);
    gone.Show(eager, lazy, 9);
  }  // paints on its way out
  EXPECT_FALSE(lazy.HasPending());
  EXPECT_EQ(lazy.At(5, 5), eager.At(5, 5));

  auto owned = std::make_unique<Canvas>(Numbered(8, 8));
  p.Show(eager, *owned, 4);
  EXPECT_EQ(p.PendingCanvas(), owned.get());
  owned.reset();  // the canvas goes first: nothing is left pending
  EXPECT_EQ(p.PendingCanvas(), nullptr);
}
