#pragma once
// The script commands of one family: definitions changed at run time.
#include <span>
#include <string>

#include "scripting/CommandTable.h"

std::span<const GameCommandRow> DefinitionCommandRows();
// Frames, tiles and sounds: CreateFrame, EditFrame, CreateTile, CreateSound
// and their deletions.
std::span<const GameCommandRow> GraphicsDefCommandRows();
// Creature and NPC definitions: CreateCreatureDef, CreateNPCDef.
std::span<const GameCommandRow> CreatureDefCommandRows();
// Vector frames and tiles: CreateVFrame, EditVFrame, CreateVTile and their
// deletions.
std::span<const GameCommandRow> VectorDefCommandRows();
// A tile's view word ("UNBLOCKED", "BLOCKED", "CLEAR") or number.
int ViewWord(const std::string& word);
