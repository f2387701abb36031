#pragma once
// The script commands of one family, ability checks: AbilCheck, CreatureAbilCheck.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> AbilityCommandRows();
