#pragma once
// The script commands of one family, run-time definitions that need no reversal: DeleteCreatureDef, DeleteNPCDef,
// ApplyCreatureTempDefs.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> DefinitionCommandRows();
