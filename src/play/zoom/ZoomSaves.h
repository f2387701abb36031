#pragma once
// The survivor records of the game's world maps, between memory and the
// working save directory.
#include <cstdint>

#include "play/zoom/Survivors.h"

class CGame;
class SaveTransaction;

// The records of world map m: read from its egsave file in the working save
// the first time they are asked for in this game (no file, or a faulty one:
// none), then kept in memory.
ZMEncList& ZoomSurvivorsOf(CGame& game, uint16_t map);
// Writes the records of every map held in memory into the save. 0 after the
// error line.
int SaveZoomSurvivors(CGame& game, SaveTransaction& save);
// A game loaded again reads the records from its save afresh, and nothing
// of a zoom fight running before the load remains (its fight, its enemy
// count, the vehicle held during it).
void ForgetZoomState(CGame& game);
