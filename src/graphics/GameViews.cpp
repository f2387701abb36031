// The game's operations on the overhead view, the view map and pictures.
#include "graphics/GameViews.h"

#include <cstdio>
#include <string>

#include "data/BArray.h"
#include "graphics/FrameSet.h"
#include "graphics/ImageDisplay.h"
#include "graphics/OverheadDisplay.h"
#include "text/Output.h"

// Tries the map position directly first; when that fails the position is turned into a view cell
// and that cell is set, and 0 means both ways failed.
int PlaceTileAtMapPos(CMDisplay& view, int x, int y, uint16_t tile) {
  if (view.SetCellAtMapPos(x, y, tile)) return 1;
  int col = 0, row = 0;
  return view.MapPosToCell(x, y, &col, &row) && view.SetCell(col, row, tile);
}

// Each stage runs only after the previous one succeeded: base map, tiles, CreateSFMap, optional
// line of sight, render, display. Member placements cannot fail the redraw; the player placement
// can only when the screen is not locked, where the player sits in the centre cell.
int RedrawGameView(CMDisplay& view, const GameViewRedraw& redraw) {
  bool ok = view.CreateSTMap();
  if (ok) {
    // Members off the view are simply not shown.
    for (const PlacedTile& m : redraw.members) PlaceTileAtMapPos(view, m.x, m.y, m.tile);
    if (redraw.showPlayer) {
      if (redraw.screenLocked)
        PlaceTileAtMapPos(view, redraw.player.x, redraw.player.y, redraw.player.tile);
      else
        ok = view.SetCellRelCentre(0, 0, redraw.player.tile);
    }
  }
  if (ok) ok = view.CreateSFMap();
  // With a locked screen, line of sight starts from the stored locked cell rather than the view's
  // own default.
  if (ok && redraw.lineOfSight)
    ok = redraw.screenLocked ? view.LineOfSightFrom(redraw.lockedCol, redraw.lockedRow)
                             : view.LineOfSight();
  if (ok) ok = view.RenderFSBuffer() && view.Display();
  if (!ok) PrintLine("ERROR: Could not redraw");
  return ok ? 1 : 0;
}

// A view map that does not exist is never allowed. On a first-person map only types 1 and 2 are,
// or any type when the map has an alternate display; elsewhere every type but 2 is.
bool ViewMapAllowed(bool exists, int vmType, bool firstPersonMap, bool mapHasAltDisplay) {
  if (!exists) return false;
  if (firstPersonMap) return vmType == 1 || vmType == 2 || mapHasAltDisplay;
  return vmType != 2;
}

int RedrawViewMap(CMDisplay& viewMap, const ViewMapMarker& marker) {
  bool ok = viewMap.CreateSTMap();
  // The marker is drawn only when it has a tile and show is set.
  if (ok && marker.charTile != 0 && marker.show)
    PlaceTileAtMapPos(viewMap, marker.x, marker.y, marker.charTile);
  if (ok) ok = viewMap.CreateSFMap();
  if (ok) ok = viewMap.RenderFSBuffer() && viewMap.Display();
  if (!ok) PrintLine("ERROR: Could not redraw");
  return ok ? 1 : 0;
}

int OpenViewMap(CMDisplay& viewMap, CMap* map, CBArray* overlay, CMDisplay* gameView,
                const ViewMapMarker& marker) {
  // The view starts centred on the map, and the overlay is attached before the first redraw; the
  // game view is blanked only once this setup has succeeded.
  bool ok = viewMap.SetMap(map) && viewMap.SetViewPosFraction(0.5f, 0.5f) &&
            viewMap.AttachOverlay(overlay);
  if (ok) {
    if (gameView) gameView->Blank();
    ok = RedrawViewMap(viewMap, marker);
  }
  // Any failure detaches the overlay and blanks the view map, so no half-opened map stays on
  // screen.
  if (!ok) {
    viewMap.ForgetOverlay();
    viewMap.Blank();
    return 0;
  }
  return 1;
}

int ScrollViewMap(CMDisplay& viewMap, int dx, int dy, const ViewMapMarker& marker) {
  return viewMap.ScrollView(dx, dy) && RedrawViewMap(viewMap, marker);
}

int JumpViewMap(CMDisplay& viewMap, float fx, float fy, const ViewMapMarker& marker) {
  return viewMap.SetViewPosFraction(fx, fy) && RedrawViewMap(viewMap, marker);
}

int CloseViewMap(CMDisplay& viewMap) {
  viewMap.ForgetOverlay();
  return viewMap.Blank();
}

int LoadCentredImage(ImageDisplay* imageDisplay, CBArray* picture, int scenario, const char* name, int64_t areaW,
                     int64_t areaH) {
  // The picture is replaced only after the load succeeds with 4-byte elements, so on failure the
  // previous picture stays.
  if (!imageDisplay || !picture || !name) return 0;
  const std::string path = ScenarioDirName(scenario) + "\\" + name;
  CBArray loaded;
  if (!loaded.Load(path)) return 0;
  if (loaded.ElementSize() != 4) {
    PrintLine("ERROR (ShowImage): %s does not hold 4-byte pixels", path.c_str());
    return 0;
  }
  picture->Swap(loaded);
  const int64_t w = picture->Width(), h = picture->Height();
  // Centres the picture: an area of 640 and a picture of 500 give an offset of 70; a picture
  // larger than the area gets offset 0.
  const int64_t a = areaW > w ? int64_t(double(areaW - w) * 0.5) : 0;
  const int64_t b = areaH > h ? int64_t(double(areaH - h) * 0.5) : 0;
  imageDisplay->SetOffset(int(a), int(b));
  return 1;
}

int ShowImage(ImageDisplay* imageDisplay, CMDisplay& gameView, CBArray* picture, int scenario,
              const char* name) {
  // The area in pixels is the frame size times the cells of the view, in 64-bit so the product
  // cannot overflow int.
  const int64_t areaW = int64_t(gameView.FrameWidth()) * gameView.ViewWidth();
  const int64_t areaH = int64_t(gameView.FrameHeight()) * gameView.ViewHeight();
  if (!LoadCentredImage(imageDisplay, picture, scenario, name, areaW, areaH)) return 0;
  gameView.Blank();
  return imageDisplay->SetImage(picture) && imageDisplay->Show() ? 1 : 0;
}

int EndImage(ImageDisplay& imageDisplay, CBArray* picture) {
  // Fails without a loaded picture; otherwise fills the picture with 0 and shows it.
  if (!picture || !picture->HasData()) return 0;
  picture->Fill(0);
  return imageDisplay.Show();
}

int FitViewToMap(CMDisplay& view, int px, int py, int* lockedCol, int* lockedRow) {
  // Clamps the view centre so the view stays inside the map: with a view of 11 and a map of 50, p
  // = 3 gives 5 and p = 47 gives 44; a view at least as large as the map is centred at mapSize /
  // 2.
  auto fit = [](int size, int mapSize, int p) {
    const int c = size / 2;
    if (size >= mapSize) return mapSize / 2;
    if (p - c < 0) return c;
    if (p + c >= mapSize) return mapSize - 1 - c;
    return p;
  };
  const int x = fit(view.ViewWidth(), view.MapWidth(), px);
  const int y = fit(view.ViewHeight(), view.MapHeight(), py);
  if (!view.SetViewPos(x, y)) return 0;
  int col = 0, row = 0;
  // When the player's position has no cell in the fitted view, the view is set to the player
  // position itself and 0 is returned without touching the locked outputs.
  if (!view.MapPosToCell(px, py, &col, &row)) {
    view.SetViewPos(px, py);
    return 0;
  }
  if (lockedCol) *lockedCol = col;
  if (lockedRow) *lockedRow = row;
  return 1;
}
