// Using map locations: Enter, Klimb and Descend, and the move a location
// makes (link types 1 to 6).
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/locations/Locations.h"
#include "play/movement/Movement.h"
#include "play/maps/Maps.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "text/Output.h"

namespace {
const char* LocationName(const LocationObject& loc) { return LocationDisplayName(loc); }

// The border entry of the side a player arrives over after stepping in
// direction `dir` (north steps arrive over the south edge).
const int OppositeBorder[4] = {BorderS, BorderW, BorderN, BorderE};
}  // namespace

uint16_t LocationHere(const CGame& game) {
  if (!game.qmap) return 0;
  for (const QEntry& e : game.qmap->Stack(game.playerX, game.playerY))
    if (e.kind == KindLocation) return e.id;
  return 0;
}

int ShowArrival(CGame& game, const LocationObject& loc) {
  if (!loc.def) return 1;
  if (loc.def->afterMessage && (!(loc.def->flags & LocationAMessageDark) || game.dark)) {
    PrintLines(loc.def->afterMessage->c_str());
    PrintNewLine();
  }
  return 1;
}

int UseLocation(CGame& game, uint16_t id) { return UseLocationWith(game, id, 0, 0); }

namespace {
// Where a location move puts the player: the cell and facing, and whether
// each of them is set (some links decide them on the new map).
struct Arrival {
  int x = 0, y = 0, f = 0;
  bool setPos = true, setFacing = true;
};

// A link of type 1 within the current map: the player moves on it.
int MoveWithinMap(CGame& game, const LocationObject& l) {
  int x = l.destX < 0 ? game.playerX : l.destX;
  int y = l.destY < 0 ? game.playerY : l.destY;
  if (x >= game.map->Width()) {
    PrintLine("ERROR (Use Location): X position %d out of bounds", x);
    return 0;
  }
  if (y >= game.map->Height()) {
    PrintLine("ERROR (Use Location): Y position %d out of bounds", y);
    return 0;
  }
  game.playerX = x;
  game.playerY = y;
  if (l.destFacing != 255) game.facing = l.destFacing & 3;
  if (CMapView* v = game.View(); v && !v->Move(game.playerX, game.playerY, game.facing)) {
    PrintLine("ERROR (Use Location): Display move failed (%d, %d)", game.playerX, game.playerY);
    return 0;
  }
  if (!game.RedrawAll()) {
    PrintLine("ERROR (Use Location): Redraw failed");
    return 0;
  }
  if (game.pc) {
    game.pc->body.x = int16_t(game.playerX);
    game.pc->body.y = int16_t(game.playerY);
  }
  ShowArrival(game, l);
  return 1;
}

// The arrival the link type and the location's position and facing modes
// ask for, and the target map (the exit stack's for type 3). -1 go on,
// else the result of the use.
int ChooseArrival(CGame& game, const LocationObject& l, int link, uint16_t& target, Arrival& a) {
  a.x = game.playerX;
  a.y = game.playerY;
  a.f = game.facing;
  const ExitSlot* exitSlot = nullptr;
  switch (link) {
    case 1:
      a.x = l.destX < 0 ? game.playerX : l.destX;
      a.y = l.destY < 0 ? game.playerY : l.destY;
      a.f = l.destFacing == 255 ? game.facing : l.destFacing;
      break;
    case 2:
      break;
    case 3:
      exitSlot = game.world.exits.Peek();
      target = exitSlot ? exitSlot->map : 0;
      if (exitSlot) {
        a.x = exitSlot->x;
        a.y = exitSlot->y;
      }
      break;
    case 4:
    case 5:
    case 6:
      a.setPos = a.setFacing = false;  // decided on the new map
      break;
    default:
      PrintLine("ERROR (Use Location): Invalid link type %d", link);
      return 0;
  }
  if (target == 0) {
    if (l.message) {
      PrintLine("%s", l.message->c_str());
      return 1;
    }
    PrintLine("ERROR (Use Location): Illegal link map value 0");
    return 0;
  }
  if (link != 3 && link < 4) {
    switch (l.positionMode) {
      case 1: a.x = l.destX; a.y = l.destY; break;
      case 2: a.x = game.playerX + l.destX; a.y = game.playerY + l.destY; break;
      case 3: a.x = game.playerX; a.y = game.playerY; break;
      case 4: a.setPos = false; break;
      default: break;
    }
    switch (l.facingMode) {
      case 1: a.f = l.destFacing == 255 ? game.facing : l.destFacing; break;
      case 3: a.f = game.facing; break;
      case 4: a.setFacing = false; break;
      default: break;
    }
  }
  return -1;
}

// Leaves the current map for `target`: the exit stack as the location says,
// the save of the map left, the new map loaded (or the old one back).
int ChangeMapByLocation(CGame& game, const LocationObject& l, int link, uint16_t target) {
  bool pushExit = (l.flags & 1) || (l.def && (l.def->flags & LocationEnter)) || link == 2 || link == 5;
  bool clearExit = (l.flags & 2) || link == 3;
  uint16_t fromMap = game.mapNumber;
  int fromX = game.playerX, fromY = game.playerY;
  bool armSecurity = !(game.mapData.flags & MapDataNoExitMapIsc);
  if (!LeaveMap(game, l.autosaveFlag != 0)) return 0;
  if (clearExit) game.world.exits.ClearDeepest();
  if (pushExit) game.world.exits.Push(fromMap, int16_t(fromX), int16_t(fromY));
  game.arrival.securityArmed = armSecurity;
  int keptFacing = game.facing;
  if (!LoadMapOrReturn(game, target, fromMap, fromX, fromY)) {
    PrintLine("ERROR (Use Location): Load/apply map failed");
    return 0;
  }
  game.facing = keptFacing;
  return 1;
}

// Links 4 to 6 find the arrival on the new map: the border or stair the
// player came over (4), the first border whose entry cell may be entered
// (5), the linked location (6). False after an error line.
bool ArrivalOnNewMap(CGame& game, const LocationObject& l, int link, int side, Arrival& a) {
  if (link == 4) {
    const StairBorder* stair = side == 4 ? game.map->downBorder.get() : side == 5 ? game.map->upBorder.get() : nullptr;
    const MapBorder* border = side >= 0 && side < 4 ? game.map->Border(OppositeBorder[side]) : nullptr;
    if (border) {
      a.x = border->entryX;
      a.y = border->entryY;
      a.setPos = true;
      if (border->facing != KeepFacing) a.f = border->facing, a.setFacing = true;
    } else if (stair && stair->x >= 0 && stair->y >= 0) {
      a.x = stair->x;
      a.y = stair->y;
      a.setPos = true;
    }
    if (game.mapData.startString) ProcessMapStartString(game, *game.mapData.startString, side);
  } else if (link == 5 && side < 4) {
    for (int i = 0; i < 4; ++i) {
      int s = (side + 2 + i) % 4;
      const MapBorder* border = game.map->Border(OppositeBorder[(s + 2) % 4]);
      if (!border) continue;
      int bx = int16_t(border->entryX), by = int16_t(border->entryY);
      if (bx < 0 || by < 0) continue;
      int t = game.CellTerrain(bx, by);
      if (t >= 0 && CheckTerrainFor(game, t)) continue;
      a.x = bx;
      a.y = by;
      a.setPos = true;
      break;
    }
  } else if (link == 6) {
    const LocationObject* dest = game.locations ? game.locations->Get(l.linkedObject) : nullptr;
    if (!dest) {
      PrintLine("ERROR (Use Location): Destination object undefined");
      return false;
    }
    a.x = dest->x;
    a.y = dest->y;
    a.setPos = true;
    if (l.destFacing != 255) a.f = l.destFacing, a.setFacing = true;
  }
  return true;
}

// Puts the player on the arrival cell: positions beyond the map come back
// to its edge, a blocked cell gives way to the map's alternative start or
// the location's collision shift. False after an error line.
bool PlaceArrival(CGame& game, const LocationObject& l, int link, int side, Arrival& a) {
  int& x = a.x;
  int& y = a.y;
  const CMap& map = *game.map;
  // Positions beyond the map on either axis, or below 0 (an added offset
  // that went negative), come back to the edge.
  if (x < 0 || x >= map.Width()) {
    PrintLine("WARNING (Use Location): X position %d out of bounds, using 0 instead", x);
    x = 0;
  }
  if (y < 0 || y >= map.Height()) {
    PrintLine("WARNING (Use Location): Y position %d out of bounds, using 0 instead", y);
    y = 0;
  }
  if (link != 3 && CellBlocked(game, x, y) && map.altX >= 0 && map.altY >= 0 && map.altX < map.Width() &&
      map.altY < map.Height() && !CellBlocked(game, map.altX, map.altY)) {
    x = map.altX;
    y = map.altY;
    if (map.altFacing != KeepFacing) a.f = map.altFacing, a.setFacing = true;
  }
  if (l.collisionShift && CellBlocked(game, x, y)) {
    int ok = (link == 4 || link == 5) ? BorderCollisionShift(game, x, y, l.collisionShift, side)
                                      : CollisionShift(game, x, y, l.collisionShift);
    if (!ok) {
      PrintLine("ERROR (Use Location): Collision shift failed");
      return false;
    }
  }
  game.playerX = x;
  game.playerY = y;
  return true;
}
}  // namespace

int UseLocationWith(CGame& game, uint16_t id, uint16_t defaultMap, uint8_t defaultType) {
  LocationObject* loc = game.locations ? game.locations->Get(id) : nullptr;
  if (!loc) return 0;
  if (loc->script) {
    int state = game.RunScript(ScriptLocation, loc->script);
    if (state >= 1 && state <= 3) return 1;
    // A script may change the lists: look the location up again.
    loc = game.locations ? game.locations->Get(id) : nullptr;
    if (!loc) return 1;
  }
  game.RunScript(ScriptExit, game.mapData.exitScript);
  loc = game.locations ? game.locations->Get(id) : nullptr;
  if (!loc) return 1;
  if (loc->def && loc->def->beforeMessage) {
    PrintLines(loc->def->beforeMessage->c_str());
    PrintNewLine();
  }
  // Everything the move needs is copied now: the location belongs to the
  // map that is about to be left.
  const LocationObject l = *loc;
  int link = l.entryType ? l.entryType : (l.def && l.def->entryType ? l.def->entryType : 0);
  if (!link) link = defaultType ? defaultType : 1;
  uint16_t target = l.destMap ? l.destMap : defaultMap;

  if (link == 1 && (target == 0 || target == game.mapNumber)) return MoveWithinMap(game, l);

  // A member of a split party leaves alone; the last one takes the party
  // along, with the members who left by this way earlier.
  if (PartySplit(game)) {
    const int r = MemberLeavesMap(game, 4, true);
    if (r != 0) return r;
    ArriveTogether(game);
  }
  Arrival a;
  if (const int r = ChooseArrival(game, l, link, target, a); r >= 0) return r;
  if (!ChangeMapByLocation(game, l, link, target)) return 0;

  int side = game.world.borderDir;
  if (!ArrivalOnNewMap(game, l, link, side, a)) return 0;
  if (a.setPos && !PlaceArrival(game, l, link, side, a)) return 0;
  if (a.setFacing) game.facing = a.f & 3;
  if ((a.setPos || a.setFacing) && game.View()) {
    if (!game.View()->Move(game.playerX, game.playerY, game.facing)) {
      PrintLine("ERROR (Use Location): Display move failed (%d, %d)", game.playerX, game.playerY);
      return 0;
    }
  }
  if (game.pc) {
    game.pc->body.x = int16_t(game.playerX);
    game.pc->body.y = int16_t(game.playerY);
    game.pc->body.facing = uint8_t(game.facing);
  }
  MembersToPlayer(game);
  game.arrival.mapLoadType = (l.triggerFlag || (l.flags & 4)) ? 4 : 3;
  game.RunScript(ScriptStart, game.mapData.startScript);
  if (!game.RedrawAll()) return 0;
  ShowArrival(game, l);
  if (l.flags & 4) {
    game.arrival.mapLoadType = 4;
    game.world.borderDir = 255;
    game.Scripts().PositionTriggers();
  }
  return 1;
}

int LeaveByLocationHere(CGame& game) {
  const uint16_t id = LocationHere(game);
  if (!id) return 2;
  return UseLocation(game, id) ? 1 : 0;
}

CommandResult Enter(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  Print("ENTER");
  uint16_t id = LocationHere(game);
  LocationObject* loc = id ? game.locations->Get(id) : nullptr;
  if (!loc || !loc->def) return Refused(" WHAT?");
  if (game.pc && game.pc->vehicle && !(loc->def->flags & LocationVehicles)) return Refused("-ONLY ON FOOT!");
  int kind = loc->def->subtype;
  if (kind == 0 || kind == 1) {
    PrintLine("-%s", LocationName(*loc));
    int r = UseLocation(game, id);
    if (r == 0) return CommandResult::Failed;
    if (r == 2) return CommandResult::NoTurn;
    game.arrival.howArrived = 7;
    return CommandResult::TookTurn;
  }
  if (kind == 6) {
    PrintLine("-The sign reads:");
    const OwnedText& text = loc->message ? loc->message : loc->def->beforeMessage ? loc->def->beforeMessage
                                                                                   : loc->def->look;
    if (text) PrintLines(text->c_str());
    PrintNewLine();
    return CommandResult::TookTurn;
  }
  return Refused(" WHAT?");
}

CommandResult KlimbDescend(CGame& game, bool descend) {
  if (!game.playerMayAct) return CommandResult::Done;
  Print(descend ? "DESCEND" : "KLIMB");
  uint16_t id = LocationHere(game);
  LocationObject* loc = id ? game.locations->Get(id) : nullptr;
  if (!loc || !loc->def) return Refused("-WHAT?");
  if (game.pc && game.pc->vehicle && !(loc->def->flags & LocationVehicles)) return Refused("-ONLY ON FOOT!");
  int kind = loc->def->subtype;
  bool fits = kind == 5 || (descend ? kind == 3 : kind == 2);
  if (!fits) return Refused("-WHAT?");
  PrintLine("-%s", LocationName(*loc));
  uint16_t defaultMap = descend ? game.mapData.downMap : game.mapData.upMap;
  uint8_t defaultType = descend ? game.mapData.downType : game.mapData.upType;
  const StairBorder* stair = descend ? game.map->downBorder.get() : game.map->upBorder.get();
  if (!defaultMap && stair) defaultMap = stair->targetMap;
  if (stair && stair->exit) game.world.exits.ClearDeepest();
  if (stair && stair->buffering) game.arrival.condBufferRequest = true;
  game.world.borderDir = uint8_t(descend ? 5 : 4);
  int r = UseLocationWith(game, id, defaultMap, defaultType);
  if (r == 0) return CommandResult::Failed;
  if (r == 2) return CommandResult::NoTurn;
  game.arrival.howArrived = descend ? 6 : 5;
  game.world.borderDir = uint8_t(descend ? 5 : 4);
  return CommandResult::TookTurn;
}
