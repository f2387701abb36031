/*
 * Classifies option words: under Dash any word starting with '-' counts, including "-" alone,
 * while DashLetter needs a letter next, so "-3" stays a value.
 */
#include "scripting/ScriptOptions.h"

#include <cctype>

bool IsOptionWord(const std::string& w, OptionForm form) {
  if (w.empty() || w[0] != '-') return false;
  return form == OptionForm::Dash || (w.size() > 1 && std::isalpha(static_cast<unsigned char>(w[1])));
}

bool ValueFollows(const ArgCursor& args, OptionForm form) {
  const ScriptArg* next = args.Peek();
  return next && !IsOptionWord(*next, form);
}

void SkipValues(ArgCursor& args, OptionForm form) {
  while (ValueFollows(args, form)) args.Next();
}
