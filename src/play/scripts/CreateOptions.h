#pragma once
// The first pass of the commands that make frames, tiles and sounds
// (CreateFrame, CreateTile, CreateSound, CreateVFrame, CreateVTile): what the
// new object is made from and how it goes into its set. The settings are
// stepped over here and read by the command's second pass, on the object
// once it is in the set.
#include <cstdint>
#include <span>
#include <string>

#include "scripting/ScriptArgs.h"
#include "scripting/ScriptOptions.h"

struct CreateOptions {
  bool replace = false, noRev = false, hasCopy = false;
  bool copyPC = false;  // -COPY PC: the player's own picture
  int32_t copy = 0;
  std::string load;
};

// Which of -COPY and -LOAD a command takes; every one takes -REPLACE and
// -NOREV.
enum CreateWords : unsigned { CreateCopy = 1, CreateLoad = 2 };

// An option of the command's own.
struct CreateOptionRow {
  const char* word;
  int values;                 // how many values follow it (at least, with toNextOption)
  int32_t* count = nullptr;   // a count: its one value is read into here
  bool toNextOption = false;  // its values run up to the next word starting with '-'
};

// Reads the options after the ID into *opt and the counts; false after the
// message of an unknown option or an underrun, and GameFail.
bool ReadCreateOptions(ArgCursor& args, ScriptEngine& engine, unsigned words, std::span<const CreateOptionRow> own,
                       CreateOptions* opt);
