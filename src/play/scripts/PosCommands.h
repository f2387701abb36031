#pragma once
// The script commands of one family: Pos and PosItem: tests and actions on one cell.
#include <span>

#include "scripting/CommandTable.h"

std::span<const GameCommandRow> PosCommandRows();
