#pragma once
// The script commands of one family, sounds and effects: Sound, FX, TileFX, RangeFX, FXCircleIterator,
// FXCircleIteratorEx.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> EffectCommandRows();
