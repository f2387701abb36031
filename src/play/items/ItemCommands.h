#pragma once
// The player's item commands. Each returns 0 on an internal error and 1
// otherwise; a command that did something ends the turn (on a zoom-fight
// map Ready, Ignite, Negate and Use cost no turn), a cancelled or refused
// one shows the prompt.
class CGame;
struct ItemObject;

int GetCommand(CGame& game);          // G
int DropCommand(CGame& game);         // Control+D
int ReadyCommand(CGame& game);        // R
int WearCommand(CGame& game);         // W
// Control+U: mode 0 asks ("USE-": I inventory, V vehicle, else a
// direction), 1 the inventory, 2 the vehicle.
int UseCommand(CGame& game, int mode);
int UnlockCommand(CGame& game);       // U, overhead: asks the direction
int UnlockAheadCommand(CGame& game);  // U, first person: the cell ahead
int IgniteCommand(CGame& game);       // I
int NegateCommand(CGame& game);       // N
int ViewCommand(CGame& game);         // V
// After the view map was left with a key other than the scrolling ones.
int ViewMapLeft(CGame& game);

// Shared by the commands.
// The guardian group of an item or vehicle is alerted and, unless it is the
// map's no-reputation group, the player's reputation drops by 1.
void AlertGuardians(CGame& game, int group);
// True on a map whose fights are fought on zoom maps: Ready, Ignite,
// Negate and Use cost no turn there.
bool ZoomFightMap(const CGame& game);
// The end of a command that acted: the turn, or on a zoom-fight map the
// redraw, the death check and the prompt.
int FinishItemAction(CGame& game);
// The map item's name for messages.
const char* MapItemName(const ItemObject& item);
