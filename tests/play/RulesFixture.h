/*
 * Builds an in-memory CGame for the combat and creature rule tests. The constructor turns rows of
 * '.' and '#' into tile 1 (land) and tile 2 (blocked), sizes the stack map and the overlay to the
 * same grid, creates empty object lists and a 30 HP player character, and sends all output into
 * `out` until the world is destroyed. Border and WrapAll attach border actions to the map, Def
 * makes creature definitions owned by `defs`, and Add puts creatures from those definitions into
 * the game's creature list. SeedForRoll searches for a seed that gives a chosen first percentile
 * roll.
 */
#pragma once
// A small world in memory for the combat and creature rules: a map of grass
// and walls ('#'), a tile set, the stack map, a creature list, a player
// character, and the output captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeGameServices.h"
#include "graphics/TileSet.h"
#include "platform/Random.h"
#include "platform/RandomInt.h"
#include "play/Combat.h"
#include "play/CreatureTurns.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

class RulesWorld {
 public:
  // rows: one string per row, '.' grass, '#' wall.
  explicit RulesWorld(const std::vector<std::string>& rows) {
    fakes.Connect(game);
    // From here on every message the game writes goes into `out`; the destructor detaches it
    // again.
    SetOutputCapture(&out);
    tiles.Init(8, 1, 0);
    auto* grass = new CTile;
    grass->terrain = CapabilityLand;
    grass->SetName("Grass");
    tiles.AddFree(1, grass);
    auto* wall = new CTile;
    wall->terrain = CapabilityBlocked;
    wall->SetName("Wall");
    tiles.AddFree(2, wall);
    game.displays_.tiles = &tiles;
    // The width is taken from the first row, so every row is expected to be that long.
    const int h = int(rows.size()), w = int(rows[0].size());
    game.map = std::make_unique<CMap>();
    game.map->cells.Init(w, h, 2);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) game.map->SetTile(x, y, rows[size_t(y)][size_t(x)] == '#' ? 2 : 1);
    game.qmap = std::make_unique<QMap>(w, h);
    // One overlay entry per cell, row-major (index y * w + x), all starting at 0.
    game.overlay.assign(size_t(w) * size_t(h), 0);
    game.creatures = std::make_unique<CreatureList>(64);
    game.items = std::make_unique<ItemList>(16);
    game.vehicles = std::make_unique<VehicleList>(4);
    game.locations = std::make_unique<LocationList>(4);
    game.pc = std::make_unique<PCRecord>();
    game.pc->def.state = StatePC;
    game.pc->def.maxHp = 30;
    game.pc->def.name = "Hero";
    game.pc->body.hp = 30;
    game.playerMayAct = true;
    game.verbosity = 2;
    game.turn.ai.diagonal = true;
    game.turn.ai.findEnemyDist = 1;
    // A fixed seed makes every roll in a test repeat from run to run.
    SeedRandom(1);
  }
  ~RulesWorld() { SetOutputCapture(nullptr); }

  // Borders on the sides given ('N', 'E', 'S', 'W'): wrapping or blocked.
  void Border(char side, uint8_t action) {
    // Any side letter other than 'N', 'E' or 'S' falls through to the west border.
    const int dir = side == 'N' ? BorderN : side == 'E' ? BorderE : side == 'S' ? BorderS : BorderW;
    auto b = std::make_shared<MapBorder>();
    b->action = action;
    game.map->borders[dir] = b;
  }
  void WrapAll() {
    for (char s : {'N', 'E', 'S', 'W'}) Border(s, BorderActionWrap);
  }

  // Each definition is kept in `defs`, so the returned pointer stays valid for the whole life of
  // the world. New definitions move on land and hit for 1d4.
  CreatureDef* Def(const char* name, int maxHp = 10) {
    defs.push_back(std::make_unique<CreatureDef>());
    CreatureDef* d = defs.back().get();
    d->name = name;
    d->maxHp = uint16_t(maxHp);
    d->terrainCap = CapabilityLand;
    d->damageSides = 4;
    d->damageDice = 1;
    return d;
  }
  CreatureObject* Add(CreatureDef* def, int x, int y, int state) {
    // The creature takes the first free slot in the list, starts at full HP with its home on its
    // starting cell, and is created switched off (off = 1). It is then handed to RestoreObject
    // rather than being put on the map directly.
    const int id = game.creatures->FirstFree();
    auto c = std::make_unique<CreatureObject>();
    c->id = uint16_t(id);
    c->def = def;
    c->defId = def->id;
    c->x = int16_t(x);
    c->y = int16_t(y);
    c->homeX = int16_t(x);
    c->homeY = int16_t(y);
    c->hp = int16_t(def->maxHp);
    c->state = uint8_t(state);
    c->off = 1;
    game.creatures->Set(id, std::move(c));
    RestoreObject(game, KindCreature, uint16_t(id));
    // The unique_ptr was moved into the list, so the list's pointer is returned.
    return game.creatures->Get(id);
  }
  void Player(int x, int y) {
    game.playerX = x;
    game.playerY = y;
  }

  std::string out;
  CTileSet tiles;
  FakeGameServices fakes;
  CGame game;
  std::vector<std::unique_ptr<CreatureDef>> defs;
};

// A seed whose first RandomInt(1, 100) is `roll`.
inline uint32_t SeedForRoll(int roll) {
  // Seeds are tried from 1 upward, and 0 is returned when none below a million gives the roll. The
  // generator is left seeded and one roll further on, so callers must seed again with the result
  // before use.
  for (uint32_t s = 1; s < 1000000; ++s) {
    SeedRandom(s);
    if (RandomInt(1, 100) == roll) return s;
  }
  return 0;
}
