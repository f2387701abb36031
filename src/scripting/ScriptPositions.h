#pragma once
// Position arguments of the game commands: "PC" (the party's cell),
// "TARGET" (PositionValue) or x y, and the check that a cell lies on the
// current map with the command's own "out of range" messages.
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
