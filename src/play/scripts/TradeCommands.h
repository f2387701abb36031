#pragma once
// The script commands of one family, treasure, buying and cargo: Treasure, Buy, GiveCargo, SelectCargo,
// SellSelectedCargo, CheckVehicle.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> TradeCommandRows();
