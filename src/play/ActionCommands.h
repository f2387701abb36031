#pragma once
// The attack, talk and look commands of overhead and first-person play.
#include <string>

#include "play/commands/CommandResult.h"

class CGame;
struct CreatureObject;
struct QEntry;

CommandResult AttackCommand(CGame& game);       // A, overhead: asks the direction
CommandResult AttackAheadCommand(CGame& game);  // A, first person: the cell ahead
CommandResult TalkCommand(CGame& game);         // T, overhead
CommandResult LookCommand(CGame& game);         // Ctrl+L, overhead
CommandResult LookRelativeCommand(CGame& game); // Ctrl+L, first person
// The party's attack on a cell: 1 nothing happened (prompt shown), 2 the
// turn goes on.
int PartyAttackCell(CGame& game, int x, int y, bool animate);
// The same attack for a command: 1 nothing happened (no turn passes; the
// prompt is left to the command loop).
int PartyAttackStep(CGame& game, int x, int y, bool animate);
// The creature the party's attack on a cell hits: the creature on top of
// the cell unless it is protected from combat; null when none.
CreatureObject* PartyAttackTarget(CGame& game, int x, int y);
// What attacking a creature stirs up: its group (and the defenders), the
// party's reputation when it was peaceful, and the creature itself.
void AlertAttacked(CGame& game, CreatureObject& target);
// The cell at an offset from the player, brought back over wrapping
// borders; false when it lies outside the map.
bool CellAt(const CGame& game, int dx, int dy, int* x, int* y);
// Looks at a cell; no turn passes.
void LookAtCell(CGame& game, int x, int y);
// A creature's name as the player sees it (an NPC's own name once met, or
// when it does not hide it; else its definition's).
const char* CreatureName(const CreatureObject& c);
// The name of an object of a cell's stack as the look command shows it;
// empty when the object is gone.
std::string ObjectEntryName(const CGame& game, const QEntry& entry);
