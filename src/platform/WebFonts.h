#pragma once
// Fonts in the browser: each glyph is drawn once with the browser's canvas
// text (the page loads DejaVu Sans Mono as "KorvaMono", the desktop's face)
// into an offscreen canvas, read back as coverage and blended into the
// engine's canvas like FreeType's glyphs. The cell is (height * 8 + 7) / 15
// wide and height high, as in the headless build, so that the layout is the
// same as there whatever the browser; the glyph is scaled to fit the cell.
#include <memory>

#include "platform/Font.h"

std::unique_ptr<FontService> CreateWebFontService();
