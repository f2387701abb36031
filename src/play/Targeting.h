#pragma once
// The target cursor of ranged attacks on the overhead view, and the attack
// on the chosen cell. The cursor starts at an offset from the party's view
// cell (the locked cell while the screen is locked), moves with the arrow
// keys within the view, returns with Space, and is accepted with Enter
// while it lies within the range and in sight; Escape cancels. Each key's
// word completes the "CMD: " prompt it was typed on, and a "DIST: n" line
// follows. The cell chosen last is the game's remembered target
// (CGame::targetX, targetY): kept across a cancel, reset at every map start,
// shared with the scripts' SelectTarget.
//
// Operations return 1 for success and 0 for failure.
class CGame;

// Offsets in and out (relative to the party's view cell); *cancelled is 1
// when the player cancelled, the map is not drawn or the game is quitting.
int SelectRangedTarget(CGame& game, int* offsetX, int* offsetY, int* cancelled, int range);
// The same from the remembered target; the chosen map position (not brought
// into the map) becomes the remembered target and goes to *x, *y.
int SelectTargetCell(CGame& game, int* x, int* y, int* cancelled, int range);
// Picks a cell within the active character's range and attacks it with the
// missile shown and the ranged sounds (10 miss, 11 hit). `word` (null:
// "ATTACK") names the command. 0 failure, 1 nothing attacked (the prompt is
// shown, no turn passes), else the party attack's result.
int TargetedAttack(CGame& game, const char* word);
// The same attack for a command: 1 nothing attacked (no turn passes; the
// prompt is left to the command loop).
int TargetedAttackStep(CGame& game, const char* word);
// The attack command uses the cursor: the map allows ranged attacks and the
// active character's range is above 1.
bool RangedAttackAllowed(const CGame& game);
