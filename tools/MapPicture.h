#pragma once
// Pictures of a scenario's maps for its author: a whole map drawn with the
// scenario's overhead tile set as the overhead view draws it (animation
// phase 0), optionally with the objects of its map file on top. The
// functions work in the game directory (paths "DATA<n>\...").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/BArraySet.h"
#include "graphics/MapSet.h"
#include "graphics/TileSet.h"
#include "scenario/ObjDefs.h"
#include "world/MapFile.h"

// 0x00RRGGBB pixels, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// What the pictures of one scenario are drawn with.
struct ScenarioArt {
  int scenario = 1;
  std::string dataDir;  // "DATA<n>"
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CTileSet> tiles;
  ObjDefTables defs;  // only with objects
  // The scenario's ground key (scenario.dat GROUNDKEY): objects drawn over
  // the ground as in the game.
  bool groundKeyOn = false;
  uint32_t groundKey = 0;
};

// Loads the overhead tile set (TILESET.dat) and, with `objects`, the object
// definitions. False and `error` when the tile set cannot be loaded.
bool LoadScenarioArt(int scenario, bool objects, ScenarioArt& art, std::string& error);

// The objects of a map's file (map<id>.dat or its GAMEDAT: name).
struct MapObjectLists {
  LoadedObjectList creatures, locations, vehicles, items;
};
void LoadMapObjects(const ScenarioArt& art, const MapSetEntry& entry, MapObjectLists& out);

// The tile each cell's top object shows (0 none): locations at the bottom,
// then items, vehicles and creatures, as a map's objects are stacked when
// it is entered; objects that are off the map, have no definition or show
// a tile of view class CLEAR show nothing.
std::vector<uint16_t> ObjectTiles(const ScenarioArt& art, const MapObjectLists& objects, int width,
                                  int height);

// Draws the whole map; `objectTiles` (if given, width x height) on top.
bool DrawMapPicture(ScenarioArt& art, CMap& map, const std::vector<uint16_t>* objectTiles, Picture& out,
                    std::string& error);

// Every pixel as `scale` x `scale` pixels (nearest neighbour; below 1
// shrinks); at least 1 x 1.
Picture ScalePicture(const Picture& in, double scale);

// The map of a map set entry, read from the scenario's files only.
std::unique_ptr<CMap> LoadScenarioMap(const ScenarioArt& art, uint16_t mapID);
