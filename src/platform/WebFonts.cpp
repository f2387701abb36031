/*
 * Draws text in fixed cells, with glyph shapes from the browser's 2D canvas. WebFontService turns
 * a request into a size and a bold choice. WebFont derives its em size, cell and baseline from the
 * monospace face's design numbers. Each byte's cell coverage is rendered once through
 * korva_web_draw_glyph and cached, and DrawText blends every pixel of every cell between the text
 * and back colours, so the background is painted too.
 */
#include "platform/WebFonts.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Cp1252.h"

namespace {

// DejaVu Sans Mono's design: units per em, ascender, descender and the
// advance of every glyph; the cell and baseline follow FreeType's sizing of
// the same face.
constexpr double kUnitsPerEm = 2048, kAscender = 1901, kDescender = 483, kAdvance = 1233;

// Draws code point `cp` white on transparent into a cellW x cellH canvas at
// pen (penX, baseline) and copies the alpha channel into `out`.
// clang-format off
EM_JS(void, korva_web_draw_glyph, (int cp, double em, int bold, int cellW, int cellH, double penX,
                                   int baseline, uint8_t* out), {
  var c = Module.korvaGlyphCanvas;
  if (!c) {
    // One hidden canvas serves every glyph. It only grows, and it is cleared whole before each
    // glyph, because it may be larger than the cell being read.
    c = Module.korvaGlyphCanvas = document.createElement('canvas');
    Module.korvaGlyphContext = c.getContext('2d', { willReadFrequently: true });
  }
  if (c.width < cellW || c.height < cellH) {
    c.width = Math.max(c.width, cellW);
    c.height = Math.max(c.height, cellH);
  }
  var g = Module.korvaGlyphContext;
  g.clearRect(0, 0, c.width, c.height);
  g.font = (bold ? "bold " : "") + em + 'px KorvaMono, monospace';
  g.textBaseline = 'alphabetic';
  g.fillStyle = '#fff';
  g.fillText(String.fromCodePoint(cp), penX, baseline);
  var data = g.getImageData(0, 0, cellW, cellH).data;
  for (var i = 0; i < cellW * cellH; i++) HEAPU8[out + i] = data[i * 4 + 3];
});
// clang-format on

uint32_t Blend(uint32_t fg, uint32_t bg, unsigned a) {
  // Each of the three colour bytes is mixed with rounding. Example: foreground 255, background 0,
  // alpha 128 gives (32640 + 127) / 255 = 128.
  if (a >= 255) return fg;
  if (a == 0) return bg;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    unsigned f = (fg >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
    out |= ((f * a + b * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

class WebFont : public Font {
 public:
  // Example for height 15: the cell is (120 + 7) / 15 = 8 wide, and em is min(30720 / 2384, 16384
  // / 1233) = 12.886. The ascent is ceil(11.96) = 12 and the descent is ceil(3.04) = 4, so the
  // baseline is (15 - 16) / 2 + 12 = 12, because integer division truncates toward zero.
  WebFont(int height, bool bold) : bold_(bold) {
    metrics_.height = height;
    metrics_.averageWidth = (height * 8 + 7) / 15;
    metrics_.spaceWidth = metrics_.averageWidth;
    em_ = std::min(height * kUnitsPerEm / (kAscender + kDescender),
                   metrics_.averageWidth * kUnitsPerEm / kAdvance);
    const int ascent = static_cast<int>(std::ceil(em_ * kAscender / kUnitsPerEm));
    const int descent = static_cast<int>(std::ceil(em_ * kDescender / kUnitsPerEm));
    baseline_ = (height - (ascent + descent)) / 2 + ascent;
  }

  const FontMetrics& Metrics() const override { return metrics_; }

  void DrawText(Canvas& canvas, int x, int y, const char* text, size_t length, uint32_t textColour,
                uint32_t backColour) const override {
    if (!text) return;
    const int cellW = metrics_.averageWidth, cellH = metrics_.height;
    const int clipY0 = std::max(y, 0), clipY1 = std::min(y + cellH, canvas.height);
    for (size_t i = 0; i < length; ++i) {
      // The cell position is computed as long so that a long string cannot overflow int. Drawing
      // stops at the first cell past the right edge, and cells wholly left of 0 are skipped.
      const long cellX = x + static_cast<long>(i) * cellW;
      if (cellX >= canvas.width) break;
      if (cellX + cellW <= 0) continue;
      const int cx = static_cast<int>(cellX);
      const int clipX0 = std::max(cx, 0), clipX1 = std::min(cx + cellW, canvas.width);
      const std::vector<uint8_t>& cov = CellFor(static_cast<uint8_t>(text[i]));
      for (int py = clipY0; py < clipY1; ++py) {
        uint32_t* row = canvas.Row(py);
        // Coverage is indexed from the cell's own origin, so a clipped cell still reads the right
        // pixels.
        const uint8_t* c = cov.data() + static_cast<size_t>(py - y) * cellW;
        for (int px = clipX0; px < clipX1; ++px) row[px] = Blend(textColour, backColour, c[px - cx]);
      }
    }
  }

 private:
  // The coverage of a whole cell for one byte, made on first use.
  const std::vector<uint8_t>& CellFor(uint8_t byte) const {
    // The slot is filled with zeros before the control-byte check, so blank cells are cached too
    // and are never rendered again.
    std::optional<std::vector<uint8_t>>& slot = cache_[byte];
    if (slot) return *slot;
    const int cellW = metrics_.averageWidth, cellH = metrics_.height;
    slot.emplace(static_cast<size_t>(cellW) * cellH, 0);
    const uint32_t cp = Cp1252ToUnicode(byte);
    if (cp < 32 || cp == 127 || cp == ' ') return *slot;  // control bytes draw as blank cells
    // The glyph is centred in its cell. With height 15 the advance is lround(7.76) = 8, so the pen
    // starts at x 0.
    const int advance = static_cast<int>(std::lround(em_ * kAdvance / kUnitsPerEm));
    korva_web_draw_glyph(static_cast<int>(cp), em_, bold_, cellW, cellH, (cellW - advance) / 2,
                         baseline_, slot->data());
    return *slot;
  }

  bool bold_;
  double em_ = 1;
  int baseline_ = 0;
  FontMetrics metrics_;
  mutable std::array<std::optional<std::vector<uint8_t>>, 256> cache_;
};

class WebFontService : public FontService {
 public:
  // Stock ids 16 and 11 ignore the size and weight asked for. A negative height counts by its
  // size, 0 becomes 15, and heights are capped at 512. A weight of 700 or more draws bold.
  std::unique_ptr<Font> CreateFont(int stockId, const std::string&, int height, int weight) override {
    if (stockId == 16) {
      height = 15;
      weight = 400;
    } else if (stockId == 11) {
      height = 13;
      weight = 400;
    }
    height = std::abs(height);
    if (height == 0) height = 15;
    if (height > 512) height = 512;
    return std::make_unique<WebFont>(height, weight >= 700);
  }
};

}  // namespace

std::unique_ptr<FontService> CreateWebFontService() { return std::make_unique<WebFontService>(); }
