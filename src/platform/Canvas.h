#pragma once
// The window's picture: a software canvas of 32-bit pixels, rows top-down.
// A pixel's bytes in memory are blue, green, red, 0 (as uint32_t: 0x00RRGGBB).
//
// Damage: a CanvasWatch follows one rectangle of a canvas and learns when
// anything draws into it. The drawing operations of the canvas report what
// they change by themselves; code that writes pixels through Row() or
// Pixels() calls Damage() for the rectangle it wrote.
//
// Pending drawing: a CanvasPainter (a display) may register the drawing it
// owes a rectangle instead of drawing at once, and draws it when anything
// else touches those pixels: every drawing operation, Row(), At(), Pixels()
// and copies of the canvas paint the pending drawing they meet first, so
// whoever looks at or draws over the pixels sees exactly what drawing at once
// would have left. Pending drawing never overlaps another painter's: a
// painter that registers a rectangle first makes the others there paint.
#include <cstddef>
#include <cstdint>
#include <vector>

class CanvasPainter;
class CanvasWatch;

struct Canvas {
  int width = 0;
  int height = 0;

  Canvas() = default;
  // Copies and moves take the picture, never the watches: a watch stays on
  // the canvas it was put on, and learns that its pixels were replaced.
  Canvas(const Canvas& other);
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(const Canvas& other);
  Canvas& operator=(Canvas&& other) noexcept;
  ~Canvas();

  void Resize(int w, int h);
  // Row y and the whole picture (width * height, row 0 at the top), with
  // the pending drawing there painted.
  uint32_t* Row(int y) {
    PaintRows(y, 1);
    return pixels_.data() + static_cast<size_t>(y) * width;
  }
  const uint32_t* Row(int y) const {
    PaintRows(y, 1);
    return pixels_.data() + static_cast<size_t>(y) * width;
  }
  uint32_t At(int x, int y) const { return Row(y)[x]; }
  std::vector<uint32_t>& Pixels() {
    PaintPending();
    return pixels_;
  }
  const std::vector<uint32_t>& Pixels() const {
    PaintPending();
    return pixels_;
  }
  // Clipped to the canvas.
  void FillRect(int x, int y, int w, int h, uint32_t colour);
  void InvertRect(int x, int y, int w, int h);
  // Inverts without reporting damage: only for a change that is undone
  // before anything else draws (the caret put into an upload of the picture).
  void InvertRectTransient(int x, int y, int w, int h);
  // Moves the pixels of the rectangle by (dx, dy), as far as both the source
  // and the destination pixel lie inside the canvas. Pixels of the source
  // that the moved rectangle does not cover keep their values.
  void MoveRect(int x, int y, int w, int h, int dx, int dy);
  // Marks every watch whose rectangle meets this one.
  void Damage(int x, int y, int w, int h);

  // Registers drawing `painter` owes the rectangle, to be done by its
  // PaintPending when the pixels are needed; the rectangle joins the one it
  // registered before. Other painters' pending drawing there is painted now.
  void SetPending(CanvasPainter* painter, int x, int y, int w, int h);
  bool HasPending() const { return !pending_.empty(); }
  // Paints every pending drawing, or the drawing that meets the rectangle.
  void PaintPending() const {
    while (!pending_.empty()) PaintOne(0);
  }
  void PaintPending(int x, int y, int w, int h) const {
    if (!pending_.empty()) PaintMeeting(x, y, w, h);
  }
  // Paints the pending drawing of every canvas (before something the
  // pending drawing reads from changes).
  static void PaintAllCanvases();

 private:
  friend class CanvasPainter;
  friend class CanvasWatch;
  struct Pending {
    CanvasPainter* painter;
    long x0, y0, x1, y1;
  };
  void DamageAll();
  uint32_t* RawRow(int y) { return pixels_.data() + static_cast<size_t>(y) * width; }
  void PaintRows(int y, int h) const {
    if (!pending_.empty()) PaintMeeting(0, y, width, h);
  }
  void PaintMeeting(long x, long y, long w, long h) const;
  void PaintOne(size_t index) const;
  void DropPainter(CanvasPainter* painter);
  void DropAllPending();
  std::vector<uint32_t> pixels_;  // width * height, row 0 at the top
  std::vector<CanvasWatch*> watches_;
  mutable std::vector<Pending> pending_;
};

// A display that draws into a canvas at paint time. The canvas calls
// PaintPending once for each registration, after forgetting it, so the
// painter may draw through the canvas's own operations. A painter that goes
// away, or whose drawing would read state it is about to change, calls
// PaintNow first; the canvas and the painter may be destroyed in either
// order (a gone canvas forgets what was pending on it). A painter that
// follows its rectangle with a CanvasWatch registers the whole rectangle:
// others then draw there only after it painted, so the damage its watch
// holds after a paint is theirs.
class CanvasPainter {
 public:
  CanvasPainter() = default;
  CanvasPainter(const CanvasPainter&) = delete;
  CanvasPainter& operator=(const CanvasPainter&) = delete;
  virtual void PaintPending(Canvas& canvas) = 0;
  // The canvas the painter owes drawing to, or null.
  Canvas* PendingCanvas() const { return pendingOn_; }
  void PaintNow();

 protected:
  ~CanvasPainter();

 private:
  friend struct Canvas;
  Canvas* pendingOn_ = nullptr;
};

// Follows one rectangle of a canvas. Damaged() tells whether anything drew
// into it since the watch was put there or last cleared. The canvas and the
// watch may be destroyed in either order: a watch whose canvas is gone
// follows nothing and counts as damaged.
class CanvasWatch {
 public:
  CanvasWatch() = default;
  ~CanvasWatch();
  CanvasWatch(const CanvasWatch&) = delete;
  CanvasWatch& operator=(const CanvasWatch&) = delete;

  // Starts following the rectangle on `canvas` (null: follows nothing). A
  // new watch counts as damaged until cleared.
  void Follow(Canvas* canvas, int x, int y, int w, int h);
  bool Follows(const Canvas* canvas, int x, int y, int w, int h) const {
    return canvas_ && canvas_ == canvas && x_ == x && y_ == y && w_ == w && h_ == h;
  }
  // Both paint the pending drawing over the rectangle first: it counts as
  // drawn once someone asks.
  bool Damaged() const {
    if (canvas_) canvas_->PaintPending(x_, y_, w_, h_);
    return damaged_;
  }
  // The smallest rectangle holding every part of the followed rectangle
  // drawn into since the last Clear; all of it when the watch counts as
  // damaged for another reason (new, its canvas replaced or gone). Empty
  // (w = h = 0) when not damaged.
  void DamagedArea(int* x, int* y, int* w, int* h) const;
  void Clear() {
    damaged_ = canvas_ == nullptr;
    if (damaged_) DamageWhole();
    else areaX0_ = areaY0_ = areaX1_ = areaY1_ = 0;
  }

 private:
  friend struct Canvas;
  void Detach();
  void DamageWhole();
  // Adds the part of the rectangle [x0, x1) x [y0, y1) inside the followed one.
  void DamagePart(long x0, long y0, long x1, long y1);
  Canvas* canvas_ = nullptr;
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  bool damaged_ = true;
  long areaX0_ = 0, areaY0_ = 0, areaX1_ = 0, areaY1_ = 0;
};

inline constexpr uint32_t RgbPixel(uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
}
