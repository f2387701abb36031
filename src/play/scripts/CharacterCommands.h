#pragma once
// The script commands of one family, the active character's values: Give, Check.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> CharacterCommandRows();
