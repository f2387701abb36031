/*
 * Keeps a 32-bit pixel buffer together with two registries: the watches that follow rectangles of
 * it, and the drawing that painters still owe it. Every operation first paints the pending drawing
 * that meets the pixels it will read or write. It then changes the pixels and reports the changed
 * rectangle to the watches that meet it. A function-local list holds the canvases that have
 * pending drawing, so PaintAllCanvases can reach all of them. Painters and watches point back at
 * the canvas, and both sides clear those pointers when either one goes away.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cstring>

namespace {
// The canvases with pending drawing.
std::vector<const Canvas*>& PendingCanvases() {
  // A canvas joins this list when its first registration arrives and leaves it through Forget when
  // its registrations run out, so the list holds just the canvases that still owe drawing.
  static std::vector<const Canvas*> list;
  return list;
}
void Forget(const Canvas* canvas) {
  auto& list = PendingCanvases();
  // Erase-remove: this is a no-op when the canvas is not listed, so it can be called whenever the
  // pending list becomes empty.
  list.erase(std::remove(list.begin(), list.end(), canvas), list.end());
}
}  // namespace

// other.Pixels() paints other's pending drawing first, so the copy holds the finished picture; it
// starts with no watches and nothing pending.
Canvas::Canvas(const Canvas& other)
    : width(other.width), height(other.height), pixels_(other.Pixels()) {}

Canvas::Canvas(Canvas&& other) noexcept : width(other.width), height(other.height) {
  // Other's registrations describe drawing owed to other's pixels, so they are painted before
  // those pixels are taken. Other is left 0x0, and its watches learn that their pixels are gone.
  other.PaintPending();
  pixels_ = std::move(other.pixels_);
  other.width = other.height = 0;
  other.pixels_.clear();
  other.DamageAll();
}

Canvas& Canvas::operator=(const Canvas& other) {
  if (this != &other) {
    // Drawing owed to the old picture is done before that picture is replaced, so no painter is
    // left owing drawing to pixels that no longer exist.
    PaintPending();
    width = other.width;
    height = other.height;
    pixels_ = other.Pixels();
    DamageAll();
  }
  return *this;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
  if (this != &other) {
    PaintPending();
    other.PaintPending();
    width = other.width;
    height = other.height;
    pixels_ = std::move(other.pixels_);
    other.width = other.height = 0;
    other.pixels_.clear();
    other.DamageAll();
    DamageAll();
  }
  return *this;
}

Canvas::~Canvas() {
  // The watches outlive the canvas: they are cut loose and count as wholly damaged.
  for (CanvasWatch* watch : watches_) {
    watch->canvas_ = nullptr;
    watch->DamageWhole();
  }
  // Clears each painter's pendingOn_ so that a later PaintNow or painter destructor never reaches
  // this canvas.
  DropAllPending();
}

void Canvas::Resize(int w, int h) {
  // Pending drawing is painted before the pixels are discarded. Negative sizes become 0, and every
  // new pixel is 0.
  PaintPending();
  width = std::max(0, w);
  height = std::max(0, h);
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  DamageAll();
}

namespace {
// Clips the rectangle to the canvas; false when nothing is left.
bool ClipRect(const Canvas& canvas, int& x, int& y, int& w, int& h) {
  if (w <= 0 || h <= 0) return false;
  // Worked through on a 100x50 canvas: x=-10, y=40, w=30, h=20 gives x0=0, y0=40, x1=20, y1=50, so
  // the rectangle becomes x=0, y=40, w=20, h=10. The arithmetic is done in long so that x + w
  // cannot overflow int.
  long x0 = std::max<long>(x, 0), y0 = std::max<long>(y, 0);
  long x1 = std::min<long>(static_cast<long>(x) + w, canvas.width);
  long y1 = std::min<long>(static_cast<long>(y) + h, canvas.height);
  if (x0 >= x1 || y0 >= y1) return false;
  x = static_cast<int>(x0);
  y = static_cast<int>(y0);
  w = static_cast<int>(x1 - x0);
  h = static_cast<int>(y1 - y0);
  return true;
}
}  // namespace

void Canvas::FillRect(int x, int y, int w, int h, uint32_t colour) {
  if (!ClipRect(*this, x, y, w, h)) return;
  // Pending drawing the fill covers entirely would change nothing seen:
  // it is forgotten unpainted, and its painter learns of the fill as of any
  // drawing over its rectangle, through its watch.
  for (size_t i = 0; i < pending_.size();) {
    const Pending& p = pending_[i];
    const long px0 = std::max(p.x0, 0L), py0 = std::max(p.y0, 0L);  // the part on the canvas
    const long px1 = std::min<long>(p.x1, width), py1 = std::min<long>(p.y1, height);
    // An entry is kept when part of it lies on the canvas and that part sticks out of the fill. An
    // entry that lies wholly inside the fill or wholly off the canvas is dropped, and i stays put
    // because erase shifts the next entry into place.
    if (px0 < px1 && py0 < py1 && (px0 < x || py0 < y || px1 > x + w || py1 > y + h)) {
      ++i;
      continue;
    }
    // The painter no longer owes anything here, so its PaintNow and destructor will not look for
    // this entry.
    p.painter->pendingOn_ = nullptr;
    pending_.erase(pending_.begin() + static_cast<long>(i));
    if (pending_.empty()) Forget(this);
  }
  // What partly overlaps the fill is painted before the fill covers it, so its pixels outside the
  // fill come out as drawing at once would have left them.
  PaintPending(x, y, w, h);
  for (int row = y; row < y + h; ++row) std::fill_n(RawRow(row) + x, w, colour);
  Damage(x, y, w, h);
}

void Canvas::InvertRectTransient(int x, int y, int w, int h) {
  if (!ClipRect(*this, x, y, w, h)) return;
  PaintPending(x, y, w, h);
  for (int row = y; row < y + h; ++row) {
    uint32_t* p = RawRow(row) + x;
    // XOR with 0x00FFFFFF flips red, green and blue and leaves the top byte 0. Doing it twice
    // restores the pixel, which is how the transient use undoes it.
    for (int i = 0; i < w; ++i) p[i] ^= 0x00FFFFFFu;
  }
}

void Canvas::InvertRect(int x, int y, int w, int h) {
  if (!ClipRect(*this, x, y, w, h)) return;
  // The rectangle is already clipped, so the second clip inside changes nothing.
  InvertRectTransient(x, y, w, h);
  Damage(x, y, w, h);
}

void Canvas::MoveRect(int x, int y, int w, int h, int dx, int dy) {
  if ((dx == 0 && dy == 0) || !ClipRect(*this, x, y, w, h)) return;
  // Keep the part whose destination is inside the canvas too.
  long x0 = std::max<long>(x, -static_cast<long>(dx));
  long x1 = std::min<long>(static_cast<long>(x) + w, static_cast<long>(width) - dx);
  long y0 = std::max<long>(y, -static_cast<long>(dy));
  long y1 = std::min<long>(static_cast<long>(y) + h, static_cast<long>(height) - dy);
  if (x0 >= x1 || y0 >= y1) return;
  // What is pending at the source and at the destination is drawn first.
  PaintPending(static_cast<int>(std::min<long>(x0, x0 + dx)), static_cast<int>(std::min<long>(y0, y0 + dy)),
               static_cast<int>(x1 - x0 + std::abs(dx)), static_cast<int>(y1 - y0 + std::abs(dy)));
  const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(uint32_t);
  const int toX = static_cast<int>(x0 + dx);
  // Rows are taken in the order that reads each source row before it is
  // overwritten; memmove handles the overlap within a row.
  if (dy > 0) {
    for (long row = y1 - 1; row >= y0; --row)
      std::memmove(RawRow(static_cast<int>(row + dy)) + toX, RawRow(static_cast<int>(row)) + x0, bytes);
  } else {
    for (long row = y0; row < y1; ++row)
      std::memmove(RawRow(static_cast<int>(row + dy)) + toX, RawRow(static_cast<int>(row)) + x0, bytes);
  }
  // Only the destination is reported, because source pixels outside it keep their values.
  Damage(toX, static_cast<int>(y0 + dy), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
}

void Canvas::Damage(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const long right = static_cast<long>(x) + w, bottom = static_cast<long>(y) + h;
  for (CanvasWatch* watch : watches_) {
    // Watches with an empty rectangle are skipped. The test is a half-open overlap, so rectangles
    // that only touch do not count.
    if (watch->w_ <= 0 || watch->h_ <= 0) continue;
    if (x < static_cast<long>(watch->x_) + watch->w_ && watch->x_ < right &&
        y < static_cast<long>(watch->y_) + watch->h_ && watch->y_ < bottom)
      watch->DamagePart(x, y, right, bottom);
  }
}

// ---- pending drawing

void Canvas::SetPending(CanvasPainter* painter, int x, int y, int w, int h) {
  if (!painter || w <= 0 || h <= 0) return;
  // A painter owes drawing to one canvas at a time, because pendingOn_ holds a single canvas. What
  // it owes elsewhere is painted there first.
  if (painter->pendingOn_ && painter->pendingOn_ != this) painter->PaintNow();
  long x0 = x, y0 = y, x1 = static_cast<long>(x) + w, y1 = static_cast<long>(y) + h;
  // The new rectangle merges into the bounding box of the earlier one: (0,0)-(10,10) joined by
  // x=20, y=0, w=5, h=5 becomes (0,0)-(25,10).
  for (const Pending& p : pending_)
    if (p.painter == painter) {
      x0 = std::min(x0, p.x0), y0 = std::min(y0, p.y0);
      x1 = std::max(x1, p.x1), y1 = std::max(y1, p.y1);
    }
  // Drawing over other painters' pending drawing: theirs comes first.
  for (bool found = true; found;) {
    found = false;
    for (size_t i = 0; i < pending_.size(); ++i) {
      const Pending& p = pending_[i];
      if (p.painter != painter && p.x0 < x1 && x0 < p.x1 && p.y0 < y1 && y0 < p.y1) {
        PaintOne(i);
        found = true;
        break;
      }
    }
  }
  for (Pending& p : pending_)
    if (p.painter == painter) {
      p = {painter, x0, y0, x1, y1};
      return;
    }
  // The canvas is listed globally only on the step from no registrations to one.
  if (pending_.empty()) PendingCanvases().push_back(this);
  pending_.push_back({painter, x0, y0, x1, y1});
  painter->pendingOn_ = this;
}

void Canvas::PaintMeeting(long x, long y, long w, long h) const {
  if (w <= 0 || h <= 0) return;
  const long x1 = x + w, y1 = y + h;
  // Painting may draw through the canvas and so paint or register others:
  // look again from the start after each one.
  for (bool found = true; found;) {
    found = false;
    for (size_t i = 0; i < pending_.size(); ++i) {
      const Pending& p = pending_[i];
      if (p.x0 < x1 && x < p.x1 && p.y0 < y1 && y < p.y1) {
        PaintOne(i);
        found = true;
        break;
      }
    }
  }
}

void Canvas::PaintOne(size_t index) const {
  CanvasPainter* painter = pending_[index].painter;
  // The entry is erased before painting, so the painter's own drawing through the canvas never
  // meets its registration again.
  pending_.erase(pending_.begin() + static_cast<long>(index));
  if (pending_.empty()) Forget(this);
  painter->pendingOn_ = nullptr;
  // Painting keeps the picture that drawing at once would have left: the
  // pixels change, what the canvas shows to its readers does not.
  painter->PaintPending(const_cast<Canvas&>(*this));
}

void Canvas::DropPainter(CanvasPainter* painter) {
  // Removes the painter's entries without painting them; this is what a painter's destructor uses.
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [painter](const Pending& p) { return p.painter == painter; }),
                 pending_.end());
  if (pending_.empty()) Forget(this);
  painter->pendingOn_ = nullptr;
}

void Canvas::DropAllPending() {
  for (const Pending& p : pending_) p.painter->pendingOn_ = nullptr;
  pending_.clear();
  Forget(this);
}

void Canvas::PaintAllCanvases() {
  while (!PendingCanvases().empty()) PendingCanvases().back()->PaintPending();
}

void CanvasPainter::PaintNow() {
  // Does nothing when nothing is owed; otherwise it paints the single entry that SetPending keeps
  // per painter.
  if (!pendingOn_) return;
  Canvas* canvas = pendingOn_;
  for (size_t i = 0; i < canvas->pending_.size(); ++i)
    if (canvas->pending_[i].painter == this) {
      canvas->PaintOne(i);
      return;
    }
}

CanvasPainter::~CanvasPainter() {
  // Drawing still owed at destruction is dropped unpainted.
  if (pendingOn_) pendingOn_->DropPainter(this);
}

void Canvas::DamageAll() {
  for (CanvasWatch* watch : watches_) watch->DamageWhole();
}

CanvasWatch::~CanvasWatch() { Detach(); }

void CanvasWatch::Detach() {
  if (!canvas_) return;
  auto& list = canvas_->watches_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  canvas_ = nullptr;
}

void CanvasWatch::Follow(Canvas* canvas, int x, int y, int w, int h) {
  // Switching canvases unhooks the watch from the old one. Every Follow, even to the same
  // rectangle, marks the whole rectangle damaged.
  if (canvas != canvas_) {
    Detach();
    if (canvas) canvas->watches_.push_back(this);
    canvas_ = canvas;
  }
  x_ = x;
  y_ = y;
  w_ = w;
  h_ = h;
  DamageWhole();
}

void CanvasWatch::DamageWhole() {
  damaged_ = true;
  areaX0_ = x_;
  areaY0_ = y_;
  // Negative sizes are clamped to 0, which gives an empty area.
  areaX1_ = static_cast<long>(x_) + std::max(w_, 0);
  areaY1_ = static_cast<long>(y_) + std::max(h_, 0);
}

void CanvasWatch::DamagePart(long x0, long y0, long x1, long y1) {
  // The incoming rectangle is clipped to the followed one first.
  x0 = std::max<long>(x0, x_);
  y0 = std::max<long>(y0, y_);
  x1 = std::min<long>(x1, static_cast<long>(x_) + w_);
  y1 = std::min<long>(y1, static_cast<long>(y_) + h_);
  // With no earlier damage, or only an empty area, the clipped part replaces the area; otherwise
  // the area grows to the bounding box of both.
  if (!damaged_ || areaX0_ >= areaX1_ || areaY0_ >= areaY1_) {
    areaX0_ = x0, areaY0_ = y0, areaX1_ = x1, areaY1_ = y1;
  } else {
    areaX0_ = std::min(areaX0_, x0), areaY0_ = std::min(areaY0_, y0);
    areaX1_ = std::max(areaX1_, x1), areaY1_ = std::max(areaY1_, y1);
  }
  damaged_ = true;
}

void CanvasWatch::DamagedArea(int* x, int* y, int* w, int* h) const {
  // Painting the pending drawing first means that drawing owed to the rectangle counts as damage.
  if (canvas_) canvas_->PaintPending(x_, y_, w_, h_);
  const bool any = damaged_ && areaX0_ < areaX1_ && areaY0_ < areaY1_;
  *x = any ? static_cast<int>(areaX0_) : x_;
  *y = any ? static_cast<int>(areaY0_) : y_;
  *w = any ? static_cast<int>(areaX1_ - areaX0_) : 0;
  *h = any ? static_cast<int>(areaY1_ - areaY0_) : 0;
}
