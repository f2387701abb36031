// Moving the player: steps, map borders, collision shifts, the debug move,
// passing and jumping.
#include "play/Game.h"
#include "play/maps/Maps.h"
#include "play/vehicles/Vehicles.h"
#include "play/zoom/ZoomFight.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "scenario/RuleTables.h"
#include "text/Output.h"

namespace {
// Indexed by the direction number 0..3 that MovePlayer and DebugMove derive from a step, and by
// facing.
const char* const DirectionWords[4] = {"NORTH", "EAST", "SOUTH", "WEST"};
// The border entries of the four sides (N, E, S, W).
const int SideBorder[4] = {BorderN, BorderE, BorderS, BorderW};

// One row per collision-shift type 1..8 (row type-1). Each row holds eight (dx, dy) neighbour
// offsets that CollisionShift tries in order; the first free on-map neighbour wins.
const int ShiftOrder[8][8][2] = {
    {{0, 1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {0, -1}, {-1, -1}, {1, -1}},
    {{-1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, 0}, {1, -1}, {1, 1}},
    {{0, -1}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {0, 1}, {1, 1}, {-1, 1}},
    {{1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}},
    {{0, 1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {0, -1}, {1, -1}, {-1, -1}},
    {{-1, 0}, {0, 1}, {0, -1}, {-1, 1}, {-1, -1}, {1, 0}, {1, 1}, {1, -1}},
    {{0, -1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {0, 1}, {-1, 1}, {1, 1}},
    {{1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, 0}, {-1, -1}, {-1, 1}},
};

// A modulo that never goes negative: Wrap(-1, 4) = 3 and Wrap(5, 4) = 1. A non-positive n gives 0
// instead of dividing by zero.
int Wrap(int v, int n) { return n > 0 ? ((v % n) + n) % n : 0; }
}  // namespace

// Type 0 means no shift. Otherwise (x, y) moves to the first neighbour of the type's row that is
// on the map and not blocked. When none is free the position is left as it is and the result is
// still 1; only a type outside 0..8 returns 0.
int CGame::CollisionShift(int& x, int& y, int type) {
  if (type == 0) return 1;
  if (type < 1 || type > 8) {
    PrintLine("ERROR (CollisionShift): Invalid type %d", type);
    return 0;
  }
  for (const auto& d : ShiftOrder[type - 1]) {
    int nx = x + d[0], ny = y + d[1];
    if (!map || nx < 0 || ny < 0 || nx >= map->Width() || ny >= map->Height()) continue;
    if (CellBlocked(nx, ny)) continue;
    x = nx;
    y = ny;
    return 1;
  }
  return 1;
}

// Sides 4 and 5 are accepted but never shift. For sides 0..3 the type is rotated by the side
// within its group, 1..4 or 5..8. For example, type 2 on side 3 gives ((2+3-1)%4)+1 = 1, and type
// 7 on side 1 gives ((7+1-5)%4)+5 = 8.
int CGame::BorderCollisionShift(int& x, int& y, int type, int side) {
  if (side < 0 || side > 5) {
    PrintLine("ERROR (BorderCollisionShift): Invalid border %d", side);
    return 0;
  }
  if (type < 0 || type > 8) {
    PrintLine("ERROR (BorderCollisionShift): Invalid type %d", type);
    return 0;
  }
  if (side >= 4 || type == 0) return 1;
  int turned = type <= 4 ? ((type + side - 1) % 4) + 1 : ((type + side - 5) % 4) + 5;
  return CollisionShift(x, y, turned);
}

// Brings the arrival cell inside the new map: on the side that was
// overstepped it goes to the near edge (or the far one where that edge
// wraps), and on both axes it never leaves the map.
int CGame::ClampArrival(int side) {
  // On each axis, a position before the start goes to 0, or to the far edge when that border
  // wraps. A position past the end goes to the last cell, or to 0 when it wraps. Example: width 20
  // and playerX -3 with a wrapping west border becomes 19.
  int w = map->Width(), h = map->Height();
  (void)side;
  if (playerX < 0) playerX = map->Wraps(BorderW) ? w - 1 : 0;
  else if (playerX >= w) playerX = map->Wraps(BorderE) ? 0 : w - 1;
  if (playerY < 0) playerY = map->Wraps(BorderN) ? h - 1 : 0;
  else if (playerY >= h) playerY = map->Wraps(BorderS) ? 0 : h - 1;
  return 1;
}

// Returns 0 on error, or 1 when the move was dealt with here (blocked, cancelled, member left, or
// map changed). It returns 2 for a wrap, after which the caller finishes the step with the wrapped
// (x, y).
int CGame::BorderMove(int& x, int& y, int side, bool interactive) {
  // Every edge of a zoom map is the way out of its fight.
  if (ZoomFightActive(*this)) return ZoomEdgeRetreat(*this);
  // side & 3 keeps the index inside SideBorder; a missing map or border is treated as blocked.
  const MapBorder* b = map ? map->Border(SideBorder[side & 3]) : nullptr;
  int type = b ? int(b->action) : int(BorderActionBlocked);
  if (type == BorderActionBlocked) {
    if (b && b->hasMessage) {
      PrintNewLine();
      PrintLine("%s", b->message.c_str());
    } else {
      PrintLine(viewMode == 2 ? "--BLOCKED!" : "--INVALID MOVE!");
    }
    PlaySound(3);
    CommandPrompt();
    return 1;
  }
  if (type > BorderActionLinkWrap) {
    PrintLine("ERROR (BorderMove): Invalid border type %d", type);
    return 0;
  }
  int w = map->Width(), h = map->Height();
  if (type == BorderActionWrap) {
    if (b->hasMessage) {
      PrintNewLine();
      PrintLine("%s", b->message.c_str());
    }
    // Only the axis that left the map actually changes, since the other is already in range: x=-1
    // on width 16 becomes 15.
    x = Wrap(x, w);
    y = Wrap(y, h);
    return 2;
  }
  uint16_t link = b->targetMap;
  int nx = x, ny = y;
  if (type == BorderActionExit) {
    // Back to where this map was entered: the exit stack's deepest slot.
    const ExitSlot* slot = world.exits.Peek();
    if (!slot) {
      PrintLine("ERROR (BorderMove): Link map undefined");
      return 0;
    }
    link = slot->map;
    nx = slot->x + b->x;
    ny = slot->y + b->y;
    // An exit with no offset turns borderDir around: (dir + 2) % 4, so 0 becomes 2 and 3 becomes
    // 1.
    if (b->x == 0 && b->y == 0) world.borderDir = uint8_t((world.borderDir + 2) % 4);
  } else if (type == BorderActionLink) {
    nx = b->x;
    ny = b->y;
  }
  // A Link or LinkWrap border with target 0, or an exit slot naming map 0, has no destination.
  if (link == 0) {
    PrintLine("ERROR (BorderMove): Link map undefined");
    return 0;
  }
  // A member of a split party leaves alone, until the last one goes.
  if (const int alone = MemberLeavesMap(*this, side, interactive); alone != 0) {
    // A result of 2 ends the move with no turn; any other non-zero result ends the current turn.
    if (alone == 2) return 1;
    return EndTurn() ? 1 : 0;
  }
  if (interactive) {
    PrintNewLine();
    Print("Are you sure you wish to exit? ");
    if (!AskYesNo()) {
      CommandPrompt();
      return 1;
    }
  }
  RunScript(ScriptExit, mapData.exitScript);
  // Everything needed from the border is copied out first, because b points into the current map,
  // which LeaveMap and LoadMapOrReturn replace.
  std::string message = b->hasMessage ? b->message : std::string();
  uint8_t arrivalFacing = b->facing;
  uint8_t shift = b->collisionShift ? b->collisionShift : map->collisionShift;
  uint8_t flags = b->flags;
  const int b_x = b->x, b_y = b->y;
  // Read from the old map's data before it is left, and applied after LeaveMap.
  bool armSecurity = !(mapData.flags & MapDataNoExitMapIsc);
  ArriveTogether(*this);
  if (!LeaveMap(*this, false)) return 0;
  if (type == BorderActionExit) world.exits.ClearDeepest();
  securityArmed = armSecurity;
  // The facing is saved across the load and restored afterwards.
  int keptFacing = facing;
  if (!LoadMapOrReturn(*this, link, mapNumber, playerX, playerY)) return 0;
  facing = keptFacing;
  if (type == BorderActionLinkWrap) {
    // Wrapped onto the link map's own size, so that maps of different
    // sizes join edge to edge.
    nx = (side == 1 ? 0 : side == 3 ? map->Width() - 1 : x) + b_x;
    ny = (side == 2 ? 0 : side == 0 ? map->Height() - 1 : y) + b_y;
  }
  playerX = nx;
  playerY = ny;
  ClampArrival(side);
  // Only an interactive arrival on a blocked cell is shifted, using the border's shift type, or
  // the map's when the border has none.
  if (interactive && CellBlocked(playerX, playerY)) {
    int sx = playerX, sy = playerY;
    if (BorderCollisionShift(sx, sy, shift, side)) {
      playerX = sx;
      playerY = sy;
    }
  }
  // A stored arrival facing applies only in first-person mode (viewMode 2) and only when it is not
  // KeepFacing; & 3 keeps it in 0..3.
  if (viewMode == 2 && arrivalFacing != KeepFacing) facing = arrivalFacing & 3;
  // Side plus one (1..4), leaving 0 for Pass.
  howArrived = uint8_t(side + 1);
  if (CMapView* v = View()) {
    if (!v->Move(playerX, playerY, facing)) {
      PrintLine("ERROR: Display move failed");
      return 0;
    }
  }
  if (!message.empty()) PrintLine("%s", message.c_str());
  PlaySound(2);
  redrawPending = true;
  RunScript(ScriptStart, mapData.startScript);
  if (flags & BorderCrFirstTurn) creaturesFirstTurn = true;
  mapLoadType = (flags & BorderDoTriggers) ? 4 : 3;
  // The player's body follows the new playerX/Y before the other members are gathered to it and
  // the turn ends.
  if (pc) {
    pc->body.x = int16_t(playerX);
    pc->body.y = int16_t(playerY);
  }
  MembersToPlayer(*this);
  if (!EndTurn()) return 0;
  return 1;
}

// Returns 0 on error, 1 when handled without a step, 2 after a step, and 3 when the step is
// refused by wind or a blocked cell. The direction is north if dy<0, else east if dx>0, else south
// if dy>0, else west.
int CGame::MovePlayer(int dx, int dy) {
  int tx = playerX + dx, ty = playerY + dy;
  int dir = dy < 0 ? 0 : dx > 0 ? 1 : dy > 0 ? 2 : 3;
  int windDelay = 0;
  // Wind applies only to a vehicle whose definition has a wind type, and only while currentWind is
  // non-zero. Types 1 and 3 cannot move at wind 5 and are delayed by one when dir equals
  // currentWind-1. Type 2 can move neither at wind 5 nor in that direction.
  if (pc && pc->vehicle && pc->vehicle->def && pc->vehicle->def->wind && currentWind) {
    int wt = pc->vehicle->def->wind;
    if ((wt == 1 || wt == 3) && currentWind == 5) return 3;
    if (wt == 2 && (currentWind == 5 || dir == currentWind - 1)) return 3;
    if ((wt == 1 || wt == 3) && dir == currentWind - 1) windDelay = 1;
  }
  world.borderDir = uint8_t(dir);
  // The side is chosen x first, so a step to (-1, -1) counts as west. Only a wrap (2) continues
  // with the wrapped target; any other result ends the step.
  if (tx < 0 || ty < 0 || tx >= map->Width() || ty >= map->Height()) {
    int side = tx < 0 ? 3 : tx >= map->Width() ? 1 : ty < 0 ? 0 : 2;
    int r = BorderMove(tx, ty, side, true);
    if (r != 2) return r;
  }
  CMapView* v = View();
  const ScreenLockState& lock = options.screenLock;
  int col = 0, row = 0;
  // The locked-view rule applies only to the overhead view (viewMode 1) with the lock on and the
  // player's cell in view.
  if (lock.on && viewMode == 1 && v && v->ViewCell(playerX, playerY, &col, &row)) {
    // The locked view stays still: the player walks within it, and a step
    // beyond its edge moves the view instead of the player.
    col += dx;
    row += dy;
    // lastCol and lastRow are the highest cell indices, so col == lastCol is still inside the
    // view.
    if (col < 0 || row < 0 || col > lock.lastCol || row > lock.lastRow) {
      if (!v->ShiftView(dx, dy)) {
        PrintLine("ERROR: Display move failed");
        return 0;
      }
      PrintLine(" VIEW SHIFT");
      if (!RedrawAll()) return 0;
      CommandPrompt();
      return 1;
    }
  }
  // The blocked check comes before the display move, so a refused step changes nothing.
  if (CellBlocked(tx, ty)) return 3;
  // The display moves before playerX/Y, so a failed display move leaves the player where they
  // were.
  if (v && !v->Move(tx, ty, facing)) {
    PrintLine("ERROR: Display move failed");
    return 0;
  }
  playerX = tx;
  playerY = ty;
  if (pc) {
    pc->body.x = int16_t(tx);
    pc->body.y = int16_t(ty);
  }
  howArrived = uint8_t(dir + 1);
  redrawPending = true;
  // The delay is the cell terrain's delay for the current capability. It is replaced by the top
  // object's terrain delay when that is larger, or always when the top is a location flagged with
  // no base tile. For example, cell delay 1 and object delay 0 on such a location gives 0. Wind
  // adds its delay afterwards.
  if (scenario.terrainInfo) {
    int cap = Capability();
    int cell = CellTerrain(tx, ty);
    int delay = cell >= 0 ? TerrainDelay(scenario.terrainInfo.get(), uint16_t(cap), uint16_t(cell)) : 0;
    if (const QEntry* top = qmap->Top(tx, ty)) {
      int t = ObjectTerrain(top->kind, top->id);
      if (t >= 0) {
        int od = TerrainDelay(scenario.terrainInfo.get(), uint16_t(cap), uint16_t(t));
        bool noBase = top->kind == KindLocation && locations->Get(top->id) && locations->Get(top->id)->def &&
                      (locations->Get(top->id)->def->flags & LocationNoBaseTile);
        if (od > delay || noBase) delay = od;
      }
    }
    delay += windDelay;
    if (delay) {
      extraDelay += delay;
      Print("--SLOW MOVEMENT!");
    }
  }
  return 2;
}

int CGame::OverheadMove(int dx, int dy, const char* word) {
  // Debug moves skip playerMayAct, paralysis and the turn end, but only in the overhead view.
  if (debugMove && viewMode == 1) return DebugMove(dx, dy);
  if (!playerMayAct) return 1;
  Print("%s", word);
  if (pc && pc->body.moveImmobile) {
    PrintNewLine();
    if (verbosity >= 2) PrintLine("Can't move (legs paralyzed)");
    PlaySound(3);
    CommandPrompt();
    return 1;
  }
  int r = MovePlayer(dx, dy);
  if (r == 0) return 0;
  if (r == 1) return 1;
  if (r == 2) {
    PrintNewLine();
    PlaySound(StepSound(*this));
    return EndTurn();
  }
  // Reached only for result 3, a refused step.
  PrintLine(viewMode == 2 ? "--BLOCKED!" : "--INVALID MOVE!");
  PlaySound(3);
  CommandPrompt();
  return 1;
}

// The facing is wrapped into 0..3, so facing 0 with delta -1 gives 3. A turn is spent unless the
// scenario makes turning free or debug moving is on; in that case the screen is redrawn and the
// prompt returns.
int CGame::FirstPersonTurn(int delta) {
  if (!playerMayAct) return 1;
  PrintLine(delta < 0 ? "LEFT" : "RIGHT");
  if (pc && pc->body.moveImmobile) {
    if (verbosity > 1) PrintLine("Can't move (legs paralyzed)");
    PlaySound(3);
    CommandPrompt();
    return 1;
  }
  facing = Wrap(facing + delta, 4);
  if (pc) pc->body.facing = uint8_t(facing);
  if (debugMove) PrintLine("DBG: Position: %d %d, Facing: %s", playerX, playerY, DirectionWords[facing]);
  if (CMapView* v = View()) {
    if (!v->Move(playerX, playerY, facing)) {
      PrintLine("ERROR: Display move failed");
      return 0;
    }
  }
  if (scenario.config.fpTurningFree || debugMove) {
    if (!RedrawAll()) return 0;
    CommandPrompt();
    return 1;
  }
  redrawPending = true;
  return EndTurn();
}

// Moves with no blocking, terrain or turn checks; only a locked screen can stop it.
int CGame::DebugMove(int dx, int dy) {
  int dir = dy < 0 ? 0 : dx > 0 ? 1 : dy > 0 ? 2 : 3;
  PrintLine("%s", DirectionWords[dir]);
  CMapView* v = View();
  const ScreenLockState& lock = options.screenLock;
  int col = 0, row = 0;
  if (lock.on && v && v->ViewCell(playerX, playerY, &col, &row)) {
    // With the screen locked the player may not leave the view.
    col += dx;
    row += dy;
    if (col < 0 || row < 0 || col > lock.lastCol || row > lock.lastRow) {
      PrintLine("Blocked");
      PrintLine("DBG: Position: %d %d, Facing: %s", playerX, playerY, DirectionWords[facing & 3]);
      CommandPrompt();
      return 1;
    }
  }
  // Wraps on every edge regardless of border settings: x=-1 on width 12 becomes 11.
  playerX = Wrap(playerX + dx, map->Width());
  playerY = Wrap(playerY + dy, map->Height());
  if (v) v->Move(playerX, playerY, facing);
  if (pc) {
    pc->body.x = int16_t(playerX);
    pc->body.y = int16_t(playerY);
  }
  PrintLine("DBG: Position: %d %d, Facing: %s", playerX, playerY, DirectionWords[facing & 3]);
  if (!RedrawAll()) return 0;
  CommandPrompt();
  return 1;
}

int CGame::Pass() {
  if (!playerMayAct) return 1;
  PrintLine("PASS");
  // 0 is the value that neither a step direction nor a border side stores, since those record
  // 1..4.
  howArrived = 0;
  if (debugMove) PrintLine("DBG: Position: %d %d, Facing: %s", playerX, playerY, DirectionWords[facing & 3]);
  return EndTurn();
}

int CGame::Jump() {
  if (!playerMayAct) return 1;
  // Ends the turn without changing the position.
  PrintLine("JUMP...WHEE...");
  return EndTurn();
}
