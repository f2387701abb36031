#pragma once
// The script commands of one family: the active character's flags and the
// script's SFLAG (SetFlag, SetSFlag, CheckFlag, CCheckFlag, CheckFlagSwitch,
// SetBFlag, CheckBFlag, Flag).
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> FlagCommandRows();
