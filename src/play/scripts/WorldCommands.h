#pragma once
// The script commands of one family: Moving the party and testing its position.
#include <span>

#include "scripting/CommandTable.h"

std::span<const GameCommandRow> WorldCommandRows();
