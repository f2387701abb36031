#pragma once
// The Sound Set Player of the special options menu: plays the sounds of a
// scenario's sound set by ID in the chosen mode (authors check their
// SSET.dat and wave files with it). Starts with scenario 1's set. Returns 1.
int UISoundSetPlayer();
