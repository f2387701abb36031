/*
 * Reads a map position from a command's arguments and checks a cell or a rectangle against the
 * current map's size. The position is the word PC, the word TARGET or two numbers. Both checks ask
 * the world for the map size on each call. When a check fails, it prints one script error that
 * names the command and returns false.
 */
#include "scripting/ScriptPositions.h"

#include "scripting/ScriptContext.h"
#include "text/Output.h"

bool ReadScriptPosition(ArgCursor& args, ScriptContext& game, int* x, int* y) {
  const ScriptArg* first = args.Next();
  if (!first) return false;
  if (first->text == "PC") {
    // When the world gives no party position, the cell becomes 0,0 and the read still succeeds.
    if (!game.World().PartyPosition(x, y)) *x = *y = 0;
    return true;
  }
  if (first->text == "TARGET") {
    *x = game.positionX;
    *y = game.positionY;
    return true;
  }
  // Any other first word is taken as x, and a second argument must follow for y; only the number
  // fields are used.
  const ScriptArg* second = args.Next();
  if (!second) return false;
  *x = first->number;
  *y = second->number;
  return true;
}

bool CheckScriptPositionOnMap(ScriptContext& game, const char* command, int x, int y) {
  // The width and height start at 0, so a world that leaves them unset puts every cell off the
  // map.
  int width = 0, height = 0;
  game.World().MapSize(&width, &height);
  if (x < 0 || x >= width) {
    PrintLine("SCRIPT ERROR (%s): Width out of range (%d, width %d)", command, x, width);
    return false;
  }
  if (y < 0 || y >= height) {
    PrintLine("SCRIPT ERROR (%s): Height out of range (%d, height %d)", command, y, height);
    return false;
  }
  return true;
}

bool CheckScriptRectOnMap(ScriptContext& game, const char* command, int x1, int y1, int x2, int y2) {
  int width = 0, height = 0;
  game.World().MapSize(&width, &height);
  const char* e = "SCRIPT ERROR (";
  // Only the first failing test prints. The ends are never tested against 0 directly, because each
  // is compared with its start, which has already passed: with width 10, x1 2 and x2 1, the
  // message is "End X 1 less than start X 2".
  if (x1 < 0 || x1 >= width) PrintLine("%s%s): Start X %d out of range (width %d)", e, command, x1, width);
  else if (y1 < 0 || y1 >= height) PrintLine("%s%s): Start Y %d out of range (height %d)", e, command, y1, height);
  else if (x2 >= width) PrintLine("%s%s): End X %d out of range (width %d)", e, command, x2, width);
  else if (x2 < x1) PrintLine("%s%s): End X %d less than start X %d", e, command, x2, x1);
  else if (y2 >= height) PrintLine("%s%s): End Y %d out of range (height %d)", e, command, y2, height);
  else if (y2 < y1) PrintLine("%s%s): End Y %d less than start Y %d", e, command, y2, y1);
  else return true;
  return false;
}
