#pragma once
// A game command: its handler and its row in the table of its family. Every
// command family (scripting/<Family>Commands.cpp for the interpreter's own,
// play/scripts/<Family>Commands.cpp for the game's) keeps its handlers in
// its own file and declares `std::span<const GameCommandRow>
// <Family>CommandRows()` in its own header; CommandTable adds the rows.
#include <cstdint>
#include <span>
#include <string_view>

class ScriptContext;
class ScriptEngine;
struct ScriptLine;

// Runs one game command: true lets the run go on, false after its failure
// messages (Fail, or GameFail after a message of its own).
using GameCommandHandler = bool (*)(ScriptContext& game, ScriptEngine& engine, ScriptLine& line);

// One command of a family. The dispatch reads only `id` and `run`; `form`
// (the command's arguments as a script writes them) and `meaning` (one line)
// are what the authors' format reference shows of it.
struct GameCommandRow {
  uint16_t id;
  GameCommandHandler run;
  std::string_view form = {};
  std::string_view meaning = {};
};

// The form of a command that takes no arguments.
inline constexpr std::string_view kNoArgs = "(no arguments)";

// What the authors' reference shows of one script command.
struct ScriptCommandDoc {
  uint16_t id;
  std::string_view form;
  std::string_view meaning;
};

// The commands the script engine runs itself (ids up to
// cmd::LastCoreCommand), and the words no command runs, described beside
// the engine's own switch.
std::span<const ScriptCommandDoc> CoreCommandDocs();
