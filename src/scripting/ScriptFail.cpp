/*
 * Prints game-command failures in the "SCRIPT ERROR (...)" form. Fail and FailInvalidOption print
 * their line, then hand over to GameFail, which sets ResultState to ERROR, prints the current slot
 * index and returns false so a handler can return the call directly. PrintUnderrun only prints.
 */
#include "scripting/ScriptFail.h"

#include <cstdarg>
#include <cstdio>

#include "scripting/ScriptEngine.h"

bool Fail(ScriptEngine& engine, const char* command, const char* format, ...) {
  // The whole line is cut to the output's format area anyway.
  char what[512];
  va_list args;
  va_start(args, format);
  // Text past 511 characters is cut off.
  std::vsnprintf(what, sizeof what, format, args);
  va_end(args);
  PrintLine("SCRIPT ERROR (%s): %s", command, what);
  return GameFail(engine);
}

bool FailInvalidOption(ScriptEngine& engine, const char* command, const char* word) {
  return Fail(engine, command, "Invalid option: %s", word);
}

bool GameFail(ScriptEngine& engine) {
  engine.resultState = StateError;
  PrintLine("SCRIPT ERROR: Line %d", engine.CurrentIndex());
  return false;
}

void PrintUnderrun(const char* command, const char* option) {
  if (option)
    PrintLine("SCRIPT ERROR (%s %s): Argument underrun", command, option);
  else
    PrintLine("SCRIPT ERROR (%s): Argument underrun", command);
}
