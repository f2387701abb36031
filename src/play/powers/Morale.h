#pragma once
// CPCMorale: a character's morale, bonus points split into categories that
// every roll draws on a little. The store itself is in the character record
// (world/CharacterMods.h); these are its rules.
struct CPCMorale;
struct PCRecord;

// The most one roll takes, and the share of the total one roll takes (per cent).
inline constexpr int kMoraleUseMax = 5;
inline constexpr int kMoraleUsePercent = 10;

// Restores total = sum of the categories (taking an excess from the
// categories); 0 after the error line.
int MoraleUpdate(PCRecord* member);
// Adds points to a category (up to a cap when above 0): 0 after the error line.
int MoraleAdd(PCRecord* member, int category, int points, int cap);
// The morale part of a roll's bonus; the total drops by it.
int MoraleUse(PCRecord* member);
// "Morale: %d" and, above 0, the categories in parentheses.
void MoraleDisplay(const PCRecord& member);
void MoraleClear(PCRecord& member);
// The bonus of kind k (2 defence, 3 attack, 4 fortitude, 5 reflex, 6 will)
// for a roll: morale (not for defence) plus the point-counter modifiers of
// that kind, both used up as they are applied.
int RollBonus(PCRecord* member, int kind);
