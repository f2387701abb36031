#pragma once
// Changing a character's attributes after creation (rewards, scripts) and
// the values that follow from them.
class CGame;
struct PCRecord;

// Attributes by number: 0 STRENGTH, 1 AGILITY, 2 STAMINA, 3 INTEL.,
// 4 WISDOM, 5 CHARISMA.
// Changes attribute a of the active character by d (it stays at 1 or
// more) with the values derived from it; false after an error line (an
// unknown attribute, or a derived change against the sign of d, which
// changes nothing).
bool AdjustAttrib(CGame& game, int a, int d);
// The vehicle armour class of a character in a vehicle: (INTEL. +
// AGILITY) / 2 + the vehicle's armour class + PCATTRIBMOD.
void RecomputeVehicleAc(const CGame& game, PCRecord& member);
