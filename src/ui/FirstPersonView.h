#pragma once
// The first-person display as the game sees it (maps whose display type is
// first person): the view ahead of the party from its cell and facing.
#include <cstdint>
#include <memory>

#include "data/BArray.h"
#include "graphics/ImageDisplay.h"
#include "play/MapView.h"

class CMVDisplay;
class CTileSet;
struct VTile;
template <typename T>
class VSet;

// The view class and terrain of every first-person tile as a tile set
// without frames: what the game's movement rules read on first-person maps.
std::unique_ptr<CTileSet> MakeTerrainTileSet(const VSet<VTile>& tiles);

class FirstPersonView : public CMapView {
 public:
  explicit FirstPersonView(CMVDisplay& display) : display_(display) {}

  int SetMap(const CMap* map) override;
  int SetOverlay(int x, int y, uint16_t tile) override;
  int Move(int x, int y, int facing) override;
  int Redraw() override;
  void SetDark(bool dark) override;
  // The party is not drawn in its own first-person view.
  void ShowPlayer(bool, uint16_t) override {}
  // Members are not drawn in the first-person view.
  void SetMembers(const std::vector<PlacedTile>&) override {}
  // The first-person view always looks from the party's cell.
  void SetScreenLock(bool) override {}
  int ShiftView(int, int) override { return 0; }
  bool ViewCell(int, int, int*, int*) const override { return false; }
  // The view follows the party's cell and facing: it cannot be pinned,
  // and it has no cells of tiles to draw into.
  int PinView(bool pinned, int, int) override { return pinned ? 0 : 1; }
  int DrawCellTile(int, int, uint16_t) override { return 0; }
  int ShowCells() override { return Redraw(); }
  int ShowPicture(int scenario, const std::string& name) override;
  int EndPicture() override;

 private:
  CMVDisplay& display_;
  ImageDisplay pictureDisplay_;
  CBArray picture_;
};
