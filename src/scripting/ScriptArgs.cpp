/*
 * Implements the shared command helpers: an argument cursor that reports underruns, jumps that
 * print their own "Invalid tag" line, a price factor from the world's attributes, Def-line lookups
 * for "$<id>" text, and condition tests over number ranges.
 */
#include "scripting/ScriptArgs.h"

#include <cstring>

#include "scripting/PriceRules.h"
#include "scripting/ScriptContext.h"
#include "text/Output.h"

const ScriptArg* ArgCursor::Next(const char* option) {
  if (!More()) {
    PrintUnderrun(command_, option);
    return nullptr;
  }
  return &line_.args[static_cast<size_t>(pos_++)];
}

bool ArgCursor::NextInt(int32_t* out, const char* option) {
  const ScriptArg* a = Next(option);
  if (!a) return false;
  *out = a->number;
  return true;
}

bool ArgCursor::Need(int k, const char* option) {
  if (Remaining() >= k) return true;
  PrintUnderrun(command_, option);
  return false;
}

bool JumpNumeric(ScriptEngine& engine, int32_t tag, const char* command) {
  // The tag is cut to 16 bits before the jump, and the message shows the cut value: 65537 becomes
  // 1.
  const uint16_t t = static_cast<uint16_t>(tag);
  if (engine.JumpToTag(t)) return true;
  PrintLine("SCRIPT ERROR (%s): Invalid tag %d", command, t);
  return false;
}

bool JumpText(ScriptEngine& engine, const ScriptArg& tag, const char* command) {
  if (engine.JumpToText(tag)) return true;
  PrintLine("SCRIPT ERROR (%s): Invalid tag %s", command, tag.c_str());
  return false;
}

float ActivePriceFactor(ScriptContext& game, bool hasModifier, int modifier) {
  // They start at 0, so a world that writes none of them still gives a defined factor.
  int intelligence = 0, charisma = 0, mod = 0;
  game.World().PriceAttributes(&intelligence, &charisma, &mod);
  return PriceFactor(intelligence, charisma, mod, hasModifier, modifier);
}

const char* DefArgumentText(const ScriptEngine& engine, const ScriptArg& arg) {
  const char* t = arg.c_str();
  // Only "$" followed by a digit is looked up; "$x" or "5" is returned unchanged.
  if (t[0] != '$' || t[1] < '0' || t[1] > '9') return t;
  const ScriptArg* value = engine.GetDefValue(ScriptArg(t + 1).tagId, 0);
  return value ? value->c_str() : t;
}

bool ParseCondition(const char* w, Condition* out) {
  static const struct {
    const char* word;
    Condition c;
  } table[] = {{"==", Condition::Eq}, {"!=", Condition::Ne}, {">", Condition::Gt},
               {"<", Condition::Lt},  {">=", Condition::Ge}, {"<=", Condition::Le}};
  for (const auto& e : table)
    if (std::strcmp(w, e.word) == 0) {
      *out = e.c;
      return true;
    }
  return false;
}

namespace {
// A signed decimal number at p; false without digits.
bool ReadNumber(const char*& p, int32_t* out) {
  const char* q = p;
  bool negative = false;
  // Consumes one sign, which must be followed by a digit; "-" alone fails and p is left where it
  // was.
  if (*q == '-' || *q == '+') negative = *q++ == '-';
  if (*q < '0' || *q > '9') return false;
  int64_t v = 0;
  for (; *q >= '0' && *q <= '9'; ++q)
    if (v < 0x80000000LL) v = v * 10 + (*q - '0');
  if (negative) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  *out = static_cast<int32_t>(v);
  p = q;
  return true;
}
}  // namespace

ValueRange ParseRange(const char* text) {
  ValueRange r;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (!ReadNumber(p, &r.lo)) return r;
  r.hi = r.lo;
  // A "-" after the first number starts the high end: "-5-10" gives lo -5, hi 10; "7-" or "7-x"
  // leaves hi at 7, and "9-3" is raised to 9-9 below.
  if (*p == '-') {
    ++p;
    int32_t hi = 0;
    if (ReadNumber(p, &hi)) r.hi = hi;
  }
  if (r.hi < r.lo) r.hi = r.lo;
  return r;
}

bool TestCondition(Condition c, int64_t v, const ValueRange& r) {
  switch (c) {
    case Condition::Eq: return v >= r.lo && v <= r.hi;
    case Condition::Ne: return v < r.lo || v > r.hi;
    // Gt and Ge compare with the top of the range, Lt and Le with the bottom: for 3-7, Ge holds
    // from 7 up and Le from 3 down.
    case Condition::Gt: return v > r.hi;
    case Condition::Lt: return v < r.lo;
    case Condition::Ge: return v >= r.hi;
    case Condition::Le: return v <= r.lo;
  }
  return false;
}
