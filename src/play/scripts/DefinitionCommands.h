#pragma once
// The script commands of one family: definitions changed at run time.
#include <span>

#include "scripting/CommandTable.h"

std::span<const GameCommandRow> DefinitionCommandRows();
