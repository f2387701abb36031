// Moving the player: steps, map borders, collision shifts, the debug move,
// passing and jumping.
#include "play/Game.h"
#include "play/ActionCommands.h"
#include "play/describe/Describe.h"
#include "scenario/Keywords.h"
#include "play/objects/Objects.h"
#include "play/movement/Movement.h"
#include "play/maps/Maps.h"
#include "play/vehicles/Vehicles.h"
#include "play/zoom/ZoomFight.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "scenario/RuleTables.h"
#include "text/Output.h"
#include "text/Speech.h"

namespace {
// Indexed by direction 0 to 3, as computed in MovePlayerStep and DebugMove.
const char* const DirectionWords[4] = {"NORTH", "EAST", "SOUTH", "WEST"};
// The border entries of the four sides (N, E, S, W).
const int SideBorder[4] = {BorderN, BorderE, BorderS, BorderW};

// Row type-1 lists (dx, dy) offsets that CollisionShift tries in order; the first free cell wins.
// Each row holds the eight neighbouring offsets once. Types 1–4 and 5–8 form the two groups that
// BorderCollisionShift turns by side.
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

// The result is always in 0..n-1, even for negative v; for example Wrap(-1, 10) is 9. An n of 0 or
// less gives 0.
int Wrap(int v, int n) { return n > 0 ? ((v % n) + n) % n : 0; }
}  // namespace

bool CheckTerrainFor(const CGame& game, int terrain) { return CheckTerrainForCap(game, terrain, game.Capability()); }

bool CheckTerrainForCap(const CGame& game, int terrain, int cap) {
  return CheckTerrain(game.scenario.terrainGroups.get(), uint16_t(terrain), uint16_t(cap));
}

bool CellBlocked(const CGame& game, int x, int y) {
  if (CellBlockedFor(game, x, y, game.Capability())) return true;
  // In a split party the other members stand in each other's way.
  return SplitMemberAt(game, x, y) != 0;
}

// Off the map, or no map at all, counts as blocked.
bool CellBlockedFor(const CGame& game, int x, int y, int cap) {
  if (!game.map || x < 0 || y < 0 || x >= game.map->Width() || y >= game.map->Height()) return true;
  if (game.qmap) {
    if (const QEntry* top = game.qmap->Top(x, y)) {
      if (cap == CapabilityEmpty) return true;  // blocked by every object
      int t = ObjectTerrain(game, top->kind, top->id);
      // An object with its own terrain decides alone. One without (t < 0) falls through to the
      // cell's terrain.
      if (t >= 0) return CheckTerrainForCap(game, t, cap);
    }
  }
  int t = game.CellTerrain(x, y);
  // A cell with no terrain is passable only in first-person view or with CapabilityAll.
  if (t < 0) return !(game.viewMode == 2 || cap == CapabilityAll);
  return CheckTerrainForCap(game, t, cap);
}

int CollisionShift(CGame& game, int& x, int& y, int type) {
  // Type 0 means no shift and still succeeds.
  if (type == 0) return 1;
  if (type < 1 || type > 8) {
    PrintLine("ERROR (CollisionShift): Invalid type %d", type);
    return 0;
  }
  for (const auto& d : ShiftOrder[type - 1]) {
    int nx = x + d[0], ny = y + d[1];
    if (!game.map || nx < 0 || ny < 0 || nx >= game.map->Width() || ny >= game.map->Height()) continue;
    // Off-map and blocked neighbours are skipped. When all eight fail, x and y stay unchanged and
    // 1 is still returned, so callers cannot tell.
    if (CellBlocked(game, nx, ny)) continue;
    x = nx;
    y = ny;
    return 1;
  }
  return 1;
}

int BorderCollisionShift(CGame& game, int& x, int& y, int type, int side) {
  if (side < 0 || side > 5) {
    PrintLine("ERROR (BorderCollisionShift): Invalid border %d", side);
    return 0;
  }
  if (type < 0 || type > 8) {
    PrintLine("ERROR (BorderCollisionShift): Invalid type %d", type);
    return 0;
  }
  // Sides 4 and 5 are accepted but never shift.
  if (side >= 4 || type == 0) return 1;
  // The type is turned by side within its group of four. Example: type 2 on side 3 gives
  // ((2+3-1)%4)+1 = 1; type 6 on side 2 gives ((6+2-5)%4)+5 = 8.
  int turned = type <= 4 ? ((type + side - 1) % 4) + 1 : ((type + side - 5) % 4) + 5;
  return CollisionShift(game, x, y, turned);
}

// Brings the arrival cell inside the new map: on the side that was
// overstepped it goes to the near edge (or the far one where that edge
// wraps), and on both axes it never leaves the map.
int ClampArrival(CGame& game, int side) {
  int w = game.map->Width(), h = game.map->Height();
  (void)side;
  // Example: playerX -1 on a 20-wide map becomes 19 when the west border wraps, otherwise 0.
  if (game.playerX < 0) game.playerX = game.map->Wraps(BorderW) ? w - 1 : 0;
  else if (game.playerX >= w) game.playerX = game.map->Wraps(BorderE) ? 0 : w - 1;
  if (game.playerY < 0) game.playerY = game.map->Wraps(BorderN) ? h - 1 : 0;
  else if (game.playerY >= h) game.playerY = game.map->Wraps(BorderS) ? 0 : h - 1;
  return 1;
}

namespace {
// A blocked border: its own message, else the refusal of the view; the
// prompt follows.
CommandResult RefuseBorder(CGame& game, const MapBorder* b) {
  if (b && b->hasMessage) {
    PrintNewLine();
    PrintLine("%s", b->message.c_str());
  } else {
    PrintLine(game.viewMode == 2 ? "--BLOCKED!" : "--INVALID MOVE!");
    SpeakNote("the edge of the map");
  }
  // Sound 3 and no turn spent, as for any blocked step.
  game.PlaySound(3);
  return CommandResult::NoTurn;
}

// The retreat over the edge of a zoom map, which still ends its own turn.
int ZoomEdge(CGame& game, CommandResult& outcome) {
  // Failed returns 0; every other result returns 1 with the outcome passed on.
  outcome = FromLegacy(ZoomEdgeRetreat(game));
  return outcome == CommandResult::Failed ? 0 : 1;
}
}  // namespace

// Returns 0 on error, 1 when finished with outcome set, and 2 after a wrap. On 2 the caller goes
// on stepping to the wrapped x, y.
int BorderStep(CGame& game, int& x, int& y, int side, bool interactive, CommandResult& outcome) {
  // Every edge of a zoom map is the way out of its fight.
  if (ZoomFightActive(game)) return ZoomEdge(game, outcome);
  // side & 3 keeps the index in range. A side with no border is blocked.
  const MapBorder* b = game.map ? game.map->Border(SideBorder[side & 3]) : nullptr;
  int type = b ? int(b->action) : int(BorderActionBlocked);
  if (type == BorderActionBlocked) {
    outcome = RefuseBorder(game, b);
    return 1;
  }
  if (type > BorderActionLinkWrap) {
    PrintLine("ERROR (BorderMove): Invalid border type %d", type);
    return 0;
  }
  int w = game.map->Width(), h = game.map->Height();
  if (type == BorderActionWrap) {
    if (b->hasMessage) {
      PrintNewLine();
      PrintLine("%s", b->message.c_str());
    }
    // Example: x -1 on a 30-wide map becomes 29, on the same map.
    x = Wrap(x, w);
    y = Wrap(y, h);
    return 2;
  }
  uint16_t link = b->targetMap;
  int nx = x, ny = y;
  if (type == BorderActionExit) {
    // Back to where this map was entered: the exit stack's deepest slot.
    const ExitSlot* slot = game.world.exits.Peek();
    if (!slot) {
      PrintLine("ERROR (BorderMove): Link map undefined");
      return 0;
    }
    link = slot->map;
    // The border's x, y offset the slot's position. With no offset, borderDir turns around, so
    // east (1) becomes west (3).
    nx = slot->x + b->x;
    ny = slot->y + b->y;
    if (b->x == 0 && b->y == 0) game.world.borderDir = uint8_t((game.world.borderDir + 2) % 4);
  } else if (type == BorderActionLink) {
    // A plain link arrives at the border's fixed cell. LinkWrap keeps x, y until the new map's
    // size is known.
    nx = b->x;
    ny = b->y;
  }
  if (link == 0) {
    PrintLine("ERROR (BorderMove): Link map undefined");
    return 0;
  }
  // A member of a split party leaves alone, until the last one goes.
  if (const int alone = MemberLeavesMap(game, side, interactive); alone != 0) {
    outcome = alone == 2 ? CommandResult::Done : CommandResult::TookTurn;
    return 1;
  }
  // Declining spends no turn and happens before any script runs or the map is left.
  if (interactive) {
    PrintNewLine();
    Print("Are you sure you wish to exit? ");
    if (!AskYesNo()) {
      outcome = CommandResult::NoTurn;
      return 1;
    }
  }
  game.RunScript(ScriptExit, game.mapData.exitScript);
  // Everything needed from the border is copied now, because b points into the map object that
  // leaving and loading release.
  std::string message = b->hasMessage ? b->message : std::string();
  uint8_t arrivalFacing = b->facing;
  uint8_t shift = b->collisionShift ? b->collisionShift : game.map->collisionShift;
  uint8_t flags = b->flags;
  const int b_x = b->x, b_y = b->y;
  bool armSecurity = !(game.mapData.flags & MapDataNoExitMapIsc);
  ArriveTogether(game);
  if (!LeaveMap(game, false)) return 0;
  // The exit slot is dropped only after a successful leave.
  if (type == BorderActionExit) game.world.exits.ClearDeepest();
  game.arrival.securityArmed = armSecurity;
  // Kept across the load, which sets start facing. In first-person view it can still give way to
  // the border's arrival facing below.
  int keptFacing = game.facing;
  if (!LoadMapOrReturn(game, link, game.mapNumber, game.playerX, game.playerY)) return 0;
  game.facing = keptFacing;
  if (type == BorderActionLinkWrap) {
    // Wrapped onto the link map's own size, so that maps of different
    // sizes join edge to edge.
    nx = (side == 1 ? 0 : side == 3 ? game.map->Width() - 1 : x) + b_x;
    ny = (side == 2 ? 0 : side == 0 ? game.map->Height() - 1 : y) + b_y;
  }
  game.playerX = nx;
  game.playerY = ny;
  ClampArrival(game, side);
  // Only interactive moves shift. If no neighbour is free, the player stays on the blocked cell.
  if (interactive && CellBlocked(game, game.playerX, game.playerY)) {
    int sx = game.playerX, sy = game.playerY;
    if (BorderCollisionShift(game, sx, sy, shift, side)) {
      game.playerX = sx;
      game.playerY = sy;
    }
  }
  if (game.viewMode == 2 && arrivalFacing != KeepFacing) game.facing = arrivalFacing & 3;
  // Sides 0 to 3 are recorded as 1 to 4.
  game.arrival.howArrived = uint8_t(side + 1);
  if (CMapView* v = game.View()) {
    if (!v->Move(game.playerX, game.playerY, game.facing)) {
      PrintLine("ERROR: Display move failed");
      return 0;
    }
  }
  if (!message.empty()) PrintLine("%s", message.c_str());
  game.PlaySound(2);
  game.redrawPending = true;
  game.RunScript(ScriptStart, game.mapData.startScript);
  if (flags & BorderCrFirstTurn) game.creaturesFirstTurn = true;
  // Set after MapStart has reset it: 4 when the border asks for triggers, otherwise 3.
  game.arrival.mapLoadType = (flags & BorderDoTriggers) ? 4 : 3;
  if (game.pc) {
    game.pc->body.x = int16_t(game.playerX);
    game.pc->body.y = int16_t(game.playerY);
  }
  MembersToPlayer(game);
  outcome = CommandResult::TookTurn;
  return 1;
}

int BorderMove(CGame& game, int& x, int& y, int side, bool interactive) {
  CommandResult outcome = CommandResult::Done;
  const int r = BorderStep(game, x, y, side, interactive, outcome);
  // Only 1 finishes the command; errors (0) and wraps (2) go back to the caller.
  if (r != 1) return r;
  return FinishCommand(game, outcome) ? 1 : 0;
}

namespace {
// A sailing vehicle against the wind: true when it cannot move in direction
// `dir` (no wind to sail on, or straight into it); a slower step is added to
// `windDelay`.
bool WindBlocks(const CGame& game, int dir, int& windDelay) {
  // Wind types and directions are compared as stored. A current wind of w lines up with direction
  // w-1. Example: type 1, wind 3, moving south (2) adds one delay; type 2 in the same case is
  // blocked.
  if (game.pc && game.pc->vehicle && game.pc->vehicle->def && game.pc->vehicle->def->wind && game.currentWind) {
    int wt = game.pc->vehicle->def->wind;
    if ((wt == 1 || wt == 3) && game.currentWind == 5) return true;
    if (wt == 2 && (game.currentWind == 5 || dir == game.currentWind - 1)) return true;
    if ((wt == 1 || wt == 3) && dir == game.currentWind - 1) windDelay = 1;
  }
  return false;
}

// The extra delay of the cell just entered (its terrain, or the object on
// top when that is slower or a location without a base tile), with the wind.
void SlowMovement(CGame& game, int tx, int ty, int windDelay) {
  // Without terrain info there is no delay, not even from wind.
  if (!game.scenario.terrainInfo) return;
  int cap = game.Capability();
  int cell = game.CellTerrain(tx, ty);
  int delay = cell >= 0 ? TerrainDelay(game.scenario.terrainInfo.get(), uint16_t(cap), uint16_t(cell)) : 0;
  if (const QEntry* top = game.qmap->Top(tx, ty)) {
    int t = ObjectTerrain(game, top->kind, top->id);
    if (t >= 0) {
      int od = TerrainDelay(game.scenario.terrainInfo.get(), uint16_t(cap), uint16_t(t));
      bool noBase = top->kind == KindLocation && game.locations->Get(top->id) && game.locations->Get(top->id)->def &&
                    (game.locations->Get(top->id)->def->flags & LocationNoBaseTile);
      // The object's delay wins when it is larger, or for a location without a base tile even when
      // smaller. Example: cell 2, object 1 gives 2; the same with no base tile gives 1.
      if (od > delay || noBase) delay = od;
    }
  }
  delay += windDelay;
  if (delay) {
    game.extraDelay += delay;
    Print("--SLOW MOVEMENT!");
  }
}
}  // namespace

// Returns 0 on error, 1 when finished with outcome set, 2 when moved, and 3 when blocked or held
// by the wind.
int MovePlayerStep(CGame& game, int dx, int dy, CommandResult& outcome) {
  int tx = game.playerX + dx, ty = game.playerY + dy;
  // Vertical movement is checked first, so a diagonal step takes north or south.
  int dir = dy < 0 ? 0 : dx > 0 ? 1 : dy > 0 ? 2 : 3;
  int windDelay = 0;
  if (WindBlocks(game, dir, windDelay)) return 3;
  // Recorded before BorderStep, whose exit reversal turns this value around.
  game.world.borderDir = uint8_t(dir);
  if (tx < 0 || ty < 0 || tx >= game.map->Width() || ty >= game.map->Height()) {
    // x is checked before y. After a wrap, tx and ty lie inside the map and the step goes on.
    int side = tx < 0 ? 3 : tx >= game.map->Width() ? 1 : ty < 0 ? 0 : 2;
    int r = BorderStep(game, tx, ty, side, true, outcome);
    if (r != 2) return r;
  }
  CMapView* v = game.View();
  const ScreenLockState& lock = game.options.screenLock;
  int col = 0, row = 0;
  // Only in overhead view. lastCol and lastRow are inclusive, and shifting the view spends no
  // turn.
  if (lock.on && game.viewMode == 1 && v && v->ViewCell(game.playerX, game.playerY, &col, &row)) {
    // The locked view stays still: the player walks within it, and a step
    // beyond its edge moves the view instead of the player.
    col += dx;
    row += dy;
    if (col < 0 || row < 0 || col > lock.lastCol || row > lock.lastRow) {
      if (!v->ShiftView(dx, dy)) {
        PrintLine("ERROR: Display move failed");
        return 0;
      }
      PrintLine(" VIEW SHIFT");
      if (!game.RedrawAll()) return 0;
      outcome = CommandResult::NoTurn;
      return 1;
    }
  }
  // Checked after the lock, so a step toward a blocked cell beyond the view's edge still shifts
  // the view.
  if (CellBlocked(game, tx, ty)) return 3;
  // The view moves first; if it fails, the player stays where it was.
  if (v && !v->Move(tx, ty, game.facing)) {
    PrintLine("ERROR: Display move failed");
    return 0;
  }
  game.playerX = tx;
  game.playerY = ty;
  if (game.pc) {
    game.pc->body.x = int16_t(tx);
    game.pc->body.y = int16_t(ty);
  }
  game.arrival.howArrived = uint8_t(dir + 1);
  game.redrawPending = true;
  // The delay is for the cell just entered, so it comes after the move.
  SlowMovement(game, tx, ty, windDelay);
  return 2;
}

int MovePlayer(CGame& game, int dx, int dy) {
  CommandResult outcome = CommandResult::Done;
  const int r = MovePlayerStep(game, dx, dy, outcome);
  // Blocked (3) and moved (2) go back to the caller unfinished.
  if (r != 1) return r;
  return FinishCommand(game, outcome) ? 1 : 0;
}

CommandResult OverheadMove(CGame& game, int dx, int dy, const char* word) {
  // The debug move applies only in overhead view.
  if (game.debugMove && game.viewMode == 1) return DebugMove(game, dx, dy);
  if (!game.playerMayAct) return CommandResult::Done;
  Print("%s", word);
  if (game.pc && game.pc->body.moveImmobile) {
    PrintNewLine();
    if (game.verbosity >= 2) PrintLine("Can't move (legs paralyzed)");
    game.PlaySound(3);
    return CommandResult::NoTurn;
  }
  CommandResult outcome = CommandResult::Done;
  int r = MovePlayerStep(game, dx, dy, outcome);
  if (r == 0) return CommandResult::Failed;
  if (r == 1) return outcome;
  if (r == 2) {
    PrintNewLine();
    game.PlaySound(StepSound(game));
    return CommandResult::TookTurn;
  }
  PrintLine(game.viewMode == 2 ? "--BLOCKED!" : "--INVALID MOVE!");
  int x = 0, y = 0;
  // A target cell on the map is blocked for a reason that is spoken. A target off the map is the
  // edge.
  SpeakNote(CellAt(game, dx, dy, &x, &y) ? BlockedReason(game, x, y) : "the edge of the map");
  game.PlaySound(3);
  return CommandResult::NoTurn;
}

CommandResult FirstPersonTurn(CGame& game, int delta) {
  if (!game.playerMayAct) return CommandResult::Done;
  PrintLine(delta < 0 ? "LEFT" : "RIGHT");
  if (game.pc && game.pc->body.moveImmobile) {
    if (game.verbosity > 1) PrintLine("Can't move (legs paralyzed)");
    game.PlaySound(3);
    return CommandResult::NoTurn;
  }
  // Example: facing north (0) turned left gives 3.
  game.facing = Wrap(game.facing + delta, 4);
  if (game.pc) game.pc->body.facing = uint8_t(game.facing);
  if (game.debugMove) PrintLine("DBG: Position: %d %d, Facing: %s", game.playerX, game.playerY, DirectionWords[game.facing]);
  if (CMapView* v = game.View()) {
    if (!v->Move(game.playerX, game.playerY, game.facing)) {
      PrintLine("ERROR: Display move failed");
      return CommandResult::Failed;
    }
  }
  // A free turn redraws now and spends no turn. Otherwise the redraw waits and a turn is spent.
  if (game.scenario.config.fpTurningFree || game.debugMove) {
    if (!game.RedrawAll()) return CommandResult::Failed;
    return CommandResult::NoTurn;
  }
  game.redrawPending = true;
  return CommandResult::TookTurn;
}

CommandResult DebugMove(CGame& game, int dx, int dy) {
  int dir = dy < 0 ? 0 : dx > 0 ? 1 : dy > 0 ? 2 : 3;
  PrintLine("%s", DirectionWords[dir]);
  CMapView* v = game.View();
  const ScreenLockState& lock = game.options.screenLock;
  int col = 0, row = 0;
  // Here the lock holds in any view mode.
  if (lock.on && v && v->ViewCell(game.playerX, game.playerY, &col, &row)) {
    // With the screen locked the player may not leave the view.
    col += dx;
    row += dy;
    if (col < 0 || row < 0 || col > lock.lastCol || row > lock.lastRow) {
      PrintLine("Blocked");
      PrintLine("DBG: Position: %d %d, Facing: %s", game.playerX, game.playerY, DirectionWords[game.facing & 3]);
      return CommandResult::NoTurn;
    }
  }
  // The debug move wraps at every edge and ignores blocking, borders and map changes. Example: x 0
  // moving west on a 40-wide map gives 39.
  game.playerX = Wrap(game.playerX + dx, game.map->Width());
  game.playerY = Wrap(game.playerY + dy, game.map->Height());
  if (v) v->Move(game.playerX, game.playerY, game.facing);
  if (game.pc) {
    game.pc->body.x = int16_t(game.playerX);
    game.pc->body.y = int16_t(game.playerY);
  }
  PrintLine("DBG: Position: %d %d, Facing: %s", game.playerX, game.playerY, DirectionWords[game.facing & 3]);
  if (!game.RedrawAll()) return CommandResult::Failed;
  // A debug move never spends a turn.
  return CommandResult::NoTurn;
}

CommandResult PassCommand(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  PrintLine("PASS");
  // Cleared so the turn shows no move.
  game.arrival.howArrived = 0;
  if (game.debugMove) PrintLine("DBG: Position: %d %d, Facing: %s", game.playerX, game.playerY, DirectionWords[game.facing & 3]);
  return CommandResult::TookTurn;
}

// The pass is finished like any other command.
int Pass(CGame& game) { return FinishCommand(game, PassCommand(game)); }

CommandResult Jump(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  // Spends a turn without moving.
  PrintLine("JUMP...WHEE...");
  return CommandResult::TookTurn;
}
