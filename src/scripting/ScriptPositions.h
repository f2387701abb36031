#pragma once
// Position arguments of the game commands: "PC" (the party's cell),
// "TARGET" (PositionValue) or x y, and the check that a cell lies on the
// current map with the command's own "out of range" messages.
#include <string>

#include "scripting/ScriptArgs.h"

class ScriptContext;

// Reads a position at the cursor; false after the underrun message.
bool ReadScriptPosition(ArgCursor& args, ScriptContext& game, int* x, int* y);
// "SCRIPT ERROR (<command>): Width out of range (%d, width %d)" /
// "... Height out of range (%d, height %d)" when the cell is off the map.
bool CheckScriptPositionOnMap(ScriptContext& game, const char* command, int x, int y);
// The rectangle (x1, y1)-(x2, y2) lies on the map with its ends in order;
// otherwise the command's "Start X %d out of range (width %d)" (and the
// like for Start Y, End X, End Y, "End X %d less than start X %d", "End Y
// %d less than start Y %d") message and false.
bool CheckScriptRectOnMap(ScriptContext& game, const char* command, int x1, int y1, int x2, int y2);

// The option step of -XOS n and -YOS n (see scripting/ScriptOptions.h):
// moves the cell of a run (its members x and y) that the options after
// them work on.
template <class Run>
bool ReadsOffset(Run& run, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  if (!args.NextInt(&n, word.c_str())) return GameFail(run.engine);
  (word == "-XOS" ? run.x : run.y) += n;
  return true;
}
