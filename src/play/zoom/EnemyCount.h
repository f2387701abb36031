#pragma once
// The enemy count of a zoom fight: the fight is won when as many enemies
// have fallen. The count remembers which creatures it holds, so that a
// creature angered during the fight is added once, and only when it is not
// held already (a peaceful creature of the group set down is).
#include <cstdint>
#include <vector>

class CGame;
struct CreatureObject;

// The fight counts n enemies; `held` are the creatures among them that are
// known (none when a script gave a bare number). Starts the losses anew.
void StartZoomEnemyCount(CGame& game, int n, std::vector<uint16_t> held);

// A creature that was not hostile turns on the party: while the fight
// counts its enemies, the count grows by one unless it holds the creature.
void CountAngeredCreature(CGame& game, const CreatureObject& c);

// The fight no longer counts (it ended, or a load forgot it).
void StopZoomEnemyCount(CGame& game);
