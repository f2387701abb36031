#pragma once
// The character sheets: Z (the full-screen sheet in the scenario's style)
// and Control+Z (the detailed list on the main display).
#include <string>

#include "play/IScreens.h"
#include "play/commands/CommandResult.h"

class CGame;
class TextDisplay;
struct PCRecord;

// Z: style 0 classic, 1 detailed (the scenario's STATS value); no prompt
// follows the sheet.
CommandResult Stats(CGame& game, IScreens& ui);
// The full-screen sheet of `member` until a key closes it; 0 on an internal
// error.
int StatsFullScreen(CGame& game, IScreens& ui, int style, PCRecord* member);
// Control+Z: the list on the main display; the prompt follows.
CommandResult DetailedStats(CGame& game, const PCRecord* member = nullptr);

// The sheet texts, written on the current output; `display` (may be null)
// is the display that output goes to, for the columns.
void WriteClassicSheet(const CGame& game, const PCRecord& member, TextDisplay* display);
void WriteDetailedSheet(const CGame& game, const PCRecord& member, TextDisplay* display);
// The condition words of a member (" GOOD", " DEAD ", " POISONED " ...).
std::string ConditionWords(const PCRecord& member);
