#pragma once
// The script commands of one family, the active character's items: GiveItem, TakeItem, TakeItemEx, CheckItem,
// CCheckItem, AccumOfferItem, Ready, Wear, Get, UseContainer.
#include <span>

#include "scripting/GameCommands.h"

std::span<const GameCommandRow> ItemCommandRows();
