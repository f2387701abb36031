#include "scripting/CommandTable.h"

#include "scripting/GameCommands.h"

namespace {
// The families of the interpreter's own commands.
const GameCommandRow interpreterRows[] = {
    {cmd::CMessage, CMessageCommand},
    {cmd::PMessage, PMessageCommand},
    {cmd::SetFlag, FlagCommand},
    {cmd::SetSFlag, FlagCommand},
    {cmd::CheckFlag, FlagCommand},
    {cmd::CCheckFlag, FlagCommand},
    {cmd::CheckFlagSwitch, FlagCommand},
    {cmd::SetBFlag, FlagCommand},
    {cmd::CheckBFlag, FlagCommand},
    {cmd::Flag, FlagCommand},
    {cmd::ScriptVal, ScriptValCommand},
    {cmd::CheckScriptType, ContextTestCommand},
    {cmd::CheckMapLoadType, ContextTestCommand},
    {cmd::Script, ScriptCallCommand},
    {cmd::RunCommands, RunCommandsCommand},
    {cmd::RunTemplateCommands, RunTemplateCommandsCommand},
    {cmd::CheckTriggerDone, TriggerCommand},
    {cmd::RemoveTrigger, TriggerCommand},
    {cmd::SetTrigger, TriggerCommand},
    {cmd::CheckTriggers, TriggerCommand},
    {cmd::PlaceTriggers, TriggerCommand},
    {cmd::Trigger, TriggerCommand},
};
}  // namespace

CommandTable::CommandTable() { Add(interpreterRows); }

void CommandTable::Add(std::span<const GameCommandRow> rows) {
  for (const GameCommandRow& row : rows)
    if (row.id > cmd::LastCoreCommand && row.id <= cmd::LastCommand) handlers_[row.id] = row.run;
}
