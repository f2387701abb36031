// CMDisplay: the full-screen buffer, window output, animation and the patch.
#include <algorithm>
#include <cstring>

#include "data/BArraySet.h"
#include "graphics/OverheadDisplay.h"
#include "graphics/TileSet.h"
#include "platform/Backend.h"
#include "platform/Frame.h"

namespace {

// Blue, green, red, unused in memory -> 0x00RRGGBB.
inline uint32_t WindowPixel(const uint8_t* p) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v & 0x00FFFFFFu;
#else
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
#endif
}

}  // namespace

Canvas* CMDisplay::WindowCanvas() const {
  PlatformBackend* backend = Backend();
  if (!backend || !backend->HasWindow() || MainWindow() == NoWindow) {
    SetLastErrorText("ERROR (DisplayScaledBitmap): Failed to get DC from given Window handle");
    return nullptr;
  }
  return &backend->GetCanvas();
}

// Draws a bottom-up picture of 4-byte pixels into the window at (x, y),
// every pixel as scale x scale window pixels, clipped to the window. The
// pixels are those DisplayScaledBitmap gives; this form widens each picture
// line once and copies it for the further window lines, which keeps a full
// redraw within the memory bandwidth.
int CMDisplay::Blit(const uint8_t* pixels, int width, int height, size_t stride, int x, int y) const {
  if (!pixels || width < 1 || height < 1) return 0;
  Canvas* target = painting_ ? painting_ : WindowCanvas();
  if (!target) return 0;
  Canvas& canvas = *target;
  const int64_t s = scale_;
  const int64_t outW = int64_t(width) * s, outH = int64_t(height) * s;
  const int64_t x0 = std::max<int64_t>(0, x), x1 = std::min<int64_t>(canvas.width, x + outW);
  const int64_t y0 = std::max<int64_t>(0, y), y1 = std::min<int64_t>(canvas.height, y + outH);
  if (x0 >= x1 || y0 >= y1) return 1;
  const size_t span = size_t(x1 - x0);
  int64_t sy = y0;
  while (sy < y1) {
    const int64_t line = (sy - y) / s;  // picture line from the top
    const uint8_t* src = pixels + size_t(height - 1 - line) * stride * 4;
    uint32_t* first = canvas.Row(int(sy)) + x0;
    // Widen the line: window column sx shows picture column (sx - x) / s.
    const int64_t skip = x0 - x;
    const uint8_t* p = src + size_t(skip / s) * 4;
    uint32_t* out = first;
    uint32_t* const end = first + span;
    if (s == 1) {
      while (out < end) {
        *out++ = WindowPixel(p);
        p += 4;
      }
    } else {
      int64_t run = s - skip % s;  // what is left of the first picture pixel
      while (out < end) {
        const uint32_t value = WindowPixel(p);
        p += 4;
        uint32_t* runEnd = out + std::min<int64_t>(run, end - out);
        while (out < runEnd) *out++ = value;
        run = s;
      }
    }
    // The further window lines of this picture line are copies.
    const int64_t lineEnd = std::min<int64_t>(y1, y + (line + 1) * s);
    for (int64_t copy = sy + 1; copy < lineEnd; ++copy)
      std::memcpy(canvas.Row(int(copy)) + x0, first, span * 4);
    sy = lineEnd;
  }
  canvas.Damage(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
  return 1;
}

// ---- what the cells show

void CMDisplay::ForgetShown(int col1, int row1, int col2, int row2) {
  col1 = std::max(col1, 0), row1 = std::max(row1, 0);
  col2 = std::min(col2, viewWidth_ - 1), row2 = std::min(row2, viewHeight_ - 1);
  for (int row = row1; row <= row2; ++row)
    for (int col = col1; col <= col2; ++col) {
      const size_t i = CellIndex(col, row);
      if (i < shownFrames_.size()) shownFrames_[i] = nullptr;
      if (i < bufferFrames_.size()) bufferFrames_[i] = nullptr;
    }
}

void CMDisplay::ForgetAllShown() {
  for (auto& f : shownFrames_) f = nullptr;
  for (auto& f : bufferFrames_) f = nullptr;
  shownFrameSet_ = {};
  shownPatchFrames_ = {};
}

void CMDisplay::CheckShown(Canvas& canvas) {
  // Frames changed in place or replaced: their addresses say nothing.
  if (frameSet_ && (shownFrameSet_.set != frameSet_ || shownFrameSet_.generation != frameSet_->Generation())) {
    ForgetAllShown();
    shownFrameSet_ = {frameSet_, frameSet_->Generation()};
  }
  if (hasPatch_ && patchFrames_ &&
      (shownPatchFrames_.set != patchFrames_ || shownPatchFrames_.generation != patchFrames_->Generation())) {
    ForgetShown(patchX1_, patchY1_, patchX2_, patchY2_);
    shownPatchFrames_ = {patchFrames_, patchFrames_->Generation()};
  }
  const int64_t cellW = int64_t(scale_) * frameWidth_, cellH = int64_t(scale_) * frameHeight_;
  const int w = int(std::min<int64_t>(cellW * viewWidth_, INT32_MAX));
  const int h = int(std::min<int64_t>(cellH * viewHeight_, INT32_MAX));
  // While the display's own drawing is pending nobody else drew there:
  // drawing over it paints it first, which ends the wait.
  if (PendingCanvas() == &canvas) return;
  if (!watch_.Follows(&canvas, screenX_, screenY_, w, h)) {
    watch_.Follow(&canvas, screenX_, screenY_, w, h);
    for (auto& f : shownFrames_) f = nullptr;
  } else if (watch_.Damaged() && cellW > 0 && cellH > 0) {
    // Others drew there: those cells show what they drew.
    int x = 0, y = 0, dw = 0, dh = 0;
    watch_.DamagedArea(&x, &y, &dw, &dh);
    if (dw > 0 && dh > 0) {
      const int col1 = int((x - screenX_) / cellW), row1 = int((y - screenY_) / cellH);
      const int col2 = int((int64_t(x) + dw - 1 - screenX_) / cellW);
      const int row2 = int((int64_t(y) + dh - 1 - screenY_) / cellH);
      for (int row = std::max(row1, 0); row <= std::min(row2, viewHeight_ - 1); ++row)
        for (int col = std::max(col1, 0); col <= std::min(col2, viewWidth_ - 1); ++col)
          shownFrames_[CellIndex(col, row)] = nullptr;
    }
  }
  watch_.Clear();
}

int CMDisplay::RenderFSBuffer() {
  if (!bufferMode_) return 1;
  // Pending drawing copies from the buffer.
  PaintNow();
  if (!EnsureScreenBuffer() || !blankFrame_.HasData()) return 0;
  Refresh();
  if (Canvas* canvas = Backend() && Backend()->HasWindow() ? &Backend()->GetCanvas() : nullptr)
    CheckShown(*canvas);
  const size_t lineBytes = size_t(frameWidth_) * 4;
  const size_t bufferLine = size_t(viewWidth_) * lineBytes;
  uint8_t* buffer = screenBuffer_.GetData();
  const uint8_t* blank = blankFrame_.GetData();
  for (int row = 0; row < viewHeight_; ++row) {
    // View row 0 is the top band, which a bottom-up image stores last.
    uint8_t* band = buffer + size_t(viewHeight_ - 1 - row) * size_t(frameHeight_) * bufferLine;
    for (int col = 0; col < viewWidth_; ++col) {
      const size_t i = CellIndex(col, row);
      const uint8_t* frame = cellFrames_[i];
      if (!frame) frame = blank;
      if (bufferFrames_[i] == frame) continue;
      bufferFrames_[i] = frame;
      uint8_t* out = band + size_t(col) * lineBytes;
      for (int l = 0; l < frameHeight_; ++l)
        std::memcpy(out + size_t(l) * bufferLine, frame + size_t(l) * lineBytes, lineBytes);
    }
  }
  return 1;
}

int CMDisplay::ShowBuffer() {
  const int W = screenBuffer_.Width();
  const uint8_t* buffer = screenBuffer_.GetData();
  int ok = 1;
  // Row by row, the run of columns from the first to the last changed cell.
  for (int row = 0; row < viewHeight_ && ok; ++row) {
    int first = -1, last = -1;
    for (int col = 0; col < viewWidth_; ++col) {
      const size_t i = CellIndex(col, row);
      if (shownFrames_[i] && shownFrames_[i] == pendingFrames_[i]) continue;
      if (first < 0) first = col;
      last = col;
    }
    if (first < 0) continue;
    const int64_t x = screenX_ + int64_t(first) * scale_ * frameWidth_;
    const int64_t y = screenY_ + int64_t(row) * scale_ * frameHeight_;
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) continue;  // off screen
    const uint8_t* bottom =
        buffer + (size_t(viewHeight_ - 1 - row) * size_t(frameHeight_) * size_t(W) + size_t(first) * frameWidth_) * 4;
    ok = Blit(bottom, (last - first + 1) * frameWidth_, frameHeight_, size_t(W), int(x), int(y));
    for (int col = first; col <= last; ++col) shownFrames_[CellIndex(col, row)] = pendingFrames_[CellIndex(col, row)];
  }
  return ok;
}

int CMDisplay::Display() {
  if (!blankFrame_.HasData()) return 0;
  if (bufferMode_ && !screenBuffer_.HasData()) return 0;
  if (!bufferMode_) Refresh();
  Canvas* canvas = WindowCanvas();
  if (!canvas) return 0;
  CheckShown(*canvas);
  // The cells are drawn when the canvas paints: a picture replaced before
  // anyone looks at it is never drawn.
  const uint8_t* blank = blankFrame_.GetData();
  pendingFrames_.resize(cellFrames_.size());
  for (size_t i = 0; i < pendingFrames_.size(); ++i)
    pendingFrames_[i] = bufferMode_ ? bufferFrames_[i] : cellFrames_[i] ? cellFrames_[i] : blank;
  const int64_t w = int64_t(scale_) * frameWidth_ * viewWidth_, h = int64_t(scale_) * frameHeight_ * viewHeight_;
  canvas->SetPending(this, screenX_, screenY_, int(std::min<int64_t>(w, INT32_MAX)),
                     int(std::min<int64_t>(h, INT32_MAX)));
  Backend()->Present();
  return 1;
}

void CMDisplay::PaintPending(Canvas& canvas) {
  painting_ = &canvas;
  if (bufferMode_) {
    ShowBuffer();
  } else {
    int ok = 1;
    for (int row = 0; row < viewHeight_ && ok; ++row)
      for (int col = 0; col < viewWidth_ && ok; ++col) {
        const size_t i = CellIndex(col, row);
        if (shownFrames_[i] == pendingFrames_[i]) continue;
        ok = DrawCell(pendingFrames_[i], col, row);
        shownFrames_[i] = pendingFrames_[i];
      }
  }
  painting_ = nullptr;
  // What the display drew itself is no news to it.
  watch_.Clear();
}

int CMDisplay::DrawCell(const uint8_t* frame, int col, int row) {
  if (!frame || frameWidth_ < 1) return 0;
  const int64_t x = screenX_ + int64_t(col) * scale_ * frameWidth_;
  const int64_t y = screenY_ + int64_t(row) * scale_ * frameHeight_;
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return 1;  // off screen
  return Blit(frame, frameWidth_, frameHeight_, size_t(frameWidth_), int(x), int(y));
}

// A frame from elsewhere (an effect): the cell shows something the display
// does not know.
int CMDisplay::DrawFrameAtCell(const uint8_t* frame, int col, int row) {
  if (!frame || frameWidth_ < 1) return 0;
  PaintNow();
  Canvas* canvas = Backend() && Backend()->HasWindow() ? &Backend()->GetCanvas() : nullptr;
  if (canvas) CheckShown(*canvas);
  const int ok = DrawCell(frame, col, row);
  if (InView(col, row)) shownFrames_[CellIndex(col, row)] = nullptr;
  watch_.Clear();
  return ok;
}

int CMDisplay::Blank() {
  if (!blankFrame_.HasData()) return 0;
  PaintNow();
  if (bufferMode_) {
    if (!EnsureScreenBuffer()) return 0;
    screenBuffer_.FillPattern(blankFrame_.GetData(), frameElementSize_);
    for (auto& f : bufferFrames_) f = blankFrame_.GetData();
    return Display();
  }
  const uint8_t* blank = blankFrame_.GetData();
  for (auto& f : cellFrames_) f = blank;
  Canvas* canvas = WindowCanvas();
  if (!canvas) return 0;
  CheckShown(*canvas);
  int ok = 1;
  for (int row = 0; row < viewHeight_ && ok; ++row)
    for (int col = 0; col < viewWidth_ && ok; ++col) {
      const size_t i = CellIndex(col, row);
      if (shownFrames_[i] == blank) continue;
      ok = DrawCell(blank, col, row);
      shownFrames_[i] = blank;
    }
  watch_.Clear();
  if (ok) Backend()->Present();
  return ok;
}

int CMDisplay::AnimationTick(int tick) {
  if (!animate_ || tick % animDivider_ != 0) return 1;
  phase_ = phase_ + 1 >= AnimPhaseCount ? 0 : phase_ + 1;
  if (!CreateSFMap()) return 0;
  if (hasPatch_) ApplyPatch();
  if (bufferMode_ && !RenderFSBuffer()) return 0;
  return Display();
}

int CMDisplay::SetPatch(CTile* const* tiles, int x1, int y1, int x2, int y2,
                        CBArraySet* patchFrames) {
  // Patch frames may take the addresses of frames freed with an earlier
  // patch: the cells of the old and the new patch are drawn again.
  if (hasPatch_) ForgetShown(patchX1_, patchY1_, patchX2_, patchY2_);
  if (!tiles) {
    hasPatch_ = false;
    patch_.clear();
    patchFrames_ = nullptr;
    builtPatchFrames_ = {};
    return 1;
  }
  if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 >= viewWidth_ || y2 >= viewHeight_) return 0;
  CBArraySet* frames = patchFrames ? patchFrames : frameSet_;
  if (!frames) return 0;
  int w = 0, h = 0, e = 0;
  frames->GetDims(&w, &h, &e);
  if (w != frameWidth_ || h != frameHeight_ || e != frameElementSize_) {
    SetLastErrorText("ERROR (CMDisplay::SetPatch): Patch frames differ in size from the view's");
    return 0;
  }
  patch_.assign(tiles, tiles + size_t(x2 - x1 + 1) * size_t(y2 - y1 + 1));
  ForgetShown(x1, y1, x2, y2);
  shownPatchFrames_ = {frames, frames->Generation()};
  patchX1_ = x1;
  patchY1_ = y1;
  patchX2_ = x2;
  patchY2_ = y2;
  patchFrames_ = frames;
  hasPatch_ = true;
  return 1;
}

int CMDisplay::ApplyPatch() {
  if (!hasPatch_ || !patchFrames_) return 0;
  int w = 0, h = 0, e = 0;
  patchFrames_->GetDims(&w, &h, &e);
  if (w != frameWidth_ || h != frameHeight_ || e != frameElementSize_) return 0;
  size_t k = 0;
  for (int row = patchY1_; row <= patchY2_; ++row)
    for (int col = patchX1_; col <= patchX2_; ++col) {
      CTile* tile = patch_[k++];
      uint16_t frameID = 0;
      if (!tile || !tile->GetFrame(phase_, &frameID)) continue;
      const uint8_t* frame = patchFrames_->Get(frameID);
      if (!frame) continue;
      const size_t i = CellIndex(col, row);
      cellFrames_[i] = frame;
      cellTilePtrs_[i] = tile->view == TileViewPatchOnly ? nullptr : tile;
    }
  builtPatchFrames_ = {patchFrames_, patchFrames_->Generation()};
  return 1;
}
