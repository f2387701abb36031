#pragma once
// The script commands of the game's rules families. Each family keeps its
// handlers in its own file (play/scripts/<Family>Commands.cpp, or beside
// its rules) and exports its rows; AddPlayCommands lists the families and
// adds their rows to a context's command table.
#include <span>

#include "scripting/CommandTable.h"

class CGame;
class ScriptContext;

void AddPlayCommands(CommandTable& table);

// The families' rows.
std::span<const GameCommandRow> PlugInCommandRows();  // PICMD
std::span<const GameCommandRow> PartyCommandRows();  // Move, Pass, Win, Look, View, PartyIterator, Party
std::span<const GameCommandRow> SpellCommandRows();  // GiveCSpells, GiveCSpellsEx, CheckSPCost
// GivePCMB, GivePointCM, RemovePointCM, GivePCRes, PCRes
std::span<const GameCommandRow> ModifierCommandRows();

// The game a script of the running game belongs to. Only contexts bound by
// CGameScripts carry the play rows, so every handler listed here may ask.
CGame& ScriptGame(ScriptContext& context);
