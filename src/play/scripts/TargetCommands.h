#pragma once
// The script commands of one family, choosing targets and allies: SelectTarget, SelectTargetEx,
// SetAttackTargetCreature, DamageSelectedTarget, DoEffectSelectedTarget, SelectCreateAlly, CreateAlly.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> TargetCommandRows();
