#pragma once
// Small pieces the item commands share.
#include <cstdint>

class CGame;
struct ItemDef;

// The prompt after a command that cost no turn; result 1.
int ItemPrompt(CGame& game);
// A refusal line, then the prompt; result 1.
int ItemRefusal(CGame& game, const char* text);
// A definition's name ("" without one).
const char* ItemName(const ItemDef* def);
// A count typed on one line; false for an empty answer or one without a
// number.
bool TypedCount(int32_t* out);
