// Terrain effects: the effect of the tile under the party acts on it while
// it stands there, on one check out of frequency + 1, and further paced by
// the effect's turn rate against the food rate.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "graphics/TileSet.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/party/Party.h"
#include "play/powers/Powers.h"
#include "scenario/EffectTable.h"
#include "text/Output.h"

namespace {
uint8_t Count8(long long v) { return uint8_t(std::clamp<long long>(v, 0, 255)); }

// K from the food rate before any vehicle factor and the turn rate.
int32_t TerrainStep(CGame& game, int turnRate) {
  if (turnRate == 0) return 0;
  int s = (game.mapData.food >= 0 ? game.mapData.food : game.scenario.config.foodRate) & 0xFF;
  const int g = std::gcd(s, turnRate);
  if (g > 0) s /= g;
  const VehicleObject* v = game.pc ? game.pc->vehicle.get() : nullptr;
  if (v && v->def) s = int(float(s) * v->def->foodFactor);
  return s;
}
}  // namespace

void ForgetTerrainEffect(CGame& game) {
  GameDatValues& w = game.world;
  w.skipA = 0;
  if (w.turnRate) {
    w.skipB = 0;
    game.turn.pacing.terrainStep = game.turn.pacing.terrainStepLess = 0;
  }
  w.lastTerrainEffect = 0;
  w.turnRate = 0;
}

int DoTerrainEffect(CGame& game, uint16_t id, CreatureObject* user, CreatureObject* target) {
  const CGEffect* e = game.scenario.effects ? game.scenario.effects->Find(id) : nullptr;
  if (!e) {
    PrintLine("ERROR (DoTerrainEffect): No effect defined");
    return 0;
  }
  if (e->type != EffectPower || !e->power) return 1;
  const PowerDef& p = *e->power;
  GameDatValues& w = game.world;
  if (w.terrainPacing > 0) {
    --w.terrainPacing;
    return 1;
  }
  w.terrainPacing = p.frequency;
  const int every = p.frequency + 1;
  if (id == w.lastTerrainEffect) {
    if (w.skipA >= every) {
      w.skipA = Count8(w.skipA - every);
      return 1;
    }
    if (w.skipB > 0) {
      --w.skipB;
      return 1;
    }
  } else {
    if (w.lastTerrainEffect) w.skipA = w.skipB = 0;
    w.lastTerrainEffect = id;
    w.turnRate = p.turnRate;
  }
  // The step follows the food rate (a vehicle boarded or left changes it).
  const int32_t old = game.turn.pacing.terrainStep;
  const int32_t k = TerrainStep(game, w.turnRate);
  if (old != 0 && k != old) w.skipB = Count8(std::lround(double(w.skipB) * k / old));
  game.turn.pacing.terrainStep = k;
  game.turn.pacing.terrainStepLess = k > 0 ? k - 1 : 0;
  w.skipB = Count8(w.skipB + game.turn.pacing.terrainStepLess);
  return DoPowerParty(game, &p, user, target) ? 1 : 0;
}

int CheckTerrainEffect(CGame& game, int x, int y) {
  if (!game.scenario.effects || !game.map) return 1;
  if (x < 0 || y < 0) {
    PrintLine("ERROR (CheckBMapTriggers): Invalid position less than 0");
    return 0;
  }
  if (x >= game.map->Width() || y >= game.map->Height()) return 1;
  const uint16_t tile = game.map->Tile(x, y);
  const CTile* t = tile && game.displays_.tiles ? game.displays_.tiles->Find(tile) : nullptr;
  const uint16_t effect = t ? t->effect : 0;
  if (!effect) {
    ForgetTerrainEffect(game);
    return 1;
  }
  // A location that covers the tile keeps its effect from acting.
  if (const QEntry* top = TopAt(game, x, y); top && top->kind == KindLocation && game.locations) {
    const LocationObject* loc = game.locations->Get(top->id);
    if (loc && loc->def && (loc->def->flags & LocationNoBaseTile)) return 1;
  }
  CreatureObject* target = nullptr;
  if (PartySplit(game)) {
    for (int k = 1; k <= game.party.size; ++k)
      if (PCRecord* m = game.PartyMember(k); m && MemberPresent(*m) && m->body.x == x && m->body.y == y)
        target = &m->body;
  }
  if (!DoTerrainEffect(game, effect, nullptr, target)) {
    PrintLine("ERROR (CheckBMapTriggers): Effect %d failed", effect);
    return 0;
  }
  return 1;
}
