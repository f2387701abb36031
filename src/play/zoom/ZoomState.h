#pragma once
// What the game keeps about zoom fights between them.
#include <cstdint>
#include <map>

#include "play/zoom/Survivors.h"

struct ZoomState {
  // The survivor records of each world map read or changed in this game.
  // A world map that comes back from the memory buffer finds its records
  // here as the last retreat left them; every save writes them all.
  std::map<uint16_t, ZMEncList> survivors;
};
