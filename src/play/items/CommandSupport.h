#pragma once
// Small pieces the item commands share.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "play/commands/CommandResult.h"
#include "world/QMap.h"

class CGame;
struct ItemDef;

// An internal error line, then the prompt; the command failed (the
// controller reports that after the prompt).
CommandResult ItemError(CGame& game, const char* text);
// A definition's name ("" without one).
const char* ItemName(const ItemDef* def);
// A count typed on one line; false for an empty answer or one without a
// number.
bool TypedCount(int32_t* out);
// Several objects on a cell: they are listed numbered from 1, each by its
// label (the text pause off), and "Which? " reads the choice. The object
// chosen, or null for no valid answer.
const QEntry* ChooseCellObject(CGame& game, const std::vector<QEntry>& found,
                               const std::function<std::string(const QEntry&)>& label);
