#pragma once
// The one table from script command ID to the handler of its game command.
// The interpreter's families (messages, flags, script-level commands,
// triggers) are added by the table itself; the game adds the rows of its
// rules families (play/scripts/PlayCommands.h) when it binds a script
// context. Adding a command is one row in its family and one function.
#include <span>

#include "scripting/GameCommands.h"
#include "scripting/ScriptCommands.h"

class CommandTable {
 public:
  // The interpreter's own families.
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
