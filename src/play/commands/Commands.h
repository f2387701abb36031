#pragma once
// From a key to a player command in overhead play (mode 2) and first-person
// play (mode 3), the direction prompts and the refusals of a command.
#include "play/commands/CommandResult.h"

class CGame;

// Keys of overhead play (mode 2) and first-person play (mode 3).
int HandleOverheadKey(CGame& game, int key);
int HandleFirstPersonKey(CGame& game, int key);
int HandleKey(CGame& game, int key, bool firstPerson);
// Runs the command of a key-map command code and finishes it (the turn or
// the prompt).
int RunCode(CGame& game, int code, bool firstPerson);
// Runs the command of a key-map command code and says what it did.
CommandResult RunCommand(CGame& game, int code, bool firstPerson);
// A step in the direction `turn` quarters from the facing (first person).
CommandResult StepFacing(CGame& game, int turn, const char* word);
// Direction prompts: one key; 1 with the offsets, 0 cancelled (the
// refusal is printed).
int AskDirection(CGame& game, bool allowHere, int& dx, int& dy);
int AskRelativeDirection(CGame& game, int& dx, int& dy);
int Refuse(CGame& game, const char* text);  // prints the line and the prompt
int IllegalCommand(CGame& game);
// The same for commands that say what they did: the line, and no turn (the
// loop shows the prompt); nothing when the player may not act.
CommandResult Refused(const char* text);
CommandResult Illegal(CGame& game);
