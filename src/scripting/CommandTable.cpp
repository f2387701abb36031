/*
 * Fills one table of script command handlers, indexed by command ID, from four families' rows. A
 * row whose ID lies outside (LastCoreCommand, LastCommand] is dropped, and a later row with the
 * same ID overwrites an earlier one.
 */
#include "scripting/CommandTable.h"

#include "scripting/FlagCommands.h"
#include "scripting/MessageCommands.h"
#include "scripting/ScriptLevelCommands.h"
#include "scripting/TriggerCommands.h"

CommandTable::CommandTable() {
  // One line per family.
  Add(MessageCommandRows());
  Add(FlagCommandRows());
  Add(ScriptLevelCommandRows());
  Add(TriggerCommandRows());
}

void CommandTable::Add(std::span<const GameCommandRow> rows) {
  for (const GameCommandRow& row : rows)
    if (row.id > cmd::LastCoreCommand && row.id <= cmd::LastCommand) handlers_[row.id] = row.run;
}
