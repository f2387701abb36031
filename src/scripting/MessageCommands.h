#pragma once
// The script commands of one family: CMessage and PMessage, lines built
// from pieces.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> MessageCommandRows();
