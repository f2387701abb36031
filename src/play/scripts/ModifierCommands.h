#pragma once
// The script commands of one family, the active character's modifiers: GivePCMB, GivePointCM, RemovePointCM, GivePCRes,
// PCRes.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> ModifierCommandRows();
