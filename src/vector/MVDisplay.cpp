/*
 * Draws a first-person view of a tile map using vector frames. CreateVTMap samples the map and
 * optional overlay into grids of Lanes × rows_ cells ahead of the viewer, by position and facing.
 * Render draws those grids far to near into a target with 4 bytes per element. Display copies the
 * target, magnified by scale_, onto a canvas and redraws only lines that changed or that others
 * drew over. FullRedraw runs the three steps in that order, and AnimationTick advances the phase
 * before repeating the last two.
 */
#include "vector/MVDisplay.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Backend.h"
#include "platform/Frame.h"
#include "text/Output.h"

// The cells are held by pointer, not copied, so the map must outlive their use here. The eight
// borders are stored in the slot order CellIDs indexes, N through NW.
VMapSource MapSourceOf(const CMap& map) {
  VMapSource s;
  s.cells = &map.cells;
  for (int i = 0; i < 8; ++i) s.borders[i] = map.Border(i);
  s.startX = map.startX;
  s.startY = map.startY;
  s.startFacing = map.startFacing;
  return s;
}

// Each side must be 1..MaxVPictureSide. A target that already exists is rebuilt at the new size
// and cleared; before Init, only the size is stored.
int CMVDisplay::SetPictureSize(int width, int height) {
  if (width < 1 || height < 1 || width > MaxVPictureSide || height > MaxVPictureSide) return 0;
  width_ = width;
  height_ = height;
  if (target_.HasData()) {
    target_.Free();
    if (!target_.Init(width_, height_, 4) || !context_.Attach(&target_)) return 0;
    target_.Fill(0);
  }
  return 1;
}

int CMVDisplay::SetRootOffset(int x, int y) {
  // Root and side step place frames in RenderFrameAtDepth; both must lie in 0..MaxVGeometry.
  if (x < 0 || y < 0 || x > MaxVGeometry || y > MaxVGeometry) return 0;
  rootX_ = x;
  rootY_ = y;
  return 1;
}

int CMVDisplay::SetSideStep(int x, int y) {
  if (x < 0 || y < 0 || x > MaxVGeometry || y > MaxVGeometry) return 0;
  sideX_ = x;
  sideY_ = y;
  return 1;
}

// Changing the depth resizes and zeroes the grids only once Init has made them. The next
// CreateVTMap refills them.
int CMVDisplay::SetRows(int rows) {
  if (rows < 1 || rows > MaxVRows) return 0;
  rows_ = rows;
  if (!viewTiles_.empty()) {
    viewTiles_.assign(size_t(Lanes) * size_t(rows_), 0);
    viewOverlay_.assign(size_t(Lanes) * size_t(rows_), 0);
  }
  return 1;
}

// Makes the grids Lanes × rows_ and the target width_ × height_ at 4 bytes per element, both
// zeroed. Render and Display fail until this succeeds.
int CMVDisplay::Init(int screenX, int screenY, int scale) {
  if (scale < 1) return 0;
  screenX_ = screenX;
  screenY_ = screenY;
  scale_ = scale;
  viewTiles_.assign(size_t(Lanes) * size_t(rows_), 0);
  viewOverlay_.assign(size_t(Lanes) * size_t(rows_), 0);
  target_.Free();
  if (!target_.Init(width_, height_, 4)) return 0;
  target_.Fill(0);
  if (!context_.Attach(&target_)) return 0;
  context_.frameSet = frameSet_;
  return 1;
}

int CMVDisplay::SetSets(const VTileSet* tileSet, const VFrameSet* frameSet) {
  tileSet_ = tileSet;
  frameSet_ = frameSet;
  context_.frameSet = frameSet;
  return 1;
}

int CMVDisplay::SetMap(const CMap* map) {
  if (!map) return 0;
  return SetMapSource(MapSourceOf(*map));
}

int CMVDisplay::SetMapSource(const VMapSource& source) {
  // Only 2-byte cell arrays are accepted, because cells are read as 16-bit tile IDs. A new map
  // drops the old overlay reference and the darkness, then places the viewer at the map's start;
  // SetViewPos's result is returned.
  if (!source.cells || !source.cells->HasData() || source.cells->ElementSize() != 2) return 0;
  map_ = source;
  hasMap_ = true;
  mapWidth_ = source.cells->Width();
  mapHeight_ = source.cells->Height();
  ForgetOverlay();
  dark_ = false;
  return SetViewPos(source.startX, source.startY, source.startFacing);
}

int CMVDisplay::SetViewPos(int x, int y, int facing) {
  if (!hasMap_ || x < 0 || y < 0 || x >= mapWidth_ || y >= mapHeight_) return 0;
  // Facing 0..3 turns the viewer. A facing of 255 moves without turning, and any other value is
  // refused before anything changes.
  if (!(facing >= 0 && facing <= 3) && facing != 255) return 0;
  posX_ = x;
  posY_ = y;
  if (facing != 255) facing_ = facing;
  return 1;
}

int CMVDisplay::SetAnimDivider(int n) {
  if (n <= 0 || n > 65535) return 0;
  animDivider_ = n;
  return 1;
}

// Wraps any integer into 0..PhaseCount-1. With a PhaseCount of 4, -1 % 4 is -1, which the next
// line makes 3.
void CMVDisplay::SetAnimPhase(int p) {
  p %= PhaseCount;
  if (p < 0) p += PhaseCount;
  phase_ = p;
}

// Returns the current overlay, whether attached or owned. Otherwise it makes a zeroed 2-byte
// overlay the size of the map and keeps ownership; replacing ownedOverlay_ frees any overlay made
// earlier.
CBArray* CMVDisplay::CreateOverlay() {
  if (overlay_) return overlay_;
  if (!hasMap_) return nullptr;
  auto o = std::make_unique<CBArray>();
  if (!o->Init(mapWidth_, mapHeight_, 2)) return nullptr;
  o->Fill(0);
  ownedOverlay_ = std::move(o);
  overlay_ = ownedOverlay_.get();
  return overlay_;
}

void CMVDisplay::AttachOverlay(CBArray* overlay) { overlay_ = overlay; }

// Only the reference goes: an overlay made by CreateOverlay stays allocated
// (someone may still hold it) until the next CreateOverlay or the display's end.
void CMVDisplay::ForgetOverlay() { overlay_ = nullptr; }

int CMVDisplay::SetOverlayTile(int x, int y, uint16_t id) {
  if (!overlay_ || x < 0 || y < 0 || x >= mapWidth_ || y >= mapHeight_) return 0;
  return overlay_->SetU16(id, x, y);
}

// Both cells must lie in the overlay and in the map. The ID moves and 0 is left at the source.
// When source and target are the same cell, the ID is cleared and then written back, so it stays.
int CMVDisplay::MoveOverlayTile(int x1, int y1, int x2, int y2) {
  if (!overlay_ || !overlay_->Inside(x1, y1) || !overlay_->Inside(x2, y2)) return 0;
  if (x1 >= mapWidth_ || x2 >= mapWidth_ || y1 >= mapHeight_ || y2 >= mapHeight_) return 0;
  uint16_t id = overlay_->GetU16(x1, y1);
  overlay_->SetU16(0, x1, y1);
  return overlay_->SetU16(id, x2, y2);
}

// Depth d runs along the facing and lanes run across it, centred on halfLanes_. Facing 0 looks
// toward smaller y, 1 toward larger x, 2 toward larger y and 3 toward smaller x. For example,
// facing 0 at (10,10) with halfLanes_ 1 maps lane 0, depth 2 to (9,8).
void CMVDisplay::ViewCellToMap(int lane, int d, int* x, int* y) const {
  switch (facing_) {
    case 1:
      *x = posX_ + d;
      *y = posY_ - halfLanes_ + lane;
      break;
    case 2:
      *x = posX_ + halfLanes_ - lane;
      *y = posY_ + d;
      break;
    case 3:
      *x = posX_ - d;
      *y = posY_ + halfLanes_ - lane;
      break;
    default:
      *x = posX_ - halfLanes_ + lane;
      *y = posY_ - d;
      break;
  }
}

uint16_t CMVDisplay::ViewTile(int lane, int depth) const {
  if (lane < 0 || lane >= Lanes || depth < 0 || depth >= rows_ || viewTiles_.empty()) return 0;
  // The grids are lane-major, with index lane × rows_ + depth. Out-of-range cells read as the
  // empty tile 0.
  return viewTiles_[size_t(lane) * size_t(rows_) + size_t(depth)];
}

uint16_t CMVDisplay::ViewOverlay(int lane, int depth) const {
  if (lane < 0 || lane >= Lanes || depth < 0 || depth >= rows_ || viewOverlay_.empty()) return 0;
  return viewOverlay_[size_t(lane) * size_t(rows_) + size_t(depth)];
}

// The IDs of a map cell, or of the border beyond the map's edge.
void CMVDisplay::CellIDs(int x, int y, uint16_t* tile, uint16_t* over) const {
  *tile = 0;
  *over = 0;
  // Callers reach this only after CreateVTMap has checked hasMap_, so map_.cells is set.
  const CBArray& cells = *map_.cells;
  if (x >= 0 && y >= 0 && x < mapWidth_ && y < mapHeight_) {
    *tile = cells.GetU16(x, y);
    if (overlay_) *over = overlay_->GetU16(x, y);
    return;
  }
  // Outside the map, the sides crossed pick one of eight borders. For example, x beyond the width
  // with y inside gives E, and both negative gives NW.
  const bool inX = x >= 0 && x < mapWidth_, inY = y >= 0 && y < mapHeight_;
  int region;  // N, NE, E, SE, S, SW, W, NW
  if (inX) region = y < 0 ? BorderN : BorderS;
  else if (x >= mapWidth_) region = y < 0 ? BorderNE : inY ? BorderE : BorderSE;
  else region = y < 0 ? BorderNW : inY ? BorderW : BorderSW;
  const MapBorder* border = map_.borders[region];
  if (!border) return;
  switch (border->fillType) {
    case BorderFillFill:
      *tile = border->fillTile;
      break;
    case BorderFillWrap: {
      // The double modulo keeps negative positions in range: x = -1 with width 10 gives (-1 % 10 +
      // 10) % 10 = 9.
      int wx = ((x % mapWidth_) + mapWidth_) % mapWidth_;
      int wy = ((y % mapHeight_) + mapHeight_) % mapHeight_;
      *tile = cells.GetU16(wx, wy);
      if (overlay_) *over = overlay_->GetU16(wx, wy);
      break;
    }
    // Echo repeats the tile of the nearest edge row or column, without overlay. Corner regions get
    // tile 0.
    case BorderFillEcho:
      if (region == BorderN) *tile = cells.GetU16(x, 0);
      else if (region == BorderS) *tile = cells.GetU16(x, mapHeight_ - 1);
      else if (region == BorderE) *tile = cells.GetU16(mapWidth_ - 1, y);
      else if (region == BorderW) *tile = cells.GetU16(0, y);
      break;
    default:
      break;
  }
}

int CMVDisplay::CreateVTMap() {
  if (!hasMap_ || viewTiles_.empty()) return 0;
  // A dark view leaves the grids as they were and still succeeds; Render draws only the background
  // while dark.
  if (dark_) return 1;
  for (int l = 0; l < Lanes; ++l)
    for (int d = 0; d < rows_; ++d) {
      int x, y;
      ViewCellToMap(l, d, &x, &y);
      size_t i = size_t(l) * size_t(rows_) + size_t(d);
      CellIDs(x, y, &viewTiles_[i], &viewOverlay_[i]);
    }
  return 1;
}

int RenderFrameAtDepth(RenderContext* context, uint16_t frameID, int depth, int rootX, int rootY,
                       int sideX, int sideY) {
  // Each step deeper halves the scale and adds the side step, which also halves. Root (100,50)
  // with step (40,20) at depth 2 gives (160,80) at scale 0.25. At most 64 steps are taken.
  int x = rootX, y = rootY, dx = sideX, dy = sideY;
  float s = 1.0f;
  for (int i = 0; i < depth && i < 64; ++i) {
    s /= 2.0f;
    x += dx;
    y += dy;
    dx /= 2;
    dy /= 2;
  }
  return RenderVFrameByID(context, frameID, x, y, s, s);
}

int CMVDisplay::RenderAtDepth(uint16_t frameID, int depth) {
  return RenderFrameAtDepth(&context_, frameID, depth, rootX_, rootY_, sideX_, sideY_);
}

int CMVDisplay::DrawTileAt(uint16_t tileID, int depth) {
  // Tile 0, an unknown tile or a 0 frame counts as success, so the render goes on past cells with
  // no picture.
  if (tileID == 0) return 1;
  const VTile* tile = FindTile(tileID);
  if (!tile) return 1;
  uint16_t frame = VTileFrame(tile, phase_, 0, depth, facing_);
  return frame == 0 ? 1 : RenderAtDepth(frame, depth);
}

// Draws the lane beside the centre (side -1 for left, +1 for right) from farLimit back to the
// viewer. At each depth it may draw three things. The farther tile's side face (position 3 or 4)
// is drawn when the current cell does not block. The current tile's front face (1 or 2) is drawn
// next. Its extra face (5 or 6) is drawn when the farther cell did not block.
int CMVDisplay::DrawSideLane(int side, int farLimit, bool farBlocks, bool ownBlocks) {
  const int lane = halfLanes_ + side;
  const int frontPos = side < 0 ? 1 : 2, sidePos = side < 0 ? 3 : 4, extraPos = side < 0 ? 5 : 6;
  const VTile* prev = nullptr;
  bool prevBlocks = false;
  for (int d = farLimit; d >= 0; --d) {
    const VTile* cur = FindTile(ViewTile(lane, d));
    uint16_t front = 0;
    bool curBlocks = false;
    if (cur) {
      front = VTileFrame(cur, phase_, frontPos, d, facing_);
      curBlocks = cur->Blocks();
    }
    // Front faces are dropped at the depth of the centre wall and at the viewer's own cell when
    // that cell blocks.
    if ((farBlocks && d == farLimit) || (ownBlocks && d == 0)) front = 0;
    if (!curBlocks && prev) {
      uint16_t f = VTileFrame(prev, phase_, sidePos, d, facing_);
      if (f && !RenderAtDepth(f, d)) return 0;
    }
    if (front) {
      if (!RenderAtDepth(front, d)) return 0;
      if (!prevBlocks) {
        uint16_t f = VTileFrame(cur, phase_, extraPos, d, facing_);
        if (f && !RenderAtDepth(f, d)) return 0;
      }
    }
    prev = cur;
    prevBlocks = curBlocks;
  }
  return 1;
}

int CMVDisplay::Render() {
  if (!target_.HasData() || !context_.target) return 0;
  // The target is cleared before each render, so nothing from the previous view remains.
  target_.Fill(0);
  if (backgroundType_ == VBackFrame) {
    if (!RenderVFrameByID(&context_, backgroundValue_, 0, 0, 1.0f, 1.0f)) return 0;
  } else if (backgroundType_ == VBackTile) {
    const VTile* tile = FindTile(backgroundValue_);
    if (tile) {
      uint16_t frame = VTileFrame(tile, phase_, 0, 0, facing_);
      if (frame && !RenderVFrameByID(&context_, frame, 0, 0, 1.0f, 1.0f)) return 0;
    }
  } else if (backgroundType_ == VBackBorder) {
    // The border background outlines the target with white top and bottom lines and two coloured
    // side lines. The side lines leave out the corner pixels the white lines already drew.
    const uint8_t white[4] = {255, 255, 255, 0};
    const uint8_t left[4] = {0, 191, 31, 0};    // red 31, green 191, blue 0
    const uint8_t right[4] = {255, 0, 159, 0};  // red 159, green 0, blue 255
    const int w = width_, h = height_;
    target_.PlotLine(white, 0, 0, w - 1, 0);
    target_.PlotLine(white, 0, h - 1, w - 1, h - 1);
    if (h > 2) {
      target_.PlotLine(left, 0, 1, 0, h - 2);
      target_.PlotLine(right, w - 1, 1, w - 1, h - 2);
    }
  }
  // Darkness, or grids not yet made, leaves only the background.
  if (dark_ || viewTiles_.empty()) return 1;

  const int centre = halfLanes_;
  auto blocks = [&](int d) {
    const VTile* t = FindTile(ViewTile(centre, d));
    return t && t->Blocks();
  };
  // The first blocking cell ahead on the centre lane ends the view, and nothing beyond it is
  // drawn. With rows_ 5 and a wall at depth 2, depths 2 down to 0 are drawn. Depth 0 is checked
  // separately.
  const bool ownBlocks = blocks(0);
  int farLimit = rows_ - 1;
  bool farBlocks = false;
  for (int d = 1; d < rows_; ++d)
    if (blocks(d)) {
      farLimit = d;
      farBlocks = true;
      break;
    }
  if (!DrawSideLane(-1, farLimit, farBlocks, ownBlocks)) return 0;
  if (!DrawSideLane(+1, farLimit, farBlocks, ownBlocks)) return 0;
  // Centre tiles and then their overlays are drawn far to near, so nearer pictures cover farther
  // ones.
  for (int d = farLimit; d >= 0; --d) {
    if (!DrawTileAt(ViewTile(centre, d), d)) return 0;
    if (!DrawTileAt(ViewOverlay(centre, d), d)) return 0;
  }
  return 1;
}

// Copies picture lines top..bottom, counted from the picture's top, onto the canvas at (x,y) as
// scale × scale blocks, clipped to the canvas. The picture is stored bottom row first, and bytes
// 2, 1 and 0 of each pixel go to RgbPixel. 64-bit arithmetic keeps x + w × scale from overflowing.
int DrawPictureLines(const CBArray& picture, Canvas* canvas, int x, int y, int scale, int top,
                     int bottom) {
  if (!canvas || !picture.HasData() || picture.ElementSize() != 4 || scale < 1) return 0;
  const int64_t w = picture.Width(), h = picture.Height();
  top = std::max(top, 0);
  bottom = int(std::min<int64_t>(bottom, h));
  const int64_t x0 = std::max<int64_t>(0, x), x1 = std::min<int64_t>(canvas->width, x + w * scale);
  const int64_t y0 = std::max<int64_t>(0, y + int64_t(top) * scale),
                y1 = std::min<int64_t>(canvas->height, y + int64_t(bottom) * scale);
  if (x0 >= x1 || y0 >= y1) return 1;
  // One magnified line per picture row, copied to each canvas row it covers.
  std::vector<uint32_t> line(size_t(x1 - x0));
  int64_t lineRow = -1;
  for (int64_t sy = y0; sy < y1; ++sy) {
    // For example, with h 100, scale 2 and y 0, canvas rows 0 and 1 both show picture row 99. Rows
    // that share a picture row reuse the line already built.
    const int64_t row = h - 1 - (sy - y) / scale;  // row 0 is the bottom
    if (row != lineRow) {
      const uint8_t* src = picture.ElementPtr(0, int(row));
      // left counts the canvas pixels still owed to the first, clipped column: x -3 with scale 2
      // gives column 1 with 1 pixel left.
      int64_t sx = x0, column = (x0 - x) / scale, left = scale - (x0 - x) % scale;
      size_t k = 0;
      while (sx < x1) {
        const uint8_t* p = src + column * 4;
        const uint32_t pixel = RgbPixel(p[2], p[1], p[0]);
        for (int64_t n = std::min(left, x1 - sx); n > 0; --n, ++sx) line[k++] = pixel;
        ++column;
        left = scale;
      }
      lineRow = row;
    }
    std::memcpy(canvas->Row(int(sy)) + x0, line.data(), line.size() * sizeof(uint32_t));
  }
  canvas->Damage(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
  return 1;
}

int DrawPictureOnCanvas(const CBArray& picture, Canvas* canvas, int x, int y, int scale) {
  return DrawPictureLines(picture, canvas, x, y, scale, 0, picture.HasData() ? picture.Height() : 0);
}

int CMVDisplay::Display() {
  if (!target_.HasData()) return 0;
  // Draws on outputCanvas_ when one is set, else on the backend's canvas, which needs a main
  // window.
  Canvas* canvas = outputCanvas_;
  if (!canvas) {
    PlatformBackend* backend = Backend();
    if (!backend || !backend->HasWindow() || MainWindow() == NoWindow) {
      SetLastErrorText("ERROR (DisplayScaledBitmap): Failed to get DC from given Window handle");
      return 0;
    }
    canvas = &backend->GetCanvas();
  }
  if (scale_ < 1) return 0;
  return ShowChangedLines(*canvas);
}

// Draws the lines of the picture that differ from the picture last drawn
// there, and those others drew over since.
int CMVDisplay::ShowChangedLines(Canvas& canvas) {
  const int w = target_.Width(), h = target_.Height();
  // Scaled sizes are capped at INT32_MAX for the watched rectangle.
  const int outW = int(std::min<int64_t>(int64_t(w) * scale_, INT32_MAX));
  const int outH = int(std::min<int64_t>(int64_t(h) * scale_, INT32_MAX));
  int damagedTop = 0, damagedBottom = 0;  // picture lines from the top
  // Everything is redrawn when there is no copy of the last shown picture at this size, or when
  // the watch is not following this canvas area. Otherwise, an area others damaged marks picture
  // lines to redraw.
  bool all = !shown_.HasData() || shown_.Width() != w || shown_.Height() != h;
  if (!watch_.Follows(&canvas, screenX_, screenY_, outW, outH)) {
    watch_.Follow(&canvas, screenX_, screenY_, outW, outH);
    all = true;
  } else if (watch_.Damaged()) {
    int dx = 0, dy = 0, dw = 0, dh = 0;
    watch_.DamagedArea(&dx, &dy, &dw, &dh);
    if (dh > 0) {
      // Damage rows turn into picture lines from the top. With screenY_ 10, scale 2 and damage dy
      // 14, dh 4, the lines are 2 up to 4, not including 4.
      damagedTop = int((int64_t(dy) - screenY_) / scale_);
      damagedBottom = int((int64_t(dy) + dh - 1 - screenY_) / scale_) + 1;
    }
  }
  int ok = 1;
  if (all) {
    ok = DrawPictureOnCanvas(target_, &canvas, screenX_, screenY_, scale_);
    if (all && shown_.HasData() && shown_.Width() == w && shown_.Height() == h) {
      // shown_ keeps what was drawn for the next comparison. If the copy fails it stays empty, so
      // the next call redraws everything.
      shown_.CopyBytes(target_.GetData());
    } else {
      shown_.Free();
      if (!shown_.InitByCopy(target_)) shown_.Free();
    }
  } else {
    const size_t lineBytes = size_t(w) * 4;
    auto changed = [&](int top) {
      const int row = h - 1 - top;
      return (top >= damagedTop && top < damagedBottom) ||
             std::memcmp(target_.ElementPtr(0, row), shown_.ElementPtr(0, row), lineBytes) != 0;
    };
    // Each run of adjacent changed lines is drawn with one call and then copied into shown_.
    for (int top = 0; top < h && ok;) {
      if (!changed(top)) {
        ++top;
        continue;
      }
      int end = top + 1;
      while (end < h && changed(end)) ++end;
      ok = DrawPictureLines(target_, &canvas, screenX_, screenY_, scale_, top, end);
      for (int t = top; t < end; ++t)
        std::memcpy(shown_.ElementPtr(0, h - 1 - t), target_.ElementPtr(0, h - 1 - t), lineBytes);
      top = end;
    }
  }
  // Clearing the watch means only damage done after this call counts next time.
  watch_.Clear();
  return ok;
}

int CMVDisplay::Blank() {
  if (!target_.HasData()) return 0;
  // The zeroed target goes through the usual changed-line path.
  target_.Fill(0);
  return Display();
}

int CMVDisplay::FullRedraw() {
  // The three steps run in order: sample the map, draw, show. Each failure is printed and returns
  // 0.
  if (!CreateVTMap()) {
    PrintLine("ERROR (FullRedraw vector): Create screen tile map failed");
    return 0;
  }
  if (!Render()) {
    PrintLine("ERROR (FullRedraw vector): Render failed");
    return 0;
  }
  if (!Display()) {
    PrintLine("ERROR (FullRedraw vector): Display function failed");
    return 0;
  }
  return 1;
}

int CMVDisplay::AnimationTick(unsigned tick) {
  // Only every animDivider_-th tick acts; a divider of 3 acts on ticks 0, 3 and 6, and other ticks
  // return 1. The grids are not resampled, so only the animation frames change.
  if (!animate_ || tick % unsigned(animDivider_) != 0) return 1;
  phase_ = (phase_ + 1) % PhaseCount;
  if (!Render()) return 0;
  return Display();
}
