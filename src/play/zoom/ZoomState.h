#pragma once
// What the game keeps about zoom fights: the one running, the current
// map's combat rules, and what survives between fights.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "play/zoom/Survivors.h"

struct VehicleObject;

// The fight running on a zoom map, while the world map waits in the memory
// buffer.
struct ZoomFight {
  bool active = false;
  uint16_t worldMap = 0;
  int worldX = 0, worldY = 0, worldFacing = 0;
  uint16_t worldCreature = 0;  // the world creature standing for the enemy; 0 none
  uint16_t encounterID = 0;    // the key of its survivor record
  int initialTotal = 0;        // the group's first total
  // The zoom start data of the world map: the party's tile and terrain and
  // the fight's target tile, as the table was searched with.
  uint16_t partyTile = 0, partyTerrain = 0, enemyTerrain = 0, targetTile = 0;
  // The zoom map's enter script and the world map's zoom start script are
  // running: they find the zoom start data in TargetValue.
  bool startScripts = false;
};

struct ZoomState {
  // The survivor records of each world map read or changed in this game.
  // A world map that comes back from the memory buffer finds its records
  // here as the last retreat left them; every save writes them all.
  std::map<uint16_t, ZMEncList> survivors;
  // The maps whose egsave file was looked for and not found in this game.
  std::set<uint16_t> noSurvivorFile;
  ZoomFight fight;
  int32_t enemyCount = 0;  // enemies still to beat in a zoom fight; 0 none running
  // The current map's creatures fight by zoom-fight rules (its AI attack
  // type 3): ranged only where their behaviour allows it, no special
  // powers. Set at every map start.
  bool combatRules = false;
  int enemyTypes = 1;  // the enemy types a script's zoom fight counts
  // The creatures the fight's enemy count holds, as far as they are known.
  std::vector<uint16_t> countedCreatures;
  // The party's vehicle while the party fights on the zoom map on foot.
  std::shared_ptr<VehicleObject> vehicle;
  // That vehicle, boarded again after it was destroyed while the party was
  // ashore, until the escape-craft question is answered.
  std::weak_ptr<VehicleObject> wreck;
};
