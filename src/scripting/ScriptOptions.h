#pragma once
// Option words of game commands. An option word starts with '-' ("-TAG");
// the values it takes follow it. A command lists its options in a table,
// one row per word with the step that reads the word's values and acts,
// and reads the line with ReadOptions: adding an option is one row (and,
// unless it only sets a flag or reads a number, one function).
//
//   struct PosRun { ScriptEngine& engine; int32_t tag = 0; bool negate = false; ... };
//   const OptionRow<PosRun> posOptions[] = {
//       {"-TAG", ReadsNumber<&PosRun::tag>},
//       {"-NOT", SetsFlag<&PosRun::negate>},
//       {"-ALTERTILE", AlterTile},
//   };
//   if (!ReadOptions(args, run, posOptions)) return false;
//
// A run (the command's state while its options are read) has a member
// `ScriptEngine& engine`: the reader and the common steps fail through it.
#include <cstdint>
#include <span>
#include <string>

#include "scripting/ScriptArgs.h"
#include "scripting/ScriptFail.h"

// What makes an argument an option word. Most commands take every word
// that starts with '-' (Dash); those whose values may be negative numbers
// take only '-' followed by a letter (DashLetter), so "-3" stays a value.
enum class OptionForm : uint8_t { Dash, DashLetter };

bool IsOptionWord(const std::string& word, OptionForm form = OptionForm::Dash);
inline bool IsOptionWord(const ScriptArg& a, OptionForm form = OptionForm::Dash) { return IsOptionWord(a.text, form); }
// There is a next argument and it is a value, not an option word.
bool ValueFollows(const ArgCursor& args, OptionForm form = OptionForm::Dash);
// Steps over the values up to the next option word (or the end).
void SkipValues(ArgCursor& args, OptionForm form = OptionForm::Dash);

// One step of a command's option reading: reads the values of `word` from
// `args` and acts on the run. True goes on with the next word (a step that
// ends the reading early returns EndOptions(args)), false after the
// failure's messages (Fail or GameFail).
template <class Run>
using OptionStep = bool (*)(Run& run, ArgCursor& args, const std::string& word);

// Ends the reading of a command's options, a success: the words left are
// not read.
inline bool EndOptions(ArgCursor& args) {
  args.SkipRest();
  return true;
}

// One option of a command. Further fields (what a reference for script
// authors shows: the values' form and a one-line meaning) go after `step`
// with defaults, so the rows that do not give them stay as they are.
template <class Run>
struct OptionRow {
  const char* word;
  OptionStep<Run> step;
};

// The step of a word; none when no row has it.
template <class Run>
OptionStep<Run> FindOption(std::span<const OptionRow<Run>> rows, const std::string& word) {
  for (const OptionRow<Run>& row : rows)
    if (word == row.word) return row.step;
  return nullptr;
}

// Reads the rest of the line word by word: each word runs the step of its
// row. A word no row has runs `other` (the command's words that are not
// options, or a message of its own); without `other` it fails with
// "SCRIPT ERROR (<command>): Invalid option: <word>". False after a failure.
template <class Run, size_t N>
bool ReadOptions(ArgCursor& args, Run& run, const OptionRow<Run> (&rows)[N], OptionStep<Run> other = nullptr) {
  while (args.More()) {
    const std::string& word = args.Next()->text;
    OptionStep<Run> step = FindOption<Run>(rows, word);
    if (!step) step = other;
    if (!step) return FailInvalidOption(run.engine, args.Command(), word.c_str());
    if (!step(run, args, word)) return false;
  }
  return true;
}

// The common steps. SetsFlag<&Run::member>: the word alone sets a flag.
// ReadsNumber<&Run::member>: the word takes one number.
template <class Member>
struct OptionMember;
template <class Run, class T>
struct OptionMember<T Run::*> {
  using RunType = Run;
};

template <auto flag>
bool SetsFlag(typename OptionMember<decltype(flag)>::RunType& run, ArgCursor&, const std::string&) {
  run.*flag = true;
  return true;
}

template <auto number>
bool ReadsNumber(typename OptionMember<decltype(number)>::RunType& run, ArgCursor& args, const std::string& word) {
  return args.NextInt(&(run.*number), word.c_str()) || GameFail(run.engine);
}
