#pragma once
// The script commands of one family, the world values of Set and the utilities of Util: Set, Util.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> WorldValueCommandRows();
