#pragma once
// The script commands of one family, healing and curing: Heal, Cure.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> HealCommandRows();
