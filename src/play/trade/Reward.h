#pragma once
// Rewards: what stores, gifts and offers hand to the active character.
#include "play/trade/StoreTables.h"

class CGame;

// ITEM gives the items (what cannot be carried goes to the ground), XHP
// adds hit points beyond the maximum, VEHICLE puts the character aboard a
// new vehicle (one aboard already is set down on the party's cell; when
// either cannot be done nothing is given), FLAG sets the flag to 1, ATTRIB
// changes an attribute; kind 0 gives nothing. 1 success, 0 failure.
int ApplyReward(CGame& game, const Reward& reward);
