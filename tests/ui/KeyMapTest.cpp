// Key maps: the file, the translation into the two maps, the look-up with
// modifiers, and keys in play going through the maps before (priority) and
// after (general) the built-in keys.
#include <gtest/gtest.h>

#include "../play/FakeGameServices.h"
#include "play/commands/Commands.h"
#include "../play/PlayFixture.h"
#include "play/InfoCommands.h"
#include "ui/KeyMap.h"

namespace {
// Text written to output while a Capture object is alive; every test in this file that checks
// messages reads it.
std::string captured;

// Scoped output capture: the constructor empties `captured` and sends output into it, and the
// destructor turns capture off, so each scope sees only its own messages.
struct Capture {
  Capture() {
    captured.clear();
    SetOutputCapture(&captured);
  }
  ~Capture() { SetOutputCapture(nullptr); }
};

// Puts the data-file header line in front of the body, because the loader expects it first; the
// path is the one used for scenario 1's key map.
std::unique_ptr<std::vector<KeyDef>> Load(const std::string& body) {
  return LoadKeymapText("QUORVELLIAN914 DATA V1\n" + body, "DATA1\\keymap.dat");
}

// Each row gives a key name, the code it must translate to, and whether that key belongs in the
// priority map or the general map.
TEST(KeyMap, KeysTranslateIntoTheirMap) {
  struct Row {
    const char* key;
    int code;
    bool priority;
  };
  const Row rows[] = {
      {"A", 'A', true},  {"Z", 'Z', true},  {"0", '0', false}, {"9", '9', false}, {"BS", 8, false},
      {"TAB", 9, true},  {"RET", 13, true}, {"SB", 32, true},  {"'", 222, false}, {",", 188, false},
      {"-", 189, true},  {".", 190, false}, {"/", 191, false}, {";", 186, false}, {"=", 187, true},
      {"[", 219, false}, {"\\", 220, false}, {"]", 221, false}, {"`", 192, false},
  };
  // The LIST: count equals the number of rows, so all 19 bindings fit.
  std::string body = "LIST: 19\n";
  for (const Row& r : rows) body += std::string(r.key) + " PASS\n";
  Capture capture;
  auto list = Load(body);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 19u);
  std::unique_ptr<CKeyMap> general, priority;
  ASSERT_TRUE(CreateKMLists(list.get(), &general, &priority));
  ASSERT_TRUE(general && priority);
  // Bindings keep file order inside each map, so two running indexes (g for general, p for
  // priority) walk both maps in step with the rows.
  size_t g = 0, p = 0;
  for (const Row& r : rows) {
    const KeyDef& def = r.priority ? priority->defs.at(p++) : general->defs.at(g++);
    EXPECT_EQ(def.key, r.code) << r.key;
    EXPECT_EQ(def.command, KeyCommandCode("PASS"));
  }
  EXPECT_EQ(g + p, 19u);
  uint8_t code = 0;
  bool isPriority = false;
  // A lower-case letter is not a valid key code: the call fails and prints the code in decimal
  // (97).
  EXPECT_FALSE(TranslateKMKey('a', &code, &isPriority));
  EXPECT_EQ(captured, "ERROR (TranslateKMKey): Invalid key 97\n");
}

// Command words are numbered from 1 to 50 and matched case-sensitively, so "look" gives 0; asking
// for word 51 gives null.
TEST(KeyMap, LinesModifiersAndTheFiftyWords) {
  EXPECT_EQ(KeyCommandCode("LEFT"), 1);
  EXPECT_EQ(KeyCommandCode("HYPERWARP"), 13);
  EXPECT_EQ(KeyCommandCode("STATS"), 40);
  EXPECT_EQ(KeyCommandCode("SGOCREATURE"), 50);
  EXPECT_EQ(KeyCommandCode("look"), 0);
  EXPECT_STREQ(KeyCommandWord(50), "SGOCREATURE");
  EXPECT_EQ(KeyCommandWord(51), nullptr);

  Capture capture;
  // Of the eight binding lines, five are kept: lower-case q, the non-key ENTER and the T inside
  // the block comment are dropped, so a count of 6 is a limit, not an exact number.
  auto list = Load(
      "# before the count\nLIST: 6\n"
      "Q LOOK C\n"
      "q PASS\n"              // lower case: ignored
      "W UP C S\n"            // both required
      "E DANCE\n"             // unknown word: code 0, no message
      "R PASS CS SHIFTED\n"   // longer words are ignored
      "ENTER PASS\n"          // not a key
      "/* block\nT PASS\n*/\n"
      "5 STATS\n");
  ASSERT_TRUE(list);
  EXPECT_EQ(captured, "");
  ASSERT_EQ(list->size(), 5u);
  // From the words used here, LOOK is 19, UP is 3 and PASS is 24. C and S set the modifiers, and
  // the longer tokens on the R line leave R with no modifiers.
  const KeyDef expected[] = {{'Q', KeyModControl, 19}, {'W', KeyModControl | KeyModShift, 3}, {'E', 0, 0},
                             {'R', 0, 24}, {'5', 0, 40}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ((*list)[i].key, expected[i].key) << i;
    EXPECT_EQ((*list)[i].modifiers, expected[i].modifiers) << i;
    EXPECT_EQ((*list)[i].command, expected[i].command) << i;
  }
}

TEST(KeyMap, LoaderErrorsFailTheWholeFile) {
  struct Case {
    const char* body;
    const char* message;
  };
  // Each malformed body makes Load return null; the specific message is followed by a final
  // "Failed" line. Without a LIST: line the list has room for nothing, so the first binding cannot
  // be added.
  const Case cases[] = {
      {"LIST: 2\nA\n", "ERROR (LoadKeymap): Could not read command token\n"},
      {"LIST: 2\nA PASS X\n", "ERROR (LoadKeymap): Invalid token: X\n"},
      {"LIST: 1\nA PASS\nB PASS\n", "ERROR (LoadKeymap): Could not add object to list\n"},
      {"A PASS\n", "ERROR (LoadKeymap): Could not add object to list\n"},  // no LIST: line
      {"LIST: -1\n", "ERROR (LoadKeymap): Invalid list size -1\n"},
  };
  for (const Case& c : cases) {
    Capture capture;
    EXPECT_FALSE(Load(c.body)) << c.body;
    EXPECT_EQ(captured, std::string(c.message) + "ERROR (LoadKeymap): Failed\n") << c.body;
  }
  Capture capture;
  // A file with nothing bound gives an empty list, not null. CreateKMLists accepts it but leaves
  // both maps unset, so a map only exists when it has bindings.
  auto empty = Load("# nothing bound\n");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  std::unique_ptr<CKeyMap> general, priority;
  EXPECT_TRUE(CreateKMLists(empty.get(), &general, &priority));
  EXPECT_FALSE(general || priority);
  EXPECT_FALSE(CreateKMLists(nullptr, &general, &priority));
  EXPECT_EQ(captured, "ERROR (CreateKMLists): Missing param(s)\n");
}

// A first binding without modifiers matches the key whatever modifiers are held: A with Shift
// still gives LEFT (1). A first binding that needs Control only matches with Control, so plain D
// falls through to the later RIGHT (2). No binding here lands in the general map, so that map
// stays null.
TEST(KeyMap, AFirstBindingWithoutModifiersShadowsLaterOnes) {
  Capture capture;
  auto list = Load("LIST: 4\nA LEFT\nA ATTACK S\nD DROP C\nD RIGHT\n");
  std::unique_ptr<CKeyMap> general, priority;
  ASSERT_TRUE(list && CreateKMLists(list.get(), &general, &priority));
  EXPECT_FALSE(general);
  EXPECT_EQ(FindKeyDef(priority.get(), 'A', false, false)->command, 1);
  EXPECT_EQ(FindKeyDef(priority.get(), 'A', true, false)->command, 1);
  EXPECT_EQ(FindKeyDef(priority.get(), 'D', false, true)->command, 9);
  EXPECT_EQ(FindKeyDef(priority.get(), 'D', false, false)->command, 2);
  EXPECT_EQ(FindKeyDef(priority.get(), 'B', false, false), nullptr);
  EXPECT_EQ(FindKeyDef(nullptr, 'A', false, false), nullptr);
}

// Play with the scenario's key maps hooked in as the controller does.
class KeyMapPlay : public PlayTest {
 protected:
  // Writes the key map into scenario 1's data directory, loads both maps, and hooks them into the
  // fake controller the way the controller does.
  void Start(const std::string& keymap) {
    WriteFile("DATA1\\keymap.dat", "QUORVELLIAN914 DATA V1\n" + keymap);
    NewGame();
    ASSERT_TRUE(LoadScenarioKeymaps(1, &general, &priority));
    // Each look-up reads the live Shift and Control state from the input. A null map finds
    // nothing, so the key falls through to the built-in handling.
    auto lookUp = [this](CKeyMap* map) {
      return [this, map](int key, int, int* code) {
        const KeyDef* def = FindKeyDef(map, key, input.IsShiftDown(), input.IsControlDown());
        if (def) *code = def->command;
        return def != nullptr;
      };
    };
    fakes.controller.keyMap = lookUp(priority.get());
    fakes.controller.generalKeyMap = lookUp(general.get());
    fakes.controller.infoKey = [this](int key, bool ctrl, bool* handled) {
      return InfoCommandKey(*game, screens, key, ctrl, handled);
    };
    out.clear();
  }
  // Holds Control down through input messages around the key when asked, so the look-up sees it.
  // View mode 2 is handled as first person, any other mode as overhead.
  void Press(int key, bool control = false) {
    if (control) input.ProcessMessage(msg::KeyDown, keys::Control);
    if (game->viewMode == 2) HandleFirstPersonKey(*game, key);
    else HandleOverheadKey(*game, key);
    if (control) input.ProcessMessage(msg::KeyUp, keys::Control);
  }
  std::unique_ptr<CKeyMap> general, priority;
  FakeController screens;
};

TEST_F(KeyMapPlay, PriorityMapBeforeBuiltInKeysGeneralMapAfterThem) {
  Start("LIST: 7\nQ LOOK C\nW UP\n5 STATS\n6 HYPERWARP\n7 DANCE\n0 PASS\n9 PARTY\n");
  // Answers the direction question that LOOK asks, which gives the EAST line.
  Keys({keys::Right});
  Press('Q', true);  // Control+Q looks instead of quitting
  EXPECT_EQ(out.rfind("LOOK -- EAST -- Gem", 0), 0u) << out;
  out.clear();
  Press('W');
  EXPECT_EQ(out, "NORTH\nCMD: ");
  // Start row 2 becomes row 1 after moving north.
  EXPECT_EQ(game->playerY, 1);
  out.clear();
  Press('6');  // refused in every mode
  EXPECT_EQ(out, "-ILLEGAL COMMAND!\nCMD: ");
  out.clear();
  Press('7');  // unknown word: code 0
  EXPECT_EQ(out, "-ILLEGAL COMMAND!\nCMD: ");
  out.clear();
  Press('9');  // the party menu, without a party
  EXPECT_EQ(out, "-ILLEGAL COMMAND!\nCMD: ");
  out.clear();
  Press('P');  // the built-in P passes without a party
  EXPECT_EQ(out, "PASS\nCMD: ");
  out.clear();
  Press('0');
  EXPECT_EQ(out, "PASS\nCMD: ");
  out.clear();
  Press('8');  // in neither map
  EXPECT_EQ(out, "-ILLEGAL COMMAND!\nCMD: ");
  out.clear();
  Press('5');  // the character sheet, through the information keys
  EXPECT_NE(out.find("Tester"), std::string::npos) << out;
}

TEST_F(KeyMapPlay, CodesMeanTheirFirstPersonCommandThere) {
  // In first person, code 1 (LEFT) turns the player: facing 0 wraps round to 3.
  Start("LIST: 3\nA LEFT\nT TALK\nW UP\n");
  game->viewMode = 2;
  game->facing = 0;
  Press('A');
  EXPECT_EQ(out.rfind("LEFT\n", 0), 0u) << out;
  EXPECT_EQ(game->facing, 3);
  out.clear();
  Press('T');  // Talk has no first-person meaning
  EXPECT_EQ(out, "-ILLEGAL COMMAND!\nCMD: ");
}

TEST_F(KeyMapPlay, ABrokenKeyMapLeavesTheBuiltInKeys) {
  // The count of 1 cannot hold two bindings, so the whole file fails and neither map exists. Space
  // then reaches the built-in PASS.
  Start("LIST: 1\nA LEFT\nD RIGHT\n");
  EXPECT_FALSE(priority);
  EXPECT_FALSE(general);
  Press(keys::Space);
  EXPECT_EQ(out, "PASS\nCMD: ");
}
}  // namespace
