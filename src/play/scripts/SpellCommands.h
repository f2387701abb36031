#pragma once
// The script commands of one family, the active character's spells: GiveCSpells, GiveCSpellsEx, CheckSPCost.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> SpellCommandRows();
