#pragma once
// The script commands of one family, changing creatures and map items: SetCreature, SetMapCreatures, SetItem.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> CreatureSetCommandRows();
