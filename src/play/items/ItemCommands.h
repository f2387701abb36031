#pragma once
// The player's item commands. Each says what it did: a command that did
// something took the turn (on a zoom-fight map Ready, Ignite, Negate and
// Use cost no turn), a cancelled or refused one none.
#include "play/commands/CommandResult.h"

class CGame;
struct ItemObject;

CommandResult GetCommand(CGame& game);          // G
CommandResult DropCommand(CGame& game);         // Control+D
CommandResult ReadyCommand(CGame& game);        // R
CommandResult WearCommand(CGame& game);         // W
// Control+U: mode 0 asks ("USE-": I inventory, V vehicle, else a
// direction), 1 the inventory, 2 the vehicle.
CommandResult UseCommand(CGame& game, int mode);
CommandResult UnlockCommand(CGame& game);       // U, overhead: asks the direction
CommandResult UnlockAheadCommand(CGame& game);  // U, first person: the cell ahead
CommandResult IgniteCommand(CGame& game);       // I
CommandResult NegateCommand(CGame& game);       // N
// V: opens the view map (Done; the prompt follows when it is left).
CommandResult ViewCommand(CGame& game);
// After the view map was left with a key other than the scrolling ones:
// the end of View, the turn (or in debug moves only the prompt).
int ViewMapLeft(CGame& game);

// Shared by the commands.
// The guardian group of an item or vehicle is alerted and, unless it is the
// map's no-reputation group, the player's reputation drops by 1.
void AlertGuardians(CGame& game, int group);
// True on a map whose fights are fought on zoom maps: Ready, Ignite,
// Negate and Use cost no turn there.
bool ZoomFightMap(const CGame& game);
// The end of a command that acted: the turn, or on a zoom-fight map the
// redraw and the death check (no turn).
CommandResult FinishItemAction(CGame& game);
// The map item's name for messages.
const char* MapItemName(const ItemObject& item);
