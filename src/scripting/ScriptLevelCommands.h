#pragma once
// The script commands of one family: the script's own values and calls
// (ScriptVal, CheckScriptType, CheckMapLoadType, Script, RunCommands,
// RunTemplateCommands).
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> ScriptLevelCommandRows();
