#pragma once
// The script commands of one family, the circle and straight-line iterators: StartCircleIterator,
// SetTargetCircleIterator, EndCircleIterator, StartSLineIterator, SetTargetSLineIterator, CheckTarget.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> IteratorCommandRows();
