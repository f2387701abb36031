#pragma once
// The script commands of the item family (items, money and stored values,
// the character's values) and what their files share.
#include <cstdint>
#include <initializer_list>
#include <string>


class CGame;
class ScriptContext;
class ScriptEngine;
struct ScriptLine;
struct CreatureObject;
struct ObjectRef;

// InventorySelect: a menu built from the command's own records.
bool InventorySelectCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line);

// A stored value: a signed 32-bit number in four flags of the active
// character, least significant byte in flag n. False when a flag is
// missing.
bool GetStoredValue(ScriptContext& game, int flag, int32_t* out);
bool SetStoredValue(ScriptContext& game, int flag, int32_t value);
// A text from a script with "%d" places filled from `values` in order
// ("%%" is a percent sign; anything else after "%" is written as it is):
// script texts are never used as formats.
std::string FillNumbers(const char* text, std::initializer_list<long long> values);
// The creature a reference names on the current map; null when gone.
CreatureObject* ReferencedCreature(CGame& game, const ObjectRef& ref);
// round(q / F) and round(F * q) with the active character's price factor,
// saturated to 32 bits.
int32_t SellQuantity(ScriptContext& game, int64_t q);
int32_t BuyQuantity(ScriptContext& game, int64_t q);
// Saturating helpers for quantities from scripts.
int32_t Clamp32(int64_t v);
