// The first pass shared by the commands that make frames, tiles and sounds.
#include "play/scripts/CreateOptions.h"

// -REPLACE and -NOREV are always taken. -COPY and -LOAD count only when their bit is in words;
// otherwise they fall through to the command's own rows and are unknown unless listed there.
bool ReadCreateOptions(ArgCursor& args, ScriptEngine& engine, unsigned words, std::span<const CreateOptionRow> own,
                       CreateOptions* opt) {
  while (args.More()) {
    const std::string w = args.Next()->text;
    const char* o = w.c_str();
    if (w == "-REPLACE") {
      opt->replace = true;
    } else if (w == "-NOREV") {
      opt->noRev = true;
    } else if ((words & CreateCopy) && w == "-COPY") {
      const ScriptArg* a = args.Next(o);
      if (!a) return GameFail(engine);
      opt->hasCopy = true;
      // With -COPY PC, copy still gets the argument's number.
      opt->copyPC = a->text == "PC";
      opt->copy = a->number;
    } else if ((words & CreateLoad) && w == "-LOAD") {
      const ScriptArg* a = args.Next(o);
      if (!a) return GameFail(engine);
      opt->load = a->text;
    } else {
      const CreateOptionRow* row = nullptr;
      // If a word is listed twice, the last row wins.
      for (const CreateOptionRow& r : own)
        if (w == r.word) row = &r;
      if (!row) return FailInvalidOption(engine, args.Command(), o);
      // A count row reads exactly one integer. A toNextOption row needs at least its values and
      // then skips to the next '-' word. Any other row skips exactly its values.
      if (row->count) {
        if (!args.NextInt(row->count, o)) return GameFail(engine);
      } else if (!args.Need(row->values, o)) {
        return GameFail(engine);
      } else if (row->toNextOption) {
        SkipValues(args);
      } else {
        for (int i = 0; i < row->values; ++i) args.Next();
      }
    }
  }
  return true;
}
