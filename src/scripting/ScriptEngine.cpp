/*
 * Runs one script interpreter. Step walks the attached list slot by slot under a safety count and
 * a wait count; core commands (ids 1 to 22) run here through ExecuteLine, and every other line
 * goes back to the caller. Jumps set the next slot by tag, absolute or searched from the current
 * line. A lazily made keyword list maps typed words to tags, and the swappable ScriptIO hooks
 * supply the waits and input.
 */
#include "scripting/ScriptEngine.h"

#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "platform/Frame.h"
#include "text/Output.h"

namespace {
void SleepSync(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
// The order follows the ScriptIO fields. currentIO is a copy that tests may overwrite;
// ResetScriptInputOutput copies these back.
const ScriptIO defaultIO = {GetKey,    InputLine, AskYesNo, AskYesNoStrict, WaitAnyKey,
                            SleepSync, ASleep,    PumpWaitingMessages};
ScriptIO currentIO = defaultIO;

int LowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(static_cast<unsigned char>(a[i])) != LowerAscii(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

ScriptIO& ScriptInputOutput() { return currentIO; }
void ResetScriptInputOutput() { currentIO = defaultIO; }

uint8_t ParseScriptState(const char* word) {
  static const char* const words[] = {"NORM", "ERROR", "ABORT", "INC", "TRM", "RESTART", "END"};
  for (uint8_t i = 0; i < 7; ++i)
    if (std::strcmp(word, words[i]) == 0) return i;
  // Any other word is read as a number and kept in its low 8 bits.
  return static_cast<uint8_t>(ScriptArg(word).number);
}

bool ParseScriptType(const char* word, uint8_t* out) {
  static const char* const words[] = {"NONE", "CONV", "TRIGGER", "START", "EXIT", "USE", "LOOK", "RENC", "POWER"};
  for (uint8_t i = 0; i < 9; ++i)
    if (std::strcmp(word, words[i]) == 0) {
      *out = i;
      return true;
    }
  return false;
}

bool KeywordMatches(const std::string& keyword, const char* input) {
  size_t n = keyword.size();
  // A keyword "gre*" matches "Greet" and "GRE"; "gre" matches only "gre" in any case. A lone "*"
  // matches every input.
  const bool prefix = n > 0 && keyword[n - 1] == '*';
  if (prefix) --n;
  for (size_t i = 0; i < n; ++i) {
    if (input[i] == '\0') return false;
    if (LowerAscii(static_cast<unsigned char>(keyword[i])) != LowerAscii(static_cast<unsigned char>(input[i])))
      return false;
  }
  return prefix || input[n] == '\0';
}

void ScriptEngine::Reset() {
  script_ = nullptr;
  capacity_ = 0;
  nextIndex_ = currentIndex_ = 0;
  halted_ = false;
  safetyCount = 0;
  safetyLimit = DefaultSafetyLimit;
  waitCount = 0;
  keywords_.clear();
  keywords_.shrink_to_fit();
  prompt = "> ";
  unknownReply = "Huh?";
  resultState = previousState = StateNorm;
  pendingTag = 0;
}

void ScriptEngine::Attach(ScriptList* list) {
  script_ = list;
  if (!list) return;
  capacity_ = list->Capacity();
  // Only raises the limit. With capacity 250, a limit of 100 goes to 250 so one pass over every
  // slot fits; a higher limit stays.
  if (safetyLimit < capacity_) safetyLimit = capacity_;
}

ScriptLine* ScriptEngine::Step() {
  if (halted_) return nullptr;
  // A wait of 3 makes the next two steps return none (3 to 2, then 2 to 1); the third sees 1,
  // drops it to 0 and runs a line.
  if (waitCount != 0) {
    const int was = waitCount--;
    if (was != 1) return nullptr;
  }
  if (safetyCount < safetyLimit) {
    ++safetyCount;
    ScriptLine* line = script_ && nextIndex_ < capacity_ ? script_->At(nextIndex_) : nullptr;
    // No line at the next slot, or a slot past capacity, ends the run as a normal halt.
    if (!line) {
      halted_ = true;
      return nullptr;
    }
    currentIndex_ = nextIndex_++;
    return ExecuteLine(*line);
  }
  PrintLine("SCRIPT ERROR (Safety Mechanism): Reached safety value of %d", safetyLimit);
  halted_ = true;
  return nullptr;
}

ScriptLine* ScriptEngine::ExecuteLine(ScriptLine& line) {
  // Saved before the reset, so the outcome of the line before stays readable.
  previousState = resultState;
  resultState = StateNorm;
  if (line.command >= 1 && line.command <= 22) {
    RunCore(line);
    return nullptr;
  }
  return &line;
}

bool ScriptEngine::JumpToTag(uint16_t tag) {
  if (tag == 0) {
    halted_ = true;
    return true;
  }
  if (!script_) {
    pendingTag = tag;
    return true;
  }
  // A missing tag returns false and keeps nextIndex_, so the run continues from the line after.
  const int slot = script_->FindSlot(tag);
  if (slot < 0) return false;
  nextIndex_ = slot;
  return true;
}

bool ScriptEngine::JumpToText(const ScriptArg& tag) {
  if (tag.tagForm == ScriptArg::TagInvalid) return false;
  // Through JumpToTag, tag 0 still halts and a scriptless engine still stores the tag as pending.
  if (tag.tagId == 0 || !script_ || tag.tagForm == ScriptArg::TagAbsolute) return JumpToTag(tag.tagId);
  const int slot = tag.tagForm == ScriptArg::TagForward ? script_->FindForward(tag.tagId, currentIndex_)
                                                        : script_->FindBackward(tag.tagId, currentIndex_);
  if (slot < 0) return false;
  nextIndex_ = slot;
  return true;
}

ScriptLine* ScriptEngine::FindLine(uint16_t id) const { return script_ ? script_->FindLine(id) : nullptr; }

const ScriptArg* ScriptEngine::GetDefValue(uint16_t id, int index) const {
  const ScriptLine* line = FindLine(id);
  // Command 20 is the Def line; any other line with that ID, or an index out of range, gives none.
  if (!line || line->command != 20 || index < 0 || index >= line->ArgCount()) return nullptr;
  return &line->args[static_cast<size_t>(index)];
}

bool ScriptEngine::SetDefValue(uint16_t id, int index, std::string text) {
  ScriptLine* line = FindLine(id);
  if (!line || line->command != 20 || index < 0 || index >= line->ArgCount()) return false;
  line->args[static_cast<size_t>(index)].Set(std::move(text));
  return true;
}

bool ScriptEngine::InitKeywords(int capacity) {
  keywords_.clear();
  // The list is cleared first, so a refused or failed size leaves it empty.
  if (capacity < 1 || capacity > MaxKeywordCapacity) return false;
  try {
    keywords_.resize(static_cast<size_t>(capacity));
  } catch (const std::bad_alloc&) {
    keywords_.clear();
    return false;
  }
  return true;
}

bool ScriptEngine::AddKeyword(const std::string& word, uint16_t tag) {
  if (keywords_.empty() && !InitKeywords(DefaultKeywordCapacity)) {
    PrintLine("ERROR (AddKeyWord): Init failed");
    return false;
  }
  // Slots fill in order and are never freed singly, so all used slots precede the first free one.
  // An existing word in any case gets its tag replaced.
  for (Keyword& k : keywords_) {
    if (!k.used) {
      k.text = word;
      k.tag = tag;
      k.used = true;
      return true;
    }
    if (EqualNoCase(k.text, word)) {
      k.tag = tag;
      return true;
    }
  }
  PrintLine("ERROR (AddKeyWord): List full, could not add keyword");
  return false;
}

uint16_t ScriptEngine::MatchKeyword(const char* input) const {
  for (const Keyword& k : keywords_) {
    // Words are tried in the order added; the first match wins, and 0 means none.
    if (!k.used) break;
    if (KeywordMatches(k.text, input)) return k.tag;
  }
  return 0;
}

void ScriptEngine::CoreFail() {
  resultState = StateError;
  PrintLine("SCRIPT ERROR: Line %d", currentIndex_);
}
