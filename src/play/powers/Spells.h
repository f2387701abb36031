#pragma once
// Spells: Magic readies a spell item; Cast casts it (the simple form) or,
// in a scenario with complex spells, one of the member's known spells by
// its script (the scripted form).
#include <cstdint>
#include <vector>

#include "play/commands/CommandResult.h"

class CGame;
struct PCRecord;

CommandResult MagicCommand(CGame& game);  // M
CommandResult CastCommand(CGame& game);   // C
// The member's known spells (its SPELLS: line), else the class's spells.
std::vector<uint16_t> KnownSpells(const CGame& game, const PCRecord& member);
