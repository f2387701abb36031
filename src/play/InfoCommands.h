#pragma once
// The information and screen keys of play that cost no turn: Z and
// Control+Z (sheets), Tab (debug movement), F8 and Control+F8 (screen
// locking), "=" and "-" (animation frame), and the describe keys F5, F6,
// F7 and Control+F7 (play/describe).
#include "play/IScreens.h"
#include "play/commands/CommandResult.h"

class CGame;

// Runs the command of `key` when it is one of these keys (`ctrl`: Control
// held) and sets *handled; returns what the command did.
CommandResult InfoCommandKey(CGame& game, IScreens& ui, int key, bool ctrl, bool* handled);
