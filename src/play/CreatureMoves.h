#pragma once
// Creature movement as the creature turn uses it: the step the current
// movement rule picks toward a goal, and the small map helpers the turn and
// the movement rules share. One step onto a cell (NPCMove), the movement
// rules themselves and wandering are declared in play/CreatureTurns.h.
class CGame;
struct CreatureObject;

// A true modulo: the result is always 0..n-1.
inline int Mod(int v, int n) {
  const int r = v % n;
  return r < 0 ? r + n : r;
}

// Brings a cell outside the map back across a wrapping border (per axis,
// whatever the distance); false when the cell stays outside.
bool WrapCell(const CGame& game, int& x, int& y);

// Whether creatures may step diagonally this turn.
bool DiagonalAllowed(const CGame& game);

// A fault of one creature, printed once a turn however often it comes up.
void ReportOnce(CGame& game, const CreatureObject& n, const char* what, int value);

// One step toward the goal by the current movement rule, given the step
// direction (sx, sy) and the distances (adx, ady): 0 error, 1 no step,
// 2 stepped.
int MoveByRule(CGame& game, CreatureObject& n, int sx, int sy, int adx, int ady);
