// The ground a static zoom fight is chosen by.
#include <gtest/gtest.h>

#include "play/zoom/ZoomGround.h"

namespace {
// Terrain 9 is water the party cannot stand on; everything else is land.
bool Land(uint16_t terrain) { return terrain != 9; }
}  // namespace

// Each case fixes where the party ends up and which tile picks the zoom map. Water (9) under the
// enemy keeps the party's own tile, water under the party alone moves it onto the enemy's cell,
// and water under both sends it to the first neighbour it may stand on.
TEST(ZoomGround, TheTargetTileFollowsWhoAttackedAndWhereThePartyMayStand) {
  struct Case {
    const char* what;
    ZoomGroundCell party, enemy;
    bool partyAttacked, enemyKnown;
    ZoomGroundCell wantParty;
    uint16_t wantTarget;
  } cases[] = {
      {"the party attacks onto land: the enemy's ground", {1, 5}, {2, 6}, true, true, {1, 5}, 2},
      {"the party attacks from a boat onto land", {1, 9}, {2, 6}, true, true, {2, 6}, 2},
      {"the party attacks into water: its own ground", {1, 5}, {2, 9}, true, true, {1, 5}, 1},
      {"both in water: the first neighbour it may stand on", {1, 9}, {2, 9}, true, true, {4, 7}, 4},
      {"a creature attacks: the party's ground", {1, 5}, {2, 6}, false, true, {1, 5}, 1},
      {"a creature attacks a boat from the shore", {1, 9}, {2, 6}, false, true, {2, 6}, 2},
      {"a creature in water attacks a boat", {1, 9}, {2, 9}, false, true, {4, 7}, 4},
      {"a script's zoom map keeps the party's ground", {1, 9}, {0, 0}, false, false, {1, 9}, 1},
  };
  for (const Case& c : cases) {
    ZoomGroundInput in;
    in.party = c.party, in.enemy = c.enemy, in.partyAttacked = c.partyAttacked, in.enemyKnown = c.enemyKnown;
    // The same four neighbours serve every case. {0, 5} is land by Land, yet {4, 7} is expected,
    // so a neighbour with tile 0 is passed over; {3, 9} is water.
    in.neighbours = {ZoomGroundCell{3, 9}, ZoomGroundCell{0, 5}, ZoomGroundCell{4, 7}, ZoomGroundCell{8, 5}};
    const ZoomGround g = ChooseZoomGround(in, Land);
    EXPECT_EQ(g.party.tile, c.wantParty.tile) << c.what;
    EXPECT_EQ(g.party.terrain, c.wantParty.terrain) << c.what;
    EXPECT_EQ(g.targetTile, c.wantTarget) << c.what;
  }
  // No neighbour to stand on: everything stays.
  ZoomGroundInput in;
  // With the neighbours left empty and both sides in water, the party cannot move, so it keeps
  // tile 1 and that tile is also the target.
  in.party = {1, 9}, in.enemy = {2, 9}, in.partyAttacked = true;
  const ZoomGround g = ChooseZoomGround(in, Land);
  EXPECT_EQ(g.party.tile, 1);
  EXPECT_EQ(g.targetTile, 1);
}
