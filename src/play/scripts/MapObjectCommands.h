#pragma once
// The script commands of one family, placing, making, removing and moving map objects: PlaceMapObj, PlaceMapItem,
// RemoveMapObj, MakeMapObj, MoveMapObj, SwapCreatureID.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> MapObjectCommandRows();
