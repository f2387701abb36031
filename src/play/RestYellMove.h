#pragma once
// Three commands that deal with others around the party: Rest (Control+R,
// on maps whose fights are fought on zoom maps), Yell (Y) and MoveNPC
// (Control+M: ask a creature to step aside).
class CGame;

int RestCommand(CGame& game);
int YellCommand(CGame& game);
int MoveNPCCommand(CGame& game);
