#include "ui/OverheadView.h"

#include "data/BArray.h"
#include "graphics/MapSet.h"
#include "graphics/OverheadDisplay.h"
#include "text/Output.h"

int OverheadView::SetMap(const CMap* map) {
  // The display reads the map's cells and never changes them.
  if (!display_.SetMap(const_cast<CMap*>(map))) return 0;
  return display_.CreateOverlay() != nullptr;
}

int OverheadView::SetOverlay(int x, int y, uint16_t tile) { return display_.SetOverlayTile(x, y, tile); }

int OverheadView::Move(int x, int y, int) {
  redraw_.player.x = x;
  redraw_.player.y = y;
  // A locked view stays still while the player is in it.
  int col = 0, row = 0;
  if (pinned_ || (redraw_.screenLocked && ViewCell(x, y, &col, &row))) return 1;
  return display_.SetViewPos(x, y);
}

int OverheadView::PinView(bool pinned, int x, int y) {
  pinned_ = pinned;
  return pinned ? display_.SetViewPos(x, y) : display_.SetViewPos(redraw_.player.x, redraw_.player.y);
}

int OverheadView::DrawCellTile(int col, int row, uint16_t tile) { return display_.SetCell(col, row, tile); }

// The cells' frames for the tiles now in them, shown without a rebuild
// from the map.
int OverheadView::ShowCells() {
  if (!display_.CreateSFMap() || !display_.RenderFSBuffer() || !display_.Display()) {
    PrintLine("ERROR: Could not redraw");
    return 0;
  }
  return 1;
}

int OverheadView::ShowPicture(int scenario, const std::string& name) {
  pictureDisplay_.Init(display_.ScreenX(), display_.ScreenY(), display_.Scale());
  return ShowImage(&pictureDisplay_, display_, &picture_, scenario, name.c_str());
}

int OverheadView::EndPicture() {
  if (!picture_.HasData()) return 1;
  const int ok = EndImage(pictureDisplay_, &picture_);
  picture_.Free();
  return ok;
}

int OverheadView::Redraw() {
  redraw_.lineOfSight = lineOfSight_;
  // A locked view takes its sight from wherever the player stands in it.
  if (redraw_.screenLocked &&
      !ViewCell(redraw_.player.x, redraw_.player.y, &redraw_.lockedCol, &redraw_.lockedRow)) {
    redraw_.lockedCol = display_.ViewWidth() / 2;
    redraw_.lockedRow = display_.ViewHeight() / 2;
  }
  return RedrawGameView(display_, redraw_);
}

int OverheadView::ShiftView(int dx, int dy) { return display_.ScrollView(dx, dy); }

bool OverheadView::ViewCell(int x, int y, int* col, int* row) const {
  return display_.MapPosToCell(x, y, col, row) == 1;
}

void OverheadView::SetDark(bool dark) { display_.SetDark(dark); }

void OverheadView::ShowPlayer(bool shown, uint16_t tile) {
  redraw_.showPlayer = shown;
  redraw_.player.tile = tile;
}
