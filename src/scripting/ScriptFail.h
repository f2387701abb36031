#pragma once
// How a game command fails. Every handler of every family reports a failure
// through these and returns their false: the run ends with ResultState
// ERROR and the line number of the failing command.
#include "text/Output.h"

class ScriptEngine;

// "SCRIPT ERROR (<command>): <what went wrong>", then GameFail. `command` is
// the command's word, with the option the failure belongs to after a space
// ("Pos -CHECKMAPOBJ"); `format` is printf-style. Returns false.
bool Fail(ScriptEngine& engine, const char* command, const char* format, ...) KORVA_PRINTF(3, 4);
// "SCRIPT ERROR (<command>): Invalid option: <word>", then GameFail.
bool FailInvalidOption(ScriptEngine& engine, const char* command, const char* word);
// The end of a failure after the command's own message (an argument
// underrun, or a line not in the "SCRIPT ERROR (...)" form): ResultState
// ERROR, the line message "SCRIPT ERROR: Line %d"; returns false.
bool GameFail(ScriptEngine& engine);
// "SCRIPT ERROR (<command>): Argument underrun" or, with an option,
// "SCRIPT ERROR (<command> <option>): Argument underrun".
void PrintUnderrun(const char* command, const char* option);
