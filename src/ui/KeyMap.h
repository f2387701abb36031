#pragma once
// Key maps: a scenario's keymap.dat binds keys (with Shift and/or Control
// required) to play commands named by word. Its bindings are split into the
// priority map (keys with a built-in meaning in play: letters, Tab, Return,
// Space, "-" and "="), consulted before the built-in keys, and the general
// map (digits, Backspace and the other punctuation keys), consulted only for
// keys the built-in keys do not take.
//
// keymap.dat, read with the data-file reader (header line and comments
// skipped): "LIST: n", then one binding per line:
//   KEY COMMAND [C] [S]
// KEY is a letter A-Z, a digit, one of , - . / ' ; = [ \ ] ` or SB (Space),
// TAB, BS (Backspace), RET (Return); any other key (lower-case letters too)
// makes the line ignored. COMMAND is one of the 50 command words (an unknown
// word binds code 0, which plays as an illegal command). C requires Control,
// S requires Shift; longer words are ignored, any other letter is an error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/KeywordTable.h"

// One binding.
struct KeyDef {
  uint8_t key = 0;        // as read from the file, or the key code once in a map
  uint8_t modifiers = 0;  // KeyModShift | KeyModControl
  uint8_t command = 0;    // 1 to KeyCommandCount, 0 for an unknown word
};

enum KeyModifier : uint8_t { KeyModShift = 2, KeyModControl = 4 };

inline constexpr int KeyCommandCount = 50;
// The command word of a code (1 to 50), none otherwise.
const char* KeyCommandWord(int code);
// The code of an exact (upper-case) command word; 0 when unknown.
int KeyCommandCode(const std::string& word);

// keymap.dat for the authors' format reference.
std::vector<KeywordTableDocs> KeymapKeywordTables();

// The bindings of one map, in file order.
struct CKeyMap {
  std::vector<KeyDef> defs;
};

// A file key character (the letter or punctuation, or 32, 9, 8, 13 for SB,
// TAB, BS, RET) to the key code it is stored under and whether it belongs to
// the priority map. False after "ERROR (TranslateKMKey): Invalid key %d".
bool TranslateKMKey(int fileKey, uint8_t* code, bool* priority);

// The definitions of a key-map file in file order, keys still as file
// characters; none after its error lines and "ERROR (LoadKeymap): Failed".
// `reportUnknown` adds a WARNING line for each unknown command word (for
// the scenario check; the game accepts them silently).
std::unique_ptr<std::vector<KeyDef>> LoadKeymap(const std::string& path, bool reportUnknown = false);
std::unique_ptr<std::vector<KeyDef>> LoadKeymapText(const std::string& text, const std::string& path,
                                                    bool reportUnknown = false);
// Moves the definitions into the two maps, translating the keys. A kind
// without definitions leaves its map absent. False (both maps absent) on
// failure.
bool CreateKMLists(std::vector<KeyDef>* list, std::unique_ptr<CKeyMap>* general,
                   std::unique_ptr<CKeyMap>* priority);
// "DATA<n>\keymap.dat" into the two maps. No file, or a file that does not
// load: both maps absent and success (the game runs with the built-in keys).
bool LoadScenarioKeymaps(int scenario, std::unique_ptr<CKeyMap>* general, std::unique_ptr<CKeyMap>* priority);
// The first binding of the map, in order, for the key whose modifiers are
// held; a binding without modifiers matches whatever is held. None when
// there is none (also for an absent map).
const KeyDef* FindKeyDef(const CKeyMap* map, int key, bool shiftDown, bool controlDown);
