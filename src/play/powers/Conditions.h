#pragma once
// Conditions that powers leave on a creature or a party member's body and
// that the turn cycle runs each turn.
class CGame;
struct CreatureObject;

// The damage of one poison tick (the poisoning power's dice times the
// scenario's poison multiplier), with its message.
void PoisonDamage(CGame& game, CreatureObject& x, bool isPC);
// One turn of sleep: a save against the power that caused it wakes the
// sleeper; after 64 turns it wakes anyway.
void SleepTurn(CGame& game, CreatureObject& x, bool isPC);
