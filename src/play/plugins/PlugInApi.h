#pragma once
// The state behind the functions the engine exports to plug-ins
// (plugins/korva_plugin.h): the game they act on (none: they do nothing) and
// the script context they run script commands in (that game's interpreter).
class CGame;
class ScriptContext;

CGame* APIGame();
void SetAPIGame(CGame* game);
ScriptContext* APIScripts();
// Called when a game goes away: the exported functions no longer reach it,
// and what its plug-ins' script commands left is forgotten.
void ReleaseAPIGame(const CGame* game);
