#pragma once
// The script commands of one family: Placing, making, removing and moving map objects; exchanging creature IDs.
#include <span>

#include "scripting/CommandTable.h"

std::span<const GameCommandRow> MapObjectCommandRows();
