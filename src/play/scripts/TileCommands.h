#pragma once
// The script commands of one family, tiles of the current map and drawing on the view: AlterTiles, CAlterTiles,
// ReplaceTile, AlterPCTile, DrawTiles, Image.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> TileCommandRows();
