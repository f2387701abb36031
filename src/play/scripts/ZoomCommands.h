#pragma once
// The script commands of one family, zoom fights: CheckZoom, CheckZM, InitZMEnemies, ExitZM, CreateZMEnemies, VerifyRE,
// CheckExitMapBuffer, EnterZM, SetZMRetreat.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> ZoomCommandRows();
