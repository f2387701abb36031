#pragma once
// The script commands of one family, the party and its members: Move, Pass, Win, Look, View, PartyIterator, Party.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> PartyCommandRows();
