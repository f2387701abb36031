#pragma once
// The script commands of the game's rules families. Each family keeps its
// handlers in play/scripts/<Family>Commands.cpp and declares its rows in
// play/scripts/<Family>Commands.h; AddPlayCommands lists the families and
// adds their rows to a context's command table.
#include "scripting/CommandTable.h"

class CGame;
class ScriptContext;

void AddPlayCommands(CommandTable& table);

// The game a script of the running game belongs to. Only contexts bound by
// CGameScripts carry the play rows, so every handler listed here may ask.
CGame& ScriptGame(ScriptContext& context);
