// Text display: the picture as cells, painted when the canvas asks.
//
// want_ holds what the rectangle is to show, shown_ what its pixels show;
// a cell's pixels depend on its byte and colours only (each glyph stays in
// its own cell), so painting draws the cells that differ, in runs of equal
// colours, once the rows have been moved by the lines scrolled since the
// last paint.
#include <algorithm>
#include <cstring>

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "text/TextDisplay.h"

bool TextDisplay::CellsPaintable(const Canvas& canvas) const {
  if (!font_ || charWidth_ <= 0 || charHeight_ <= 0 || columns_ <= 0 || rows_ <= 0) return false;
  const FontMetrics& m = font_->Metrics();
  if (m.averageWidth != charWidth_ || m.height != charHeight_) return false;
  const long width = static_cast<long>(columns_) * charWidth_;
  const long height = static_cast<long>(rows_) * charHeight_;
  return x_ >= 0 && y_ >= 0 && x_ + width <= canvas.width && y_ + height <= canvas.height;
}

void TextDisplay::ForgetCells() {
  PaintNow();
  want_.clear();
  shown_.clear();
  wantTop_ = 0;
  wantWhole_ = false;
  pendingScroll_ = 0;
}

void TextDisplay::SizeCells() {
  const size_t cells = static_cast<size_t>(rows_) * static_cast<size_t>(columns_);
  if (want_.size() == cells) return;
  ForgetCells();
  want_.assign(cells, Cell{});
  shown_.assign(cells, Cell{});
}

void TextDisplay::WantBlank(int row) {
  SizeCells();
  std::fill_n(WantRow(row), columns_, Cell{0x100u | ' ', textColour_, backColour_});
}

void TextDisplay::WantCells(size_t line, int row, int column, int count) {
  SizeCells();
  const char* text = LinePtr(line);
  const uint8_t* attr = colourMode_ ? AttrPtr(line) : nullptr;
  // Attribute 1 toggles inverse video from its cell on; a line starts normal.
  bool inverse = false;
  if (attr)
    for (int c = 0; c < column; ++c)
      if (attr[c] == 1) inverse = !inverse;
  Cell* out = WantRow(row);
  for (int c = column; c < column + count; ++c) {
    if (attr && attr[c] == 1) inverse = !inverse;
    out[c] = {0x100u | static_cast<unsigned char>(text[c]), inverse ? backColour_ : textColour_,
              inverse ? textColour_ : backColour_};
  }
}

void TextDisplay::WantScrollUp() {
  wantTop_ = (wantTop_ + 1) % rows_;
  pendingScroll_ = std::min(pendingScroll_ + 1, rows_);
}

void TextDisplay::PaintPending(Canvas& canvas) {
  const size_t cells = static_cast<size_t>(rows_) * static_cast<size_t>(columns_);
  if (!font_ || want_.size() != cells || shown_.size() != cells) return;
  const size_t rowCells = static_cast<size_t>(columns_);
  // Rows scrolled since the last paint: where a row's pixels differ from
  // its cells but the row k below shows them, those pixels move up. Rows are
  // taken top down, so each source row is read before it is drawn over.
  const int k = pendingScroll_;
  for (int r = 0; k > 0 && r + k < rows_; ++r) {
    const Cell* want = WantRow(r);
    Cell* shown = shown_.data() + static_cast<size_t>(r) * rowCells;
    const Cell* below = shown + static_cast<size_t>(k) * rowCells;
    int from = 0, to = columns_;
    while (from < to && want[from] == shown[from]) ++from;
    while (to > from && want[to - 1] == shown[to - 1]) --to;
    if (from == to || !std::equal(want + from, want + to, below + from)) continue;
    canvas.MoveRect(x_ + from * charWidth_, y_ + (r + k) * charHeight_, (to - from) * charWidth_, charHeight_,
                    0, -k * charHeight_);
    std::copy(below + from, below + to, shown + from);
  }
  pendingScroll_ = 0;
  for (int r = 0; r < rows_; ++r) PaintRow(canvas, r, WantRow(r), shown_.data() + static_cast<size_t>(r) * rowCells);
  // What the display drew itself is no news to it.
  watch_.Clear();
}

// Draws the known cells of a row that show something else, in runs of
// cells of equal colours.
void TextDisplay::PaintRow(Canvas& canvas, int row, const Cell* want, Cell* shown) {
  const int py = y_ + row * charHeight_;
  char bytes[256];
  int c = 0;
  while (c < columns_) {
    if (!want[c].byte || want[c] == shown[c]) {
      ++c;
      continue;
    }
    const int start = c;
    int n = 0;
    while (c < columns_ && want[c].byte && !(want[c] == shown[c]) && want[c].text == want[start].text &&
           want[c].back == want[start].back && n < static_cast<int>(sizeof bytes)) {
      bytes[n++] = static_cast<char>(want[c].byte & 0xFF);
      shown[c] = want[c];
      ++c;
    }
    const int px = x_ + start * charWidth_;
    font_->DrawText(canvas, px, py, bytes, static_cast<size_t>(n), want[start].text, want[start].back);
    canvas.Damage(px, py, n * charWidth_, charHeight_);
  }
}
