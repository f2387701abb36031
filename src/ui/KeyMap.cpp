/*
 * Reads keymap.dat into a list of KeyDef bindings in file order, with keys still as file
 * characters, then splits that list into a priority map and a general map whose keys are
 * translated to key codes; FindKeyDef searches one map at a time. LoadScenarioKeymaps runs the
 * whole chain: read the text, parse it, split it. A missing file, or one whose parse fails, ends
 * in success with both maps absent. Only a key that cannot be translated makes it return false. A
 * command word's code is its position in CommandWords plus one, and every error line goes through
 * ScenarioMessage.
 */
#include "ui/KeyMap.h"

#include <cstring>
#include <iterator>

#include "data/DataReaders.h"
#include "platform/Keys.h"
#include "scenario/KeywordFile.h"
#include "scenario/ScenarioFiles.h"

namespace {
// The words in code order 1 to 50.
constexpr const char* CommandWords[KeyCommandCount] = {
    "LEFT",   "RIGHT",    "UP",       "DOWN",       "ATTACK", "BOARD",   "CAST",   "DESCEND",    "DROP",
    "ENTER",  "FIRE",     "GET",      "HYPERWARP",  "IGNITE", "INVENTORY", "JUMP", "KLIMB",      "LAUNCH",
    "LOOK",   "MAGIC",    "MOVENPC",  "NEGATE",     "OFFER",  "PASS",    "PARTY",  "QUITSAVE",   "QUITNOSAVE",
    "READY",  "REST",     "STEAL",    "TALK",       "UNLOCK", "USE",     "USEINV", "USEVEH",     "VIEW",
    "WEAR",   "EXIT",     "YELL",     "STATS",      "STATSLIST", "SGO",  "SGOSELECT", "SGONMET", "SGONATTACK",
    "SGOHP",  "SGODISABLED", "SGODELAY", "SGOALLY", "SGOCREATURE",
};

// The bindings of keymap.dat and the command words a binding names.
constexpr KeywordDoc kBindingDocs[] = {
    {"LIST:", "<count>", "the number of bindings the file holds"},
    {"<key>", "<command> [C] [S]",
     "binds a key (A-Z, 0-9, punctuation, SB, TAB, BS, RET) to a command word; C needs Control, S needs Shift"},
};
// Entries follow the order of CommandWords. The static_assert below checks only the count, so the
// order has to be kept in step by hand.
constexpr KeywordDoc kCommandWordDocs[] = {
    {"LEFT", kNoValues, "move west (first person: turn left)"},
    {"RIGHT", kNoValues, "move east (first person: turn right)"},
    {"UP", kNoValues, "move north (first person: advance)"},
    {"DOWN", kNoValues, "move south (first person: retreat)"},
    {"ATTACK", kNoValues, "attack"},
    {"BOARD", kNoValues, "board a vehicle"},
    {"CAST", kNoValues, "cast a spell"},
    {"DESCEND", kNoValues, "descend"},
    {"DROP", kNoValues, "drop an item"},
    {"ENTER", kNoValues, "enter"},
    {"FIRE", kNoValues, "fire a vehicle's weapon"},
    {"GET", kNoValues, "pick up"},
    {"HYPERWARP", kNoValues, "hyperwarp (not a command in play: illegal)"},
    {"IGNITE", kNoValues, "light a light source"},
    {"INVENTORY", kNoValues, "the inventory weight"},
    {"JUMP", kNoValues, "jump"},
    {"KLIMB", kNoValues, "climb"},
    {"LAUNCH", kNoValues, "launch or land"},
    {"LOOK", kNoValues, "look"},
    {"MAGIC", kNoValues, "magic"},
    {"MOVENPC", kNoValues, "move a creature aside"},
    {"NEGATE", kNoValues, "negate time"},
    {"OFFER", kNoValues, "offer gold"},
    {"PASS", kNoValues, "pass a turn"},
    {"PARTY", kNoValues, "the party menu"},
    {"QUITSAVE", kNoValues, "quit and save"},
    {"QUITNOSAVE", kNoValues, "quit without saving"},
    {"READY", kNoValues, "ready a weapon"},
    {"REST", kNoValues, "rest"},
    {"STEAL", kNoValues, "steal"},
    {"TALK", kNoValues, "talk"},
    {"UNLOCK", kNoValues, "unlock"},
    {"USE", kNoValues, "use (asks what)"},
    {"USEINV", kNoValues, "use an inventory item"},
    {"USEVEH", kNoValues, "use a vehicle"},
    {"VIEW", kNoValues, "view the map"},
    {"WEAR", kNoValues, "wear armour"},
    {"EXIT", kNoValues, "exit"},
    {"YELL", kNoValues, "yell"},
    {"STATS", kNoValues, "the character sheet"},
    {"STATSLIST", kNoValues, "the detailed character sheet"},
    {"SGO", kNoValues, "show the state of an object"},
    {"SGOSELECT", kNoValues, "show the state of a chosen object"},
    {"SGONMET", kNoValues, "show the object state, category 2"},
    {"SGONATTACK", kNoValues, "show the object state, category 3"},
    {"SGOHP", kNoValues, "show the object state, category 4"},
    {"SGODISABLED", kNoValues, "show the object state, category 5"},
    {"SGODELAY", kNoValues, "show the object state, category 6"},
    {"SGOALLY", kNoValues, "show the object state, category 7"},
    {"SGOCREATURE", kNoValues, "show the object state, category 1"},
};
static_assert(std::size(kCommandWordDocs) == KeyCommandCount);

// Most bindings a key map may announce; a key map never needs more.
constexpr int MaxKeyDefs = 65535;

// The file character of a key word, or -1 when the line is not a binding.
int FileKey(const char* word) {
  // A single character is a binding key when it is an upper-case letter, falls in ',' to '9' (that
  // is , - . / and the digits), or is one of the listed punctuation marks. Here c is never '\0',
  // so strchr cannot match the terminator. A lower-case "a" gives -1, and its line is skipped.
  if (word[0] != '\0' && word[1] == '\0') {
    const char c = word[0];
    if ((c >= 'A' && c <= 'Z') || (c >= ',' && c <= '9')) return c;
    if (std::strchr("';=[\\]`", c)) return c;
    return -1;
  }
  // Only these four names are accepted as multi-letter keys; any other word, LIST: included, gives
  // -1.
  if (std::strcmp(word, "SB") == 0) return keys::Space;
  if (std::strcmp(word, "TAB") == 0) return keys::Tab;
  if (std::strcmp(word, "BS") == 0) return keys::Back;
  if (std::strcmp(word, "RET") == 0) return keys::Return;
  return -1;
}

// Prints the generic failure line after the specific error line, and gives null so the caller sees
// the load as failed.
std::unique_ptr<std::vector<KeyDef>> Failed() {
  ScenarioMessage("ERROR (LoadKeymap): Failed");
  return nullptr;
}
}  // namespace

std::vector<KeywordTableDocs> KeymapKeywordTables() {
  return {{"keymap.dat", "bindings", kBindingDocs}, {"keymap.dat", "command words", kCommandWordDocs}};
}

// Codes are 1-based: 36 gives "VIEW", while 0 and 51 give null.
const char* KeyCommandWord(int code) {
  return code >= 1 && code <= KeyCommandCount ? CommandWords[code - 1] : nullptr;
}

// A linear, case-sensitive search: "LOOK" gives 19 and "look" gives 0.
int KeyCommandCode(const std::string& word) {
  for (int i = 0; i < KeyCommandCount; ++i)
    if (word == CommandWords[i]) return i + 1;
  return 0;
}

// Letters, Tab, Return and Space keep their value as the code and go to the priority map. Digits
// and Backspace keep their value and go to the general map. Punctuation is looked up in the table,
// where only '-' and '=' are priority keys.
bool TranslateKMKey(int fileKey, uint8_t* code, bool* priority) {
  struct Punctuation {
    char key;
    uint8_t code;
    bool priority;
  };
  static const Punctuation table[] = {
      {'\'', keys::Quote, false},     {',', keys::Comma, false},     {'-', keys::Minus, true},
      {'.', keys::Period, false},     {'/', keys::Slash, false},     {';', keys::Semicolon, false},
      {'=', keys::Equals, true},      {'[', keys::LBracket, false},  {'\\', keys::Backslash, false},
      {']', keys::RBracket, false},   {'`', keys::Backquote, false},
  };
  if ((fileKey >= 'A' && fileKey <= 'Z') || fileKey == keys::Tab || fileKey == keys::Return ||
      fileKey == keys::Space) {
    *code = uint8_t(fileKey);
    *priority = true;
    return true;
  }
  if ((fileKey >= '0' && fileKey <= '9') || fileKey == keys::Back) {
    *code = uint8_t(fileKey);
    *priority = false;
    return true;
  }
  for (const Punctuation& p : table) {
    if (fileKey == p.key) {
      *code = p.code;
      *priority = p.priority;
      return true;
    }
  }
  // Reached for any value outside the three groups. CreateKMLists then gives up on the whole list.
  ScenarioMessage("ERROR (TranslateKMKey): Invalid key %d", fileKey);
  return false;
}

std::unique_ptr<std::vector<KeyDef>> LoadKeymapText(const std::string& text, const std::string& path,
                                                    bool reportUnknown) {
  KeywordFile file(path, text);
  auto list = std::make_unique<std::vector<KeyDef>>();
  // Stays 0 until a LIST: line is read. Every binding must fit within this count.
  int capacity = 0;
  if (file.FindLine("LIST:")) {
    int32_t count = 0;
    // A LIST: line without a readable number counts as 0, so the first binding then fails the
    // capacity check.
    if (!file.Int(count)) count = 0;
    // Accepted counts run from 0 to MaxKeyDefs. A negative count or a larger one fails the whole
    // load.
    if (count < 0 || count > MaxKeyDefs) {
      ScenarioMessage("ERROR (LoadKeymap): Invalid list size %d", count);
      return Failed();
    }
    capacity = count;
    file.SkipLine();
  } else if (TextDataFile* f = file.File()) {
    // Without a LIST: line the list has no room: bindings in the file are
    // read all the same, so that the first one reports the missing count.
    f->Rewind();
  }
  std::string keyword;
  while (file.Next(keyword)) {
    const int key = FileKey(keyword.c_str());
    // Lines whose first word is not a key, comments and stray text among them, are passed over
    // without any message.
    if (key < 0) {
      file.SkipLine();
      continue;
    }
    // The command word follows the key. If it cannot be read, the whole load fails.
    const char* word = ReadWordLoose(file.File());
    if (!word) {
      ScenarioMessage("ERROR (LoadKeymap): Could not read command token");
      return Failed();
    }
    KeyDef def;
    def.key = uint8_t(key);
    // An unknown word is still stored, with command 0, so the binding stays in the list.
    def.command = uint8_t(KeyCommandCode(word));
    if (def.command == 0 && reportUnknown) ScenarioMessage("WARNING (LoadKeymap): Unknown command %s", word);
    while (const char* modifier = ReadWordLoose(file.File())) {
      // Words that are empty or longer than one character are skipped. A repeated C or S does no
      // harm because the flags are ORed.
      if (modifier[0] == '\0' || modifier[1] != '\0') continue;
      if (modifier[0] == 'C') def.modifiers |= KeyModControl;
      else if (modifier[0] == 'S') def.modifiers |= KeyModShift;
      else {
        ScenarioMessage("ERROR (LoadKeymap): Invalid token: %c", modifier[0]);
        return Failed();
      }
    }
    // The check comes before the push. With "LIST: 2" and three bindings, the third one fails the
    // whole load and no partial list is returned.
    if (int(list->size()) >= capacity) {
      ScenarioMessage("ERROR (LoadKeymap): Could not add object to list");
      return Failed();
    }
    list->push_back(def);
    file.SkipLine();
  }
  return list;
}

std::unique_ptr<std::vector<KeyDef>> LoadKeymap(const std::string& path, bool reportUnknown) {
  std::string text;
  // A missing file gives null without a message. A failed parse gives null too, but only after its
  // error lines.
  if (!ReadScenarioText(path, text)) return nullptr;  // no key map: nothing to say
  return LoadKeymapText(text, path, reportUnknown);
}

bool CreateKMLists(std::vector<KeyDef>* list, std::unique_ptr<CKeyMap>* general,
                   std::unique_ptr<CKeyMap>* priority) {
  // On this failure the output maps are left untouched. After it, both are reset, so any later
  // failure leaves them absent.
  if (!list || !general || !priority) {
    ScenarioMessage("ERROR (CreateKMLists): Missing param(s)");
    return false;
  }
  general->reset();
  priority->reset();
  auto generalMap = std::make_unique<CKeyMap>();
  auto priorityMap = std::make_unique<CKeyMap>();
  for (const KeyDef& def : *list) {
    KeyDef stored = def;
    bool isPriority = false;
    // A key that cannot be translated stops the split. The list is then left unchanged and both
    // maps stay null.
    if (!TranslateKMKey(def.key, &stored.key, &isPriority)) return false;
    (isPriority ? priorityMap : generalMap)->defs.push_back(stored);
  }
  // Each KeyDef was copied into a map, so the caller's list ends up empty.
  list->clear();  // the definitions now belong to the maps
  // A kind without bindings stays null; FindKeyDef returns null for a null map.
  if (!generalMap->defs.empty()) *general = std::move(generalMap);
  if (!priorityMap->defs.empty()) *priority = std::move(priorityMap);
  return true;
}

bool LoadScenarioKeymaps(int scenario, std::unique_ptr<CKeyMap>* general, std::unique_ptr<CKeyMap>* priority) {
  general->reset();
  priority->reset();
  // Unknown command words are accepted here without warnings, because reportUnknown takes its
  // default.
  std::unique_ptr<std::vector<KeyDef>> list = LoadKeymap(ScenarioPath(scenario, "keymap.dat"));
  if (!list) return true;
  return CreateKMLists(list.get(), general, priority);
}

// The modifiers of a binding are minimums, and the first binding that matches in file order wins.
// With "A LOOK" before "A TALK C", Control-A finds LOOK; with the order reversed, it finds TALK.
const KeyDef* FindKeyDef(const CKeyMap* map, int key, bool shiftDown, bool controlDown) {
  if (!map) return nullptr;
  for (const KeyDef& def : map->defs) {
    if (def.key != key) continue;
    if ((def.modifiers & KeyModShift) && !shiftDown) continue;
    if ((def.modifiers & KeyModControl) && !controlDown) continue;
    return &def;
  }
  return nullptr;
}
