#pragma once
// The one list of every loader's keyword tables, file by file: the authors'
// format reference (korva-tool reference) is printed from it, and the
// keyword tests check every row of it.
#include <vector>

#include "data/KeywordTable.h"
#include "scripting/GameCommands.h"

std::vector<KeywordTableDocs> AllKeywordTables();

// Every script command's description, in the order of the command ids: the
// engine's own and those of every command family, interpreter and game.
std::vector<ScriptCommandDoc> AllScriptCommandDocs();
