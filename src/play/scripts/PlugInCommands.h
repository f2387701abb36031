#pragma once
// The script commands of one family, the commands of plug-ins: PICMD.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> PlugInCommandRows();
