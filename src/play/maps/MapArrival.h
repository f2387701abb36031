#pragma once
// How the party came onto the current map and what the map change in
// progress does: kept from leaving one map until the first turn on the next.
#include <cstdint>

struct MapArrival {
  uint8_t howArrived = 0;   // the last move action (script CheckMoveAction)
  uint8_t mapLoadType = 0;  // how the current map was loaded (MapLoad... values)
  bool fromMemory = false;  // the map is coming back from the memory buffer
  bool mark = false;        // set at map start, cleared by the first turn
  bool runTriggersMark = false;    // position triggers run at the next prompt
  bool condBufferRequest = false;  // the next map change keeps this map buffered
  bool saveBMap = false;           // the map's buffer is saved with it (Set SAVEBMAP)
  bool securityArmed = false;      // the next map checks its item security
};
