#pragma once
// Moving the player: steps, map borders, collision shifts, the debug move,
// passing and jumping, and whether a cell may be entered.
#include "play/commands/CommandResult.h"

class CGame;

int MovePlayer(CGame& game, int dx, int dy);  // 0 error, 1 done, 2 moved, 3 blocked
// The same step for a command: a handled move (1) leaves what follows in
// `outcome` instead of ending the turn or prompting.
int MovePlayerStep(CGame& game, int dx, int dy, CommandResult& outcome);
// Crossing side `side` (0 north .. 3 west) to the target (x, y), which
// the wrapping border types change. 0 error, 1 handled, 2 go on.
int BorderMove(CGame& game, int& x, int& y, int side, bool interactive);
// The same crossing with what follows a handled move (1) in `outcome`.
int BorderStep(CGame& game, int& x, int& y, int side, bool interactive, CommandResult& outcome);
int CollisionShift(CGame& game, int& x, int& y, int type);
int BorderCollisionShift(CGame& game, int& x, int& y, int type, int side);
// Brings the player's arrival cell inside the new map after a border move.
int ClampArrival(CGame& game, int side);
// The overhead step in one direction (`word` is the echoed direction), and
// the first-person turn.
CommandResult OverheadMove(CGame& game, int dx, int dy, const char* word);
CommandResult FirstPersonTurn(CGame& game, int delta);
CommandResult DebugMove(CGame& game, int dx, int dy);
CommandResult PassCommand(CGame& game);
// Passing for callers outside the command loop: ends the turn itself.
int Pass(CGame& game);
CommandResult Jump(CGame& game);

// True when the current member may not enter the cell (objects, then terrain).
bool CellBlocked(const CGame& game, int x, int y);
// The same for capability `cap`, without the members of a split party.
bool CellBlockedFor(const CGame& game, int x, int y, int cap);
bool CheckTerrainFor(const CGame& game, int terrain);
bool CheckTerrainForCap(const CGame& game, int terrain, int cap);
