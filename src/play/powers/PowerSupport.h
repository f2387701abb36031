#pragma once
// Pieces shared by the power rules of the party and of creatures: names,
// saving throws with their debug line, the effect drawn at a cell, and the
// power message of a data file shown with its one number.
#include <string>

class CGame;
struct Fighter;
struct PowerDef;

const char* PowerName(const PowerDef& power);
// A save of the target against the power's difficulty: -1 when the roll
// failed (a power failure), 0 a failed save, 1 the target evades.
int PowerSave(CGame& game, const PowerDef& power, int defaultType, const Fighter& target, const char* what,
              int difficulty);
// The power's effect (or another FX pair) at a map cell; nothing for 0 0.
void PowerFX(CGame& game, int kind, int sound, int x, int y);
void PlayBlip(CGame& game);
// A message of a data file with its one number: the first "%d" (or "%i",
// "%u") takes the number, "%%" is a percent sign, and any other "%" stands
// as written, so no text of a file is ever used as a format.
std::string PowerMessageText(const std::string& text, int number);
// The low byte of the duration: turns of paralysis and stun.
int PowerTurns(const PowerDef& power);
