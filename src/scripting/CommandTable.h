#pragma once
// The one table from script command ID to the handler of its game command.
// Each command family keeps its handlers in a file of its own and exports
// its rows; the interpreter's families are listed by the table itself and
// the game adds the rows of its rules families (play/scripts/PlayCommands.h)
// when it binds a script context. Adding a command is one row and one
// function.
#include <cstdint>
#include <span>

#include "scripting/ScriptCommands.h"

class ScriptContext;
class ScriptEngine;
struct ScriptLine;

// Runs one game command: true lets the run go on, false after its failure
// messages (GameFail).
using GameCommandHandler = bool (*)(ScriptContext& game, ScriptEngine& engine, ScriptLine& line);

struct GameCommandRow {
  uint16_t id;
  GameCommandHandler run;
};

class CommandTable {
 public:
  // The interpreter's own families: messages, flags, values, context tests,
  // script calls and triggers.
  CommandTable();
  // Adds a family's rows; a row for an id that has a handler replaces it.
  void Add(std::span<const GameCommandRow> rows);
  // The handler of a game command; null when no family has built it.
  GameCommandHandler Find(uint16_t id) const {
    return id <= cmd::LastCommand ? handlers_[id] : nullptr;
  }

 private:
  GameCommandHandler handlers_[cmd::LastCommand + 1] = {};
};
