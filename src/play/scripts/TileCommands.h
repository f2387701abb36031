#pragma once
// The script commands of one family: Tiles of the current map and drawing on the view.
#include <span>

#include "scripting/CommandTable.h"

std::span<const GameCommandRow> TileCommandRows();
