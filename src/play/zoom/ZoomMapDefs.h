#pragma once
// The tables that choose and shape a zoom map: zoommapdef<k>.dat, whose
// entries pick a prepared zoom map by the ground and the kind of fight, and
// dynmapdef<k>.dat, which describes how a first-person map's cells are drawn
// into a generated zoom map.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/KeywordTable.h"

// EBMCOL: the entry applies only when the enemy stands on terrain that its
// own movement class cannot enter.
constexpr uint8_t ZoomDefEnemyBlocked = 1;

// One entry of a zoom-map table; a field of 0 matches anything.
struct ZoomMapDef {
  uint16_t partyTerrain = 0, enemyTerrain = 0;  // PTERRAIN: ETERRAIN:
  uint16_t partyTile = 0, enemyTile = 0;        // PTILE: ETILE:
  uint16_t targetTile = 0;                      // TTILE: the fight's ground
  uint16_t encounterDef = 0;                    // EDEF:
  uint8_t vehicleType = 0, encounterType = 0;   // VTYPE: ETYPE:
  uint8_t flags = 0;                            // EBMCOL
  uint8_t randomChance = 0;                     // RANDOM: percent, 0 always
  uint16_t zoomMap = 0;                         // MAP:
  uint16_t enemyDefOverride = 0;                // DEDEF:
};

struct ZoomMapDefTable {
  int slots = 0;  // DEFS:
  std::vector<ZoomMapDef> entries;
};

// Reads a zoom-map table's text; errors printed ("ERROR (LoadZoomMapDefs):
// ..."). None without DEFS: or when a value is missing.
std::unique_ptr<ZoomMapDefTable> LoadZoomMapDefsText(const std::string& text, const std::string& fileName);
// "DATA<n>\zoommapdef<k>.dat"; none when it cannot be read.
std::unique_ptr<ZoomMapDefTable> LoadZoomMapDefs(int scenario, int k);

// What a fight offers to the table.
struct ZoomMapQuery {
  uint16_t partyTerrain = 0, enemyTerrain = 0, partyTile = 0, enemyTile = 0, targetTile = 0, encounterDef = 0;
  uint8_t vehicleType = 0, encounterType = 0;
  bool enemyTerrainBlocksEnemy = false;  // allows the EBMCOL entries
};

// The first entry, in table order, whose non-zero fields all equal the
// query's, that is not an EBMCOL entry unless the query allows it, and whose
// chance (rolled only for a matching entry) comes up. None when none does.
const ZoomMapDef* FindZoomMapDef(const ZoomMapDefTable& table, const ZoomMapQuery& query);

// The feature types of a dynamic-map entry.
enum DynamicFeatureType : uint8_t {
  DynFeatureMiddle = 1,   // the feature tile in the middle cell
  DynFeatureCorridor = 3,
  DynFeatureSquare = 4,   // a square of feature tiles
  DynFeatureOpen = 5,     // open ground (as 1 for a neighbour)
};

struct DynamicMapDef {
  uint16_t worldTile = 0;    // TILE:
  uint16_t featureTile = 0;  // DTILE:
  uint8_t featureType = 0;   // DTYPE: other values are solid
  uint16_t featureSize = 0;  // WPARAM: half side of the square
  uint16_t floor = 0;        // EFLOOR: 0 the set's floor tile

  // Types 1, 4 and 5 can be walked into; every other type is solid.
  bool Solid() const {
    return featureType != DynFeatureMiddle && featureType != DynFeatureSquare && featureType != DynFeatureOpen;
  }
};

struct DynamicMapDefSet {
  int slots = 0;
  uint16_t width = 0, height = 0;  // both at least 3
  uint16_t floorTile = 0, wallTile = 0;
  std::vector<DynamicMapDef> entries;
  // The first entry for a world tile, or none.
  const DynamicMapDef* Find(uint16_t worldTile) const;
};

// Reads a dynamic-map set's text ("ERROR (LoadDynamicMapDefs): ...").
std::unique_ptr<DynamicMapDefSet> LoadDynamicMapDefsText(const std::string& text, const std::string& fileName);
// "DATA<n>\dynmapdef<k>.dat".
std::unique_ptr<DynamicMapDefSet> LoadDynamicMapDefs(int scenario, int k);

// Both files for the authors' format reference.
std::vector<KeywordTableDocs> ZoomMapDefKeywordTables();
