// CMDisplay: view set-up, map and overlay, the screen tile map and the
// screen frame map.
#include "graphics/OverheadDisplay.h"

#include <cmath>

#include "data/BArraySet.h"
#include "graphics/MapSet.h"
#include "graphics/TileSet.h"
#include "platform/Frame.h"

// With -1 for the window position, 0 and 0 are kept, and the view is set to 1 x 1 cells at scale
// 1. The 1 x 1 size equals the defaults, but cellTiles_ has no data yet, so Init still builds the
// cell maps.
CMDisplay::CMDisplay() { Init(-1, -1, 1, 1, 1); }

// Any drawing still registered with the canvas is painted while the cell frames it reads still
// exist.
CMDisplay::~CMDisplay() { PaintNow(); }

int CMDisplay::Init(int screenX, int screenY, int viewWidth, int viewHeight, int scale) {
  // Pending drawing reads the position, scale and cell vectors that this call may replace, so it
  // is painted first.
  PaintNow();
  if (screenX >= 0) screenX_ = screenX;
  if (screenY >= 0) screenY_ = screenY;
  if (scale > 0) scale_ = scale;
  const int w = viewWidth > 0 ? viewWidth : viewWidth_;
  const int h = viewHeight > 0 ? viewHeight : viewHeight_;
  // The same size with maps already built changes only the position and scale: cells, frames and
  // the screen buffer stay as they are.
  if (w == viewWidth_ && h == viewHeight_ && cellTiles_.HasData()) return 1;
  // Build the new cell maps first, so that a failure leaves the old view.
  CBArray tiles;
  // Two bytes per cell hold a 16-bit tile ID, low byte first.
  if (!tiles.Init(w, h, 2)) {
    SetLastErrorText("ERROR (CMDisplay::Init): Failed to create screen tile map");
    return 0;
  }
  tiles.Fill(0);
  std::vector<const uint8_t*> frames, shown, buffered;
  std::vector<CTile*> tilePtrs;
  try {
    // The product is taken in size_t so a large view cannot overflow int. All four vectors hold
    // one entry per cell, row by row.
    frames.assign(size_t(w) * size_t(h), nullptr);
    tilePtrs.assign(size_t(w) * size_t(h), nullptr);
    shown.assign(size_t(w) * size_t(h), nullptr);
    buffered.assign(size_t(w) * size_t(h), nullptr);
  } catch (const std::bad_alloc&) {
    SetLastErrorText("ERROR (CMDisplay::Init): Failed to create screen frame map");
    return 0;
  }
  // From here on nothing can fail until the buffer step. The old arrays leave with the locals.
  cellTiles_.Swap(tiles);
  cellFrames_.swap(frames);
  cellTilePtrs_.swap(tilePtrs);
  shownFrames_.swap(shown);
  bufferFrames_.swap(buffered);
  viewWidth_ = w;
  viewHeight_ = h;
  // For an 11 x 9 view the centre is (5, 4). For an even width of 10 it is column 5, right of the
  // middle.
  centreX_ = w / 2;
  centreY_ = h / 2;
  // Cells now hold nothing; the patch rectangle may no longer fit.
  frameMapBuilt_ = false;
  // SetPatch with null tiles removes the patch.
  if (hasPatch_ && (patchX2_ >= w || patchY2_ >= h)) SetPatch(nullptr, 0, 0, 0, 0, nullptr);
  // The screen buffer is the view size times the frame size, so it must be resized after a view
  // change.
  if (bufferMode_ && !EnsureScreenBuffer()) return 0;
  return 1;
}

// Reads the frame set's size. Blit and the buffer code read pixels as 4 bytes, so any other
// element size is refused.
int CMDisplay::TakeFrameDims() {
  int w = 0, h = 0, e = 0;
  frameSet_->GetDims(&w, &h, &e);
  if (e != 4 || w < 1 || h < 1) {
    SetLastErrorText("ERROR (CMDisplay::SetSets): Frames must have 4-byte pixels");
    return 0;
  }
  // The blank frame is rebuilt only on a size change or when there is none yet. With the same size
  // it keeps its address, so cells pointing at it stay valid.
  if (w != frameWidth_ || h != frameHeight_ || e != frameElementSize_ || !blankFrame_.HasData()) {
    CBArray blank;
    if (!blank.Init(w, h, e)) {
      SetLastErrorText("ERROR (CMDisplay::SetSets): Failed to create blank frame");
      return 0;
    }
    blank.Fill(0);
    // Pending drawing may still read the old blank frame that the swap frees.
    PaintNow();
    blankFrame_.Swap(blank);
    frameWidth_ = w;
    frameHeight_ = h;
    frameElementSize_ = e;
    // Cells may point at the old blank frame.
    DropFrameMap();
    // A patch drawing frames of the old size cannot stay.
    if (hasPatch_ && patchFrames_ != frameSet_) SetPatch(nullptr, 0, 0, 0, 0, nullptr);
  }
  if (bufferMode_) return EnsureScreenBuffer();
  return 1;
}

// A null tile set keeps the current one and fails only when none was ever given. A null frame set
// keeps the current one and succeeds only if there is one.
int CMDisplay::SetSets(CTileSet* tileSet, CBArraySet* frameSet) {
  PaintNow();
  if (tileSet) {
    // cellTilePtrs_ point into the old set's tiles.
    if (tileSet != tileSet_) DropFrameMap();
    tileSet_ = tileSet;
  } else if (!tileSet_) {
    return 0;
  }
  if (!frameSet) return frameSet_ ? 1 : 0;
  // A set given again may be another one at the same address.
  ForgetAllShown();
  CBArraySet* old = frameSet_;
  frameSet_ = frameSet;
  // On failure the previous frame set is restored. Its shown frames are already forgotten, so the
  // next display redraws every cell.
  if (!TakeFrameDims()) {
    frameSet_ = old;
    return 0;
  }
  // A set at the same address keeps the frame map. Refresh compares its generation stamp instead.
  if (frameSet != old) DropFrameMap();
  return 1;
}

int CMDisplay::EnsureScreenBuffer() {
  if (frameWidth_ < 1 || frameHeight_ < 1) {
    SetLastErrorText("ERROR (CMDisplay): No frame set for the screen buffer");
    return 0;
  }
  // The buffer size is computed in int64 so it cannot overflow int. For example, 11 x 9 cells of
  // 32 x 32 frames give 352 x 288 pixels.
  const int64_t w = int64_t(viewWidth_) * frameWidth_, h = int64_t(viewHeight_) * frameHeight_;
  if (screenBuffer_.HasData() && screenBuffer_.Width() == w && screenBuffer_.Height() == h &&
      screenBuffer_.ElementSize() == frameElementSize_)
    return 1;
  size_t bytes = 0;
  CBArray buffer;
  if (!CBArray::ByteSizeFor(w, h, frameElementSize_, &bytes) ||
      !buffer.Init(int(w), int(h), frameElementSize_)) {
    SetLastErrorText("ERROR (CMDisplay): Failed to create screen buffer");
    return 0;
  }
  buffer.Fill(0);
  PaintNow();
  screenBuffer_.Swap(buffer);
  // The new buffer is all zeros, so no cell's buffered frame is known and RenderFSBuffer copies
  // every cell.
  for (auto& f : bufferFrames_) f = nullptr;
  return 1;
}

int CMDisplay::SetFSBMode(bool on) {
  PaintNow();
  // If there is no frame set yet, switching on fails and the mode stays off.
  if (on && !EnsureScreenBuffer()) return 0;
  bufferMode_ = on;
  return 1;
}

int CMDisplay::SetAnimDivider(uint16_t divider) {
  // AnimationTick takes tick % divider, so 0 is refused.
  if (divider == 0) return 0;
  animDivider_ = divider;
  return 1;
}

void CMDisplay::SetAnimPhase(int phase) {
  // The phase wraps both ways. For example, -1 % 24 is -1, which becomes 23, and 50 becomes 2.
  phase %= AnimPhaseCount;
  if (phase < 0) phase += AnimPhaseCount;
  phase_ = phase;
}

int CMDisplay::MapWidth() const { return map_ ? map_->Width() : 0; }
int CMDisplay::MapHeight() const { return map_ ? map_->Height() : 0; }

int CMDisplay::SetMap(CMap* map) {
  // Map cells must be 16-bit tile IDs.
  if (!map || !map->cells.HasData() || map->cells.ElementSize() != 2) return 0;
  if (map->startX < 0 || map->startY < 0 || map->startX >= map->Width() ||
      map->startY >= map->Height())
    return 0;
  map_ = map;
  viewX_ = map->startX;
  viewY_ = map->startY;
  // The overlay was sized for the previous map.
  ForgetOverlay();
  dark_ = false;
  return 1;
}

int CMDisplay::SetViewPos(int x, int y) {
  if (!map_ || x < 0 || y < 0 || x >= MapWidth() || y >= MapHeight()) return 0;
  viewX_ = x;
  viewY_ = y;
  return 1;
}

int CMDisplay::SetViewPosFraction(float fx, float fy) {
  if (!map_) return 0;
  // Fractions are truncated toward zero. For example, width 64 at 0.5 gives 32. The result is not
  // checked against the map.
  viewX_ = int(float(MapWidth()) * fx);
  viewY_ = int(float(MapHeight()) * fy);
  return 1;
}

int CMDisplay::ScrollView(int dx, int dy) {
  const int w = MapWidth(), h = MapHeight();
  if (w < 1 || h < 1) return 0;
  // A step of up to one map size comes back in by one map size; larger
  // steps are reduced the same way, so the view never leaves the map.
  int x = int((int64_t(viewX_) + dx) % w), y = int((int64_t(viewY_) + dy) % h);
  if (x < 0) x += w;
  if (y < 0) y += h;
  viewX_ = x;
  viewY_ = y;
  return 1;
}

CBArray* CMDisplay::CreateOverlay() {
  // An existing overlay is returned as it is, whether it was created here or attached. A new
  // overlay is all zeros, meaning no objects.
  if (overlay_) return overlay_;
  if (!map_) return nullptr;
  auto overlay = std::make_unique<CBArray>();
  if (!overlay->Init(MapWidth(), MapHeight(), 2)) return nullptr;
  overlay->Fill(0);
  ownedOverlay_ = std::move(overlay);
  overlay_ = ownedOverlay_.get();
  return overlay_;
}

// A null overlay skips the checks and detaches.
int CMDisplay::AttachOverlay(CBArray* overlay) {
  if (overlay && (!map_ || !overlay->HasData() || overlay->ElementSize() != 2 ||
                  overlay->Width() != MapWidth() || overlay->Height() != MapHeight())) {
    SetLastErrorText("ERROR (CMDisplay::AttachOverlay): Overlay does not match the map");
    return 0;
  }
  // Returning here keeps an overlay created here from being freed by ForgetOverlay while it is
  // still in use.
  if (overlay == overlay_) return 1;
  ForgetOverlay();
  overlay_ = overlay;
  return 1;
}

void CMDisplay::ForgetOverlay() {
  overlay_ = nullptr;
  ownedOverlay_.reset();
}

bool CMDisplay::OverlayUsable() const {
  // The map may have been reloaded with another size since the overlay was
  // attached; such an overlay is not read.
  return overlay_ && overlay_->HasData() && overlay_->ElementSize() == 2 &&
         overlay_->Width() == MapWidth() && overlay_->Height() == MapHeight();
}

int CMDisplay::SetOverlayTile(int x, int y, uint16_t id) {
  if (!OverlayUsable() || !overlay_->Inside(x, y)) return 0;
  return overlay_->SetU16(id, x, y);
}

// The ID is read before the source is cleared. When source and destination are the same cell, the
// tile stays where it is.
int CMDisplay::MoveOverlayTile(int x1, int y1, int x2, int y2) {
  if (!OverlayUsable() || !overlay_->Inside(x1, y1) || !overlay_->Inside(x2, y2)) return 0;
  const uint16_t id = overlay_->GetU16(x1, y1);
  overlay_->SetU16(0, x1, y1);
  overlay_->SetU16(id, x2, y2);
  return 1;
}

// A nonzero overlay ID wins over the map; 0 shows the map tile. Callers pass positions inside the
// map.
uint16_t CMDisplay::MapOrOverlay(const CBArray* overlay, int x, int y) const {
  if (overlay) {
    const uint16_t id = overlay->GetU16(x, y);
    if (id) return id;
  }
  return map_->Tile(x, y);
}

// Called only for positions outside the map. The sides crossed pick one of eight borders; for
// example, x = -1 and y = -2 pick NW. With neither north nor south crossed, the position lies west
// or east.
uint16_t CMDisplay::BorderTile(const CBArray* overlay, int x, int y) const {
  const int w = MapWidth(), h = MapHeight();
  const bool west = x < 0, east = x >= w, north = y < 0, south = y >= h;
  int direction;
  if (north) direction = west ? BorderNW : east ? BorderNE : BorderN;
  else if (south) direction = west ? BorderSW : east ? BorderSE : BorderS;
  else direction = west ? BorderW : BorderE;
  const MapBorder* border = map_->Border(direction);
  // A map without a border in that direction shows 0 there.
  if (!border) return 0;
  switch (border->fillType) {
    case BorderFillFill:
      return border->fillTile;
    case BorderFillWrap: {
      // For example, width 64 and x = -1 give 63, and x = 65 gives 1. The overlay is read at the
      // wrapped position too.
      int wx = x % w, wy = y % h;
      if (wx < 0) wx += w;
      if (wy < 0) wy += h;
      return MapOrOverlay(overlay, wx, wy);
    }
    case BorderFillEcho:
      // The edge row or column repeats; the corners stay empty. The map
      // alone is read, not the overlay.
      switch (direction) {
        case BorderN: return map_->Tile(x, 0);
        case BorderE: return map_->Tile(w - 1, y);
        case BorderS: return map_->Tile(x, h - 1);
        case BorderW: return map_->Tile(0, y);
        default: return 0;
      }
    default:
      return 0;
  }
}

// Each view cell shows the map position at the view position plus its offset from the centre. For
// example, view (10, 10) with centre (5, 4) puts map (5, 6) in cell (0, 0).
int CMDisplay::CreateSTMap() {
  if (!map_ || !map_->cells.HasData() || !cellTiles_.HasData()) return 0;
  uint8_t* out = cellTiles_.GetData();
  // The ground map is built before the darkness check, so it always follows the view position.
  if (groundKeyOn_) CreateGroundMap();
  if (dark_) {
    cellTiles_.Fill(0);
    return 1;
  }
  const CBArray* overlay = OverlayUsable() ? overlay_ : nullptr;
  const int w = MapWidth(), h = MapHeight();
  for (int row = 0; row < viewHeight_; ++row) {
    const int y = viewY_ + row - centreY_;
    for (int col = 0; col < viewWidth_; ++col) {
      const int x = viewX_ + col - centreX_;
      const uint16_t id = x >= 0 && y >= 0 && x < w && y < h ? MapOrOverlay(overlay, x, y)
                                                         : BorderTile(overlay, x, y);
      uint8_t* p = out + CellIndex(col, row) * 2;
      // This low-then-high byte order is what CreateSFMap reads back.
      p[0] = uint8_t(id & 0xFF);
      p[1] = uint8_t(id >> 8);
    }
  }
  return 1;
}

// The ID-indexed tables are rebuilt only when the set's address or generation differs from the
// stamp. Their size is the largest ID plus 1, which bounds the lookups.
void CMDisplay::BuildLookups() {
  if (tileSet_ && (lookupTiles_.set != tileSet_ || lookupTiles_.generation != tileSet_->Generation())) {
    tileByID_.clear();
    int maxID = 0;
    for (int i = 0; i < tileSet_->Capacity(); ++i)
      if (tileSet_->GetAt(i) && tileSet_->GetIdAt(i) > maxID) maxID = tileSet_->GetIdAt(i);
    tileByID_.assign(size_t(maxID) + 1, nullptr);
    // The first slot holding an ID answers for it, as in the set's own look-up.
    for (int i = 0; i < tileSet_->Capacity(); ++i) {
      CTile* tile = tileSet_->GetAt(i);
      const uint16_t id = tileSet_->GetIdAt(i);
      if (tile && id && !tileByID_[id]) tileByID_[id] = tile;
    }
    const uint16_t defaultID = tileSet_->DefaultID();
    // The default tile stands in for IDs with no tile of their own. Default ID 0, or a default ID
    // beyond the table, gives no default.
    defaultTile_ = defaultID && defaultID < tileByID_.size() ? tileByID_[defaultID] : nullptr;
    lookupTiles_ = {tileSet_, tileSet_->Generation()};
  }
  if (frameSet_ &&
      (lookupFrames_.set != frameSet_ || lookupFrames_.generation != frameSet_->Generation())) {
    frameByID_.clear();
    int maxID = 0;
    for (int i = 0; i < frameSet_->Capacity(); ++i)
      if (frameSet_->GetAt(i) && frameSet_->GetIdAt(i) > maxID) maxID = frameSet_->GetIdAt(i);
    frameByID_.assign(size_t(maxID) + 1, nullptr);
    for (int i = 0; i < frameSet_->Capacity(); ++i) {
      const uint8_t* frame = frameSet_->GetAt(i);
      const uint16_t id = frameSet_->GetIdAt(i);
      if (frame && id && !frameByID_[id]) frameByID_[id] = frame;
    }
    lookupFrames_ = {frameSet_, frameSet_->Generation()};
  }
}

CTile* CMDisplay::LookupTile(uint16_t id) const {
  // ID 0 is an empty cell: it has neither a tile nor the default tile.
  if (id == 0) return nullptr;
  if (id < tileByID_.size() && tileByID_[id]) return tileByID_[id];
  return defaultTile_;
}

const uint8_t* CMDisplay::LookupFrame(uint16_t id) const {
  return id && id < frameByID_.size() ? frameByID_[id] : nullptr;
}

int CMDisplay::CreateSFMap() {
  if (!tileSet_ || !frameSet_ || !cellTiles_.HasData()) return 0;
  // The set's frame size may have changed under the display (a set that was
  // initialised again); take the new one before drawing any frame.
  int w = 0, h = 0, e = 0;
  frameSet_->GetDims(&w, &h, &e);
  if ((w != frameWidth_ || h != frameHeight_ || e != frameElementSize_) && !TakeFrameDims())
    return 0;
  BuildLookups();
  const uint8_t* blank = blankFrame_.GetData();
  const uint8_t* ids = cellTiles_.GetData();
  const size_t cells = size_t(viewWidth_) * size_t(viewHeight_);
  // Ground tiles are used only when their count still matches the current view size.
  const bool overGround = groundKeyOn_ && groundTiles_.size() == cells;
  if (overGround) KeepOverGround();
  for (size_t i = 0; i < cells; ++i) {
    const uint16_t id = uint16_t(ids[2 * i] | (ids[2 * i + 1] << 8));
    CTile* tile = LookupTile(id);
    const uint8_t* frame = nullptr;
    uint16_t frameID = 0;
    // A tile without a frame for the phase, or a frame ID missing from the frame set, leaves the
    // cell blank.
    if (tile && tile->GetFrame(phase_, &frameID)) frame = LookupFrame(frameID);
    if (frame && overGround) frame = OverGround(frame, id, groundTiles_[i]);
    cellTilePtrs_[i] = tile;
    cellFrames_[i] = frame ? frame : blank;
  }
  frameMapBuilt_ = true;
  // These stamps let Refresh detect later changes to either set.
  builtTiles_ = {tileSet_, tileSet_->Generation()};
  builtFrames_ = {frameSet_, frameSet_->Generation()};
  // ApplyPatch sets the patch stamp again after drawing the patch.
  builtPatchFrames_ = {};
  return 1;
}

int CMDisplay::Refresh() {
  // Called by the cell getters and by Display, so a changed set is rebuilt lazily.
  if (!frameMapBuilt_) return 1;  // nothing built yet: cells are empty
  bool stale = !tileSet_ || !frameSet_ || builtTiles_.set != tileSet_ ||
               builtTiles_.generation != tileSet_->Generation() ||
               builtFrames_.set != frameSet_ || builtFrames_.generation != frameSet_->Generation();
  if (hasPatch_ && builtPatchFrames_.set &&
      builtPatchFrames_.generation != static_cast<const CBArraySet*>(builtPatchFrames_.set)->Generation())
    stale = true;
  if (!stale) return 1;
  if (!CreateSFMap()) {
    // Nothing drawable is left: show the cells empty rather than stale.
    DropFrameMap();
    return 0;
  }
  // The rebuild overwrote the patch cells, so the patch is laid on again.
  if (hasPatch_) ApplyPatch();
  return 1;
}

void CMDisplay::DropFrameMap() {
  ForgetAllShown();
  frameMapBuilt_ = false;
  // Null entries read as the blank frame in GetCellFrame, RenderFSBuffer and Display.
  for (auto& f : cellFrames_) f = nullptr;
  for (auto& t : cellTilePtrs_) t = nullptr;
}

int CMDisplay::SetCell(int col, int row, uint16_t id) {
  // Only the tile ID changes here. The cell's frame follows at the next CreateSFMap.
  if (!InView(col, row)) return 0;
  return cellTiles_.SetU16(id, col, row);
}

uint16_t CMDisplay::GetCellID(int col, int row) const {
  return InView(col, row) ? cellTiles_.GetU16(col, row) : 0;
}

int CMDisplay::MapPosToCell(int x, int y, int* col, int* row) const {
  if (!map_) return 0;
  // For example, map width 64, view width 11 with centre 5, viewX 62 and x = 1 give c = -56. A
  // wrapping west edge makes it 8, and cell 8 shows 62 + 3 = 65, which wraps to 1. Only one map
  // size is undone.
  int c = x - viewX_ + centreX_, r = y - viewY_ + centreY_;
  auto wraps = [this](int direction) {
    const MapBorder* b = map_->Border(direction);
    return b && b->fillType == BorderFillWrap;
  };
  if (c < 0 && wraps(BorderW)) c += MapWidth();
  else if (c >= viewWidth_ && wraps(BorderE)) c -= MapWidth();
  if (r < 0 && wraps(BorderN)) r += MapHeight();
  else if (r >= viewHeight_ && wraps(BorderS)) r -= MapHeight();
  if (!InView(c, r)) return 0;
  if (col) *col = c;
  if (row) *row = r;
  return 1;
}

int CMDisplay::CellToMapPos(int col, int row, int* x, int* y) const {
  // The position is written even outside the map, where a cell shows a border tile.
  const int mx = viewX_ + col - centreX_, my = viewY_ + row - centreY_;
  if (x) *x = mx;
  if (y) *y = my;
  return map_ && mx >= 0 && my >= 0 && mx < MapWidth() && my < MapHeight() ? 1 : 0;
}

const uint8_t* CMDisplay::GetCellFrame(int col, int row) {
  if (!InView(col, row)) return nullptr;
  // Refresh runs first, so no pointer from a changed set is returned.
  Refresh();
  const uint8_t* f = cellFrames_[CellIndex(col, row)];
  return f ? f : blankFrame_.GetData();
}

CTile* CMDisplay::GetCellTile(int col, int row) {
  if (!InView(col, row)) return nullptr;
  Refresh();
  return cellTilePtrs_[CellIndex(col, row)];
}

// The rectangle is clipped to the view, and x1 > x2 clears nothing. Cleared cells hold ID 0, no
// tile and the blank frame until the next rebuild.
int CMDisplay::BlankRect(int x1, int y1, int x2, int y2) {
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 >= viewWidth_) x2 = viewWidth_ - 1;
  if (y2 >= viewHeight_) y2 = viewHeight_ - 1;
  const uint8_t* blank = blankFrame_.GetData();
  for (int row = y1; row <= y2; ++row)
    for (int col = x1; col <= x2; ++col) {
      const size_t i = CellIndex(col, row);
      cellTiles_.SetU16(0, col, row);
      cellTilePtrs_[i] = nullptr;
      cellFrames_[i] = blank;
    }
  return 1;
}
