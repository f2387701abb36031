#pragma once
// The ground a static zoom fight is chosen by: the party's tile and terrain
// and the target tile, from what lies under the party, under the enemy and
// around the party. A terrain the party cannot stand on gives way to the
// enemy's ground or to the first neighbour (north, east, south, west) the
// party could stand on.
#include <array>
#include <cstdint>
#include <functional>

struct ZoomGroundCell {
  uint16_t tile = 0;
  uint16_t terrain = 0;
};

struct ZoomGroundInput {
  ZoomGroundCell party, enemy;
  bool enemyKnown = false;     // a fight against a creature (not a script's zoom map)
  bool partyAttacked = false;  // the party attacked (else a creature or a script did)
  std::array<ZoomGroundCell, 4> neighbours{};  // of the party's cell, by direction
};

struct ZoomGround {
  ZoomGroundCell party;   // as matched against the table
  uint16_t targetTile = 0;
};

// `mayStand` says whether the party's movement class may stand on a terrain.
ZoomGround ChooseZoomGround(const ZoomGroundInput& in, const std::function<bool(uint16_t terrain)>& mayStand);
