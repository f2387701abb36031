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
  const LocationObject l = [&] {
    LocationObject copy;
    copy.id = loc->id;
    copy.x = loc->x;
    copy.y = loc->y;
    copy.def = loc->def;
    copy.entryType = loc->entryType;
    copy.destMap = loc->destMap;
    copy.destX = loc->destX;
    copy.destY = loc->destY;
    copy.destFacing = loc->destFacing;
    copy.collisionShift = loc->collisionShift;
    copy.positionMode = loc->positionMode;
    copy.facingMode = loc->facingMode;
    copy.flags = loc->flags;
    copy.message = loc->message;
    copy.triggerFlag = loc->triggerFlag;
    copy.autosaveFlag = loc->autosaveFlag;
    copy.linkedObject = loc->linkedObject;
    return copy;
  }();
  int link = l.entryType ? l.entryType : (l.def && l.def->entryType ? l.def->entryType : 0);
  if (!link) link = defaultType ? defaultType : 1;
  uint16_t target = l.destMap ? l.destMap : defaultMap;

  if (link == 1 && (target == 0 || target == game.mapNumber)) {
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

  // A member of a split party leaves alone; the last one takes the party
  // along, with the members who left by this way earlier.
  if (PartySplit(game)) {
    const int r = MemberLeavesMap(game, 4, true);
    if (r != 0) return r;
    ArriveTogether(game);
  }
  bool setPos = true, setFacing = true;
  int x = game.playerX, y = game.playerY, f = game.facing;
  const ExitSlot* exitSlot = nullptr;
  switch (link) {
    case 1:
      x = l.destX < 0 ? game.playerX : l.destX;
      y = l.destY < 0 ? game.playerY : l.destY;
      f = l.destFacing == 255 ? game.facing : l.destFacing;
      break;
    case 2:
      break;
    case 3:
      exitSlot = game.world.exits.Peek();
      target = exitSlot ? exitSlot->map : 0;
      if (exitSlot) {
        x = exitSlot->x;
        y = exitSlot->y;
      }
      break;
    case 4:
    case 5:
    case 6:
      setPos = setFacing = false;  // decided on the new map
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
      case 1: x = l.destX; y = l.destY; break;
      case 2: x = game.playerX + l.destX; y = game.playerY + l.destY; break;
      case 3: x = game.playerX; y = game.playerY; break;
      case 4: setPos = false; break;
      default: break;
    }
    switch (l.facingMode) {
      case 1: f = l.destFacing == 255 ? game.facing : l.destFacing; break;
      case 3: f = game.facing; break;
      case 4: setFacing = false; break;
      default: break;
    }
  }

  bool pushExit = (l.flags & 1) || (l.def && (l.def->flags & LocationEnter)) || link == 2 || link == 5;
  bool clearExit = (l.flags & 2) || link == 3;
  uint16_t fromMap = game.mapNumber;
  int fromX = game.playerX, fromY = game.playerY;
  bool armSecurity = !(game.mapData.flags & MapDataNoExitMapIsc);
  if (!LeaveMap(game, l.autosaveFlag != 0)) return 0;
  if (clearExit) game.world.exits.ClearDeepest();
  if (pushExit) game.world.exits.Push(fromMap, int16_t(fromX), int16_t(fromY));
  game.securityArmed = armSecurity;
  int keptFacing = game.facing;
  if (!LoadMapOrReturn(game, target, fromMap, fromX, fromY)) {
    PrintLine("ERROR (Use Location): Load/apply map failed");
    return 0;
  }
  game.facing = keptFacing;

  int side = game.world.borderDir;
  if (link == 4) {
    const StairBorder* stair = side == 4 ? game.map->downBorder.get() : side == 5 ? game.map->upBorder.get() : nullptr;
    const MapBorder* border = side >= 0 && side < 4 ? game.map->Border(OppositeBorder[side]) : nullptr;
    if (border) {
      x = border->entryX;
      y = border->entryY;
      setPos = true;
      if (border->facing != KeepFacing) f = border->facing, setFacing = true;
    } else if (stair && stair->x >= 0 && stair->y >= 0) {
      x = stair->x;
      y = stair->y;
      setPos = true;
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
      x = bx;
      y = by;
      setPos = true;
      break;
    }
  } else if (link == 6) {
    const LocationObject* dest = game.locations ? game.locations->Get(l.linkedObject) : nullptr;
    if (!dest) {
      PrintLine("ERROR (Use Location): Destination object undefined");
      return 0;
    }
    x = dest->x;
    y = dest->y;
    setPos = true;
    if (l.destFacing != 255) f = l.destFacing, setFacing = true;
  }

  if (setPos) {
    // Positions beyond the map on either axis, or below 0 (an added offset
    // that went negative), come back to the edge.
    if (x < 0 || x >= game.map->Width()) {
      PrintLine("WARNING (Use Location): X position %d out of bounds, using 0 instead", x);
      x = 0;
    }
    if (y < 0 || y >= game.map->Height()) {
      PrintLine("WARNING (Use Location): Y position %d out of bounds, using 0 instead", y);
      y = 0;
    }
    if (link != 3 && CellBlocked(game, x, y) && game.map->altX >= 0 && game.map->altY >= 0 && game.map->altX < game.map->Width() &&
        game.map->altY < game.map->Height() && !CellBlocked(game, game.map->altX, game.map->altY)) {
      x = game.map->altX;
      y = game.map->altY;
      if (game.map->altFacing != KeepFacing) f = game.map->altFacing, setFacing = true;
    }
    if (l.collisionShift && CellBlocked(game, x, y)) {
      int ok = (link == 4 || link == 5) ? BorderCollisionShift(game, x, y, l.collisionShift, side)
                                        : CollisionShift(game, x, y, l.collisionShift);
      if (!ok) {
        PrintLine("ERROR (Use Location): Collision shift failed");
        return 0;
      }
    }
    game.playerX = x;
    game.playerY = y;
  }
  if (setFacing) game.facing = f & 3;
  if ((setPos || setFacing) && game.View()) {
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
  game.mapLoadType = (l.triggerFlag || (l.flags & 4)) ? 4 : 3;
  game.RunScript(ScriptStart, game.mapData.startScript);
  if (!game.RedrawAll()) return 0;
  ShowArrival(game, l);
  if (l.flags & 4) {
    game.mapLoadType = 4;
    game.world.borderDir = 255;
    if (game.Hooks().positionTriggers) game.Hooks().positionTriggers();
  }
  return 1;
}

int LeaveByLocationHere(CGame& game) {
  const uint16_t id = LocationHere(game);
  if (!id) return 2;
  return UseLocation(game, id) ? 1 : 0;
}

int Enter(CGame& game) {
  if (!game.playerMayAct) return 1;
  Print("ENTER");
  uint16_t id = LocationHere(game);
  LocationObject* loc = id ? game.locations->Get(id) : nullptr;
  if (!loc || !loc->def) return Refuse(game, " WHAT?");
  if (game.pc && game.pc->vehicle && !(loc->def->flags & LocationVehicles)) return Refuse(game, "-ONLY ON FOOT!");
  int kind = loc->def->subtype;
  if (kind == 0 || kind == 1) {
    PrintLine("-%s", LocationName(*loc));
    int r = UseLocation(game, id);
    if (r == 0) return 0;
    if (r == 2) {
      game.CommandPrompt();
      return 1;
    }
    game.howArrived = 7;
    return game.EndTurn();
  }
  if (kind == 6) {
    PrintLine("-The sign reads:");
    const OwnedText& text = loc->message ? loc->message : loc->def->beforeMessage ? loc->def->beforeMessage
                                                                                   : loc->def->look;
    if (text) PrintLines(text->c_str());
    PrintNewLine();
    return game.EndTurn();
  }
  return Refuse(game, " WHAT?");
}

int KlimbDescend(CGame& game, bool descend) {
  if (!game.playerMayAct) return 1;
  Print(descend ? "DESCEND" : "KLIMB");
  uint16_t id = LocationHere(game);
  LocationObject* loc = id ? game.locations->Get(id) : nullptr;
  if (!loc || !loc->def) return Refuse(game, "-WHAT?");
  if (game.pc && game.pc->vehicle && !(loc->def->flags & LocationVehicles)) return Refuse(game, "-ONLY ON FOOT!");
  int kind = loc->def->subtype;
  bool fits = kind == 5 || (descend ? kind == 3 : kind == 2);
  if (!fits) return Refuse(game, "-WHAT?");
  PrintLine("-%s", LocationName(*loc));
  uint16_t defaultMap = descend ? game.mapData.downMap : game.mapData.upMap;
  uint8_t defaultType = descend ? game.mapData.downType : game.mapData.upType;
  const StairBorder* stair = descend ? game.map->downBorder.get() : game.map->upBorder.get();
  if (!defaultMap && stair) defaultMap = stair->targetMap;
  if (stair && stair->exit) game.world.exits.ClearDeepest();
  if (stair && stair->buffering) game.condBufferRequest = true;
  game.world.borderDir = uint8_t(descend ? 5 : 4);
  int r = UseLocationWith(game, id, defaultMap, defaultType);
  if (r == 0) return 0;
  if (r == 2) {
    game.CommandPrompt();
    return 1;
  }
  game.howArrived = descend ? 6 : 5;
  game.world.borderDir = uint8_t(descend ? 5 : 4);
  return game.EndTurn();
}
