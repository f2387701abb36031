#pragma once
// The script commands of one family, light, darkness, visibility, wind, the view and redrawing: SetLightSource,
// SetDarkness, CheckDarkness, CheckVis, SetWind, SetWindCount, SetView, SetRedraw, NeedRedraw, TurnResults.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> WorldSettingCommandRows();
