#pragma once
// Objects that trigger when the party stands on them at a trigger check
// (after a move, on arrival, when a script asks): a creature whose map entry
// names a trigger script (TRIGGER:) runs that script; a location whose map
// entry is marked AUTOUSE is used as by the Enter command.
class CGame;

// The object on top of the party's cell (x, y) fires. False when its run
// or its use failed (the failure is reported).
bool CheckObjectTriggersAt(CGame& game, int x, int y);
