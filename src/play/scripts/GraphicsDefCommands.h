#pragma once
// The script commands of one family, frames, tiles and sounds made, edited and deleted by scripts: CreateFrame,
// EditFrame, DeleteFrame, CreateTile, DeleteTile, CreateSound, DeleteSound.
#include <span>
#include <string>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> GraphicsDefCommandRows();

// A tile's view word ("UNBLOCKED", "BLOCKED", "CLEAR") or number.
int ViewWord(const std::string& word);
