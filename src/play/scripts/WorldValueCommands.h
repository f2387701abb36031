#pragma once
// The script commands of one family: the world values of Set and the
// utilities of Util.
#include <span>

#include "scripting/CommandTable.h"

std::span<const GameCommandRow> WorldValueCommandRows();
