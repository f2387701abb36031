#pragma once
// The show-object-state command: the creatures of a category on the
// visible overhead map are marked with a dotted pattern in the category's
// colours until a key is pressed.
#include <cstdint>

#include "play/commands/CommandResult.h"

class CGame;
struct CreatureObject;

enum ObjectStateCategory : uint8_t {
  StateCatCreatures = 1, StateCatNotMet, StateCatNotAttacking, StateCatWounded, StateCatDisabled, StateCatDelayed,
  StateCatAllies
};

// The colour code (0 none) of a creature, or of a party member's body
// (`member`), for a category.
int ObjectStateCode(int category, const CreatureObject& subject, bool member);
// Marks the category's creatures on the view, waits for a key, redraws.
int ShowGObjectState(CGame& game, int category);
// Enter (the kept category) and Control+Enter (asks for one). No turn passes.
CommandResult ShowObjectStateCommand(CGame& game, bool select);
