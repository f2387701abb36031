#pragma once
// A fight on a zoom map: entering it from the world map (the world map waits
// in the memory buffer), setting down the enemy group, and leaving it by
// victory or retreat.
#include <cstdint>
#include <functional>
#include <vector>

#include "play/commands/CommandResult.h"
#include "play/zoom/ZoomLayout.h"
#include "play/zoom/ZoomState.h"

class CGame;
struct CreatureObject;

// The map's fights are fought on zoom maps (its attack type is ZOOM).
bool ZoomAttackType(const CGame& game);
// A zoom fight is running (the party stands on its zoom map).
bool ZoomFightActive(const CGame& game);
// A fight on this map starts a zoom fight: the attack type is ZOOM and no
// zoom fight is running yet.
bool StartsZoomFight(const CGame& game);

struct ZoomStart {
  CreatureObject* enemy = nullptr;  // the world creature fought; none for a script
  bool partyAttacked = false;
  int defFile = 0;             // zoommapdef<k>.dat
  int forcedEnemyTerrain = 0;  // a script's forced enemy terrain; 0 none
};

// What every zoom fight checks and does first, on the world map: no fight
// may be running ("ERROR (<op>): A zoom fight is already running"), then
// the world map's exit script runs. False when the fight cannot start.
bool ZoomFightMayStart(CGame& game, const char* op);

// How a fight enters its zoom map, once the map is chosen.
struct ZoomEntry {
  const char* op = "";            // the operation named in error lines
  ZoomFight fight;                // the world position and the zoom start data
  std::function<int()> enterMap;  // makes the zoom map the current map; 0 on failure
  int partySide = 2;              // where the party starts when the map names no start
  uint16_t enemyCreature = 0;     // the group's creature; 0 none
  uint16_t group = 0;             // its group (0: the creature's EGROUP:)
  int enemySide = 0;
};
// Leaves the world map (it waits in the memory buffer), enters the zoom
// map, puts the party on it, locks the screen when the scenario asks, sets
// down the enemy group, starts the group's retreat threshold, runs the
// start scripts and redraws. 0 when the zoom map could not be entered (the
// party is back on the world map).
int EnterZoomMap(CGame& game, ZoomEntry& entry);

// Chooses a prepared zoom map from the table, leaves the world map for it,
// puts the party on it and the enemy group on its north side. 0 after the
// error lines, the last "ERROR (DoStaticZoomMap): Failed to create map"
// (the party stays on the world map).
int DoStaticZoomMap(CGame& game, const ZoomStart& start);

// Sets down the group of creature definition `creature`: group `group` (0:
// the definition's EGROUP:) of encounter-group file `egFile`, else
// ZOOMENEMIES dice of the creature; a survivor record of the fight's
// encounter replaces it. On `side` by its rows, or on the given cells.
// Starts the fight's enemy count. The number of creatures set down.
int PlaceZoomGroup(CGame& game, uint16_t creature, int egFile, uint16_t group, int side,
                   const std::vector<ZoomCell>* cells);

// After a kill: the fight is won when the group is beaten.
bool CheckZoomVictory(CGame& game);
// "Victory!": back on the world map, the world creature removed, the items
// left on the zoom map on the party's cell. 0 on failure.
int ZoomVictory(CGame& game);

// The party walks off the zoom map's edge: asks, rolls, and leaves with the
// survivors recorded. Says what the move did: a retreat refused by the
// player costs no turn, a failed roll costs the turn, a retreat that got
// away costs none (the prompt follows on the world map).
CommandResult ZoomEdgeRetreatResult(CGame& game);
// The same, finished as the command loop does (the turn after a failed
// roll, else the prompt). The result is the move's (1 done).
int ZoomEdgeRetreat(CGame& game);
// A retreat without question or roll, the survivors recorded: the party's
// vehicle was destroyed, or the part of a split party in the fight is dead.
// No command prompt (the turn goes on). 0 on failure.
int ZoomForcedRetreat(CGame& game);

// Leaves the zoom map for the world map kept in the memory buffer, at the
// party's world position. 0 on failure.
int ZoomMapExit(CGame& game);

// Locks the view on the middle of the zoom map; false after
// "ERROR (SetScreenLockingByMap): Failed".
bool SetScreenLockingByMap(CGame& game);
