#pragma once
// Moving the party by a script: to a cell of the current map or to another
// map, with the map change's exit and start scripts.
#include <cstdint>

class CGame;

struct TeleportMove {
  uint16_t map = 0;       // 0: the current map
  int x = -1, y = -1;     // -1 keeps the party's coordinate
  int facing = -1;        // 0..3, or -1 to keep it
  int moveAction = -1;    // how the party got here afterwards, -1 unchanged
  bool conditionalBuffering = false;
};

// Moves the party when the move names a map or a cell other than the
// party's own; the facing is set either way. Coordinates kept or given
// beyond the target map's edges arrive at those edges. `mapChanged` tells
// whether another map (or the current one, reloaded) is now current.
// 0 when the map change failed (its own message is written).
int TeleportParty(CGame& game, const TeleportMove& move, bool* mapChanged);
