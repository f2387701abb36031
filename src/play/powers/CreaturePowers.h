#pragma once
// Creatures' special powers in the creature turn.
class CGame;
struct CreatureDef;
struct CreatureObject;
struct PowerDef;

// The power a creature definition uses: the effect of its special power
// effect, else its own power record (a CIRCLE stands for the power it
// spreads); none without.
const PowerDef* CreatureSpecialPower(const CGame& game, const CreatureDef& def);
// Creature N tries its special power on the target (a creature, or none for
// the active character at (tx, ty)) at cell distance `distance`: -1 when
// the power is not used (go on with the attacks), else the turn's result
// (0 error, 1 stop the creature loop, 2 done).
int UseCreaturePower(CGame& game, CreatureObject& n, CreatureObject* targetCreature, int tx, int ty, int distance);
