// Marks over view cells, drawn cell effects and the ring order.
#include "graphics/TileEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/BArraySet.h"
#include "graphics/OverheadDisplay.h"
#include "platform/Pixels.h"

namespace {

bool IsBlack(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
bool IsWhite(const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

// Draws a three-pixel plus centred at (w/2, h/2); arm pixels outside the frame are skipped, so a
// 1x1 frame gets only its centre.
void Cross(CBArray& f, const uint8_t* colour) {
  const int w = f.Width(), h = f.Height();
  for (int x = w / 2 - 1; x <= w / 2 + 1; ++x)
    if (f.Inside(x, h / 2)) f.SetElement(colour, x, h / 2);
  for (int y = h / 2 - 1; y <= h / 2 + 1; ++y)
    if (f.Inside(w / 2, y)) f.SetElement(colour, w / 2, y);
}

void Border(CBArray& f, const uint8_t* colour) {
  const int w = f.Width(), h = f.Height();
  f.DrawHLine(colour, 0, w - 1, 0);
  f.DrawHLine(colour, 0, w - 1, h - 1);
  f.DrawVLine(colour, 0, 0, h - 1);
  f.DrawVLine(colour, w - 1, 0, h - 1);
}

void Diagonals(CBArray& f, const uint8_t* colour) {
  f.PlotLine(colour, 0, 0, f.Width() - 1, f.Height() - 1);
  f.PlotLine(colour, 0, f.Height() - 1, f.Width() - 1, 0);
}

// A frame of the set (or the blank frame) viewed as an array.
const uint8_t* FrameOrBlank(const CBArraySet* frames, uint16_t id, const CBArray& blank) {
  // Id 0, a missing set and a missing frame all fall back to the blank frame's data.
  const uint8_t* f = frames && id ? frames->Get(id) : nullptr;
  return f ? f : blank.GetData();
}

}  // namespace

// Draws mark number `mark` in place into a frame of 4-byte pixels; empty frames and other element
// sizes are left untouched. Marks 1 and 2 outline the frame (2 adds both diagonals), 3 draws a
// cross in the parameter colour, 4 to 6 and 8 to 11 draw fixed-colour crosses, 7 overlays another
// frame, and any other number draws nothing. Without params the colour is white.
void DrawMark(CBArray& f, int mark, const MarkParams* p, const CBArraySet* frames, const CBArray& blank) {
  if (!f.HasData() || f.ElementSize() != 4) return;
  uint8_t colour[4];
  MakePixel(colour, p ? p->red : 255, p ? p->green : 255, p ? p->blue : 255);
  const int w = f.Width(), h = f.Height();
  auto crossIn = [&](uint8_t r, uint8_t g, uint8_t b) {
    uint8_t c[4];
    MakePixel(c, r, g, b);
    Cross(f, c);
  };
  switch (mark) {
    case 1:
    case 2:
      if (p && p->greyOnLight) {
        // With greyOnLight, the pixels one step in from the bottom-left and top-right corners
        // decide the border colour: mid-grey when both are white, otherwise white. Either way this
        // replaces the parameter colour.
        const bool light = f.Inside(1, h - 2) && f.Inside(w - 2, 1) && IsWhite(f.ElementPtr(1, h - 2)) &&
                           IsWhite(f.ElementPtr(w - 2, 1));
        const uint8_t v = light ? 127 : 255;
        MakePixel(colour, v, v, v);
      }
      Border(f, colour);
      if (mark == 2) Diagonals(f, colour);
      break;
    case 3: Cross(f, colour); break;
    case 4: crossIn(255, 0, 0); break;
    case 5: crossIn(0, 255, 0); break;
    case 6: crossIn(0, 0, 255); break;
    case 7: {
      CBArray over;
      // The overlay array views the chosen frame's pixels instead of copying them, and falls back
      // to the blank frame when no frame id is given; it is detached again before `over` is
      // destroyed.
      if (over.SetDims(w, h, 4) &&
          over.AttachView(const_cast<uint8_t*>(FrameOrBlank(frames, p ? p->frameID : 0, blank)))) {
        f.OverlayFrom(over, colour);
        over.Detach();
      }
      break;
    }
    case 8: crossIn(127, 127, 127); break;
    case 9: crossIn(63, 63, 63); break;
    case 10: crossIn(1, 1, 1); break;
    case 11: crossIn(0, 0, 0); break;
    default: break;
  }
}

// Returns 1 only when rendering and display both succeed; Display is not called if rendering
// fails.
int ShowView(CMDisplay& d) { return d.RenderFSBuffer() && d.Display() ? 1 : 0; }

// ---- TileMarker

TileMarker::TileMarker() {
  // Empty cells are marked through this one-frame tile; its frame id is chosen when a mark needs
  // it.
  blankTile_.SetFrameCount(1);
  blankTile_.view = TileViewPatchOnly;
}

TileMarker::~TileMarker() {
  if (marked_) ClearMarks();
}

int TileMarker::Init(CMDisplay* display) {
  if (!display) return 0;
  // Marks left on a previous display are cleared through that display before switching; attaching
  // the same display again keeps them.
  if (marked_ && display != display_) ClearMarks();
  display_ = display;
  return 1;
}

// The set copies the display's frame dimensions and has room for at least one frame. The old patch
// is detached and the old set replaced only after the new set is built, so a failed build leaves
// the current marks in place.
int TileMarker::NewFrameSet(int capacity) {
  int w = 0, h = 0, e = 0;
  if (!display_->GetFrameSet()) return 0;
  display_->GetFrameSet()->GetDims(&w, &h, &e);
  auto set = std::make_unique<CBArraySet>();
  if (!set->Init(w, h, e, std::max(1, capacity), 0)) return 0;
  // The display must not draw from the old set once it is freed.
  display_->SetPatch(nullptr, 0, 0, 0, 0, nullptr);
  tempFrames_ = std::move(set);
  return 1;
}

// Searches ids downward from 65535 for one that is absent from both the display's frame set and
// `taken`; returns 0 when none is free.
uint16_t TileMarker::FreeFrameID(const std::vector<uint16_t>& taken) const {
  const CBArraySet* frames = display_->GetFrameSet();
  for (uint16_t id = 65535; id > 0; --id)
    if ((!frames || frames->FindIndex(id) < 0) && std::find(taken.begin(), taken.end(), id) == taken.end())
      return id;
  return 0;
}

int TileMarker::AddMarkedFrames(const CTile& tile, int mark, const MarkParams* params) {
  const CBArraySet* frames = display_->GetFrameSet();
  const CBArray& blank = display_->BlankFrame();
  for (uint16_t id : tile.Frames()) {
    // A frame id shared by several tiles is copied and marked only once.
    if (tempFrames_->FindIndex(id) >= 0) continue;
    CBArray copy;
    if (!copy.Init(blank.Width(), blank.Height(), blank.ElementSize()) ||
        !copy.CopyBytes(FrameOrBlank(frames, id, blank)))
      return 0;
    DrawMark(copy, mark, params, frames, blank);
    if (!tempFrames_->AddArray(id, &copy, 0)) return 0;
  }
  return 1;
}

int TileMarker::MarkCell(int col, int row, int mark, const MarkParams* params) {
  if (!display_ || col < 0 || row < 0 || col >= display_->ViewWidth() || row >= display_->ViewHeight()) return 0;
  // The tile the cell shows without any mark.
  if (marked_) {
    display_->SetPatch(nullptr, 0, 0, 0, 0, nullptr);
    display_->CreateSFMap();
  }
  CTile* tile = display_->GetCellTile(col, row);
  if (!tile) {
    // An empty cell is marked through the blank tile, using an id that the display's frames do not
    // use.
    blankTile_.SetFrame(0, FreeFrameID({}));
    tile = &blankTile_;
  }
  // The previous marked frames are reused only when the same tile gets the same mark again and
  // params do not turn reuse off. A failed rebuild clears lastTile_, because NewFrameSet may
  // already have replaced the set, and the next call then builds anew.
  const bool reuse = tempFrames_ && tile == lastTile_ && mark == lastMark_ && (!params || params->reuse);
  if (!reuse) {
    if (!NewFrameSet(tile->FrameCount()) || !AddMarkedFrames(*tile, mark, params)) {
      lastTile_ = nullptr;
      return 0;
    }
    lastTile_ = tile;
    lastMark_ = mark;
  }
  patchTiles_.assign(1, tile);
  // The patch covers only the cell (col, row); the display is given patchTiles_'s storage.
  if (!display_->SetPatch(patchTiles_.data(), col, row, col, row, tempFrames_.get())) return 0;
  marked_ = true;
  lastCol_ = col;
  lastRow_ = row;
  // marked_ is set before the rebuild, so a later failure still leaves a patch that the next mark
  // or ClearMarks removes.
  if (!display_->CreateSFMap() || !display_->ApplyPatch()) return 0;
  return ShowView(*display_);
}

int TileMarker::MarkAll(int mark, const MarkParams* params) {
  if (!display_) return 0;
  if (marked_) {
    display_->SetPatch(nullptr, 0, 0, 0, 0, nullptr);
    display_->CreateSFMap();
  }
  const int w = display_->ViewWidth(), h = display_->ViewHeight();
  // With skipEmpty, cells without a tile get no patch entry and show unchanged; otherwise they are
  // marked through the blank tile.
  const bool skipEmpty = params && params->skipEmpty;
  std::vector<CTile*> cells(size_t(w) * size_t(h), nullptr);
  std::vector<const CTile*> distinct;
  std::vector<uint16_t> frameIds;
  bool anyEmpty = false;
  int capacity = 0;
  // Records each cell's tile in row-major order and, once per distinct tile, adds its frame count
  // and ids. These size the new set and keep the blank tile's id clear of them.
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      CTile* t = display_->GetCellTile(col, row);
      cells[size_t(row) * size_t(w) + size_t(col)] = t;
      if (!t) {
        anyEmpty = true;
        continue;
      }
      if (std::find(distinct.begin(), distinct.end(), t) != distinct.end()) continue;
      distinct.push_back(t);
      capacity += t->FrameCount();
      frameIds.insert(frameIds.end(), t->Frames().begin(), t->Frames().end());
    }
  // Adds one slot for the blank tile's single frame; the slot is added even when skipEmpty later
  // leaves it unused.
  if (anyEmpty) {
    blankTile_.SetFrame(0, FreeFrameID(frameIds));
    ++capacity;
  }
  if (!NewFrameSet(capacity)) return 0;
  lastTile_ = nullptr;
  patchTiles_.assign(cells.size(), nullptr);
  for (size_t i = 0; i < cells.size(); ++i) {
    CTile* t = cells[i];
    if (!t && skipEmpty) continue;
    if (!t) t = &blankTile_;
    if (!AddMarkedFrames(*t, mark, params)) return 0;
    patchTiles_[i] = t;
  }
  // The patch spans the whole view, from (0, 0) to (w-1, h-1), with a null entry for each skipped
  // cell.
  if (!display_->SetPatch(patchTiles_.data(), 0, 0, w - 1, h - 1, tempFrames_.get())) return 0;
  marked_ = true;
  if (!display_->CreateSFMap() || !display_->ApplyPatch()) return 0;
  return ShowView(*display_);
}

// Detaches the patch before freeing the frames it drew from, and resets the reuse state so the
// next MarkCell builds fresh frames. Returns whether the view was rebuilt and shown.
int TileMarker::ClearMarks() {
  if (!display_) return 0;
  display_->SetPatch(nullptr, 0, 0, 0, 0, nullptr);
  const int ok = display_->CreateSFMap() && ShowView(*display_);
  tempFrames_.reset();
  patchTiles_.clear();
  lastTile_ = nullptr;
  lastMark_ = -1;
  marked_ = false;
  return ok;
}

// ---- CellFX

int CellFX::Init(CMDisplay* display) {
  // Needs a display with a blank frame, whose size sets the working buffer. Any animation setting
  // held from an earlier Init is given back to that earlier display first; then the new display's
  // setting is saved and animation stays off until RestoreAnimation.
  if (!display || !display->BlankFrame().HasData()) return 0;
  const CBArray& blank = display->BlankFrame();
  if (!buffer_.Init(blank.Width(), blank.Height(), blank.ElementSize())) return 0;
  RestoreAnimation();
  display_ = display;
  savedAnimate_ = display->Animate();
  holdsAnimation_ = true;
  display->SetAnimate(false);
  return 1;
}

void CellFX::SetColour(uint8_t red, uint8_t green, uint8_t blue) { MakePixel(colour_, red, green, blue); }

void CellFX::RestoreAnimation() {
  if (holdsAnimation_ && display_) display_->SetAnimate(savedAnimate_);
  holdsAnimation_ = false;
}

// Paints a white disc of radius m = min(w, h) / 2 on black; a frame too small for a radius of one
// stays black. Where the frame has rows or columns beyond 2m, the disc is split at its centre and
// those middle lines are painted as a solid white band.
void DrawDisc(CBArray& f) {
  const int w = f.Width(), h = f.Height();
  f.Fill(0);
  const int m = std::min(w / 2, h / 2);
  if (m < 1) return;
  // The disc on a 2m x 2m square, filled row and column spans at once.
  std::vector<uint8_t> mask(size_t(2 * m) * size_t(2 * m), 0);
  // g(i) is the rounded half-width of the chord at distance i from the centre, e.g. m = 4: g(1) =
  // 4, g(2) = 3, g(3) = 3, g(4) = 0.
  auto g = [m](int i) { return int(std::lround(std::sqrt(double(m * m - i * i)))); };
  auto span = [&](bool isRow, int line, int from, int to) {
    if (line < 0 || line >= 2 * m) return;
    for (int k = std::max(0, from); k <= std::min(2 * m - 1, to); ++k)
      mask[isRow ? size_t(line) * size_t(2 * m) + size_t(k) : size_t(k) * size_t(2 * m) + size_t(line)] = 1;
  };
  for (int i = 1; i <= m; ++i) {
    const int gi = g(i);
    // Each row and column span covers 2*g(i) cells placed symmetrically; for m = 4 and i = 1, rows
    // 3 and 4 fill columns 0 to 7.
    span(true, m - i, m - gi, m - 1 + gi);
    span(true, m + i - 1, m - gi, m - 1 + gi);
    span(false, m - i, m - gi, m - 1 + gi);
    span(false, m + i - 1, m - gi, m - 1 + gi);
    // The loop stops once i + 1 is no longer below g(i); with m = 4 this happens at i = 2, after
    // the spans for i = 1 and 2.
    if (!(i + 1 < gi)) break;
  }
  uint8_t white[4];
  MakePixel(white, 255, 255, 255);
  // Extra middle columns or rows of a frame that is not square: a band.
  auto toDisc = [m](int v, int size) { return v < m ? v : v >= size - m ? v - (size - 2 * m) : -1; };
  for (int y = 0; y < h; ++y) {
    const int dy = toDisc(y, h);
    for (int x = 0; x < w; ++x) {
      const int dx = toDisc(x, w);
      if (dx < 0 || dy < 0 || mask[size_t(dy) * size_t(2 * m) + size_t(dx)]) f.SetElement(white, x, y);
    }
  }
}

// Builds the effect in buffer_ from the cell's 4-byte source frame and, for types 6 to 8, from the
// set's frame id_; those types fail when that frame is missing. A post step then runs per pixel
// over the source: 2 paints white where the source is black and black elsewhere, 3 blackens where
// it is not black, and 4 copies its non-black pixels over the result.
int CellFX::Prepare(const uint8_t* source) {
  if (!display_ || !source || !buffer_.HasData()) return 0;
  const size_t n = size_t(buffer_.Width()) * size_t(buffer_.Height());
  uint8_t* b = buffer_.GetData();
  const CBArraySet* frames = display_->GetFrameSet();
  const uint8_t* idFrame = frames && id_ ? frames->Get(id_) : nullptr;
  int post = 0;
  switch (type_) {
    // Types 1 to 3 rely on their post step; type 1 leaves buffer_ as it was, and post 2 then
    // overwrites every pixel.
    case 1: post = 2; break;
    case 2: DrawDisc(buffer_); post = 3; break;
    case 3: buffer_.FillPattern(colour_, 4); post = 4; break;
    case 4:
      buffer_.CopyBytes(source);
      Diagonals(buffer_, colour_);
      break;
    case 5:
      buffer_.CopyBytes(source);
      for (int y = 1; y < buffer_.Height(); y += 2)
        for (int x = 1; x < buffer_.Width(); x += 2) buffer_.SetElement(colour_, x, y);
      break;
    case 6:
    case 7:
    case 8: {
      if (!idFrame) return 0;
      // Type 6 lays the id frame's non-black pixels over the source, 7 lays the source's over the
      // id frame, and 8 does as 6 only on pixels whose row and column are both odd.
      buffer_.CopyBytes(type_ == 7 ? idFrame : source);
      const uint8_t* over = type_ == 7 ? source : idFrame;
      for (size_t i = 0; i < n; ++i) {
        const size_t x = i % size_t(buffer_.Width()), y = i / size_t(buffer_.Width());
        if (type_ == 8 && (y % 2 == 0 || x % 2 == 0)) continue;
        if (!IsBlack(over + 4 * i)) std::memcpy(b + 4 * i, over + 4 * i, 4);
      }
      break;
    }
    default:
      return 1;  // nothing to draw
  }
  // A nonzero post_ replaces the type's own post step, and also applies to types 4 to 8, which
  // have none by default.
  if (post_) post = post_;
  for (size_t i = 0; i < n && post; ++i) {
    const uint8_t* s = source + 4 * i;
    uint8_t* o = b + 4 * i;
    if (post == 2) MakePixel(o, IsBlack(s) ? 255 : 0, IsBlack(s) ? 255 : 0, IsBlack(s) ? 255 : 0);
    else if (post == 3 && !IsBlack(s)) MakePixel(o, 0, 0, 0);
    else if (post == 4 && !IsBlack(s)) std::memcpy(o, s, 4);
  }
  return 1;
}

int CellFX::DrawAt(int col, int row) {
  if (!display_) return 0;
  const uint8_t* source = display_->GetCellFrame(col, row);
  if (!source) return 0;
  // Types outside 1 to 8 succeed without drawing, but only after the cell's frame has been found.
  if (type_ < 1 || type_ > 8) return 1;
  if (!Prepare(source)) return 0;
  return display_->DrawFrameAtCell(buffer_.GetData(), col, row);
}

// ---- rings

std::vector<std::pair<int, int>> RingCells(int r) {
  // Lists (x, y) offsets on ring r around the centre, one side after another: top (y = -v), right
  // (x = v), bottom (y = v), left (x = -v). An r below 1 gives an empty list.
  std::vector<std::pair<int, int>> cells;
  if (r < 1) return cells;
  for (int side = 0; side < 4; ++side) {
    int a = r, t = -r;
    while (t < r) {
      const int v = r - a / 2;
      // a tracks |t|, falling to 0 and then rising, so v = r - |t|/2 and a cell is kept when |t|
      // <= v and t < v. For r = 2 the top side keeps t = -1, 0 and 1 at v = 2 and drops t = -2,
      // where v is 1.
      const bool yields = v >= a && t < v;
      const bool negative = t < 0;
      ++t;
      a += negative ? -1 : 1;
      if (!yields) continue;
      switch (side) {
        // t has already been advanced, so t - 1 is the position tested; the bottom and left sides
        // negate it and so walk their sides in reverse.
        case 0: cells.emplace_back(t - 1, -v); break;
        case 1: cells.emplace_back(v, t - 1); break;
        case 2: cells.emplace_back(1 - t, v); break;
        default: cells.emplace_back(-v, 1 - t); break;
      }
    }
  }
  return cells;
}
