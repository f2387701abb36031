// CMDisplay: object frames laid over the ground frame of their cell, for
// scenarios that name a ground key colour.
#include <algorithm>
#include <cstring>

#include "data/BArraySet.h"
#include "graphics/OverheadDisplay.h"
#include "graphics/TileSet.h"
#include "graphics/MapSet.h"

namespace {

// The most frames laid over ground that are kept; past it they are made anew.
constexpr size_t kMaxOverGround = 4096;

}  // namespace

void CMDisplay::SetGroundKey(bool on, uint32_t key) {
  if (on == groundKeyOn_ && (!on || key == groundKey_)) return;
  groundKeyOn_ = on;
  groundKey_ = key & 0x00FFFFFFu;
  groundTiles_.clear();
  // Pending drawing may still read the laid frames; their addresses may come
  // back holding other pictures.
  PaintNow();
  overGround_.clear();
  overGroundFrames_ = {};
  ForgetAllShown();
  // Cells may point at the laid frames just dropped: they take their frames
  // anew (whole, until the next tile map brings the ground).
  if (frameMapBuilt_ && !CreateSFMap()) DropFrameMap();
}

void CMDisplay::CreateGroundMap() {
  const size_t cells = size_t(viewWidth_) * size_t(viewHeight_);
  groundTiles_.assign(cells, 0);
  if (dark_ || !map_) return;
  const int w = MapWidth(), h = MapHeight();
  for (int row = 0; row < viewHeight_; ++row) {
    const int y = viewY_ + row - centreY_;
    for (int col = 0; col < viewWidth_; ++col) {
      const int x = viewX_ + col - centreX_;
      groundTiles_[CellIndex(col, row)] =
          x >= 0 && y >= 0 && x < w && y < h ? map_->Tile(x, y) : BorderTile(nullptr, x, y);
    }
  }
}

void CMDisplay::KeepOverGround() {
  const SetStamp now{frameSet_, frameSet_ ? frameSet_->Generation() : 0};
  if (overGroundFrames_.set == now.set && overGroundFrames_.generation == now.generation &&
      overGround_.size() < kMaxOverGround)
    return;
  // Before any cell takes a laid frame of this build: none points into the
  // old ones any more once the build is done.
  if (!overGround_.empty()) {
    PaintNow();  // pending drawing may still read the laid frames
    overGround_.clear();
    ForgetAllShown();
  }
  overGroundFrames_ = now;
}

const uint8_t* CMDisplay::OverGround(const uint8_t* frame, uint16_t id, uint16_t ground) {
  if (!groundKeyOn_ || ground == 0 || ground == id) return frame;
  CTile* tile = LookupTile(ground);
  uint16_t frameID = 0;
  const uint8_t* under = tile && tile->GetFrame(phase_, &frameID) ? LookupFrame(frameID) : nullptr;
  if (!under || under == frame) return frame;
  auto [it, made] = overGround_.try_emplace({under, frame});
  std::vector<uint8_t>& laid = it->second;
  if (made) {
    const size_t pixels = size_t(frameWidth_) * size_t(frameHeight_);
    laid.assign(frame, frame + pixels * 4);
    const uint8_t b = uint8_t(groundKey_), g = uint8_t(groundKey_ >> 8), r = uint8_t(groundKey_ >> 16);
    for (size_t p = 0; p < pixels * 4; p += 4)
      if (laid[p] == b && laid[p + 1] == g && laid[p + 2] == r) std::memcpy(&laid[p], under + p, 4);
  }
  return laid.data();
}
