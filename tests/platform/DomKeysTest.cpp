/*
 * Tests that TranslateDomKey turns a browser key event (code, key text, modifier flags) into a key
 * code and a character. The key code follows the physical position in code, so AZERTY's KeyQ still
 * gives 'Q', while the character follows the key text, so Caps Lock shows through. Control turns a
 * letter into its control character (V gives 22), keys without a character give -1, and Alt
 * combinations, F10, F13, ContextMenu and unidentified keys give key code 0. On the numpad the key
 * text decides: "8" gives Num0 + 8 with character '8', while "ArrowUp" gives Up.
 */
#include "platform/DomKeys.h"

#include <gtest/gtest.h>

#include "platform/Keys.h"

namespace {

// The browser's keys give the SDL backend's key codes and characters.
TEST(DomKeys, TranslatesKeysByUsPosition) {
  const struct {
    const char* code;
    const char* key;
    bool shift, control, alt;
    // expectKey 0 means no key code is produced; character -1 means no character.
    int expectKey, character;
  } cases[] = {
      {"KeyA", "a", false, false, false, 'A', 'a'},
      {"KeyA", "A", true, false, false, 'A', 'A'},
      {"KeyA", "A", false, false, false, 'A', 'A'},  // Caps Lock
      {"KeyA", "a", true, false, false, 'A', 'a'},   // Caps Lock and Shift
      {"KeyQ", "a", false, false, false, 'Q', 'q'},  // AZERTY: by position
      {"KeyV", "v", false, true, false, 'V', 22},
      {"Digit0", "0", false, false, false, '0', '0'},
      {"Digit1", "!", true, false, false, '1', '!'},
      {"Slash", "?", true, false, false, keys::Slash, '?'},
      {"Quote", "'", false, false, false, keys::Quote, '\''},
      {"Enter", "Enter", false, false, false, keys::Return, 13},
      {"NumpadEnter", "Enter", false, false, false, keys::Return, 13},
      {"Escape", "Escape", false, false, false, keys::Escape, 27},
      {"Backspace", "Backspace", false, false, false, keys::Back, 8},
      {"Tab", "Tab", false, false, false, keys::Tab, 9},
      {"Space", " ", false, false, false, keys::Space, 32},
      {"ArrowUp", "ArrowUp", false, false, false, keys::Up, -1},
      {"PageDown", "PageDown", false, false, false, keys::PageDown, -1},
      {"F1", "F1", false, false, false, keys::F1, -1},
      {"F9", "F9", false, false, false, keys::F9, -1},
      {"F12", "F12", false, true, false, keys::F12, -1},
      {"F10", "F10", false, false, false, 0, -1},
      {"F13", "F13", false, false, false, 0, -1},
      {"KeyX", "x", false, false, true, 0, -1},
      {"F4", "F4", false, false, true, 0, -1},
      {"AltLeft", "Alt", false, false, true, 0, -1},
      {"ShiftLeft", "Shift", true, false, false, keys::Shift, -1},
      {"ControlRight", "Control", false, true, false, keys::Control, -1},
      {"Numpad8", "8", false, false, false, keys::Num0 + 8, '8'},
      {"Numpad8", "ArrowUp", false, false, false, keys::Up, -1},
      {"Numpad3", "PageDown", false, false, false, keys::PageDown, -1},
      {"Numpad0", "Insert", false, false, false, keys::Insert, -1},
      {"NumpadDecimal", ".", false, false, false, keys::Decimal, '.'},
      {"NumpadAdd", "+", false, false, false, keys::Add, '+'},
      {"Delete", "Delete", false, false, false, keys::Delete, -1},
      {"ContextMenu", "ContextMenu", false, false, false, 0, -1},
      {"", "Unidentified", false, false, false, 0, -1},
  };
  for (const auto& c : cases) {
    // The sixth flag stays false here; only the Meta+C check at the end sets it.
    DomKeyPress p = TranslateDomKey({c.code, c.key, c.shift, c.control, c.alt, false});
    EXPECT_EQ(p.key, c.expectKey) << c.code << " " << c.key;
    EXPECT_EQ(p.character, c.character) << c.code << " " << c.key;
  }
  // With Shift and Control both held, both flags are reported and B still gives control character
  // 2.
  DomKeyPress p = TranslateDomKey({"KeyB", "B", true, true, false, false});
  EXPECT_TRUE(p.control);
  EXPECT_TRUE(p.shift);
  EXPECT_EQ(p.character, 2);
  EXPECT_EQ(TranslateDomKey({"KeyC", "c", false, false, false, true}).key, 0);  // Meta+C copies
}

}  // namespace
