// Tiles of the current map and drawing on the view: AlterTiles, CAlterTiles,
// ReplaceTile, AlterPCTile, DrawTiles, Image.
#include "play/scripts/TileCommands.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "play/Game.h"
#include "play/MapEdits.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "scripting/ScriptPositions.h"
#include "text/Output.h"

namespace {
// Both corners on the map, with the command's messages; the rectangle is
// put in order.
bool CheckRect(ScriptContext& context, const char* command, int* x1, int* y1, int* x2, int* y2) {
  // The corners are checked before ordering, so either may be given first.
  if (!CheckScriptPositionOnMap(context, command, *x1, *y1) || !CheckScriptPositionOnMap(context, command, *x2, *y2))
    return false;
  // Example: corners (5,8) and (2,3) become (2,3) and (5,8).
  if (*x2 < *x1) std::swap(*x1, *x2);
  if (*y2 < *y1) std::swap(*y1, *y2);
  return true;
}

bool AlterTilesCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "AlterTiles");
  // Tile, x1 and y1 are required; a missing y2 copies y1, so AlterTiles 7 2 3 6 fills row 3 from x
  // 2 to x 6.
  if (!args.Need(3)) return GameFail(engine);
  const uint16_t tile = uint16_t(args.Next()->number);
  int x1 = args.Next()->number, y1 = args.Next()->number;
  int x2 = args.More() ? args.Next()->number : x1;
  int y2 = args.More() ? args.Next()->number : y1;
  if (!CheckRect(context, "AlterTiles", &x1, &y1, &x2, &y2)) return GameFail(engine);
  AlterTileRect(ScriptGame(context), tile, x1, y1, x2, y2);
  context.needRedraw = true;
  return true;
}

// A coordinate of CAlterTiles: a word that begins with "-" is refused.
bool Coordinate(ArgCursor& args, const char* axis, int* out) {
  const ScriptArg* a = args.Next();
  if (!a) return false;
  // An empty word is refused as well as an option word.
  if (a->text.empty() || IsOptionWord(*a)) {
    PrintLine("SCRIPT ERROR (CAlterTiles): Arg must be %s coordinate, invalid: %s", axis, a->c_str());
    return false;
  }
  *out = a->number;
  return true;
}

bool CAlterTilesCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CAlterTiles");
  const ScriptArg* tileArg = args.Next();
  // The second word is only peeked: PC and TARGET are consumed by ReadScriptPosition, numbers by
  // Coordinate.
  const ScriptArg* where = tileArg ? args.Peek() : nullptr;
  if (!where) {
    // A tile with nothing after it prints the underrun message; an empty line fails without it.
    if (tileArg) PrintUnderrun("CAlterTiles", nullptr);
    return GameFail(engine);
  }
  const uint16_t tile = uint16_t(tileArg->number);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (where->text == "PC" || where->text == "TARGET") {
    // PC or TARGET names a single cell.
    ReadScriptPosition(args, context, &x1, &y1);
    x2 = x1, y2 = y1;
  } else {
    if (!Coordinate(args, "X", &x1) || !Coordinate(args, "Y", &y1)) return GameFail(engine);
    x2 = x1, y2 = y1;
    // A second corner is read only when ValueFollows finds a value rather than an option next;
    // otherwise the rectangle is one cell.
    if (ValueFollows(args, OptionForm::DashLetter)) {
      if (!Coordinate(args, "X", &x2) || !Coordinate(args, "Y", &y2)) return GameFail(engine);
    }
  }
  bool overlay = false, offset = false;
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w == "-OFFSET") {
      if (!args.Need(2, "-OFFSET")) return GameFail(engine);
      const int dx1 = args.Next()->number, dy1 = args.Next()->number;
      int dx2 = dx1, dy2 = dy1;
      // A second pair moves the second corner only when two more words remain and a value follows;
      // otherwise both corners move by the first pair, so 10 10 -OFFSET -2 1 targets cell 8,11.
      if (args.Remaining() >= 2 && ValueFollows(args, OptionForm::DashLetter)) {
        dx2 = args.Next()->number;
        dy2 = args.Next()->number;
      }
      // Repeated -OFFSET options add up.
      x1 += dx1, y1 += dy1, x2 += dx2, y2 += dy2;
      offset = true;
    } else if (w == "-OL") {
      overlay = true;
    } else {
      return FailInvalidOption(engine, "CAlterTiles", w.c_str());
    }
  }
  // Only shifted corners are clamped; an unshifted corner off the map fails in CheckRect.
  if (offset && game.map) {
    // Shifted corners are brought back onto the map.
    const int w = game.map->Width() - 1, h = game.map->Height() - 1;
    // Example: on a 20 by 20 map a corner shifted to x -3 becomes 0 and one at x 25 becomes 19.
    x1 = std::clamp(x1, 0, w), x2 = std::clamp(x2, 0, w);
    y1 = std::clamp(y1, 0, h), y2 = std::clamp(y2, 0, h);
  }
  if (!CheckRect(context, "CAlterTiles", &x1, &y1, &x2, &y2)) return GameFail(engine);
  // -OL writes the tile into the overlay layer instead of the tiles.
  if (overlay)
    AlterOverlayRect(game, tile, x1, y1, x2, y2);
  else
    AlterTileRect(game, tile, x1, y1, x2, y2);
  context.needRedraw = true;
  return true;
}

bool ReplaceTileCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "ReplaceTile");
  if (!args.Need(2)) return GameFail(engine);
  // Old and new tiles are required; each coordinate given replaces only its own default, so
  // ReplaceTile 4 9 0 0 10 covers columns 0 to 10 over every row.
  const uint16_t from = uint16_t(args.Next()->number), to = uint16_t(args.Next()->number);
  int width = 0, height = 0;
  context.World().MapSize(&width, &height);
  const int x1 = args.More() ? args.Next()->number : 0;
  const int y1 = args.More() ? args.Next()->number : 0;
  const int x2 = args.More() ? args.Next()->number : width - 1;
  const int y2 = args.More() ? args.Next()->number : height - 1;
  if (!CheckScriptRectOnMap(context, "ReplaceTile", x1, y1, x2, y2)) return GameFail(engine);
  // A redraw is asked for only when ReplaceTileRect returns true.
  if (ReplaceTileRect(game, from, to, x1, y1, x2, y2)) context.needRedraw = true;
  return true;
}

bool AlterPCTileCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "AlterPCTile");
  const ScriptArg* a = args.Next();
  if (!a) return GameFail(engine);
  bool setDef = false;
  // Options are checked before the no-character return, so a bad one fails even then.
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w != "-SETDEF") return FailInvalidOption(engine, "AlterPCTile", w.c_str());
    setDef = true;
  }
  if (!game.pc) return true;
  // BASE takes the active character's own tile; any other word is read as a number.
  const uint16_t tile = a->text == "BASE" ? game.pc->ownTile : uint16_t(a->number);
  // -SETDEF also stores the tile in the character's definition, not only on the view.
  if (setDef) game.pc->def.tile = tile;
  if (CMapView* v = game.View()) v->ShowPlayer(true, tile);
  context.needRedraw = true;
  return true;
}

bool DrawTilesCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "DrawTiles");
  CMapView* view = game.View();
  uint16_t tile = 0;
  bool redraw = true;
  // A tile drawn on the view cell of a map position (none when out of view).
  auto atMapPos = [&](int x, int y) {
    int col = 0, row = 0;
    if (view && view->ViewCell(x, y, &col, &row)) view->DrawCellTile(col, row, tile);
  };
  // Words act left to right: a number sets the tile for the positions after it, so DrawTiles 5 -PC
  // 6 -MPOS 3 4 draws 5 at the party and 6 at 3,4; before any number the tile is 0.
  while (args.More()) {
    const ScriptArg& a = *args.Next();
    const std::string& w = a.text;
    if (w == "-PC") {
      atMapPos(game.playerX, game.playerY);
    } else if (w == "-MPOS" || w == "-SPOS") {
      if (!args.Need(2, w.c_str())) return GameFail(engine);
      const int x = args.Next()->number, y = args.Next()->number;
      if (w == "-MPOS") {
        // -MPOS is a map position checked against the map; -SPOS is a view column and row, drawn
        // with no check.
        if (!CheckScriptPositionOnMap(context, "DrawTiles", x, y)) return GameFail(engine);
        atMapPos(x, y);
      } else if (view) {
        view->DrawCellTile(x, y, tile);
      }
    } else if (w == "TARGET") {
      // TARGET, written without a dash, draws at PositionValue.
      atMapPos(context.positionX, context.positionY);
    } else if (w == "-NOREDRAW") {
      redraw = false;
    } else if (!w.empty() && (std::isdigit(static_cast<unsigned char>(w[0])))) {
      tile = uint16_t(a.number);
    } else {
      return FailInvalidOption(engine, "DrawTiles", w.c_str());
    }
  }
  // Unless -NOREDRAW was given, ShowCells redraws the view once after all tiles are drawn; with no
  // view nothing is drawn and the command succeeds.
  if (redraw && view && !view->ShowCells()) return Fail(engine, "DrawTiles", "Could not redraw");
  return true;
}

bool ImageCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "Image");
  const ScriptArg* name = args.Next();
  if (!name) return GameFail(engine);
  // DONE ends the picture and returns to the map display.
  if (name->text == "DONE") {
    if (!EndMapPicture(game)) return Fail(engine, "Image/DONE", "Set to normal display failed");
    context.needRedraw = true;
    return true;
  }
  // A picture needs a map view to replace.
  if (!game.View()) return Fail(engine, "Image", "Set not create image object");
  if (!ShowMapPicture(game, name->text)) return Fail(engine, "Image", "Could not display %s", name->c_str());
  return true;
}

const GameCommandRow rows[] = {
    {cmd::AlterTiles, AlterTilesCommand, "<tile> <x1> <y1> [<x2> [<y2>]]",
     "writes the tile into every cell of the rectangle"},
    {cmd::CAlterTiles, CAlterTilesCommand, "<tile> PC|TARGET|<x1> <y1> [<x2> <y2>] [options]",
     "writes the tile into the cells, with options"},
    {cmd::ReplaceTile, ReplaceTileCommand, "<old> <new> [<x1> [<y1> [<x2> [<y2>]]]]",
     "in the rectangle (default the whole map) every tile old becomes new"},
    {cmd::AlterPCTile, AlterPCTileCommand, "<tile>|BASE [-SETDEF]",
     "changes the tile the party is drawn with (BASE: the active character's own)"},
    {cmd::DrawTiles, DrawTilesCommand, "<tile> -PC|-MPOS x y|-SPOS x y|TARGET ... [-NOREDRAW]",
     "draws tiles over the map view at the party or the given cells"},
    {cmd::Image, ImageCommand, "<name>|DONE",
     "shows an image of the image set in place of the map view (DONE returns to the map)"},
};
}  // namespace

// The rows are a namespace-scope array, so the span stays valid for the whole run.
std::span<const GameCommandRow> TileCommandRows() { return rows; }
