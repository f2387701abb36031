// Moving the party and testing its position: Teleport, AutoSave, CheckPos,
// CCheckPos, CheckMoveAction, CheckCollision, CheckPCTerrainCollision,
// CheckPCTerrain, CheckTile.
#include "play/scripts/WorldCommands.h"

#include <cstring>
#include <string>
#include <vector>

#include "play/Game.h"
#include "play/MapEdits.h"
#include "play/encounters/RandomEncounters.h"
#include "play/Teleport.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "scripting/ScriptPositions.h"
#include "scripting/Triggers.h"
#include "text/Output.h"

namespace {
// A coordinate follows: not an option word (a negative number is a
// coordinate) and not the words PC and TARGET that stand for a position.
bool CoordinateFollows(const ArgCursor& args) {
  return ValueFollows(args, OptionForm::DashLetter) && args.Peek()->text != "PC" && args.Peek()->text != "TARGET";
}

// The facing a word names by its first letter (N, E, S, W); -1 none.
int FacingLetter(const std::string& w) {
  switch (w.empty() ? 0 : w[0]) {
    case 'N': return 0;
    case 'E': return 1;
    case 'S': return 2;
    case 'W': return 3;
    default: return -1;
  }
}

bool TeleportCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "Teleport");
  const ScriptArg* first = args.Next();
  if (!first) return GameFail(engine);
  TeleportMove move;
  move.map = static_cast<uint16_t>(first->number);
  if (CoordinateFollows(args)) move.x = args.Next()->number;
  if (CoordinateFollows(args)) move.y = args.Next()->number;
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w == "TARGET") {
      move.x = context.positionX;
      move.y = context.positionY;
    } else if (w == "PC") {
      move.x = game.playerX;
      move.y = game.playerY;
    } else if (w == "-OFFSET") {
      if (!args.Need(2, "-OFFSET")) return GameFail(engine);
      const int dx = args.Next()->number, dy = args.Next()->number;
      if (move.x < 0 || move.y < 0) {
        return Fail(engine, "Teleport -OFFSET", "Cannot apply offset to undefined position");
      }
      move.x += dx;
      move.y += dy;
    } else if (w == "-ENTER") {
      game.world.exits.Push(game.mapNumber, int16_t(game.playerX), int16_t(game.playerY));
      move.moveAction = 7;
    } else if (w == "-EXIT") {
      const ExitSlot* exit = game.world.exits.Peek();
      if (!exit) return Fail(engine, "Teleport -EXIT", "No exit point recorded");
      move.map = exit->map;
      move.x = exit->x;
      move.y = exit->y;
      game.world.exits.ClearDeepest();
    } else if (w == "-UPMAP" || w == "-DOWNMAP") {
      const bool up = w == "-UPMAP";
      move.map = up ? game.mapData.upMap : game.mapData.downMap;
      move.moveAction = up ? 5 : 6;
    } else if (w == "-DIR") {
      const ScriptArg* d = args.Next("-DIR");
      if (!d) return GameFail(engine);
      move.facing = FacingLetter(d->text);
      if (move.facing < 0) return Fail(engine, "Teleport -DIR", "Invalid direction");
    } else if (w == "-ROTATE") {
      int32_t n = 0;
      if (!args.NextInt(&n, "-ROTATE")) return GameFail(engine);
      if (n < 0 || n > 3) return Fail(engine, "Teleport -ROTATE", "Value out of range (%d)", n);
      move.facing = ((move.facing >= 0 ? move.facing : game.facing) + n) % 4;
    } else if (w == "-RANDOM") {
      int x = 0, y = 0;
      if (!RandomPlace(game, game.Capability(), &x, &y)) {
        return Fail(engine, "Teleport -RANDOM", "Could not find a random place");
      }
      move.x = x;
      move.y = y;
    } else if (w == "-CBUFFERING") {
      move.conditionalBuffering = true;
    } else {
      return FailInvalidOption(engine, "Teleport", w.c_str());
    }
  }
  bool mapChanged = false;
  if (!TeleportParty(game, move, &mapChanged)) return Fail(engine, "Teleport", "Map change failed");
  if (mapChanged) context.mapReloaded = true;
  context.needRedraw = true;
  return true;
}

bool AutoSaveCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine&) {
  if (!ScriptGame(context).SaveGame()) {
    PrintLine("SCRIPT ERROR (AutoSave)");
    return GameFail(engine);
  }
  return true;
}

bool CheckPosCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckPos");
  if (!args.Need(4)) return GameFail(engine);
  const int map = args.Next()->number, x = args.Next()->number, y = args.Next()->number;
  const int32_t tag = args.Next()->number;
  const bool here = (map == 0 || map == game.mapNumber) && (x < 0 || x == game.playerX) && (y < 0 || y == game.playerY);
  if (here && !JumpNumeric(engine, tag, "CheckPos")) return GameFail(engine);
  return true;
}

bool InRange(int value, const char* text) {
  const ValueRange r = ParseRange(text);
  return value >= r.lo && value <= r.hi;
}

bool CCheckPosCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CCheckPos");
  bool anyMap = false, mapOk = false, anyPos = false, posOk = false, negate = false;
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w == "-MAP") {
      int32_t m = 0;
      if (!args.NextInt(&m, "-MAP")) return GameFail(engine);
      anyMap = true;
      mapOk |= m == game.mapNumber;
    } else if (w == "-POS") {
      if (!args.Need(2, "-POS")) return GameFail(engine);
      const ScriptArg* xs = args.Next();
      const ScriptArg* ys = args.Next();
      anyPos = true;
      posOk |= InRange(game.playerX, xs->c_str()) && InRange(game.playerY, ys->c_str());
    } else if (w == "-NOT") {
      negate = true;
    } else if (w == "-TAG") {
      int32_t tag = 0;
      if (!args.NextInt(&tag, "-TAG")) return GameFail(engine);
      const bool passed = (!anyMap || mapOk) && (!anyPos || posOk);
      if (passed != negate) return JumpNumeric(engine, tag, "CCheckPos -TAG") || GameFail(engine);
      anyMap = mapOk = anyPos = posOk = negate = false;
    } else {
      return FailInvalidOption(engine, "CCheckPos", w.c_str());
    }
  }
  return true;
}

bool CheckMoveActionCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "CheckMoveAction");
  if (!args.Need(2)) return GameFail(engine);
  static const char* const words[] = {"NONE", "N", "E", "S", "W", "UP", "DOWN", "ENTER"};
  const int action = ScriptGame(context).howArrived;
  bool match = false;
  for (int i = 0; i + 1 < line.ArgCount(); ++i) {
    const char* w = line.Arg(i);
    const bool negated = w[0] == '!';
    if (negated) ++w;
    int value = -1;
    for (int k = 0; k < 8; ++k)
      if (std::strcmp(w, words[k]) == 0) value = k;
    if (value < 0) return Fail(engine, "CheckMoveAction", "Invalid action: %s", line.Arg(i));
    match |= (action == value) != negated;
  }
  if (match && !JumpNumeric(engine, line.args.back().number, "CheckMoveAction")) return GameFail(engine);
  return true;
}

bool CheckCollisionCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckCollision");
  if (!args.Need(4)) return GameFail(engine);
  const ScriptArg& type = *args.Next();
  const int x = args.Next()->number, y = args.Next()->number;
  const int32_t tag = args.Next()->number;
  if (type.text != "EMPTY") return Fail(engine, "CheckCollision", "Invalid type \"%s\"", type.c_str());
  if (!CheckScriptPositionOnMap(context, "CheckCollision", x, y)) return GameFail(engine);
  if (game.TopAt(x, y) && !JumpNumeric(engine, tag, "CheckCollision")) return GameFail(engine);
  return true;
}

bool CheckPCTerrainCollisionCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckPCTerrainCap");
  if (!args.Need(2)) return GameFail(engine);
  const uint16_t tile = static_cast<uint16_t>(args.Next()->number);
  const ScriptArg& tag = *args.Next();
  const int terrain = TileTerrain(game, tile);
  const bool blocked = terrain < 0 || game.CheckTerrainFor(terrain);
  if (blocked && !JumpText(engine, tag, "CheckPCTerrainCollision")) return GameFail(engine);
  return true;
}

bool CheckPCTerrainCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckPCTerrain");
  if (!args.Need(2)) return GameFail(engine);
  const uint16_t terrainClass = ParseTerrainClass(args.Next()->c_str());
  const int32_t tag = args.Next()->number;
  int x = game.playerX, y = game.playerY;
  while (args.More()) {
    const std::string w = args.Next()->text;
    int32_t n = 0;
    if (w == "-XOS" || w == "-YOS") {
      if (!args.NextInt(&n, w.c_str())) return GameFail(engine);
      (w == "-XOS" ? x : y) += n;
    } else {
      return FailInvalidOption(engine, "CheckPCTerrain", w.c_str());
    }
  }
  if (!CheckScriptPositionOnMap(context, "CheckPCTerrain", x, y)) return GameFail(engine);
  if (game.CellTerrain(x, y) == terrainClass && !JumpNumeric(engine, tag, "CheckPCTerrain")) return GameFail(engine);
  return true;
}

bool CheckTileCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckTile");
  const ScriptArg* tile = args.Next();
  int x = 0, y = 0;
  if (!tile || !ReadScriptPosition(args, context, &x, &y)) return GameFail(engine);
  int32_t tag = 0;
  if (!args.NextInt(&tag)) return GameFail(engine);
  bool negate = false, nb = false, empty = false;
  while (args.More()) {
    const std::string w = args.Next()->text;
    int32_t n = 0;
    if (w == "-XOS" || w == "-YOS") {
      if (!args.NextInt(&n, w.c_str())) return GameFail(engine);
      (w == "-XOS" ? x : y) += n;
    } else if (w == "-NOT") {
      negate = true;
    } else if (w == "-NB") {
      nb = true;
    } else if (w == "-EMPTY") {
      empty = true;
    } else {
      return FailInvalidOption(engine, "CheckTile", w.c_str());
    }
  }
  if (!WrapOntoMap(game, &x, &y)) {
    if (nb) {
      engine.resultState = StateInc;
      return true;
    }
    CheckScriptPositionOnMap(context, "CheckTile", x, y);
    return GameFail(engine);
  }
  if (empty && game.TopAt(x, y)) {
    engine.resultState = StateInc;
    return true;
  }
  const bool same = game.map->Tile(x, y) == static_cast<uint16_t>(tile->number);
  if (same != negate && !JumpNumeric(engine, tag, "CheckTile")) return GameFail(engine);
  return true;
}

const GameCommandRow rows[] = {
    {cmd::Teleport, TeleportCommand},
    {cmd::AutoSave, AutoSaveCommand},
    {cmd::CheckPos, CheckPosCommand},
    {cmd::CCheckPos, CCheckPosCommand},
    {cmd::CheckMoveAction, CheckMoveActionCommand},
    {cmd::CheckCollision, CheckCollisionCommand},
    {cmd::CheckPCTerrainCollision, CheckPCTerrainCollisionCommand},
    {cmd::CheckPCTerrain, CheckPCTerrainCommand},
    {cmd::CheckTile, CheckTileCommand},
};
}  // namespace

std::span<const GameCommandRow> WorldCommandRows() { return rows; }
