#pragma once
// Typed answers for the questions of the commands a benchmark runs: keys
// queued here are handed to the key input one per pump, as a player would
// type them.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/Keys.h"
#include "text/GetString.h"
#include "text/Output.h"

namespace bench {
inline std::deque<int>& Typed() {
  static std::deque<int> keys;
  return keys;
}
inline int PumpTyped() {
  CGetString* input = GetKeyInput();
  if (Typed().empty() || !input) return 1;
  const int c = Typed().front();
  Typed().pop_front();
  const int code = c == '\r' ? keys::Return : c;
  input->ProcessMessage(msg::KeyDown, uint64_t(code));
  input->ProcessMessage(msg::Char, uint64_t(c));
  return 1;
}
inline bool NotQuitting() { return false; }
// A line of text ended with Return.
inline void Type(const std::string& text) {
  for (char c : text) Typed().push_back(c);
  Typed().push_back('\r');
}
}  // namespace bench
