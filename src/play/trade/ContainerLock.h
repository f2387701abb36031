#pragma once
// Opening a locked container (a chest, a bag with a lock): its lock script,
// its key and its trap.
#include <cstdint>

class CGame;
struct ItemObject;

// The key definition a locked item of the map names itself: the second
// reference of CONKEY:, else its reference ID (IREFID: of a door); 0 none.
uint16_t OwnKey(const ItemObject& item);

// Results of PreprocessGetContainer.
enum ContainerOpenResult {
  OpenError = 0,     // a missing script or trap definition
  OpenRefused = 1,   // it stays closed
  OpenGoOn = 2,      // open it
  OpenRestart = 4,   // the lock script asked for the prompt without a turn
  OpenScriptStop = 5,
  OpenEnd = 6,       // the lock script ended the command (the turn ends)
};

// The lock kind of the item's list entry decides: SCRIPT runs the entry's
// script with its parameter as the SFLAG; KEY needs the key definition in
// the active character's inventory ("Locked!  ", "Unlocked with %s", "No
// key will fit."); a trap (the entry's TRAP, else the definition's effect)
// is offered to bypass and then goes off through the effects table.
int PreprocessGetContainer(CGame& game, ItemObject& item);
