#pragma once
// A character's values that follow from its class, race and gender and its
// attributes: the derived values of a new character, the level increase by
// experience, an attribute changed during play, and the recalculation
// repair.
#include <cstdint>

class CGame;
struct PCRecord;
struct ClassRecord;

// Spell points from an attribute: p% of INTEL. (attribute 1) or WISDOM (2);
// a percentage of 0 counts as 100; other attributes give none.
int SpellPointsFor(const PCRecord& r, int spAttrib, int percent);
// The derived values of a new character from its class, race and gender.
bool CreateCharSetSecStats(CGame& game, PCRecord& r);
// The limits of the base combat values of a new character.
void LimitBaseValues(PCRecord& r);
// At most one level per call; 1 when the check could be made, 0 for a
// class without levels. The party form names the member.
int CheckLevelUp(CGame& game, PCRecord& r, bool partyForm);
// Attribute a (0 STRENGTH .. 5 CHARISMA) of the active character changes by d.
bool AdjustAttrib(CGame& game, int a, int d);
// Recomputes the active character's base values from its attributes and
// the levels that gave each gain.
bool ResetAttribVals(CGame& game);
// How many of the levels 2 to `level` gave a gain of period `period`
// (0: every level).
int LevelsWithGain(int level, int period);
// The carrying capacity from STRENGTH and STAMINA.
uint32_t CarryingCapacity(const CGame& game, const PCRecord& r);
