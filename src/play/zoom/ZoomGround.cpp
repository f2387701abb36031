#include "play/zoom/ZoomGround.h"

ZoomGround ChooseZoomGround(const ZoomGroundInput& in, const std::function<bool(uint16_t)>& mayStand) {
  ZoomGround out{in.party, in.party.tile};
  // The first neighbour with a tile the party could stand on replaces its
  // ground; none leaves everything as it is.
  auto neighbour = [&] {
    for (const ZoomGroundCell& n : in.neighbours)
      if (n.tile != 0 && mayStand(n.terrain)) {
        out.party = n;
        out.targetTile = n.tile;
        return;
      }
  };
  const bool partyStands = mayStand(in.party.terrain);
  if (in.partyAttacked) {
    if (mayStand(in.enemy.terrain)) {
      out.targetTile = in.enemy.tile;
      if (!partyStands) out.party = in.enemy;
    } else if (!partyStands) {
      neighbour();
    }
  } else if (in.enemyKnown && !partyStands) {
    if (mayStand(in.enemy.terrain)) {
      out.party = in.enemy;
      out.targetTile = in.enemy.tile;
    } else {
      neighbour();
    }
  }
  return out;
}
