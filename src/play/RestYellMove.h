#pragma once
// Three commands that deal with others around the party: Rest (Control+R,
// on maps whose fights are fought on zoom maps), Yell (Y) and MoveNPC
// (Control+M: ask a creature to step aside).
#include "play/commands/CommandResult.h"

class CGame;

CommandResult RestCommand(CGame& game);
CommandResult YellCommand(CGame& game);
CommandResult MoveNPCCommand(CGame& game);
