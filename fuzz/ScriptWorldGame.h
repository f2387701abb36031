#pragma once
// A small running game in memory for the world script commands (the script
// fuzz target and the interpreter benchmark): a square map of grass with a
// wall and water, its tile set, stack map and object lists, one creature
// and one item definition, a player character, and the scripts bound to it.
#include <memory>
#include <string>

#include "data/BArraySet.h"
#include "data/DataReaders.h"
#include "data/TextDataFile.h"
#include "graphics/TileSet.h"
#include "play/FakeGameServices.h"
#include "play/Game.h"
#include "play/GameScripts.h"
#include "scenario/Keywords.h"
#include "scripting/ScriptLoader.h"
#include "vector/VFrame.h"
#include "vector/VTile.h"

struct ScriptWorldGame {
  explicit ScriptWorldGame(int size) {
    tiles.Init(8, 1, 0);
    const struct {
      uint16_t id;
      uint16_t terrain;
      const char* name;
    } kinds[] = {{1, CapabilityLand, "Grass"}, {2, CapabilityBlocked, "Wall"}, {3, CapabilityWater, "Water"}};
    for (const auto& k : kinds) {
      auto* t = new CTile;
      t->terrain = k.terrain;
      t->SetName(k.name);
      tiles.AddFree(k.id, t);
    }
    game.displays_.tiles = &tiles;
    // Frames and vector sets for the definition commands.
    frames.Init(4, 4, 4, 8, 0);
    CBArray frame;
    frame.Init(4, 4, 4);
    frame.Fill(1);
    frames.AddArray(1, &frame, 0);
    game.displays_.frames = &frames;
    vframes.Init(8);
    auto vframe = std::make_unique<VFrame>();
    vframe->Init(4);
    vframes.AddNext(1, std::move(vframe));
    vtiles.Init(8);
    auto vtile = std::make_unique<VTile>();
    vtile->InitGrid(1, 1);
    vtiles.AddNext(1, std::move(vtile));
    game.displays_.vectorFrames = &vframes;
    game.displays_.vectorTileSet = &vtiles;
    game.map = std::make_unique<CMap>();
    game.map->cells.Init(size, size, 2);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) game.map->SetTile(x, y, x == 3 ? 2 : y == 5 ? 3 : 1);
    game.mapNumber = 1;
    game.qmap = std::make_unique<QMap>(size, size);
    game.overlay.assign(size_t(size) * size_t(size), 0);
    game.creatures = std::make_unique<CreatureList>(64);
    game.items = std::make_unique<ItemList>(64);
    game.vehicles = std::make_unique<VehicleList>(8);
    game.locations = std::make_unique<LocationList>(8);
    auto creatures = std::make_unique<CreatureTable>(1);
    auto rat = std::make_unique<CreatureDef>();
    rat->name = "Rat";
    rat->maxHp = 4;
    rat->terrainCap = CapabilityLand;
    creatures->Set(1, std::move(rat));
    game.scenario.defs.creatures = std::move(creatures);
    auto items = std::make_unique<ItemTable>(1);
    auto coin = std::make_unique<ItemDef>();
    coin->name = "Coin";
    items->Set(1, std::move(coin));
    game.scenario.defs.items = std::move(items);
    game.pc = std::make_unique<PCRecord>();
    game.pc->def.name = "Hero";
    game.pc->def.maxHp = 20;
    game.pc->body.hp = 20;
    game.pc->def.terrainCap = CapabilityLand;
    game.playerX = 1;
    game.playerY = 1;
    game.playerMayAct = true;
    scripts = std::make_unique<CGameScripts>(game, 1);
    services.Connect(game, scripts.get());
  }

  // A script from the lines of its body ("<id> <command> <args>").
  static std::unique_ptr<ScriptList> Script(const std::string& body) {
    TextDataFile f;
    f.OpenText("SCRIPT: 256\n" + body + "\nEND\n");
    if (!FindKeywordLine(&f, "SCRIPT:")) return nullptr;
    return std::unique_ptr<ScriptList>(ReadScriptBody(f, 1));
  }

  CTileSet tiles;
  CBArraySet frames;
  VFrameSet vframes;
  VTileSet vtiles;
  FakeGameServices services;
  CGame game;
  std::unique_ptr<CGameScripts> scripts;
};
