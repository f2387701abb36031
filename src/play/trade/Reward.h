#pragma once
// Rewards: what stores, gifts and offers hand to the active character.
#include "play/trade/StoreTables.h"

class CGame;

// ITEM gives the items (what cannot be carried goes to the ground), XHP
// adds hit points beyond the maximum, FLAG sets the flag to 1, ATTRIB
// changes an attribute; kind 0 gives nothing. 1 success, 0 failure.
int ApplyReward(CGame& game, const Reward& reward);
