#pragma once
// A game command: its handler and its row in the table of its family. Every
// command family (scripting/<Family>Commands.cpp for the interpreter's own,
// play/scripts/<Family>Commands.cpp for the game's) keeps its handlers in
// its own file and declares `std::span<const GameCommandRow>
// <Family>CommandRows()` in its own header; CommandTable adds the rows.
#include <cstdint>

class ScriptContext;
class ScriptEngine;
struct ScriptLine;

// Runs one game command: true lets the run go on, false after its failure
// messages (Fail, or GameFail after a message of its own).
using GameCommandHandler = bool (*)(ScriptContext& game, ScriptEngine& engine, ScriptLine& line);

// One command of a family. The dispatch reads only `id` and `run`: further
// fields (what a reference for script authors shows: the command's argument
// form and a one-line meaning) go after them with defaults, so rows that do
// not give them keep their two-field form.
struct GameCommandRow {
  uint16_t id;
  GameCommandHandler run;
};
