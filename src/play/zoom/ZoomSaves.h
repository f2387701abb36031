#pragma once
// The survivor records of the game's world maps, between memory and the
// working save directory.
#include <cstdint>

#include "play/zoom/Survivors.h"

class CGame;
class SaveTransaction;

// Reads the records of map m from its egsave file in the working save,
// unless the game holds them or has looked for the file already: a map
// loaded from its files does this, so that a faulty file is reported (and
// its records dropped) when the game is loaded or the map entered. No file
// holds no records.
void LoadZoomSurvivors(CGame& game, uint16_t map);
// The records of world map m, read as above the first time they are asked
// for in this game, then kept in memory.
ZMEncList& ZoomSurvivorsOf(CGame& game, uint16_t map);
// Writes the records of every map held in memory into the save. 0 after the
// error line.
int SaveZoomSurvivors(CGame& game, SaveTransaction& save);
// A game loaded again reads the records from its save afresh, and nothing
// of a zoom fight running before the load remains (its fight, its enemy
// count, the vehicle held during it).
void ForgetZoomState(CGame& game);
