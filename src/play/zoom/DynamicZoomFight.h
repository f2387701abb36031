#pragma once
// A fight on a first-person map: a zoom map generated from the party's
// cell and its four neighbours, turned so that its north edge lies in the
// party's facing, and entered like a prepared one.
#include "play/zoom/ZoomFight.h"

struct DynamicZoomSides {
  int party = 2, enemy = 0;
  bool operator==(const DynamicZoomSides&) const = default;
};

// The sides of a fight by where the enemy stands (dx, dy from the party)
// seen from the party's facing: the enemy on its own side (ahead 0, right
// 1, behind 2, left 3), the party on side 0 when the enemy is behind and
// on side 2 otherwise.
DynamicZoomSides DynamicZoomSidesOf(int facing, int dx, int dy);

// Generates the zoom map (dynmapdef0.dat, the world map's ZMFLOOR: and
// ZMWALL: over its floor and wall), moves a walled-off side, and enters it
// with the party on its side and the enemy group on the other. 0 after the
// error line (the party stays on the world map).
int DoDynamicZoomMap(CGame& game, const ZoomStart& start);

// A fight on a zoom-fight map: a generated zoom map on a first-person map,
// a prepared one otherwise.
int StartZoomFight(CGame& game, const ZoomStart& start);
