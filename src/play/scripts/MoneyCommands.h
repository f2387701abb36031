#pragma once
// The script commands of one family, money, stored values and the inventory menu: Pay, SelectAmount, CheckStoredValue,
// AdjustStoredValue, InventorySelect.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> MoneyCommandRows();
