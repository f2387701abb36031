#pragma once
// What the script families on creatures, combat and targeting share: the
// creature a command names, the amounts of damage and healing, and the hit
// effect of a script's damage.
#include <cstdint>
#include <string>

#include "scripting/ScriptRegisters.h"

class CGame;
class ScriptContext;
struct CreatureObject;

// A reference to the creature with that list ID on the current map.
ObjectRef CreatureRef(const CGame& game, uint16_t id);
// The creature a command names by list ID (0: the one CreatureValue refers
// to); null when there is none or it is off the map.
CreatureObject* ScriptCreature(CGame& game, ScriptContext& context, int id);
// Whether a creature's state is a retreat (retreating, fled or cornered).
bool RetreatState(int state);

// An amount of hit or spell points: dice "XdY" or "XdY+Z", "n%" of the
// maximum (at least 1), or a plain number. *dice tells which form it was.
int64_t RollAmount(const std::string& text, int maximum, bool* dice = nullptr);
// The points an amount gives back ("MAX", dice, "n%" or a number) to a
// value at `current` of `maximum`: up to the maximum unless `extra`, never
// beyond `limit`, and 0 when it gives nothing.
int64_t GainedPoints(const std::string& text, int current, int maximum, bool extra, int64_t limit);
// Dice "XdY" or "XdY+Z" only: false for any other text.
bool ParseDice(const std::string& text, int* count, int* sides, int* bonus);
bool RollDice(const std::string& text, int* result);

// How a script's damage shows: the hit effect at the cell with the hit
// sound, only the sound, the zoom vehicle's effect 1, or nothing.
enum class HitShow { Effect, SoundOnly, Vehicle, None };
void ShowScriptHit(CGame& game, HitShow show, int x, int y);

// The levels a caster's class bonuses count for: every level up to the
// limit (all levels when the limit is 0), and above it 1 plus one for each
// of the thresholds 2, 5, 9, 14, ... (each step one larger) the rest reaches.
int CasterBonusLevels(int level, int limit);
