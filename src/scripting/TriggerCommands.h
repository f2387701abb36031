#pragma once
// The script commands of one family: the current map's triggers
// (CheckTriggerDone, RemoveTrigger, SetTrigger, CheckTriggers,
// PlaceTriggers, Trigger).
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> TriggerCommandRows();
