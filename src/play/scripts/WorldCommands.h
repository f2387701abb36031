#pragma once
// The script commands of one family, moving the party and testing its position: Teleport, AutoSave, CheckPos,
// CCheckPos, CheckMoveAction, CheckCollision, CheckPCTerrainCollision, CheckPCTerrain, CheckTile.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> WorldCommandRows();
