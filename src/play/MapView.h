#pragma once
// What the game needs of a map display (the overhead display or the
// first-person view). The game keeps the map, the stacks and the overlay of
// top-object tiles; a display draws them. A game without displays (tests,
// tools) simply draws nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/GameViews.h"

class CMap;

class CMapView {
 public:
  virtual ~CMapView() = default;
  // A new current map (its tiles are read from the map object as needed).
  virtual int SetMap(const CMap* map) = 0;
  // The tile drawn over a cell for the object on top of its stack; 0 none.
  virtual int SetOverlay(int x, int y, uint16_t tile) = 0;
  // The player's cell and facing: the view centres on it (a locked view
  // stays still while the cell is in it).
  virtual int Move(int x, int y, int facing) = 0;
  virtual int Redraw() = 0;
  virtual void SetDark(bool dark) = 0;
  // Whether the player's own tile is drawn, and which.
  virtual void ShowPlayer(bool shown, uint16_t tile) = 0;
  // The other members of a split party, each drawn on its own cell (from
  // the last to the first); empty while the party is together.
  virtual void SetMembers(const std::vector<PlacedTile>& members) = 0;

  // Screen locking (the overhead view): while the lock is on the view does
  // not follow the player, who stands in some cell of it, and the sight
  // lines start from that cell.
  virtual void SetScreenLock(bool on) = 0;
  // Moves the view by (dx, dy) cells; the player stays where it is.
  virtual int ShiftView(int dx, int dy) = 0;
  // The view cell showing map position (x, y); false when it is not in view.
  virtual bool ViewCell(int x, int y, int* col, int* row) const = 0;

  // What scripts do with the view. Pinned, the view stays centred on
  // (x, y) and no longer follows the player; unpinned, it centres on the
  // player again. Fails where the view cannot be moved.
  virtual int PinView(bool pinned, int x, int y) = 0;
  // A tile shown in a view cell until the view is next built from the map.
  virtual int DrawCellTile(int col, int row, uint16_t tile) = 0;
  // Shows the view's cells as they are (without building them anew).
  virtual int ShowCells() = 0;
  // The picture "DATA<scenario>\<name>" (an array file of 4-byte pixels)
  // centred in place of the blanked view; EndPicture blacks it out again.
  virtual int ShowPicture(int scenario, const std::string& name) = 0;
  virtual int EndPicture() = 0;
};
