// Text display throughput: PrintLine into the main display and a full redraw
// of the full-screen display, with a fixed 8x16 font that fills every cell.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "text/Output.h"
#include "text/TextDisplay.h"

namespace {
// Fixed-width font: every character cell is 8 pixels wide and 16 high, and the metrics report
// exactly those sizes for layout.
class BlockFont : public Font {
 public:
  BlockFont() {
    metrics_.height = 16;
    metrics_.averageWidth = 8;
    metrics_.spaceWidth = 8;
  }
  const FontMetrics& Metrics() const override { return metrics_; }
  // Fills each cell with the background and draws a glyph bar for non-blanks.
  void DrawText(Canvas& canvas, int x, int y, const char* text, size_t length, uint32_t textColour,
                uint32_t backColour) const override {
    for (size_t i = 0; i < length; ++i) {
      int cx = x + static_cast<int>(i) * 8;
      for (int row = 0; row < 16; ++row) {
        int py = y + row;
        // A glyph row is skipped when it lies outside the canvas, and a cell that does not fit
        // whole across the width is skipped entirely.
        if (py < 0 || py >= canvas.height || cx < 0 || cx + 8 > canvas.width) continue;
        uint32_t* p = canvas.Row(py) + cx;
        // A space gives no bits, so its cell is all background; any other character's code is
        // multiplied and shifted right by the row number, so the rows differ, and the low 8 bits
        // choose the lit columns.
        uint32_t bits = text[i] == ' ' ? 0 : static_cast<unsigned char>(text[i]) * 0x9E3779B1u >> row;
        for (int col = 0; col < 8; ++col) p[col] = (bits >> col) & 1 ? textColour : backColour;
      }
    }
  }

 private:
  FontMetrics metrics_;
};

// The canvas is columns × 8 by rows × 16 pixels, matching the font: 64 × 25 cells give 512 × 400.
// Font and canvas are declared before display, so they outlive the display that holds pointers to
// them.
struct Screen {
  Screen(int columns, int rows, int lines) {
    canvas.width = columns * 8;
    canvas.height = rows * 16;
    canvas.Pixels().assign(static_cast<size_t>(canvas.width) * canvas.height, 0);
    display.SetCanvas(&canvas);
    display.SetFont(&font);
    display.SetSize(columns, rows);
    display.InitBuffer(lines);
  }
  BlockFont font;
  Canvas canvas;
  TextDisplay display;
};
}  // namespace

static void BM_PrintLineMainDisplay(benchmark::State& state) {
  // 25 visible rows with a buffer of 100 lines.
  Screen s(64, 25, 100);
  SetOutput(&s.display);
  int i = 0;
  for (auto _ : state) {
    // The number cycles through 1 to 19, then 0, so the text changes from line to line.
    PrintLine("The orc hits you for %d points of damage with its rusty blade.", ++i % 20);
  }
  SetOutput(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrintLineMainDisplay);

static void BM_RedrawFullDisplay(benchmark::State& state) {
  // The 60 wrapped lines are more than the 51 rows, so every row has text when the redraws begin.
  Screen s(128, 51, 51);
  for (int i = 0; i < 60; ++i)
    s.display.WriteWrapped("Full screen text with a fair amount of characters on each line of it.",
                           true);
  for (auto _ : state) {
    // Only the redraw is timed: no text is added, so every iteration paints the same content.
    s.display.Redraw();
    benchmark::DoNotOptimize(s.canvas.Pixels().data());
  }
}
BENCHMARK(BM_RedrawFullDisplay);
