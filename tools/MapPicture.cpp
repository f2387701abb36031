/*
 * Builds pictures of scenario maps. LoadScenarioArt fills a ScenarioArt with the tile set,
 * optional object definitions and ground key; LoadScenarioMap and LoadMapObjects read a map and
 * its objects; ObjectTiles flattens the objects to one tile per cell; DrawMapPicture renders the
 * map through an overhead display sized to the whole map; ScalePicture resizes the result. The art
 * must be loaded first and is shared by the other calls, and the object tile grid must match the
 * drawn map's width and height.
 */
#include "tools/MapPicture.h"

#include <algorithm>
#include <cmath>

#include "data/PngFile.h"
#include "graphics/FrameImage.h"
#include "graphics/FrameSet.h"
#include "graphics/OverheadDisplay.h"
#include "platform/Files.h"
#include "scenario/ScenarioConfig.h"
#include "platform/Frame.h"

bool LoadScenarioArt(int scenario, bool objects, ScenarioArt& art, std::string& error) {
  art.scenario = scenario;
  art.dataDir = ScenarioDirName(scenario);
  if (!LoadCreateFSTSFromDir(art.dataDir, "", &art.frames, &art.tiles)) {
    error = "Could not load the tile set " + art.dataDir + "\\TILESET.dat";
    return false;
  }
  if (objects)
    for (char kind : {'C', 'N', 'L', 'V', 'I'}) LoadCreateDefs(art.defs, kind, scenario);
  ScenarioConfig config;  // no plug-in hooks: PLUGIN lines load nothing here
  if (ReadConfigFile(config, scenario)) {
    art.groundKeyOn = config.groundKeyOn;
    art.groundKey = config.groundKey;
  }
  return true;
}

void LoadMapObjects(const ScenarioArt& art, const MapSetEntry& entry, MapObjectLists& out) {
  const std::string path = art.dataDir + "\\" + entry.gameData;
  std::string text;
  // An unreadable map file leaves all four lists untouched.
  if (!AReadFile(path, text)) return;
  const ItemTable* items = art.defs.items.get();
  const VehicleTable* vehicles = art.defs.vehicles.get();
  LoadObjectListText(text, 'C', out.creatures, items, vehicles);
  LoadObjectListText(text, 'L', out.locations, items, vehicles);
  LoadObjectListText(text, 'V', out.vehicles, items, vehicles);
  LoadObjectListText(text, 'I', out.items, items, vehicles);
}

namespace {

// Each visible object writes its definition's tile into its cell, overwriting earlier writes, so
// call order decides which object shows on top and within one list a higher ID wins a shared cell.
// Objects are skipped when off, rejected by skip, outside 0..width-1 by 0..height-1, without a
// definition or tile, or when their tile in the set has view TileViewClear; a tile missing from
// the set is still written.
template <class List, class Table, class Skip>
void Stack(const List* list, const Table* defs, CTileSet& tiles, int width, int height, Skip skip,
           std::vector<uint16_t>& out) {
  if (!list || !defs) return;
  for (int id = 1; id <= list->Size(); ++id) {
    const auto* o = list->Get(id);
    if (!o || o->off || skip(*o) || o->x < 0 || o->y < 0 || o->x >= width || o->y >= height) continue;
    const auto* def = defs->Find(o->defId);
    if (!def || !def->tile) continue;
    const CTile* t = tiles.Find(def->tile);
    if (t && t->view == TileViewClear) continue;
    // Row-major index: cell (3, 2) on a map 10 wide is 2 * 10 + 3 = 23.
    out[size_t(o->y) * size_t(width) + size_t(o->x)] = def->tile;
  }
}

}  // namespace

std::vector<uint16_t> ObjectTiles(const ScenarioArt& art, const MapObjectLists& objects, int width,
                                  int height) {
  // 0 marks a cell with no object, which DrawMapPicture leaves without an overlay tile.
  std::vector<uint16_t> out(size_t(width) * size_t(height), 0);
  auto none = [](const auto&) { return false; };
  Stack(objects.locations.locations.get(), art.defs.locations.get(), *art.tiles, width, height, none, out);
  Stack(objects.items.items.get(), art.defs.items.get(), *art.tiles, width, height, none, out);
  Stack(objects.vehicles.vehicles.get(), art.defs.vehicles.get(), *art.tiles, width, height, none, out);
  // A creature whose definition a script attaches later is not on the map.
  Stack(objects.creatures.creatures.get(), art.defs.creatures.get(), *art.tiles, width, height,
        [](const CreatureObject& c) { return (c.flags & CreatureTempDef) != 0; }, out);
  return out;
}

bool DrawMapPicture(ScenarioArt& art, CMap& map, const std::vector<uint16_t>* objectTiles, Picture& out,
                    std::string& error) {
  const int w = map.Width(), h = map.Height();
  int fw = 0, fh = 0, fe = 0;
  art.frames->GetDims(&fw, &fh, &fe);
  // The products are taken in 64 bits so a large map times frame size is compared without int
  // overflow; a 200-cell side of 32-pixel frames is 6400 pixels.
  if (int64_t(w) * fw > MaxImageSide || int64_t(h) * fh > MaxImageSide) {
    error = "The picture of a " + std::to_string(w) + " x " + std::to_string(h) + " map of " +
            std::to_string(fw) + " x " + std::to_string(fh) + " frames is larger than " +
            std::to_string(MaxImageSide) + " pixels on a side";
    return false;
  }
  // The view covers the map exactly: its centre cell shows the map's.
  if (map.startX < 0 || map.startY < 0 || map.startX >= w || map.startY >= h) map.startX = map.startY = 0;
  CMDisplay display;
  // The display is exactly w x h cells, so centring on its own centre shows every cell; each step
  // must succeed in this order or the draw fails with the platform's last error text.
  if (!display.Init(0, 0, w, h, 1) || !display.SetSets(art.tiles.get(), art.frames.get()) ||
      !display.SetMap(&map) || !display.SetViewPos(display.CentreX(), display.CentreY()) ||
      !display.SetFSBMode(true)) {
    error = std::string("Could not set up the overhead view: ") + LastErrorText();
    return false;
  }
  display.SetGroundKey(art.groundKeyOn, art.groundKey);
  if (objectTiles) {
    display.CreateOverlay();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (uint16_t t = (*objectTiles)[size_t(y) * size_t(w) + size_t(x)]) display.SetOverlayTile(x, y, t);
  }
  // The animation phase is fixed before the tile and frame maps are built from it.
  display.SetAnimPhase(0);
  if (!display.CreateSTMap() || !display.CreateSFMap() || !display.RenderFSBuffer() ||
      !FrameToImage(display.ScreenBuffer(), &out.pixels)) {
    error = std::string("Could not draw the map: ") + LastErrorText();
    return false;
  }
  // The size is taken from the screen buffer the pixels were copied from.
  out.width = display.ScreenBuffer().Width();
  out.height = display.ScreenBuffer().Height();
  return true;
}

Picture ScalePicture(const Picture& in, double scale) {
  // A scale of exactly 1 returns an unchanged copy.
  if (scale == 1.0) return in;
  Picture out;
  // Rounded size, at least 1: a 100-pixel side at 0.25 becomes 25, at 0.001 it becomes 1.
  out.width = std::max(1, int(std::lround(in.width * scale)));
  out.height = std::max(1, int(std::lround(in.height * scale)));
  out.pixels.resize(size_t(out.width) * size_t(out.height));
  std::vector<int> column(size_t(out.width));
  // Source columns are computed once by truncating x / scale and clamping to the last column; at
  // scale 2, output columns 0 and 1 read column 0, and 2 and 3 read column 1.
  for (int x = 0; x < out.width; ++x) column[size_t(x)] = std::min(in.width - 1, int(x / scale));
  for (int y = 0; y < out.height; ++y) {
    // Rows are mapped the same way, once per output row.
    const uint32_t* src = in.pixels.data() + size_t(std::min(in.height - 1, int(y / scale))) * size_t(in.width);
    uint32_t* dst = out.pixels.data() + size_t(y) * size_t(out.width);
    for (int x = 0; x < out.width; ++x) dst[x] = src[column[size_t(x)]];
  }
  return out;
}

std::unique_ptr<CMap> LoadScenarioMap(const ScenarioArt& art, uint16_t mapID) {
  // A save directory that cannot exist: saved copies of the map are not read.
  return LoadMapObjectFromDirs(art.dataDir, art.dataDir + "\\.no-save", mapID);
}
