#pragma once
// Key scripts: the text that drives a headless run (--keys, --keys-file) and
// that --record writes. Tokens are separated by white space:
//   a-z A-Z 0-9 and US-keyboard punctuation   one key press (A = Shift+a, ? = Shift+/)
//   "text"                                    each character typed ( \" and \\ inside )
//   <Enter> <Esc> <Space> <Tab> <Backspace> <Up> <Down> <Left> <Right> <PgUp> <PgDn>
//   <Home> <End> <Insert> <Delete> <F1>..<F12> <KP0>..<KP9> <KP*> <KP+> <KP-> <KP.>
//   <KP/> <vk:N>                              named keys; <x> is the key of character x
//   <C-x> <S-x> <C-S-x>                       with Control and/or Shift held
//   <wait:MS>                                 let MS milliseconds pass
//   <close>                                   close the window
//   <shot:FILE.png> <dump:FILE>               screenshot / text dump at this point
//   <seed:N>                                  random seed (only as the first token)
// A lone '<' followed by white space or the end is the '<' key.
#include <cstdint>
#include <string>
#include <vector>

struct KeyScriptEvent {
  enum class Kind { Key, Wait, Close, Shot, Dump, Seed };
  Kind kind = Kind::Key;
  int key = 0;  // key code (keys::...)
  bool shift = false;
  bool control = false;
  uint32_t value = 0;  // Wait: milliseconds; Seed: the seed
  std::string file;    // Shot, Dump

  bool operator==(const KeyScriptEvent&) const = default;
};

// A parsed script, held compactly: a key press takes two bytes (its key code
// and its modifiers), a wait or seed five, a shot or dump five and its file
// name; typed text is never expanded into event records ahead of time, so a
// script holds at most about twice the memory of its text.
class KeyScript {
 public:
  void Add(const KeyScriptEvent& e);
  void Append(const KeyScript& more);
  void Clear();
  void Reserve(size_t bytes);
  bool Empty() const { return data_.empty(); }
  // The number of events.
  size_t Size() const { return count_; }
  // The event at byte position `cursor` (0 is the first), which moves on to
  // the next one; false at the end.
  bool Next(size_t& cursor, KeyScriptEvent& out) const;
  bool AtEnd(size_t cursor) const { return cursor >= data_.size(); }
  // Every event (tests and small scripts).
  std::vector<KeyScriptEvent> Events() const;
  // The bytes the script holds.
  size_t Bytes() const { return data_.capacity(); }

 private:
  std::string data_;
  size_t count_ = 0;
};

// Parses a whole script. On a malformed token returns false, leaves `script`
// with the tokens before it and sets `error` to an "ERROR (ParseKeyScript): ..." line.
bool ParseKeyScript(const std::string& text, KeyScript& script, std::string& error);
// The same into a list of events (tests and small scripts).
bool ParseKeyScript(const std::string& text, std::vector<KeyScriptEvent>& events,
                    std::string& error);

// The seed of a script that begins with <seed:N>; false when it does not.
bool KeyScriptSeed(const std::string& text, uint32_t& seed);
// Digits only (at most 10) forming a value that fits in 32 bits.
bool ParseDecimal32(const std::string& text, uint32_t& out);

// The character message a key press produces on a US keyboard, or -1 when it
// produces none: printable characters (shifted as Shift gives them), Enter 13,
// Escape 27, Backspace 8, Tab 9, Space 32, Control+letter 1-26, keypad digits
// and operators. Arrows, function keys, Insert/Delete etc. give none.
int KeyCharacter(int key, bool shift, bool control);

// The key and Shift state that type character c on a US keyboard; false when
// no key types it.
bool KeyForCharacter(char c, int& key, bool& shift);

// The script token for one key press (the inverse of the parser), e.g. "a",
// "A", "?", "<C-v>", "<S-F12>", "<Enter>".
std::string KeyToken(int key, bool shift, bool control);
