#pragma once
// The script commands of one family, vector frames and tiles made, edited and deleted by scripts: CreateVFrame,
// EditVFrame, DeleteVFrame, CreateVTile, DeleteVTile.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> VectorDefCommandRows();
