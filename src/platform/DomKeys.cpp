/*
 * Turns a browser key event into the engine's key code, modifiers and character message. The key
 * is chosen by `code`, that is by its position on the keyboard. The `key` string is consulted only
 * for Num Lock on the keypad and for Caps Lock on letters. The character comes from KeyCharacter,
 * using the Shift that counts after that adjustment.
 */
#include "platform/DomKeys.h"

#include "platform/KeyScript.h"
#include "platform/Keys.h"

namespace {

struct Named {
  std::string_view code;
  int key;
};

// The left and right Shift and Control keys share one key code, and NumpadEnter is Enter. A code
// that no earlier rule matches and that is missing here gives 0.
constexpr Named kNamedKeys[] = {
    {"Enter", keys::Return},        {"NumpadEnter", keys::Return},
    {"Escape", keys::Escape},       {"Backspace", keys::Back},
    {"Tab", keys::Tab},             {"Space", keys::Space},
    {"Minus", keys::Minus},         {"Equal", keys::Equals},
    {"BracketLeft", keys::LBracket}, {"BracketRight", keys::RBracket},
    {"Backslash", keys::Backslash}, {"IntlBackslash", keys::Backslash},
    {"Semicolon", keys::Semicolon}, {"Quote", keys::Quote},
    {"Backquote", keys::Backquote}, {"Comma", keys::Comma},
    {"Period", keys::Period},       {"Slash", keys::Slash},
    {"Pause", keys::Pause},         {"Insert", keys::Insert},
    {"Home", keys::Home},           {"PageUp", keys::PageUp},
    {"Delete", keys::Delete},       {"End", keys::End},
    {"PageDown", keys::PageDown},   {"ArrowRight", keys::Right},
    {"ArrowLeft", keys::Left},      {"ArrowDown", keys::Down},
    {"ArrowUp", keys::Up},          {"NumpadDivide", keys::Divide},
    {"NumpadMultiply", keys::Multiply}, {"NumpadSubtract", keys::Subtract},
    {"NumpadAdd", keys::Add},       {"ShiftLeft", keys::Shift},
    {"ShiftRight", keys::Shift},    {"ControlLeft", keys::Control},
    {"ControlRight", keys::Control},
};

bool OneCharIn(std::string_view s, char from, char to) {
  return s.size() == 1 && s[0] >= from && s[0] <= to;
}

// Keypad digits and the decimal point: Num Lock on when the key types one.
int KeypadKey(std::string_view rest, std::string_view key) {
  // Num Lock counts as on when the browser's `key` is a digit, "." or ",".
  const bool numLock = OneCharIn(key, '0', '9') || key == "." || key == ",";
  if (OneCharIn(rest, '1', '9')) {
    // Indexed by digit minus 1, so Numpad1 is index 0.
    static constexpr int kNavigation[9] = {keys::End,  keys::Down, keys::PageDown,
                                           keys::Left, 0x0C,       keys::Right,
                                           keys::Home, keys::Up,   keys::PageUp};
    const int n = rest[0] - '1';
    // Numpad8 with key "8" gives keys::Num0 + 8, and with Num Lock off it gives kNavigation[7] =
    // keys::Up.
    return numLock ? keys::Num0 + 1 + n : kNavigation[n];
  }
  if (rest == "0") return numLock ? keys::Num0 : keys::Insert;
  if (rest == "Decimal") return numLock ? keys::Decimal : keys::Delete;
  return 0;
}

int KeyForCode(std::string_view code, std::string_view key) {
  // Letter and digit codes return the character itself: "KeyQ" gives 'Q', and "Digit3" gives '3'.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && OneCharIn(code.substr(3), 'A', 'Z'))
    return code[3];
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && OneCharIn(code.substr(5), '0', '9'))
    return code[5];
  // Only "F1" to "F12" pass; "F11" gives keys::F1 + 10.
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int n = 0;
    for (char c : code.substr(1)) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 12) return 0;
    return n == 10 ? 0 : keys::F1 + n - 1;  // F10 belongs to the system menu
  }
  if (code.substr(0, 6) == "Numpad") {
    // When KeypadKey returns 0, as for NumpadEnter or NumpadAdd, the named table below decides.
    if (int k = KeypadKey(code.substr(6), key)) return k;
  }
  for (const Named& n : kNamedKeys) {
    if (n.code == code) return n.key;
  }
  return 0;
}

}  // namespace

DomKeyPress TranslateDomKey(const DomKeyEvent& event) {
  DomKeyPress press;
  // Alt or Meta anywhere gives an empty press, key 0.
  if (event.alt || event.meta) return press;
  press.key = KeyForCode(event.code, event.key);
  if (press.key == 0) return press;
  press.control = event.control;
  press.shift = event.shift;
  // Shift and Control pressed alone carry no character.
  if (press.key == keys::Shift || press.key == keys::Control) return press;
  // Caps Lock: the letter the browser would type tells the Shift that counts.
  const bool upper = OneCharIn(event.key, 'A', 'Z'), lower = OneCharIn(event.key, 'a', 'z');
  // Under Control the Shift stays as pressed, since the browser's `key` is not used to correct it
  // there.
  if (press.key >= 'A' && press.key <= 'Z' && (upper || lower) && !event.control) press.shift = upper;
  press.character = KeyCharacter(press.key, press.shift, press.control);
  return press;
}
