// The zoom-map tables: reading zoommapdef and dynmapdef files, their errors,
// and the choice of a zoom map for a fight.
#include <gtest/gtest.h>

#include "platform/Random.h"
#include "play/zoom/ZoomMapDefs.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {
// Routes everything printed while f runs into a local string, then detaches the capture before
// returning so that no later output lands in the destroyed buffer.
template <class F>
std::string Captured(F f) {
  std::string out;
  SetOutputCapture(&out);
  f();
  SetOutputCapture(nullptr);
  return out;
}
}  // namespace

// DEFS: 2 sizes the table, each E: opens the next entry, the terrain words map to capability
// values, and the bare EBMCOL keyword sets ZoomDefEnemyBlocked.
TEST(ZoomMapDefs, LoaderReadsEntriesFlagsAndTerrainWords) {
  std::unique_ptr<ZoomMapDefTable> t;
  std::string out = Captured([&] {
    t = LoadZoomMapDefsText(
        "QUORVELLIAN914 DATA V1\nDEFS: 2\nE:\nPTERRAIN: LAND\nETERRAIN: WATER\nPTILE: 3\nETILE: 4\nTTILE: 5\n"
        "EDEF: 6\nVTYPE: 7\nETYPE: 8\nEBMCOL\nRANDOM: 30\nMAP: 9\nDEDEF: 10\nE:\nMAP: 11\nE:\nMAP: 12\n",
        "zoommapdef0.dat");
  });
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(out, "");
  EXPECT_EQ(t->slots, 2);
  ASSERT_EQ(t->entries.size(), 2u);  // the third E: finds the table full and ends the reading
  const ZoomMapDef& e = t->entries[0];
  EXPECT_EQ(e.partyTerrain, CapabilityLand);
  EXPECT_EQ(e.enemyTerrain, CapabilityWater);
  EXPECT_EQ(e.partyTile, 3);
  EXPECT_EQ(e.enemyTile, 4);
  EXPECT_EQ(e.targetTile, 5);
  EXPECT_EQ(e.encounterDef, 6);
  EXPECT_EQ(e.vehicleType, 7);
  EXPECT_EQ(e.encounterType, 8);
  EXPECT_EQ(e.flags, ZoomDefEnemyBlocked);
  EXPECT_EQ(e.randomChance, 30);
  EXPECT_EQ(e.zoomMap, 9);
  EXPECT_EQ(e.enemyDefOverride, 10);
  EXPECT_EQ(t->entries[1].zoomMap, 11);
}

// A missing value aborts the load with no table. A keyword in the wrong place is reported and
// skipped, leaving a table built from the rest: MAP: before DEFS: and MAP: before the first E:
// both still yield one entry with map 4.
TEST(ZoomMapDefs, LoaderErrors) {
  struct Case {
    const char* text;
    bool table;
    const char* message;
  } cases[] = {
      {"E:\nMAP: 3\n", false, "ERROR (LoadZoomMapDefs): Main object has not been defined"},
      {"MAP: 3\nDEFS: 1\nE:\nMAP: 4\n", true, "ERROR (LoadZoomMapDefs): Main object has not been defined"},
      {"DEFS: 1\nMAP: 3\nE:\nMAP: 4\n", true, "ERROR (LoadZoomMapDefs): Entry object has not been defined"},
      {"DEFS: 1\nE:\nMAP:\n", false, "ERROR (LoadZoomMapDefs): Missing value for MAP:"},
      {"DEFS:\n", false, "ERROR (LoadZoomMapDefs): Missing value for DEFS:"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ZoomMapDefTable> t;
    std::string out = Captured([&] { t = LoadZoomMapDefsText(c.text, "zoommapdef0.dat"); });
    EXPECT_EQ(t != nullptr, c.table) << c.text;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.text << "\n" << out;
    if (t) {
      ASSERT_EQ(t->entries.size(), 1u);
      EXPECT_EQ(t->entries[0].zoomMap, 4);  // the stray keyword changed nothing
    }
  }
}

// Entries are tried in order and the first that fits wins. The catch-all, left at its defaults,
// fits this query, so default fields match anything; blocked also needs enemyTerrainBlocksEnemy,
// and water needs party terrain water and enemy tile 20.
TEST(ZoomMapDefs, FindTakesTheFirstFittingEntry) {
  ZoomMapDefTable t;
  t.slots = 4;
  ZoomMapDef blocked, water, chance, any;
  blocked.flags = ZoomDefEnemyBlocked, blocked.zoomMap = 1;
  water.partyTerrain = CapabilityWater, water.enemyTile = 20, water.zoomMap = 2;
  chance.randomChance = 30, chance.zoomMap = 3;
  any.zoomMap = 4;
  t.entries = {blocked, water, chance, any};

  ZoomMapQuery q;
  q.partyTerrain = CapabilityWater, q.enemyTile = 20;
  q.enemyTerrainBlocksEnemy = true;
  EXPECT_EQ(FindZoomMapDef(t, q)->zoomMap, 1);  // the EBMCOL entry only when the enemy is stuck
  q.enemyTerrainBlocksEnemy = false;
  EXPECT_EQ(FindZoomMapDef(t, q)->zoomMap, 2);
  // With tile 21 the water entry no longer fits, leaving only the 30 per cent entry and the
  // catch-all.
  q.enemyTile = 21;
  // The 30 per cent entry applies in about 30 of 100 fights, the catch-all otherwise.
  SeedRandom(7);
  int third = 0, fourth = 0;
  for (int i = 0; i < 1000; ++i) (FindZoomMapDef(t, q)->zoomMap == 3 ? third : fourth)++;
  EXPECT_GT(third, 240);
  EXPECT_LT(third, 360);
  EXPECT_EQ(third + fourth, 1000);
  // Only the water entry remains and it wants tile 20, so nothing fits and the result is null.
  t.entries = {water};
  EXPECT_EQ(FindZoomMapDef(t, q), nullptr);
}

// DEFS: gives count, width and height. An entry's DTYPE: 3 makes it solid while 4 does not,
// WPARAM: sets featureSize and EFLOOR: sets its own floor; Find goes by TILE: and gives null for a
// tile no entry names.
TEST(DynamicMapDefs, LoaderReadsTheSetAndItsEntries) {
  std::unique_ptr<DynamicMapDefSet> s;
  std::string out = Captured([&] {
    s = LoadDynamicMapDefsText(
        "DEFS: 2 9 7\nFLOOR: 40\nWALL: 41\nE:\nTILE: 5\nDTILE: 50\nDTYPE: 3\nE:\nTILE: 6\nDTYPE: 4\nWPARAM: 1\n"
        "EFLOOR: 42\n",
        "dynmapdef0.dat");
  });
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(out, "");
  EXPECT_EQ(s->width, 9);
  EXPECT_EQ(s->height, 7);
  EXPECT_EQ(s->floorTile, 40);
  EXPECT_EQ(s->wallTile, 41);
  ASSERT_EQ(s->entries.size(), 2u);
  EXPECT_EQ(s->Find(5)->featureTile, 50);
  EXPECT_TRUE(s->Find(5)->Solid());  // a corridor is walled
  EXPECT_FALSE(s->Find(6)->Solid());
  EXPECT_EQ(s->Find(6)->featureSize, 1);
  EXPECT_EQ(s->Find(6)->floor, 42);
  EXPECT_EQ(s->Find(7), nullptr);

  // A width of 2 is refused as a map size, and DEFS: with only two of its three numbers counts as
  // a missing value.
  struct Case {
    const char* text;
    const char* message;
  } errors[] = {
      {"FLOOR: 3\n", "ERROR (LoadDynamicMapDefs): Main object has not been defined"},
      {"DEFS: 1 9 7\nTILE: 3\n", "ERROR (LoadDynamicMapDefs): Entry object has not been defined"},
      {"DEFS: 1 2 7\n", "ERROR (LoadDynamicMapDefs): Invalid map size 2x7"},
      {"DEFS: 1 9\n", "ERROR (LoadDynamicMapDefs): Missing value for DEFS:"},
  };
  for (const Case& c : errors) {
    // The returned set is dropped; only the printed message is checked.
    std::string o = Captured([&] { LoadDynamicMapDefsText(c.text, "dynmapdef0.dat"); });
    EXPECT_NE(o.find(c.message), std::string::npos) << c.text << "\n" << o;
  }
}
