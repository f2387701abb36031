// Moving the party and testing its position: Teleport, AutoSave, CheckPos,
// CCheckPos, CheckMoveAction, CheckCollision, CheckPCTerrainCollision,
// CheckPCTerrain, CheckTile.
#include "play/scripts/WorldCommands.h"

#include <cstring>
#include <string>
#include <vector>

#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "play/movement/Movement.h"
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
  // Teleport reads x and then y only while this holds, so in "Teleport 3 PC" both coordinates are
  // left to TeleportMove and the PC option sets them. A dash followed by a letter is treated as an
  // option, while -1 is still read as a coordinate.
  return ValueFollows(args, OptionForm::DashLetter) && args.Peek()->text != "PC" && args.Peek()->text != "TARGET";
}

// The facing a word names by its first letter (N, E, S, W); -1 none.
int FacingLetter(const std::string& w) {
  // Only the first character counts, and it is case-sensitive: "NORTH" and "N" both give 0, "NE"
  // also gives 0, "n" gives -1, and an empty word switches on 0 and gives -1.
  switch (w.empty() ? 0 : w[0]) {
    case 'N': return 0;
    case 'E': return 1;
    case 'S': return 2;
    case 'W': return 3;
    default: return -1;
  }
}

// Teleport: where the party goes, changed by the words after the map and
// position in order.
struct TeleportRun {
  CGame& game;
  ScriptContext& context;
  ScriptEngine& engine;
  // The option handlers fill this in the order their words appear, and later handlers see earlier
  // changes. It is then passed whole to TeleportParty.
  TeleportMove move;
};

using TeleportRow = OptionRow<TeleportRun>;

// TARGET takes the script's target position from the context, replacing any x and y read before
// it.
bool ToTargetPosition(TeleportRun& run, ArgCursor&, const std::string&) {
  run.move.x = run.context.positionX;
  run.move.y = run.context.positionY;
  return true;
}

bool ToPartyPosition(TeleportRun& run, ArgCursor&, const std::string&) {
  run.move.x = run.game.playerX;
  run.move.y = run.game.playerY;
  return true;
}

// The offset is added to whatever position earlier words set, so "Teleport 0 PC -OFFSET 1 0" adds
// 1 to the party's x. A coordinate still below zero counts as undefined and fails the command
// instead of being shifted.
bool OffsetMove(TeleportRun& run, ArgCursor& args, const std::string&) {
  if (!args.Need(2, "-OFFSET")) return GameFail(run.engine);
  const int dx = args.Next()->number, dy = args.Next()->number;
  TeleportMove& move = run.move;
  if (move.x < 0 || move.y < 0)
    return Fail(run.engine, "Teleport -OFFSET", "Cannot apply offset to undefined position");
  move.x += dx;
  move.y += dy;
  return true;
}

// -ENTER: the party's cell goes onto the exit stack.
bool EnterMove(TeleportRun& run, ArgCursor&, const std::string&) {
  CGame& game = run.game;
  // The party's own map and cell are pushed, not the destination, so a later -EXIT returns here.
  // Coordinates are narrowed to int16_t for the stack.
  game.world.exits.Push(game.mapNumber, int16_t(game.playerX), int16_t(game.playerY));
  // 7, like the 5 and 6 set by ClimbMove, is the index of ENTER (UP, DOWN) in CheckMoveAction's
  // word list.
  run.move.moveAction = 7;
  return true;
}

// -EXIT: back to the exit point on top of the stack.
bool ExitMove(TeleportRun& run, ArgCursor&, const std::string&) {
  CGame& game = run.game;
  const ExitSlot* exit = game.world.exits.Peek();
  if (!exit) return Fail(run.engine, "Teleport -EXIT", "No exit point recorded");
  // Map, x and y are copied out before ClearDeepest runs, so nothing reads the slot after the
  // stack changes.
  run.move.map = exit->map;
  run.move.x = exit->x;
  run.move.y = exit->y;
  game.world.exits.ClearDeepest();
  return true;
}

// -UPMAP and -DOWNMAP: the map above or below this one.
bool ClimbMove(TeleportRun& run, ArgCursor&, const std::string& word) {
  // One handler serves both rows; the word decides between the map above (move action 5) and the
  // map below (6).
  const bool up = word == "-UPMAP";
  run.move.map = up ? run.game.mapData.upMap : run.game.mapData.downMap;
  run.move.moveAction = up ? 5 : 6;
  return true;
}

bool SetArrivalFacing(TeleportRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* d = args.Next("-DIR");
  if (!d) return GameFail(run.engine);
  // FacingLetter checks only the first letter, so "-DIR SOUTH" works like "-DIR S", and any
  // unknown letter fails the command.
  run.move.facing = FacingLetter(d->text);
  if (run.move.facing < 0) return Fail(run.engine, "Teleport -DIR", "Invalid direction");
  return true;
}

bool RotateFacing(TeleportRun& run, ArgCursor& args, const std::string&) {
  int32_t n = 0;
  if (!args.NextInt(&n, "-ROTATE")) return GameFail(run.engine);
  if (n < 0 || n > 3) return Fail(run.engine, "Teleport -ROTATE", "Value out of range (%d)", n);
  TeleportMove& move = run.move;
  // The rotation starts from a facing set earlier on the line, or else from the party's current
  // facing. For example, party facing 3 with "-ROTATE 2" gives (3+2)%4 = 1, and "-DIR S -ROTATE 1"
  // gives (2+1)%4 = 3.
  move.facing = ((move.facing >= 0 ? move.facing : run.game.facing) + n) % 4;
  return true;
}

bool RandomMove(TeleportRun& run, ArgCursor&, const std::string&) {
  int x = 0, y = 0;
  // The place depends on the game's current Capability, and both coordinates are replaced only
  // when RandomPlace succeeds.
  if (!RandomPlace(run.game, run.game.Capability(), &x, &y))
    return Fail(run.engine, "Teleport -RANDOM", "Could not find a random place");
  run.move.x = x;
  run.move.y = y;
  return true;
}

bool BufferConditionally(TeleportRun& run, ArgCursor&, const std::string&) {
  // This only sets a flag on the move; TeleportParty decides what it does.
  run.move.conditionalBuffering = true;
  return true;
}

const TeleportRow teleportOptions[] = {
    {"TARGET", ToTargetPosition}, {"PC", ToPartyPosition},   {"-OFFSET", OffsetMove},
    {"-ENTER", EnterMove},        {"-EXIT", ExitMove},       {"-UPMAP", ClimbMove},
    {"-DOWNMAP", ClimbMove},      {"-DIR", SetArrivalFacing}, {"-ROTATE", RotateFacing},
    {"-RANDOM", RandomMove},      {"-CBUFFERING", BufferConditionally},
};

bool TeleportCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "Teleport");
  const ScriptArg* first = args.Next();
  if (!first) return GameFail(engine);
  TeleportRun run{game, context, engine, TeleportMove()};
  TeleportMove& move = run.move;
  // The first argument is always the map number, narrowed to uint16_t; by the row's usage text, 0
  // means the current map.
  move.map = static_cast<uint16_t>(first->number);
  if (CoordinateFollows(args)) move.x = args.Next()->number;
  if (CoordinateFollows(args)) move.y = args.Next()->number;
  // An option that fails has already reported its error, so the command returns false without
  // calling GameFail a second time.
  if (!ReadOptions(args, run, teleportOptions)) return false;
  bool mapChanged = false;
  if (!TeleportParty(game, move, &mapChanged)) return Fail(engine, "Teleport", "Map change failed");
  // A map reload is flagged only when TeleportParty reports a change of map, but a redraw is
  // requested after every successful teleport.
  if (mapChanged) context.mapReloaded = true;
  context.needRedraw = true;
  return true;
}

bool AutoSaveCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine&) {
  if (!SaveGame(ScriptGame(context))) {
    // A failed save prints its own error line before the usual failure.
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
  // Map 0 and any negative x or y act as wildcards, but a negative map does not. For example,
  // "CheckPos 0 -1 5 20" jumps to tag 20 whenever the party's y is 5, on any map.
  const bool here = (map == 0 || map == game.mapNumber) && (x < 0 || x == game.playerX) && (y < 0 || y == game.playerY);
  // When there is no match the script simply goes on; only a jump that cannot be made is an error.
  if (here && !JumpNumeric(engine, tag, "CheckPos")) return GameFail(engine);
  return true;
}

bool InRange(int value, const char* text) {
  const ValueRange r = ParseRange(text);
  // Both ends of the range parsed from the text are inclusive.
  return value >= r.lo && value <= r.hi;
}

bool CCheckPosCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CCheckPos");
  // These flags describe the group of tests being read. Several -MAP tests in a group are ORed,
  // several -POS tests are ORed, and the two kinds are then ANDed together.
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
      // A group with no -MAP and no -POS passes, so "-TAG 5" alone always jumps and "-NOT -TAG 5"
      // never does.
      const bool passed = (!anyMap || mapOk) && (!anyPos || posOk);
      // The first group that passes jumps and ends the command; later groups are never read.
      if (passed != negate) return JumpNumeric(engine, tag, "CCheckPos -TAG") || GameFail(engine);
      // A group that did not pass is reset here, so the next group starts fresh. Tests after the
      // last -TAG are checked for syntax but never decide a jump.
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
  const int action = ScriptGame(context).arrival.howArrived;
  bool match = false;
  // Every argument but the last is a move word; the last is the tag. The words are ORed, so "!NONE
  // 12" jumps whenever howArrived is not 0.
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
  // EMPTY is the only type accepted; by the row text, the command jumps when a map object stands
  // on the cell.
  if (type.text != "EMPTY") return Fail(engine, "CheckCollision", "Invalid type \"%s\"", type.c_str());
  if (!CheckScriptPositionOnMap(context, "CheckCollision", x, y)) return GameFail(engine);
  // An off-map cell has already failed above, so TopAt is called only for cells inside the map.
  if (TopAt(game, x, y) && !JumpNumeric(engine, tag, "CheckCollision")) return GameFail(engine);
  return true;
}

bool CheckPCTerrainCollisionCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckPCTerrainCap");
  if (!args.Need(2)) return GameFail(engine);
  const uint16_t tile = static_cast<uint16_t>(args.Next()->number);
  const ScriptArg& tag = *args.Next();
  const int terrain = TileTerrain(game, tile);
  // A tile whose terrain lookup returns below zero is treated as blocking, just as a terrain that
  // CheckTerrainFor reports.
  const bool blocked = terrain < 0 || CheckTerrainFor(game, terrain);
  // Unlike the other tests, this tag is passed as an argument to JumpText, not as a number.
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
  // The position is checked only after every offset has been applied.
  if (!CheckScriptPositionOnMap(context, "CheckPCTerrain", x, y)) return GameFail(engine);
  if (game.CellTerrain(x, y) == terrainClass && !JumpNumeric(engine, tag, "CheckPCTerrain")) return GameFail(engine);
  return true;
}

// CheckTile: the cell, moved by -XOS and -YOS, and what ends the command
// instead of the test.
struct TileTest {
  ScriptEngine& engine;
  int x = 0, y = 0;
  bool negate = false;
  // If this is not set, a cell outside the map is reported and fails the command.
  bool nb = false;     // a cell beyond the map ends the command
  bool empty = false;  // a cell with an object ends the command
};

const OptionRow<TileTest> tileTestOptions[] = {
    {"-XOS", ReadsOffset<TileTest>},   {"-YOS", ReadsOffset<TileTest>}, {"-NOT", SetsFlag<&TileTest::negate>},
    {"-NB", SetsFlag<&TileTest::nb>},  {"-EMPTY", SetsFlag<&TileTest::empty>},
};

bool CheckTileCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckTile");
  const ScriptArg* tile = args.Next();
  TileTest test{engine};
  int& x = test.x;
  int& y = test.y;
  // The tile argument must be present and the position must be readable before the tag and options
  // are read.
  if (!tile || !ReadScriptPosition(args, context, &x, &y)) return GameFail(engine);
  int32_t tag = 0;
  if (!args.NextInt(&tag)) return GameFail(engine);
  if (!ReadOptions(args, test, tileTestOptions)) return false;
  // WrapOntoMap may change x and y in place; the test and the -EMPTY check use the cell it leaves.
  if (!WrapOntoMap(game, &x, &y)) {
    if (test.nb) {
      // StateInc ends the command without a jump and without an error.
      engine.resultState = StateInc;
      return true;
    }
    // The position check is called here only to report the bad cell; its result is ignored because
    // the command fails anyway.
    CheckScriptPositionOnMap(context, "CheckTile", x, y);
    return GameFail(engine);
  }
  if (test.empty && TopAt(game, x, y)) {
    engine.resultState = StateInc;
    return true;
  }
  // The tile argument is narrowed to uint16_t before it is compared, and -NOT turns the match
  // around.
  const bool same = game.map->Tile(x, y) == static_cast<uint16_t>(tile->number);
  if (same != test.negate && !JumpNumeric(engine, tag, "CheckTile")) return GameFail(engine);
  return true;
}

const GameCommandRow rows[] = {
    {cmd::Teleport, TeleportCommand, "<map> [<x> [<y>]] [options]",
     "moves the party to a map (0: this one) and cell (-1 keeps the coordinate)"},
    {cmd::AutoSave, AutoSaveCommand, kNoArgs, "saves the game as the automatic save does"},
    {cmd::CheckPos, CheckPosCommand, "<map> <x> <y> <tag>",
     "jumps when the party is on that map and cell (0 and negative numbers match any)"},
    {cmd::CCheckPos, CCheckPosCommand, "{-MAP m ... -POS xrange yrange ... -TAG tag} ...",
     "jumps to the tag of the first group of map and position tests the party passes"},
    {cmd::CheckMoveAction, CheckMoveActionCommand, "[!]<move> ... <tag>",
     "jumps when the party's last move was one of the words (NONE, N, E, S, W, UP, DOWN, ENTER)"},
    {cmd::CheckCollision, CheckCollisionCommand, "EMPTY <x> <y> <tag>",
     "jumps when a map object stands on the cell"},
    {cmd::CheckPCTerrainCollision, CheckPCTerrainCollisionCommand, "<tile> <tag>",
     "jumps when the tile's terrain blocks the active character"},
    {cmd::CheckPCTerrain, CheckPCTerrainCommand, "<class> <tag> [-XOS n] [-YOS n]",
     "jumps when the party's cell (with offsets) has that terrain class"},
    {cmd::CheckTile, CheckTileCommand, "<tile> <position> <tag> [options]",
     "jumps when the tile at the position is that tile (-NOT: is not)"},
};
}  // namespace

// The span covers the static rows table, so it stays valid for the whole run.
std::span<const GameCommandRow> WorldCommandRows() { return rows; }
