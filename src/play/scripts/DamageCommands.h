#pragma once
// The script commands of one family, damage, traps and spell points: Damage, Trap, CreatureDamage, GiveSP, HealVehicle,
// Effect.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> DamageCommandRows();
