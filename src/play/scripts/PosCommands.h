#pragma once
// The script commands of one family, tests and actions on one cell: Pos, PosItem.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> PosCommandRows();
