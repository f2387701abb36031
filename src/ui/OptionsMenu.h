#pragma once
// The options menu of play (F2) with its advanced and bug-fix pages, the
// casting-mode switch and the known-spell reordering.
#include "play/IScreens.h"
#include "play/commands/CommandResult.h"

class CGame;

// Shows the menu and runs one choice. Returns what the chosen command did;
// the command loop shows the prompt after it.
CommandResult ShowOptionsMenu(CGame& game, IScreens& ui);
CommandResult ShowAdvancedOptions(CGame& game, IScreens& ui);
CommandResult ShowBugFixOptions(CGame& game);
// Repairs 1 to 4 of saved games damaged by earlier versions; Failed for
// another number.
CommandResult ApplyBugFix(CGame& game, int number);
CommandResult SwitchCastingMode(CGame& game);
CommandResult ReorderKnownSpellList(CGame& game);
// A verbosity answer: exactly 1 to 4 after optional blanks, else 0.
int ParseVerbosity(const char* text);
