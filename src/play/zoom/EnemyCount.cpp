/*
 * Keeps a zoom fight's enemy count in game.zoom together with the IDs of the creatures it already
 * holds; a count of 0 means nothing is counting.
 */
#include "play/zoom/EnemyCount.h"

#include <algorithm>
#include <utility>

#include "play/Game.h"

void StartZoomEnemyCount(CGame& game, int n, std::vector<uint16_t> held) {
  game.zoom.enemyCount = n;
  game.zoom.countedCreatures = std::move(held);
  // Losses start again at 0 because victory compares them with this count.
  game.turn.ai.groupLoss = 0;
}

void CountAngeredCreature(CGame& game, const CreatureObject& c) {
  if (game.zoom.enemyCount == 0) return;
  std::vector<uint16_t>& held = game.zoom.countedCreatures;
  if (std::find(held.begin(), held.end(), c.id) != held.end()) return;
  ++game.zoom.enemyCount;
  held.push_back(c.id);
}

void StopZoomEnemyCount(CGame& game) {
  game.zoom.enemyCount = 0;
  game.zoom.countedCreatures.clear();
}
