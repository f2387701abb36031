/*
 * Test fixture for the item rules, built on a RulesWorld of three rows of six cells. The
 * constructor loads the item list and the vehicle list from the one definition text, sizes the
 * character's inventory to the item count, puts the player on (2,1) and counts world turns. SetUp
 * and TearDown hook the shared key queue and a string console into input and unhook them, so each
 * test scripts its own keys. Helpers give items through the inventory rules, read held counts,
 * queue keys or typed lines, and place map items.
 */
#pragma once
// A small world with item definitions, a character and scripted keys for
// the item rules and commands.
#include <gtest/gtest.h>

#include <string>

#include "play/objects/Objects.h"
#include "../PlayFixture.h"
#include "../RulesFixture.h"
#include "play/items/Inventory.h"
#include "scenario/ObjDefs.h"

// Item definitions shared by the item tests.
inline const char* const kItemDefs =
    "ILIST: 16\n"
    "I: 1 \"Coin\" 12 CURRENCY 0\n"
    "I: 2 \"Potion\" 12 TOOL 250m\nCHARGES: 3\nMAX: 12\n"
    "I: 3 \"Sword\" 12 WEAPON 3\nWEAPON: 2 1 8 2 1 0\n"
    "I: 4 \"Bow\" 12 WEAPON 2\nWEAPON: 1 1 6 0 5 1\n2H\nAMMOTYPE: 1\n"
    "I: 5 \"Shield\" 12 TOOL 4\nSHIELD: 2\n"
    "I: 6 \"Leather\" 12 ARMOR 5\nARMOR: 3\n"
    "I: 7 \"Arrow\" 12 TOOL 50m\nWEAPON: 1 0 0 1 2 0\nAMMO: 1\nRANGEFX: 4\n"
    "I: 8 \"Bag\" 12 ICONTAINER 1\nCAPACITY: 5000\n"
    "I: 9 \"Torch\" 12 LIGHT 500m\nCHARGES: 20\nPOWER: 2\n"
    "I: 10 \"Rock\" 12 TOOL 10\n"
    "I: 11 \"Skiff\" 12 VEHICLE 0\nVEHICLE: 1\n"
    "I: 12 \"Key\" 12 KEY 0\n"
    "I: 13 \"Wand\" 12 SCRIPT 0\nCHARGES: 2\nUSECHARGES: 0\n"
    "I: 14 \"Bread\" 12 FOOD 100m\n"
    "END\n"
    "VLIST: 2\n"
    "V: 1 \"Skiff\" 12 0 WATER 1.0 0\n"
    "END\n";

// Each value matches the ID of the same-named line in kItemDefs, 1 to 14 in order, so a test can
// pass a name wherever a definition number is expected.
enum TestItem {
  Coin = 1, Potion, Sword, Bow, Shield, Leather, Arrow, Bag, Torch, Rock, Skiff, Key, Wand, Bread
};

class ItemsTest : public testing::Test {
 protected:
  ItemsTest() : world({"......", "......", "......"}) {
    ObjDefTables& defs = game().scenario.defs;
    LoadCreateDefsText(defs, 'I', kItemDefs, "objdefs.dat");
    LoadCreateDefsText(defs, 'V', kItemDefs, "objdefs.dat");
    // One inventory slot per loaded item definition; Give and Held look stacks up by definition
    // number and rely on these slots.
    pc().inventory.Resize(defs.items->Count());
    world.Player(2, 1);
    // Each world turn adds one to turns and reports 1, so a test can count how many turns a rule
    // used.
    world.fakes.turns.worldTurn = [this]() {
      ++turns;
      return 1;
    };
    world.out.clear();
  }
  void SetUp() override {
    // The key queue and the quit flag outlive a test, so keys left over from an earlier test are
    // dropped here.
    PlayKeys::Queue().clear();
    PlayKeys::Quit() = false;
    SetInputPump(&PlayKeys::Pump, &PlayKeys::Quitting);
    SetConsole(&input);
  }
  void TearDown() override {
    // Unhooked in the reverse of SetUp's order, so no later test reads through this fixture's
    // console or pump.
    SetConsole(nullptr);
    SetInputPump(nullptr, nullptr);
  }

  CGame& game() { return world.game; }
  PCRecord& pc() { return *world.game.pc; }
  std::string& out() { return world.out; }
  // Weight limits on with a capacity (thousandths).
  void Limits(uint32_t capacity) {
    game().scenario.config.weightLimits = true;
    pc().capacity = capacity;
  }
  // The ASSERTs here end only this helper, not the calling test; a failed give is still recorded
  // as a failure.
  void Give(int def, int n) {
    InvEntry* s = GetInvItemObj(game(), pc(), def);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(ApplyIncInvItem(game(), pc(), s, n, 0), 1);
  }
  int Held(int def) { return pc().inventory.Quantity(def); }
  void Keys(std::initializer_list<int> keys) {
    for (int k : keys) PlayKeys::Queue().push_back(k);
  }
  // Typed text ended with Return.
  void Type(const std::string& text) {
    // Typed characters go in negated, which keeps them apart from the positive key codes that Keys
    // queues.
    for (char c : text) PlayKeys::Queue().push_back(-int(static_cast<unsigned char>(c)));
    PlayKeys::Queue().push_back(-'\r');
  }
  bool Has(const std::string& text) { return out().find(text) != std::string::npos; }

  // An item of a definition on a cell of the map; its list ID.
  int Place(int def, int x, int y, int n = 1) {
    // A return of 0 means the item was not created; EXPECT_NE records the failure but the 0 is
    // still returned.
    const int id = CreateApplyItem(game(), uint16_t(def), x, y, n);
    EXPECT_NE(id, 0);
    return id;
  }
  ItemObject* MapItem(int id) { return game().items->Get(id); }

  RulesWorld world;
  CGetString input;
  int turns = 0;
};
