#pragma once
// The script commands of one family: Light, darkness, visibility, wind, the view, redrawing, turn results, world values (Set) and Util.
#include <span>

#include "scripting/CommandTable.h"

std::span<const GameCommandRow> WorldSettingCommandRows();
