/*
 * Builds and enters a fight map when the world map is first-person. DynamicZoomSidesOf picks the
 * party's and the enemy's starting edges from where the enemy stands. BuildDynamicZoomMap
 * generates the cells from the party's cell and its four neighbours, moves both sides off walled
 * edges and makes every border an exit. DoDynamicZoomMap packs the sides, the creatures and the
 * terrain into a ZoomEntry whose enterMap callback enters the built map, and StartZoomFight
 * chooses between this fight and the prepared one by the view mode.
 */
#include "play/zoom/DynamicZoomFight.h"

#include <cstdlib>
#include <memory>

#include "graphics/MapSet.h"
#include "play/Game.h"
#include "play/maps/Maps.h"
#include "play/zoom/ZoomMapDefs.h"
#include "text/Output.h"

namespace {
constexpr int AttackTypeNormal = 1;

struct BuiltZoomMap {
  std::unique_ptr<CMap> map;
  DynamicZoomSides sides;
};

// The generated map with the sides moved off walled edges; no map when the
// definitions are missing.
BuiltZoomMap BuildDynamicZoomMap(const CGame& game, DynamicZoomSides sides, bool enemy) {
  BuiltZoomMap out;
  auto set = LoadDynamicMapDefs(game.scenarioNumber, 0);
  if (!set) return out;
  if (game.mapData.zmFloor) set->floorTile = game.mapData.zmFloor;
  if (game.mapData.zmWall) set->wallTile = game.mapData.zmWall;
  const int px = game.playerX, py = game.playerY;
  DynamicZoomGround ground;
  ground.centre = game.map->Tile(px, py);
  static const int ox[4] = {0, 1, 0, -1}, oy[4] = {-1, 0, 1, 0};
  // Neighbours are stored in the order d = 0..3: (x, y-1), (x+1, y), (x, y+1), (x-1, y).
  for (int d = 0; d < 4; ++d) ground.neighbours[size_t(d)] = game.map->TileOrBorder(px + ox[d], py + oy[d]);
  const DynamicZoomMap gen = GenerateDynamicZoomMap(*set, ground, game.facing & 3);
  // Each side is adjusted against the other, with -1 when there is no enemy. The party moves
  // first, so the enemy is checked against the party's final side.
  sides.party = DynamicZMAdjustPos(gen, sides.party, enemy ? sides.enemy : -1);
  if (enemy) sides.enemy = DynamicZMAdjustPos(gen, sides.enemy, sides.party);
  out.map = CreateMapFromCells(gen.width, gen.height, gen.cells);
  if (!out.map) return out;
  CMap& m = *out.map;
  m.viewMode = game.map->viewMode;
  // The fight stands in for the world cell: the world map's record says
  // whether groups retreat.
  m.flags = game.map->flags & MapRetreatAndSplit;
  const ZoomCell start = SideStartCell(gen.width, gen.height, sides.party);
  m.startX = int16_t(start.x);
  m.startY = int16_t(start.y);
  m.startSet = true;
  m.startFacing = 0;
  // Every edge is a way out of the fight.
  auto exit = std::make_shared<MapBorder>();
  exit->action = BorderActionExit;
  for (auto& b : m.borders) b = exit;
  out.sides = sides;
  return out;
}
}  // namespace

DynamicZoomSides DynamicZoomSidesOf(int facing, int dx, int dy) {
  int dir;  // the world direction from the party to the enemy
  // Ties go to the horizontal: dx = 2, dy = -2 gives dir 1.
  if (std::abs(dx) >= std::abs(dy)) dir = dx >= 0 ? 1 : 3;
  else dir = dy < 0 ? 0 : 2;
  DynamicZoomSides s;
  // The double modulo keeps the result in 0..3 when dir is smaller than facing. For dir 0 and
  // facing 3, (-3 % 4 + 4) % 4 = 1, so the enemy is on the party's right.
  s.enemy = ((dir - facing) % 4 + 4) % 4;
  s.party = s.enemy == 2 ? 0 : 2;
  return s;
}

int DoDynamicZoomMap(CGame& game, const ZoomStart& s) {
  if (!ZoomFightMayStart(game, "DoDynamicZoomMap")) return 0;
  DynamicZoomSides sides;
  if (s.enemy) sides = DynamicZoomSidesOf(game.facing & 3, s.enemy->x - game.playerX, s.enemy->y - game.playerY);
  BuiltZoomMap built = BuildDynamicZoomMap(game, sides, s.enemy != nullptr);
  if (!built.map) {
    PrintLine("ERROR (DoDynamicZoomMap): Failed to create map");
    return 0;
  }
  ZoomEntry e;
  e.op = "DoDynamicZoomMap";
  e.partySide = built.sides.party;
  e.enemySide = built.sides.enemy;
  if (s.enemy) {
    e.enemyCreature = s.enemy->defId;
    e.group = s.enemy->def ? s.enemy->def->encounterGroup : 0;
    e.fight.worldCreature = s.enemy->id;
    e.fight.enemyTerrain = uint16_t(game.CellTerrain(s.enemy->x, s.enemy->y));
  }
  e.fight.partyTile = game.map->Tile(game.playerX, game.playerY);
  e.fight.partyTerrain = uint16_t(game.CellTerrain(game.playerX, game.playerY));
  e.fight.targetTile = e.fight.partyTile;
  MapGameData data;
  data.aiAttackType = AttackTypeNormal;
  data.flags = game.mapData.flags & MapDataNoGroupRetreat;
  // The map sits in a shared_ptr so the copyable lambda can carry the move-only unique_ptr.
  // enterMap moves it out when it is called.
  auto map = std::make_shared<std::unique_ptr<CMap>>(std::move(built.map));
  e.enterMap = [&game, map, data] { return EnterBuiltMap(game, std::move(*map), data); };
  return EnterZoomMap(game, e);
}

int StartZoomFight(CGame& game, const ZoomStart& start) {
  // View mode 2 uses the generated map; every other mode uses the prepared one.
  return game.viewMode == 2 ? DoDynamicZoomMap(game, start) : DoStaticZoomMap(game, start);
}
