#pragma once
// The script commands of one family, creature and NPC definitions made by scripts: CreateCreatureDef, CreateNPCDef.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> CreatureDefCommandRows();
