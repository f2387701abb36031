/*
 * Fits the first-person vector display to the game's map view interface: each map call forwards to
 * the display it wraps, and pictures appear on a separate image display set over the same screen
 * area. It also builds a terrain-only tile set from the first-person tiles for the movement rules.
 */
#include "ui/FirstPersonView.h"

#include "data/BArray.h"
#include "graphics/GameViews.h"
#include "graphics/TileSet.h"
#include "vector/MVDisplay.h"
#include "vector/VTile.h"

std::unique_ptr<CTileSet> MakeTerrainTileSet(const VTileSet& tiles) {
  auto set = std::make_unique<CTileSet>();
  // The set is sized to the vector set's capacity; a failure here or when adding returns null, and
  // the partly filled set is freed with it.
  if (!set->Init(tiles.Capacity(), 0, 0)) return nullptr;
  for (int i = 0; i < tiles.Capacity(); ++i) {
    const VTile* v = tiles.ItemAt(i);
    // Empty slots are skipped, but every tile keeps its own id, since each is added under the id
    // of its index.
    if (!v) continue;
    auto tile = std::make_unique<CTile>();
    tile->view = static_cast<uint8_t>(v->view);
    tile->terrain = v->terrain;
    tile->effect = v->effect;
    tile->SetName(v->name.c_str());
    if (!set->AddNext(tiles.IdAt(i), tile.get())) return nullptr;
    tile.release();  // the set owns it now
  }
  return set;
}

int FirstPersonView::SetMap(const CMap* map) {
  if (!display_.SetMap(map)) return 0;
  // A map counts as set only when an overlay could also be created for it.
  return display_.CreateOverlay() != nullptr;
}

int FirstPersonView::SetOverlay(int x, int y, uint16_t tile) { return display_.SetOverlayTile(x, y, tile); }

int FirstPersonView::Move(int x, int y, int facing) { return display_.SetViewPos(x, y, facing); }

int FirstPersonView::Redraw() { return display_.FullRedraw(); }

int FirstPersonView::ShowPicture(int scenario, const std::string& name) {
  // The picture display takes the map display's current position and scale on each call, so a
  // picture covers the area where that display now sits.
  pictureDisplay_.Init(display_.ScreenX(), display_.ScreenY(), display_.Scale());
  if (!LoadCentredImage(&pictureDisplay_, &picture_, scenario, name.c_str(), display_.Width(), display_.Height()))
    return 0;
  display_.Blank();
  return pictureDisplay_.SetImage(&picture_) && pictureDisplay_.Show() ? 1 : 0;
}

int FirstPersonView::EndPicture() {
  // With no picture loaded there is nothing to end, and that counts as success.
  if (!picture_.HasData()) return 1;
  const int ok = EndImage(pictureDisplay_, &picture_);
  picture_.Free();
  return ok;
}

void FirstPersonView::SetDark(bool dark) { display_.SetDark(dark); }
