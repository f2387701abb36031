#pragma once
// Tile effects on the overhead view: marks drawn over cells (the target
// cursor, missiles, effect tiles played over cells) and drawn effects put
// straight into one cell (CellFX). Neither touches the map: marks go through
// the display's patch (marked copies of the frames in a temporary frame set)
// and CellFX draws into the window; a normal redraw restores the view.
//
// Operations return 1 for success and 0 for failure.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "data/BArray.h"
#include "graphics/TileSet.h"

class CBArraySet;
class CMDisplay;

// How a mark is drawn (all optional: MarkCell and MarkAll take null).
struct MarkParams {
  uint8_t reuse = 1;         // 0 rebuilds the marked copies even for the same tile and mark
  uint16_t frameID = 0;      // mark 7: the frame laid over the copy
  uint8_t red = 255, green = 255, blue = 255;  // the colour (mark 7: the transparent key)
  uint8_t greyOnLight = 0;   // marks 1, 2: white, or grey on a white tile
  uint8_t skipEmpty = 0;     // MarkAll: cells without a tile stay as they are
};

// Marks: 1 a one-pixel border, 2 the border and both diagonals, 3 a small
// cross in the colour, 4/5/6 the cross in red/green/blue, 7 a frame laid
// over, 8/9/10/11 the cross in grey, dark grey, (1, 1, 1) and black.
enum MarkKind { MarkBorder = 1, MarkBorderDiagonals = 2, MarkCross = 3, MarkOverlay = 7 };

// Draws a mark on a copy of a frame (4-byte pixels). `frames` gives mark 7
// its frame (`blank` when it has none).
void DrawMark(CBArray& copy, int mark, const MarkParams* params, const CBArraySet* frames, const CBArray& blank);

// Shows the view as its cell maps stand (through the screen buffer in
// buffer mode).
int ShowView(CMDisplay& display);

// Marks one cell of a view at a time (or all of them); lives for one effect
// and ends with ClearMarks (the destructor clears marks left behind).
class TileMarker {
 public:
  TileMarker();
  ~TileMarker();
  TileMarker(const TileMarker&) = delete;
  TileMarker& operator=(const TileMarker&) = delete;

  int Init(CMDisplay* display);
  // Shows the view cell with the mark; the cell marked before returns to
  // normal. A cell without a tile is marked on a black frame.
  int MarkCell(int col, int row, int mark, const MarkParams* params);
  // Marks every cell of the view at once (mark 7).
  int MarkAll(int mark, const MarkParams* params);
  // Rebuilds the frame map without the marks, shows the view and frees the
  // marked frames.
  int ClearMarks();
  bool Marked() const { return marked_; }

 private:
  int NewFrameSet(int capacity);
  int AddMarkedFrames(const CTile& tile, int mark, const MarkParams* params);
  uint16_t FreeFrameID(const std::vector<uint16_t>& taken) const;

  CMDisplay* display_ = nullptr;
  std::unique_ptr<CBArraySet> tempFrames_;
  CTile blankTile_;
  const CTile* lastTile_ = nullptr;
  int lastMark_ = -1;
  int lastCol_ = -1, lastRow_ = -1;
  std::vector<CTile*> patchTiles_;
  bool marked_ = false;
};

// A drawn effect (FX definition mode 1) or an effect tile, with the sound
// played while it shows.
struct FXDefinition {
  uint8_t mode = 0;  // 1 drawn effect, else effect tile
  uint8_t type = 0;  // drawn effect type 1 .. 8
  uint8_t red = 255, green = 255, blue = 255;
  uint16_t id = 0;   // effect tile, or the frame of types 6 to 8
  uint16_t sound = 0;
  uint8_t post = 0;  // 0: the type's own post-processing
};

// Draws one prepared frame into a view cell. Types: 1 the post step alone
// (default post 2), 2 a white disc on black (post 3), 3 the colour (post 4),
// 4 the cell with both diagonals, 5 the cell with every odd column of every
// second row in the colour, 6 the cell with frame `id` over it, 7 frame `id`
// with the cell over it, 8 the cell dotted with frame `id` (black is
// transparent in 6 to 8). Posts: 2 white where the cell is black and black
// elsewhere, 3 black where the cell is not black, 4 the cell's picture on
// the buffer. Init switches the display's animation off; RestoreAnimation
// gives it back (also done by the destructor).
class CellFX {
 public:
  CellFX() = default;
  ~CellFX() { RestoreAnimation(); }
  CellFX(const CellFX&) = delete;
  CellFX& operator=(const CellFX&) = delete;

  int Init(CMDisplay* display);
  void SetType(uint8_t type) { type_ = type; }
  void SetPost(uint8_t post) { post_ = post; }
  void SetFrameID(uint16_t id) { id_ = id; }
  void SetColour(uint8_t red, uint8_t green, uint8_t blue);
  // Prepares the buffer from a source frame (the cell's picture).
  int Prepare(const uint8_t* source);
  int DrawAt(int col, int row);
  void RestoreAnimation();
  const CBArray& Buffer() const { return buffer_; }

 private:
  CMDisplay* display_ = nullptr;
  CBArray buffer_;
  uint8_t colour_[4] = {255, 255, 255, 0};
  uint8_t type_ = 0, post_ = 0;
  uint16_t id_ = 0;
  bool savedAnimate_ = true;
  bool holdsAnimation_ = false;
};

// Fills a frame with a white disc on black (wider or taller frames get the
// disc stretched by a straight band in the middle).
void DrawDisc(CBArray& frame);

// The cells of ring r around a centre, as offsets, in the order the ring
// effects and the area powers visit them: sides north, east, south, west,
// each clockwise.
std::vector<std::pair<int, int>> RingCells(int r);

