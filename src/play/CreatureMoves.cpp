// Creature movement: one step onto a cell (the wind, the map's borders, what
// stands there, the delay it costs), the movement rules that pick the step
// toward a goal, and wandering.
#include "play/CreatureMoves.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/TileSet.h"
#include "play/Combat.h"
#include "play/CreatureTurns.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/party/Party.h"
#include "platform/RandomInt.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

bool WrapCell(const CGame& game, int& x, int& y) {
  const int w = game.map->Width(), h = game.map->Height();
  if (x < 0) {
    if (!game.map->Wraps(BorderW)) return false;
    x = Mod(x, w);
  } else if (x >= w) {
    if (!game.map->Wraps(BorderE)) return false;
    x = Mod(x, w);
  }
  if (y < 0) {
    if (!game.map->Wraps(BorderN)) return false;
    y = Mod(y, h);
  } else if (y >= h) {
    if (!game.map->Wraps(BorderS)) return false;
    y = Mod(y, h);
  }
  return true;
}

bool DiagonalAllowed(const CGame& game) { return game.turn.ai.diagonal; }

void ReportOnce(CGame& game, const CreatureObject& n, const char* what, int value) {
  auto& seen = game.turn.ai.reportedFaults;
  if (std::find(seen.begin(), seen.end(), n.id) != seen.end()) return;
  seen.push_back(n.id);
  PrintLine(what, value);
}

namespace {

int CellTerrainAt(const CGame& game, int x, int y) {
  uint16_t id = game.map->Tile(x, y);
  if (!id || !game.displays_.tiles) return -1;
  const CTile* t = game.displays_.tiles->Find(id);
  return t ? t->terrain : -1;
}

bool TerrainBlocks(const CGame& game, int terrain, int cap) {
  if (terrain < 0) return cap != CapabilityAll;
  return CheckTerrain(game.scenario.terrainGroups.get(), uint16_t(terrain), uint16_t(cap));
}

// A creature that moves by the wind (wind type 1 to 3): a calm (wind 5)
// stops it; type 2 cannot step the way the wind blows (wind 1 north to 4
// west), types 1 and 3 can but are slowed a turn. False when the step is
// refused; `delay` becomes 1 for a slowed step.
bool WindAllows(const CGame& game, const CreatureObject& n, int x, int y, int& delay) {
  if (!game.currentWind || !n.def->wind) return true;
  const int wt = n.def->wind, wind = game.currentWind;
  const int dir = y < n.y ? 0 : x > n.x ? 1 : y > n.y ? 2 : 3;
  const bool slowedType = wt == 1 || wt == 3;
  if (slowedType && wind == 5) return false;
  if (wt == 2 && (wind == 5 || dir == wind - 1)) return false;
  if (slowedType && dir == wind - 1) delay = 1;
  return true;
}

enum class BorderStep { Onto, Refused, Fled };

// A step off the map: across a wrapping border it lands on the cell
// brought back (x, y changed), a retreating creature flees the map, and
// any other step is refused.
BorderStep StepOffMap(CGame& game, CreatureObject& n, int& x, int& y) {
  const int w = game.map->Width(), h = game.map->Height();
  const int side = x < 0 ? BorderW : x >= w ? BorderE : y < 0 ? BorderN : BorderS;
  const MapBorder* b = game.map->Border(side);
  if (!b) return BorderStep::Refused;
  if (b->action == BorderActionWrap) {
    x = Mod(x, w);
    y = Mod(y, h);
    return x == n.x && y == n.y ? BorderStep::Refused : BorderStep::Onto;
  }
  if (n.state != StateRetreat) return BorderStep::Refused;
  if (game.scenario.config.aiRetreatType == 1) n.state = StateFled;
  return BorderStep::Fled;
}

// A creature whose move has an effect crushes its way: it goes wherever
// its terrain lets it, onto the player too, and destroys a vehicle on the
// cell; any other object stops it.
bool CrushOnto(CGame& game, const CreatureObject& n, int x, int y, const QEntry* top) {
  if (TerrainBlocks(game, CellTerrainAt(game, x, y), n.def->terrainCap)) return false;
  if (!top) return true;
  if (top->kind != KindVehicle) return false;
  const uint16_t vid = top->id;
  VehicleObject* veh = game.vehicles ? game.vehicles->Get(vid) : nullptr;
  PrintLine("%s has been destroyed!", veh && veh->def && veh->def->name ? veh->def->name->c_str() : "");
  RemoveObject(game, KindVehicle, vid, true);
  return true;
}

// Any other creature steps onto a cell its terrain allows (that of the
// object on top, else the tile's) that holds no creature and no member of
// the party.
bool CellOpenFor(const CGame& game, int cap, int x, int y, const QEntry* top, bool onPlayer) {
  if (top) {
    if (top->kind == KindCreature || cap == CapabilityEmpty) return false;
    const int t = ObjectTerrain(game, top->kind, top->id);
    if (t >= 0 && CheckTerrain(game.scenario.terrainGroups.get(), uint16_t(t), uint16_t(cap))) return false;
  } else if (TerrainBlocks(game, CellTerrainAt(game, x, y), cap)) {
    return false;
  }
  return !onPlayer && !SplitMemberAt(game, x, y);
}

// Takes this creature's own entry (by kind and ID) off its old cell, then
// puts it on top of the new one.
void PlaceCreature(CGame& game, CreatureObject& n, int x, int y) {
  if (n.off) {
    n.x = int16_t(x);
    n.y = int16_t(y);
    return;
  }
  RemoveObject(game, KindCreature, n.id, false);
  n.x = int16_t(x);
  n.y = int16_t(y);
  RestoreObject(game, KindCreature, n.id);
}

// The turns a step onto the cell costs: the slower of the tile's terrain
// and that of the object that stood on top (a vehicle excepted).
int TerrainDelayAt(const CGame& game, int cap, int x, int y, int topKind, int topId) {
  const TerrainInfoTable* info = game.scenario.terrainInfo.get();
  const int cell = CellTerrainAt(game, x, y);
  int d = cell >= 0 ? TerrainDelay(info, uint16_t(cap), uint16_t(cell)) : 0;
  if (topKind && topKind != KindVehicle) {
    const int t = ObjectTerrain(game, topKind, uint16_t(topId));
    if (t >= 0) d = std::max(d, TerrainDelay(info, uint16_t(cap), uint16_t(t)));
  }
  return d;
}

// A creature that crushed its way onto the player runs its move script.
void RunMoveEffect(CGame& game, const CreatureObject& n) {
  if (!game.RedrawAll()) return;
  const uint16_t script = n.def->moveScript;
  if (script == 0) {
    PrintLine("ERROR (NPCMove): Move effect undefined script");
  } else if (game.Scripts().RunScript(0, script) == 1) {
    PrintLine("ERROR (NPCMove): Failed to run move effect script %d", script);
  }
}

bool Step(CGame& game, CreatureObject& n, int x, int y) { return NPCMove(game, n, x, y); }

// Blocked terrain for the creature at the (wrapped) cell; used by rule 5.
bool TerrainBlocked(CGame& game, const CreatureObject& n, int x, int y) {
  if (!game.map) return true;
  if (x < 0 || y < 0 || x >= game.map->Width() || y >= game.map->Height())
    if (!WrapCell(game, x, y)) return false;
  return TerrainBlocks(game, CellTerrainAt(game, x, y), n.def ? n.def->terrainCap : 0);
}

int Sidesteps(CGame& game, CreatureObject& n, int adx, int ady, bool remember) {
  const int x = n.x, y = n.y;
  const int bit = RandomInt(0, 1);
  int ax, ay, bx, by;
  if (adx > ady) ax = x, ay = y - 1, bx = x, by = y + 1;
  else ax = x - 1, ay = y, bx = x + 1, by = y;
  if (bit) std::swap(ax, bx), std::swap(ay, by);
  if (Step(game, n, ax, ay) || Step(game, n, bx, by)) {
    if (remember) n.aiDirection = adx > ady ? 2 : 1;
    return 2;
  }
  return 1;
}

// Rules 5 and 6 share everything but the terrain test before sidestepping.
int MoveAI56(CGame& game, CreatureObject& n, int sx, int sy, int adx, int ady, bool checkTerrain) {
  const int x = n.x, y = n.y;
  bool sidestep = true;
  auto tryStep = [&](int tx, int ty) {
    if (Step(game, n, tx, ty)) return true;
    if (checkTerrain && TerrainBlocked(game, n, tx, ty)) sidestep = false;
    return false;
  };
  if (DiagonalAllowed(game) && tryStep(x + sx, y + sy)) return 2;
  bool verticalFirst;
  if (n.aiDirection != 0) {
    verticalFirst = n.aiDirection == 1;
    n.aiDirection = 0;
  } else {
    verticalFirst = RandomInt(0, 1) == 1;
  }
  if (verticalFirst ? (tryStep(x, y + sy) || tryStep(x + sx, y)) : (tryStep(x + sx, y) || tryStep(x, y + sy)))
    return 2;
  if (checkTerrain && !sidestep && !IsAlly(n)) return 1;
  return Sidesteps(game, n, adx, ady, true);
}

void DirectionStep(int dir, int x, int y, int* tx, int* ty) {
  *tx = x + (dir == 2 ? 1 : dir == 4 ? -1 : 0);
  *ty = y + (dir == 1 ? -1 : dir == 3 ? 1 : 0);
}

}  // namespace

int MoveByRule(CGame& game, CreatureObject& n, int sx, int sy, int adx, int ady) {
  const int x = n.x, y = n.y;
  const bool diag = DiagonalAllowed(game);
  switch (game.turn.ai.moveType) {
    case 2:
    case 3: {
      if (diag && Step(game, n, x + sx, y + sy)) return 2;
      const int bit = RandomInt(0, 1);
      if (bit == 0 ? (Step(game, n, x + sx, y) || Step(game, n, x, y + sy))
                   : (Step(game, n, x, y + sy) || Step(game, n, x + sx, y)))
        return 2;
      if (game.turn.ai.moveType == 3) return Sidesteps(game, n, adx, ady, false);
      return 1;
    }
    case 4: return NPCMoveAI4(game, n, sx, sy, adx, ady);
    case 5: return NPCMoveAI5(game, n, sx, sy, adx, ady);
    case 6: return NPCMoveAI6(game, n, sx, sy, adx, ady);
    default:
      if (diag && Step(game, n, x + sx, y + sy)) return 2;
      if (Step(game, n, x + sx, y) || Step(game, n, x, y + sy)) return 2;
      return 1;
  }
}

bool NPCMove(CGame& game, CreatureObject& n, int x, int y) {
  if (!game.map || !game.qmap || !n.def) return false;
  if (x == n.x && y == n.y) return false;
  int windDelay = 0;
  if (!WindAllows(game, n, x, y, windDelay)) return false;
  if (x < 0 || y < 0 || x >= game.map->Width() || y >= game.map->Height()) {
    const BorderStep across = StepOffMap(game, n, x, y);
    if (across != BorderStep::Onto) return across == BorderStep::Fled;
  }
  const int cap = n.def->terrainCap;
  const QEntry* top = game.qmap->Top(x, y);
  const int topKind = top ? top->kind : 0, topId = top ? top->id : 0;
  const bool onPlayer = x == game.playerX && y == game.playerY && game.pc;
  const bool crushes = n.def->moveEffect & 1;
  if (crushes ? !CrushOnto(game, n, x, y, top) : !CellOpenFor(game, cap, x, y, top, onPlayer)) return false;
  PlaceCreature(game, n, x, y);
  game.redrawPending = true;
  int delay = windDelay;
  if (game.scenario.terrainInfo) delay += TerrainDelayAt(game, cap, x, y, topKind, topId);
  if (delay) n.delay = uint8_t(std::min(255, n.delay + delay));
  if (crushes && onPlayer) RunMoveEffect(game, n);
  return true;
}

int NPCMoveAI6(CGame& game, CreatureObject& n, int sx, int sy, int adx, int ady) {
  return MoveAI56(game, n, sx, sy, adx, ady, false);
}

int NPCMoveAI5(CGame& game, CreatureObject& n, int sx, int sy, int adx, int ady) {
  return MoveAI56(game, n, sx, sy, adx, ady, true);
}

int NPCMoveAI4(CGame& game, CreatureObject& n, int sx, int sy, int adx, int ady) {
  const int x = n.x, y = n.y;
  if (DiagonalAllowed(game) && Step(game, n, x + sx, y + sy)) {
    n.aiDirection = 0;
    return 2;
  }
  const int mem = n.aiDirection;
  const bool skipH = (mem == 2 && sx < 0) || (mem == 4 && sx > 0);
  const bool skipV = (mem == 1 && sy > 0) || (mem == 3 && sy < 0);
  const int axisBit = RandomInt(0, 1);
  bool moved = axisBit == 0 ? ((!skipH && Step(game, n, x + sx, y)) || (!skipV && Step(game, n, x, y + sy)))
                            : ((!skipV && Step(game, n, x, y + sy)) || (!skipH && Step(game, n, x + sx, y)));
  if (moved) {
    n.aiDirection = 0;
    return 2;
  }
  auto sideDir = [&](int bit) { return bit == 0 ? (adx > ady ? 1 : 4) : (adx > ady ? 3 : 2); };
  int sideBit;
  int tx, ty;
  if (mem != 0) {
    if (mem < 1 || mem > 4) {
      ReportOnce(game, n, "ERROR (NPCMoveAI4): Invalid alt dir %d", mem);
      return 0;
    }
    sideBit = axisBit;
    DirectionStep(mem, x, y, &tx, &ty);
  } else {
    sideBit = RandomInt(0, 1);
    n.aiDirection = uint8_t(sideDir(sideBit));
    DirectionStep(n.aiDirection, x, y, &tx, &ty);
  }
  if (Step(game, n, tx, ty)) return 2;
  n.aiDirection = uint8_t(sideDir(1 - sideBit));
  DirectionStep(n.aiDirection, x, y, &tx, &ty);
  if (Step(game, n, tx, ty)) return 2;
  n.aiDirection = 0;
  if (adx > ady ? Step(game, n, x - sx, y) : Step(game, n, x, y - sy)) return 2;
  return 1;
}

void NPCWander(CGame& game, CreatureObject& n) {
  const int f = game.scenario.config.aiNoWanderFreq;
  const int r = RandomInt(1, f + 4);
  if (r >= 5) return;
  int radius = n.aiDistance;
  if (radius == 0) radius = n.npcDef ? n.npcDef->anchor : 0;
  for (int i = 0; i < 4; ++i) {
    const int dir = (r - 1 + i) % 4 + 1;
    int tx, ty;
    DirectionStep(dir, n.x, n.y, &tx, &ty);
    if (radius != 0 && (std::abs(tx - n.homeX) > radius || std::abs(ty - n.homeY) > radius)) continue;
    if (NPCMove(game, n, tx, ty)) return;
  }
}
