#pragma once
// The script commands of one family, tests on creatures and map items: CheckCreature, CheckCreatureEx, CheckCreatures,
// CheckMapItemEx, CheckCombat, CheckIncap, CheckCondition, Anger.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> CreatureTestCommandRows();
