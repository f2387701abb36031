/*
 * Converts between key-script text, a compact byte encoding of events, and key codes.
 * KeyScriptParser reads the text token by token and hands each event to KeyScript::Add, which
 * appends its bytes to data_. KeyScript::Next decodes one event at a cursor that the caller owns,
 * so any number of readers can walk one script. KeyCharacter, KeyForCharacter and KeyToken map
 * between key presses, the characters they type, and token text. KeyToken writes tokens that the
 * parser reads back as the same press.
 */
#include "platform/KeyScript.h"

#include <cctype>
#include <cstring>

#include "platform/Keys.h"

namespace {

// Names are matched without regard to case, so "enter", "ENTER" and "Enter" all read as Return.
struct NamedKey {
  const char* name;
  int key;
};

// The first name of a key is the one KeyToken writes.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", keys::Return},    {"Return", keys::Return},   {"Esc", keys::Escape},
    {"Escape", keys::Escape},   {"Space", keys::Space},     {"Tab", keys::Tab},
    {"Backspace", keys::Back},  {"BS", keys::Back},         {"Up", keys::Up},
    {"Down", keys::Down},       {"Left", keys::Left},       {"Right", keys::Right},
    {"PgUp", keys::PageUp},     {"PageUp", keys::PageUp},   {"PgDn", keys::PageDown},
    {"PageDown", keys::PageDown}, {"Home", keys::Home},     {"End", keys::End},
    {"Insert", keys::Insert},   {"Ins", keys::Insert},      {"Delete", keys::Delete},
    {"Del", keys::Delete},      {"Pause", keys::Pause},     {"F1", keys::F1},
    {"F2", keys::F2},           {"F3", keys::F3},           {"F4", keys::F4},
    {"F5", keys::F5},           {"F6", keys::F6},           {"F7", keys::F7},
    {"F8", keys::F8},           {"F9", keys::F9},           {"F10", keys::F10},
    {"F11", keys::F11},         {"F12", keys::F12},         {"KP0", keys::Num0},
    {"KP1", keys::Num0 + 1},    {"KP2", keys::Num0 + 2},    {"KP3", keys::Num0 + 3},
    {"KP4", keys::Num0 + 4},    {"KP5", keys::Num0 + 5},    {"KP6", keys::Num0 + 6},
    {"KP7", keys::Num0 + 7},    {"KP8", keys::Num0 + 8},    {"KP9", keys::Num0 + 9},
    {"KP*", keys::Multiply},    {"KP+", keys::Add},         {"KP-", keys::Subtract},
    {"KP.", keys::Decimal},     {"KP/", keys::Divide},
};

// Holds one key and the character it types without and with Shift. KeyCharacter reads the table
// forward and KeyForCharacter backward, so ':' parses as Semicolon with Shift.
struct PunctuationKey {
  int key;
  char plain;
  char shifted;
};

constexpr PunctuationKey kPunctuation[] = {
    {keys::Semicolon, ';', ':'}, {keys::Equals, '=', '+'},    {keys::Comma, ',', '<'},
    {keys::Minus, '-', '_'},     {keys::Period, '.', '>'},    {keys::Slash, '/', '?'},
    {keys::Backquote, '`', '~'}, {keys::LBracket, '[', '{'},  {keys::Backslash, '\\', '|'},
    {keys::RBracket, ']', '}'},  {keys::Quote, '\'', '"'},
};

// Indexed by digit: index 1 holds what '1' types with Shift, '!', and index 0 belongs to '0'.
constexpr const char* kShiftedDigits = ")!@#$%^&*(";

// Lengths are compared first. Each byte then goes through unsigned char, because tolower takes
// only values that fit unsigned char.
bool EqualsNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// These are the six characters that isspace accepts in the C locale, tested directly so the
// current locale has no effect.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

KeyScriptEvent KeyEvent(int key, bool shift, bool control) {
  KeyScriptEvent e;
  e.kind = KeyScriptEvent::Kind::Key;
  e.key = key;
  e.shift = shift;
  e.control = control;
  return e;
}

// Reads the name part of a key tag (after the modifiers) into a key press.
bool KeyFromName(const std::string& name, int& key, bool& shift) {
  // A one-character name is that character, so <C-a> is Control with the A key, and <S-1> is the 1
  // key with Shift.
  if (name.size() == 1) return KeyForCharacter(name[0], key, shift);
  for (const NamedKey& k : kNamedKeys) {
    if (EqualsNoCase(name, k.name)) {
      key = k.key;
      shift = false;
      return true;
    }
  }
  // Reads a raw code such as "vk:65". The range 1 to 254 is what KeyScript::Add can store in its
  // single key byte, and "vk:" alone is rejected by the length test.
  if (name.size() > 3 && EqualsNoCase(name.substr(0, 3), "vk:")) {
    uint32_t code = 0;
    if (!ParseDecimal32(name.substr(3), code) || code < 1 || code > 254) return false;
    key = static_cast<int>(code);
    shift = false;
    return true;
  }
  return false;
}

}  // namespace

// Gives the character message that a key press produces, or -1 when it produces none. Control with
// a letter gives a control code: Control+C is 'C' - 'A' + 1 = 3.
int KeyCharacter(int key, bool shift, bool control) {
  if (key >= 'A' && key <= 'Z') {
    if (control) return key - 'A' + 1;
    return shift ? key : key + ('a' - 'A');
  }
  // With Control, only the keys listed below type anything; digits, punctuation and every other
  // key give -1.
  if (control) {
    switch (key) {
      case keys::Return: return 10;
      case keys::Back: return 127;
      case keys::Escape: return 27;
      case keys::Space: return 32;
      case keys::LBracket: return 27;
      case keys::Backslash: return 28;
      case keys::RBracket: return 29;
      // Control+Shift+6 gives 30 and Control+Shift+Minus gives 31; without Shift neither types a
      // character.
      case '6': return shift ? 30 : -1;
      case keys::Minus: return shift ? 31 : -1;
      default: return -1;
    }
  }
  switch (key) {
    case keys::Return: return 13;
    case keys::Escape: return 27;
    case keys::Back: return 8;
    case keys::Tab: return 9;
    case keys::Space: return 32;
    case keys::Multiply: return '*';
    case keys::Add: return '+';
    case keys::Subtract: return '-';
    case keys::Decimal: return '.';
    case keys::Divide: return '/';
    default: break;
  }
  // The 3 key with Shift picks index 3 of kShiftedDigits, '#'.
  if (key >= '0' && key <= '9') return shift ? kShiftedDigits[key - '0'] : key;
  // Keypad digits ignore Shift: KP7 always gives '7'.
  if (key >= keys::Num0 && key <= keys::Num0 + 9) return '0' + (key - keys::Num0);
  for (const PunctuationKey& p : kPunctuation) {
    if (p.key == key) return shift ? p.shifted : p.plain;
  }
  return -1;
}

// Inverts KeyCharacter for the plain and Shift cases. 'q' is the Q key without Shift, 'Q' is the
// same key with Shift, and '%' is the 5 key with Shift. Returns false for any character no key
// here types, such as a tab.
bool KeyForCharacter(char c, int& key, bool& shift) {
  shift = false;
  if (c >= 'a' && c <= 'z') {
    key = c - 'a' + 'A';
    return true;
  }
  if (c >= 'A' && c <= 'Z') {
    key = c;
    shift = true;
    return true;
  }
  if (c >= '0' && c <= '9') {
    key = c;
    return true;
  }
  if (c == ' ') {
    key = keys::Space;
    return true;
  }
  for (int d = 0; d < 10; ++d) {
    if (kShiftedDigits[d] == c) {
      key = '0' + d;
      shift = true;
      return true;
    }
  }
  for (const PunctuationKey& p : kPunctuation) {
    if (p.plain == c || p.shifted == c) {
      key = p.key;
      shift = p.shifted == c;
      return true;
    }
  }
  return false;
}

// Shift is shown by the typed character where one exists ('A', '!'), and otherwise by an S-
// prefix. Control is always written as C- inside a tag.
std::string KeyToken(int key, bool shift, bool control) {
  std::string name;
  bool shiftInName = false;  // the character itself shows Shift
  if (key >= 'A' && key <= 'Z') {
    name = std::string(1, static_cast<char>(key + ('a' - 'A')));
    // With Control the letter stays lower case and Shift moves into the prefixes: Control+Shift+A
    // becomes <C-S-a>.
    if (shift && !control) {
      name = std::string(1, static_cast<char>(key));
      shiftInName = true;
    }
  } else if (key == keys::Space) {
    name = "Space";
  } else {
    int c = KeyCharacter(key, shift, false);
    // Keys from Num0 to Divide keep their KP names, because a bare '5' or '+' would parse back as
    // the main-row key.
    bool printable = c > 32 && c < 127 && !(key >= keys::Num0 && key <= keys::Divide);
    if (printable) {
      int plain = KeyCharacter(key, false, false);
      // A shifted '"' or '<' would open quoted text or a tag. Those keys are therefore written as
      // the plain character with S-, so Shift+Quote becomes <S-'>.
      if (shift && !control && c != '"' && c != '<') {
        name = std::string(1, static_cast<char>(c));
        shiftInName = true;
      } else {
        name = std::string(1, static_cast<char>(plain));
      }
    } else {
      for (const NamedKey& k : kNamedKeys) {
        if (k.key == key) {
          name = k.name;
          break;
        }
      }
      // A key with neither a name nor a printable character is written as its number, which
      // KeyFromName reads back through "vk:".
      if (name.empty()) name = "vk:" + std::to_string(key);
    }
  }
  std::string mods;
  if (control) mods += "C-";
  if (shift && !shiftInName) mods += "S-";
  // A plain one-character name stands alone, such as x. Everything else is wrapped, such as
  // <Enter>, <C-x> or <S-,>.
  if (mods.empty() && name.size() == 1 && name != "<") return name;
  return "<" + mods + name + ">";
}

// Finds the seed without parsing the rest of the script. Leading white space is skipped, then the
// token must begin with "<seed:" and reach a '>'.
bool KeyScriptSeed(const std::string& text, uint32_t& seed) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  static const char prefix[] = "<seed:";
  if (text.compare(i, sizeof(prefix) - 1, prefix) != 0) return false;
  size_t close = text.find('>', i);
  if (close == std::string::npos) return false;
  size_t start = i + sizeof(prefix) - 1;
  return ParseDecimal32(text.substr(start, close - start), seed);
}

namespace {

// Reads a key script left to right: white space between tokens, quoted text,
// single characters and <tags>. Each step returns false after setting the
// error line.
struct KeyScriptParser {
  const std::string& text;
  KeyScript& events;
  std::string& error;
  // Index of the next unread character; each step leaves it just past what it consumed.
  size_t i = 0;

  // Positions in the message count from 1: a fault at index 0 reports character 1.
  bool Fail(size_t at, const std::string& what) {
    error = "ERROR (ParseKeyScript): " + what + " at character " + std::to_string(at + 1);
    return false;
  }

  bool TypedCharacter(char c, size_t at) {
    int key = 0;
    bool shift = false;
    if (!KeyForCharacter(c, key, shift))
      return Fail(at, "No key types character " + std::to_string(static_cast<unsigned char>(c)));
    events.Add(KeyEvent(key, shift, false));
    return true;
  }

  // "text": each character is typed; \" and \\ stand for themselves and a
  // line end is Return.
  bool Quoted() {
    // start is the opening quote, which is skipped; an unterminated text is reported at that
    // position.
    const size_t start = i++;
    while (i < text.size()) {
      char t = text[i++];
      if (t == '"') return true;
      if (t == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) t = text[i++];
      // A CR or LF byte types Return instead of being looked up as a character.
      if (t == '\n' || t == '\r') events.Add(KeyEvent(keys::Return, false, false));
      else if (!TypedCharacter(t, i - 1)) return false;
    }
    return Fail(start, "Unterminated text (missing closing quote)");
  }

  // <wait:ms>, <seed:n>, <shot:file>, <dump:file>; false (no error) when the
  // tag is none of them.
  bool Command(const std::string& word, const std::string& arg, size_t start, KeyScriptEvent& e, bool& ok) {
    // The return value only says whether the word names a command, and ok reports whether its
    // argument was good. This lets Tag tell a bad argument (true, ok false) apart from a key tag
    // that holds a colon, such as <vk:65> (false).
    ok = true;
    if (EqualsNoCase(word, "wait")) {
      // 86400000 ms is 24 hours, the longest wait accepted.
      if (!ParseDecimal32(arg, e.value) || e.value > 86400000u) ok = Fail(start, "Bad wait time \"" + arg + "\"");
      e.kind = KeyScriptEvent::Kind::Wait;
    } else if (EqualsNoCase(word, "seed")) {
      if (!ParseDecimal32(arg, e.value)) ok = Fail(start, "Bad seed \"" + arg + "\"");
      else if (!events.Empty()) ok = Fail(start, "<seed:N> must be the first token");
      e.kind = KeyScriptEvent::Kind::Seed;
    } else if (EqualsNoCase(word, "shot") || EqualsNoCase(word, "dump")) {
      if (arg.empty()) ok = Fail(start, "Missing file name in <" + word + ":>");
      e.kind = EqualsNoCase(word, "shot") ? KeyScriptEvent::Kind::Shot : KeyScriptEvent::Kind::Dump;
      // arg runs up to the closing '>', so a file name keeps any spaces it contains.
      e.file = arg;
    } else {
      return false;
    }
    return true;
  }

  // <C-S-name>: a key with its modifiers.
  bool ModifiedKey(const std::string& content, size_t start) {
    for (char t : content) {
      // Only commands take spaces, so <C- a> fails here instead of reaching the key lookup.
      if (IsSpace(t)) return Fail(start, "White space inside tag <" + content + ">");
    }
    bool shift = false, control = false;
    std::string name = content;
    // Strips C- and S- prefixes in any order. Requiring a size above 2 keeps a one-character name:
    // <S--> is Minus with Shift, while <C-> stays whole and fails as an unknown key.
    while (name.size() > 2 && name[1] == '-' &&
           (name[0] == 'C' || name[0] == 'c' || name[0] == 'S' || name[0] == 's')) {
      if (name[0] == 'C' || name[0] == 'c') control = true;
      else shift = true;
      name.erase(0, 2);
    }
    int key = 0;
    bool charShift = false;
    if (name.empty() || !KeyFromName(name, key, charShift)) return Fail(start, "Unknown key <" + content + ">");
    // Shift from a prefix and Shift implied by the character combine: <S-A> and <A> both give
    // Shift+A.
    events.Add(KeyEvent(key, shift || charShift, control));
    return true;
  }

  // A tag. File names of shot and dump may contain spaces; other tags may not.
  bool Tag() {
    const size_t start = i;
    // Searching from i + 2 lets the tag's first character be '>' itself, so <>> has the content
    // ">".
    size_t close = text.find('>', i + 2);  // "<>>" is the '>' key
    if (close == std::string::npos) return Fail(start, "Unterminated tag (missing '>')");
    std::string content = text.substr(i + 1, close - i - 1);
    i = close + 1;
    size_t colon = content.find(':');
    KeyScriptEvent e;
    bool ok = true;
    // Needs a colon. A word that is not a command falls through to the key forms below.
    if (colon != std::string::npos && Command(content.substr(0, colon), content.substr(colon + 1), start, e, ok)) {
      if (ok) events.Add(e);
      return ok;
    }
    // <close> is matched without regard to case, like every other tag word.
    if (!EqualsNoCase(content, "close")) return ModifiedKey(content, start);
    e.kind = KeyScriptEvent::Kind::Close;
    events.Add(e);
    return true;
  }

  bool Run() {
    while (i < text.size()) {
      const char c = text[i];
      bool ok = true;
      if (IsSpace(c)) {
        ++i;
      } else if (c == '"') {
        ok = Quoted();
      } else if (c == '<' && (i + 1 >= text.size() || IsSpace(text[i + 1]))) {
        events.Add(KeyEvent(keys::Comma, true, false));  // a lone '<' is the key itself
        ++i;
      } else if (c != '<') {
        ok = TypedCharacter(c, i);
        ++i;
      } else {
        ok = Tag();
      }
      if (!ok) return false;
    }
    return true;
  }
};

}  // namespace

// events and error are cleared first. A failed parse therefore leaves the events read before the
// bad token, plus the error line.
bool ParseKeyScript(const std::string& text, KeyScript& events, std::string& error) {
  events.Clear();
  // Typed characters set the factor: "ab" is 2 bytes of text and 4 bytes of data.
  events.Reserve(2 * text.size());  // no event takes more bytes than its text
  error.clear();
  KeyScriptParser parser{text, events, error};
  return parser.Run();
}

// Decodes whatever was read even when parsing failed, so the caller still gets the events before
// the error.
bool ParseKeyScript(const std::string& text, std::vector<KeyScriptEvent>& events, std::string& error) {
  KeyScript script;
  const bool ok = ParseKeyScript(text, script, error);
  events = script.Events();
  return ok;
}

namespace {
// Encoding: a key press is its key code (1 to 254) and a modifier byte (bit
// 0 Shift, bit 1 Control); any other event is a 0 byte, its kind, then for
// Wait and Seed the value in 4 bytes, for Shot and Dump the length of the
// file name in 4 bytes and the name.
void PutU32(std::string& s, uint32_t v) {
  // Writes little-endian: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Reads back what PutU32 wrote at at; the caller keeps at + 4 within the data.
uint32_t GetU32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(s[at + size_t(i)])) << (8 * i);
  return v;
}
}  // namespace

void KeyScript::Add(const KeyScriptEvent& e) {
  // count_ grows by one for each event, whichever form it is stored in.
  ++count_;
  // Key codes 1 to 254 take two bytes. A key byte is never 0, which is how Next tells keys from
  // the 0-led form of other events.
  if (e.kind == KeyScriptEvent::Kind::Key && e.key > 0 && e.key < 255) {
    data_ += static_cast<char>(e.key);
    data_ += static_cast<char>((e.shift ? 1 : 0) | (e.control ? 2 : 0));
    return;
  }
  data_ += '\0';
  data_ += static_cast<char>(e.kind);
  switch (e.kind) {
    case KeyScriptEvent::Kind::Wait:
    case KeyScriptEvent::Kind::Seed:
      PutU32(data_, e.value);
      break;
    case KeyScriptEvent::Kind::Shot:
    case KeyScriptEvent::Kind::Dump:
      // The length comes first, so Next can read a name holding any bytes, '>' and spaces
      // included.
      PutU32(data_, static_cast<uint32_t>(e.file.size()));
      data_ += e.file;
      break;
    default:
      break;
  }
}

// Encoded events carry their own lengths, so joining the bytes joins the scripts, and cursors into
// the old data still point at the same events.
void KeyScript::Append(const KeyScript& more) {
  data_ += more.data_;
  count_ += more.count_;
}

void KeyScript::Reserve(size_t bytes) { data_.reserve(bytes); }

// Offsets held by readers lose their meaning; AppendScript sets next_ back to 0 when it clears.
void KeyScript::Clear() {
  data_.clear();
  count_ = 0;
}

// Reads the event at cursor and moves cursor past it. At the end it returns false and leaves
// cursor as it was. Callers peek by passing a copy and store the moved cursor only when they take
// the event.
bool KeyScript::Next(size_t& cursor, KeyScriptEvent& out) const {
  if (cursor + 2 > data_.size()) return false;
  const unsigned char first = static_cast<unsigned char>(data_[cursor]);
  const unsigned char second = static_cast<unsigned char>(data_[cursor + 1]);
  cursor += 2;
  // Every field is reset, so an event object that is reused never keeps a file name or value from
  // the one before.
  out.file.clear();
  out.value = 0;
  out.key = 0;
  out.shift = out.control = false;
  if (first != 0) {
    out.kind = KeyScriptEvent::Kind::Key;
    out.key = first;
    out.shift = (second & 1) != 0;
    out.control = (second & 2) != 0;
    return true;
  }
  out.kind = static_cast<KeyScriptEvent::Kind>(second);
  switch (out.kind) {
    case KeyScriptEvent::Kind::Wait:
    case KeyScriptEvent::Kind::Seed:
      out.value = GetU32(data_, cursor);
      cursor += 4;
      break;
    case KeyScriptEvent::Kind::Shot:
    case KeyScriptEvent::Kind::Dump: {
      const size_t n = GetU32(data_, cursor);
      out.file.assign(data_, cursor + 4, n);
      cursor += 4 + n;
      break;
    }
    default:
      break;
  }
  return true;
}

std::vector<KeyScriptEvent> KeyScript::Events() const {
  std::vector<KeyScriptEvent> out;
  KeyScriptEvent e;
  for (size_t cursor = 0; Next(cursor, e);) out.push_back(e);
  return out;
}

// Accepts 1 to 10 digits and nothing else, with no sign or space allowed. Ten digits always fit in
// uint64_t, so the test below sees the true value: "4294967295" passes and "4294967296" fails.
bool ParseDecimal32(const std::string& text, uint32_t& out) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > 0xFFFFFFFFull) return false;
  out = static_cast<uint32_t>(value);
  return true;
}
