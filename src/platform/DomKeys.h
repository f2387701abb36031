#pragma once
// Keyboard translation for the browser backend, kept apart (and free of the
// browser's headers) so that it can be tested in the desktop build. Keys are
// read by position (the DOM event's `code`, e.g. "KeyA", "Numpad8") as on a
// US keyboard, as the SDL backend reads scancodes; the messages are the same.
#include <string_view>

struct DomKeyEvent {
  std::string_view code;  // KeyboardEvent.code
  std::string_view key;   // KeyboardEvent.key: tells Caps Lock and Num Lock
  bool shift = false, control = false, alt = false, meta = false;
};

struct DomKeyPress {
  int key = 0;         // our key code; 0: the engine never sees this key
  int character = -1;  // the character message, -1 for none
  bool shift = false;  // Shift as it counts for the key (Caps Lock flips letters)
  bool control = false;
};

// Alt or Meta combinations, Alt itself and F10 give key 0: they stay with
// the browser and the system.
DomKeyPress TranslateDomKey(const DomKeyEvent& event);
