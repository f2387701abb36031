#pragma once
// The script commands that play sounds and show effects: Sound, FX, TileFX,
// RangeFX, FXCircleIterator and FXCircleIteratorEx.
#include <span>

#include "scripting/CommandTable.h"

std::span<const GameCommandRow> EffectCommandRows();
