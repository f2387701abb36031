#pragma once
// What the game keeps about its party: the members other than the active
// one, the active position and the size, the split state, the exit the
// first leaving member took, the party flags and the party display.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TextDisplay;
#include "world/CharacterFile.h"

enum PartyFlag : uint8_t {
  PartyFlagWriteBack = 1,     // removed members' records are written to pcid<type>.dat at the next save
  PartyFlagDeleteFiles = 2,   // the party files go at the next save (the party was disbanded)
  PartyFlagCheckDeath = 4,    // each split turn checks whether the members left on the map are dead
  PartyFlagSkipDisabled = 8,  // the view does not follow a delayed or sleeping member
};

struct PartyState {
  // A party read from a save: the other members by position (index k - 1;
  // the active member's slot is empty while `pc` holds it). No party: empty.
  std::vector<std::unique_ptr<PCRecord>> members;
  int active = 0;  // position of `pc` in the party; 0 without a party
  int size = 0;
  int split = 0;               // 0 together; else the position of the member whose turn it is
  int activeBeforeSplit = 0;   // restored when the party gathers
  uint8_t exitMarker = 0;      // while split: side + 1 of the first exit taken (5 a location)
  uint8_t flags = 0;           // PartyFlag bits
  uint8_t pendingDelay = 0;    // the largest delay of the members when they gathered
  int loopCounter = 0;         // automatic split turns in a row (the looping guard)
  bool roundEnded = false;     // the last split turn ended a round (the turn script ran)
  TextDisplay* display = nullptr;  // the party display (none: nothing drawn)
  bool displayShown = false;       // it fits beside the map
  // Joined members removed from the party and left on the map as creatures,
  // by creature type: written to pcid<type>.dat at the next save, taken
  // back when the creature joins again.
  std::map<uint16_t, std::shared_ptr<PCRecord>> formerMembers;
};
