/*
 * Each play test runs in a fresh temporary directory that becomes the working directory. A small
 * one-scenario data set is written into DATA1, and a game is wired to a recording overhead view
 * and to fake services. Prompts read keys from a static queue through PlayKeys::Pump. Tests fill
 * that queue with Keys for raw key codes and with TypeLine for characters, which are stored
 * negated so Pump can tell the two apart. Output is captured into the fixture's out string.
 * TearDown undoes the wiring, restores the old directory and deletes the temporary one.
 */
#pragma once
// A small scenario written into a fresh directory that becomes the working
// directory, a recording map view, and scripted keys for the prompts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

#include "FakeGameServices.h"
#include "data/BArray.h"
#include "graphics/MapText.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "play/Game.h"
#include "play/TurnCycle.h"
#include "play/saves/Saves.h"
#include "text/GetString.h"
#include "text/Output.h"

// A view of 5 x 5 cells that centres on the player like the overhead
// display (and stays still while locked with the player in view).
struct RecordingView : CMapView {
  // Five cells puts the centre at index Cells / 2 = 2, so the view shows the centre position plus
  // two cells on each side.
  static constexpr int Cells = 5;
  int SetMap(const CMap* m) override {
    ++maps;
    shownMap = m;
    return 1;
  }
  int SetOverlay(int x, int y, uint16_t tile) override {
    lastOverlay = {x, y, tile};
    return 1;
  }
  // Every request is recorded in lastMove. The view recentres on (x, y) unless it is locked and
  // (x, y) is already visible. Locked at (4,4), a move to (5,3) gives col 3, row 1 and the view
  // stays; a move to (7,4) gives col 5 and the view recentres.
  int Move(int x, int y, int f) override {
    lastMove = {x, y, f};
    int col = 0, row = 0;
    if (!(locked && ViewCell(x, y, &col, &row))) {
      viewX = x;
      viewY = y;
    }
    return 1;
  }
  int Redraw() override {
    ++redraws;
    redrawnMap = shownMap;
    return 1;
  }
  void SetDark(bool d) override { dark = d; }
  void ShowPlayer(bool shown, uint16_t) override { playerShown = shown; }
  void SetMembers(const std::vector<PlacedTile>& m) override { members = m; }
  void SetScreenLock(bool on) override { locked = on; }
  int ShiftView(int dx, int dy) override {
    viewX += dx;
    viewY += dy;
    return 1;
  }
  // Results are relative to the centre cell and are written even when out of range. With the view
  // at (4,4), position (3,6) gives col 1, row 4 (visible), and position (1,4) gives col -1 (not
  // visible).
  bool ViewCell(int x, int y, int* col, int* row) const override {
    *col = x - viewX + Cells / 2;
    *row = y - viewY + Cells / 2;
    return *col >= 0 && *row >= 0 && *col < Cells && *row < Cells;
  }
  // Unpinning returns the centre to the last Move target. If no Move has happened yet, lastMove is
  // empty and the view stays where the pin put it.
  int PinView(bool on, int x, int y) override {
    pinned = on;
    if (on) viewX = x, viewY = y;
    else if (lastMove.size() >= 2) viewX = lastMove[0], viewY = lastMove[1];
    return 1;
  }
  int DrawCellTile(int col, int row, uint16_t tile) override {
    drawnCells.push_back({col, row, tile});
    return 1;
  }
  int ShowCells() override {
    ++cellShows;
    return 1;
  }
  // The name is recorded even when the call fails, and "missing.til" is the only name that fails,
  // so tests can show a picture that cannot be loaded.
  int ShowPicture(int, const std::string& name) override {
    picture = name;
    return name != "missing.til";
  }
  int EndPicture() override {
    picture.clear();
    return 1;
  }
  int maps = 0, redraws = 0, cellShows = 0;
  const CMap* shownMap = nullptr;    // the map handed to the view last
  const CMap* redrawnMap = nullptr;  // the map the last redraw showed
  std::vector<PlacedTile> members;
  // lastMove holds {x, y, f} and lastOverlay holds {x, y, tile}; both stay empty until their first
  // call.
  std::vector<int> lastMove, lastOverlay;
  std::vector<std::vector<int>> drawnCells;
  std::string picture;
  bool pinned = false;
  bool dark = false, playerShown = false, locked = false;
  int viewX = 0, viewY = 0;  // the map position in the view's centre cell
};

// Keys handed to GetKey; when they run out the application counts as quitting.
struct PlayKeys {
  // The function-local statics are shared by the fixture helpers and the static Pump, and they
  // outlive each test, which is why SetUp clears them.
  static std::deque<int>& Queue() {
    static std::deque<int> q;
    return q;
  }
  static bool& Quit() {
    static bool quit = false;
    return quit;
  }
  // Each call consumes at most one queued entry.
  static int Pump() {
    auto& q = Queue();
    // An empty queue sets the quit flag handed to SetInputPump, and nothing is delivered.
    if (q.empty()) {
      Quit() = true;
      return 1;
    }
    int key = q.front();
    q.pop_front();
    CGetString* input = GetKeyInput();
    // With no key input active, the popped key is dropped.
    if (!input) return 1;
    // Non-negative entries are raw key codes and get a key-down message only.
    if (key >= 0) {
      input->ProcessMessage(msg::KeyDown, uint64_t(key));
      return 1;
    }
    // A typed character: its key-down and character messages.
    int c = -key;
    // The key of the character on a US keyboard ('!' and '"' share their
    // codes with Page Up and Page Down otherwise).
    int code = c >= 'a' && c <= 'z' ? c - 32
               : c == '.'           ? keys::Period
               : c == '\r'          ? keys::Return
               : c == '!'           ? '1'
               : c == '"'           ? keys::Quote
                                    : c;
    // Key-down comes before the character message. For example, 'a' (97) sends key-down 65 and
    // then character 97, and '\r' sends keys::Return and then character 13.
    input->ProcessMessage(msg::KeyDown, uint64_t(code));
    input->ProcessMessage(msg::Char, uint64_t(c));
    return 1;
  }
  static bool Quitting() { return Quit(); }
};

// A line typed at a line prompt, ended with Return.
inline void TypeLine(const std::string& text) {
  // Going through unsigned char keeps bytes above 127 positive before negation, so they become
  // distinct negative entries. The closing '\r' is what Pump turns into Return.
  for (char c : text) PlayKeys::Queue().push_back(-int(static_cast<unsigned char>(c)));
  PlayKeys::Queue().push_back(-int('\r'));
}

// The read's result is not checked; whatever AReadFile leaves in text is returned.
inline std::string ReadAll(const std::string& path) {
  std::string text;
  AReadFile(path, text);
  return text;
}
// Every file of a directory with its contents.
inline std::vector<std::pair<std::string, std::string>> DirSnapshot(const std::string& dir) {
  // Entries follow AListDir's order, so two snapshots compare equal only when that order matches
  // as well as the contents.
  std::vector<std::string> names;
  AListDir(dir, names);
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& n : names) out.emplace_back(n, ReadAll(dir + "\\" + n));
  return out;
}
// A failed ASSERT here returns only from this helper, while gtest still records the failure for
// the test.
inline void WriteFile(const std::string& path, const std::string& text) { ASSERT_TRUE(AWriteFileAtomic(path, text)); }

// The grid is parsed from text into a CBArray before saving, and a parse failure reports the
// parser's error message.
inline void WriteMap(const std::string& path, const std::string& grid) {
  CBArray map;
  std::string error;
  ASSERT_TRUE(MapFromText(grid, &map, &error)) << error;
  ASSERT_TRUE(map.Save(path));
}

class PlayTest : public testing::Test {
 protected:
  // The old directory is kept so TearDown can return to it before deleting the temporary one.
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    oldDir_ = buf;
    // mkdtemp needs the trailing XXXXXX and a writable, null-terminated buffer, hence the copy
    // into a vector of char.
    std::string tmpl = testing::TempDir() + "korva_play_XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back(0);
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name.data();
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    // The scenario is written after chdir, so the relative DATA1 paths land inside the temporary
    // directory.
    WriteScenario();
    SetOutputCapture(&out);
    PlayKeys::Queue().clear();
    PlayKeys::Quit() = false;
    SetInputPump(&PlayKeys::Pump, &PlayKeys::Quitting);
    SetConsole(&input);
  }
  // The game is released before the console, pump and capture are unhooked. The working directory
  // is restored before the temporary one is deleted.
  void TearDown() override {
    game.reset();
    SetConsole(nullptr);
    SetInputPump(nullptr, nullptr);
    SetOutputCapture(nullptr);
    ASSERT_EQ(chdir(oldDir_.c_str()), 0);
    ADeleteDir(dir_);
  }

  static void WriteScenario() {
    AMakeDir("DATA1");
    WriteFile("DATA1\\scenario.dat",
              "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nCCPOINTS: 30\nCCWEIGHTMULT 2\nCHEAT 1\nVERBOSITY 2\n");
    // Saves made in these tests carry this 1.0 save version, which the version warnings and
    // conversions compare against.
    WriteFile("DATA1\\version.dat", "QUORVELLIAN914 DATA V1\nSAVE: 1.0\n");
    WriteFile("DATA1\\TILESET.dat",
              "QUORVELLIAN914 DATA V1\nTS: 1 64 1\n"
              "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\n"
              "T: 2 2 ; UNBLOCKED WATER 0 \"Water\"\n"
              "T: 3 3 ; BLOCKED BLOCKED 0 \"Wall\"\n"
              "T: 10 10 ; UNBLOCKED LAND 0 \"Cave\"\n"
              "T: 11 11 ; UNBLOCKED BLOCKED 0 \"Rat\"\n"
              "T: 12 12 ; UNBLOCKED LAND 0 \"Coin\"\n"
              "T: 13 13 ; UNBLOCKED LAND 0 \"Hero\"\n");
    WriteFile("DATA1\\objdefs.dat",
              "QUORVELLIAN914 DATA V1\n"
              "CLIST: 4\nC: 1 \"Rat\" 11 0 LAND HOSTILE 4 1 0 1 2 0 5 0\nEND\n"
              "ILIST: 4\nI: 1 \"Coin\" 12 CURRENCY 1\nI: 2 \"Gem\" 12 TOOL 1\n"
              "I: 3 \"Chest\" 12 ICONTAINER 10\nSECURITY: SAFE\nEND\n"
              "LLIST: 6\n"
              "L: 1 \"Cave\" 10 NORMAL ENTER 0\nBMESSAGE: \"You crawl inside.\"\nAMESSAGE: \"It is damp here.\"\n"
              "L: 2 \"Ladder\" 10 UP NORMAL 0\n"
              "L: 3 \"Way out\" 10 NORMAL EXIT 0\n"
              "L: 4 \"Sign\" 10 SIGN NORMAL 0\nBMESSAGE: \"Welcome to the vale\"\n"
              "L: 5 \"Hole\" 10 DOWN BORDER 0\n"
              "END\n");
    WriteFile("DATA1\\MAPSET.dat",
              "QUORVELLIAN914 DATA V1\n"
              "M: 1 ;2 2\n"
              "B: N ; NONE ; \nBMESSAGE: \"The mountains are too steep.\"\n"
              "B: W ; NONE ; WRAP\n"
              "B: S ; NONE ; EXIT 0 0 0\n"
              "B: E ; NONE ; LINKWRAP 2 0 0\n"
              "M: 2 ;1 1\n"
              "B: W ; NONE ; LINK 1 7 2\n"
              "B: E ; NONE ; LINK 1 0 0\nBCSHIFT: 4\n"
              "B: S ; NONE ; LINK 3 2 9\n"
              "M: 3 ;2 2\n"
              "B: ALL ; NONE ; EXIT 0 0 0\n"
              "UDB: U\nUDBSTART: 1 1\n");
    // On map 1, tile 2 (Water) sits at x 6, y 1 and tile 3 (Wall) at x 1, y 3; every other cell is
    // Grass.
    WriteMap("DATA1\\1.map",
             "MAP 8 6\n1 1 1 1 1 1 1 1\n1 1 1 1 1 1 2 1\n1 1 1 1 1 1 1 1\n1 3 1 1 1 1 1 1\n"
             "1 1 1 1 1 1 1 1\n1 1 1 1 1 1 1 1\n");
    WriteMap("DATA1\\2.map", "MAP 4 4\n1 1 1 1\n1 1 1 1\n1 1 1 1\n1 1 1 1\n");
    WriteMap("DATA1\\3.map", "MAP 5 5\n1 1 1 1 1\n1 1 1 1 1\n1 1 1 1 1\n1 1 1 1 1\n1 1 1 1 1\n");
    WriteFile("DATA1\\map1.dat",
              "QUORVELLIAN914 DATA V1\nSAVE: 1\n"
              "CLIST: 4\nC: 0 1 5 2\nEND\n"
              "LLIST: 6\nL: 1 1 4 2; \"<NULL>\" 3 2 3\nL: 2 2 1 1; \"<NULL>\" 3 0 0\nL: 3 4 6 4\n"
              "L: 4 5 0 5; \"<NULL>\" 3\nEND\n"
              "ILIST: 8\nI: 1 1 3 2; 5 0\nI: 2 2 3 2; 1 0\nEND\n");
    WriteFile("DATA1\\map2.dat", "QUORVELLIAN914 DATA V1\nSAVE: 1\nCLIST: 4\nC: 1 1 0 3\nEND\n");
    WriteFile("DATA1\\map3.dat", "QUORVELLIAN914 DATA V1\nSAVE: 1\nLLIST: 4\nL: 1 3 2 4\nEND\n");
    WriteFile("DATA1\\pc.dat",
              "QUORVELLIAN914 DATA V1\n\n!GENERAL\nBDEF: 13 LAND\nDEF: 13 LAND\n\n!CHARACTER\nNAME: Tester\n"
              "ATTRIB: 5 5 5 5 5 5\nHP: 20 20\n\n!INVENTORY\nINV: 8; 1 1 10\n");
  }

  // A new game with the default character, started with the recording view.
  void NewGame() {
    game = std::make_unique<CGame>();
    // Fakes are connected and the view is set as the overhead display before Initialize, so the
    // game starts with them in place.
    fakes.Connect(*game);
    displays.overhead = &view;
    ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
    ASSERT_EQ(NewGameDChar(*game), 1);
    ASSERT_EQ(game->StartPlay(), 1);
    // Start-up output is discarded, so tests see only what their own actions print.
    out.clear();
  }

  // The game's turns follow the turn rules instead of the double.
  void UseTurnCycle() {
    // Each call replaces the turn cycle built for the current game.
    turnCycle = std::make_unique<CTurnCycle>(*game);
    UseTurns(*game, *turnCycle);
  }

  // Raw key codes are queued as they are; they must be non-negative or Pump would read them as
  // typed characters.
  void Keys(std::initializer_list<int> keys) {
    for (int k : keys) PlayKeys::Queue().push_back(k);
  }

  std::string oldDir_, dir_;
  std::string out;
  CGetString input;
  CGameUIControl control;
  RecordingView view;
  GameDisplays displays;
  // What the game asks of its scripts, turn cycle and controller: doubles,
  // unless a test hands it real ones (UseTurnCycle, UseScripts).
  FakeGameServices fakes;
  std::unique_ptr<CGame> game;
  std::unique_ptr<CTurnCycle> turnCycle;
};
