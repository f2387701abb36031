// Magic and Cast (simple spell items and scripted spells) and the codes of
// the object state display.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../items/ItemsFixture.h"
#include "play/ObjectState.h"
#include "play/powers/Spells.h"
#include "scenario/RuleTables.h"

namespace {
constexpr int kDoom = 15, kChant = 16;  // spell items added to the fixture's definitions

// Fixture for Magic, Cast and the object state display. It registers two spell items, Doom and
// Chant, and records which item script a cast asks for.
class SpellsTest : public ItemsTest {
 protected:
  // Doom gets kind 8 with script 0, and Chant gets kind 9 with script 40. SimpleSpells shows what
  // each kind does: a Doom cast removes the creature it is aimed at, and a Chant cast runs script
  // 40.
  SpellsTest() {
    AddSpell(kDoom, "Doom", 8, 0);
    AddSpell(kChant, "Chant", 9, 40);
    // Stands in for running item scripts. It keeps only the script number and returns 0, so a cast
    // that reaches it completes without real script effects.
    world.fakes.scripts.runItemScript = [this](int, uint16_t script, const ItemScriptTarget&) {
      lastScript = script;
      return 0;
    };
  }
  // Builds a spell ItemDef and hands ownership to the scenario's item table under the given id.
  // The script number goes in spell->value[0]. Every spell starts with 2 charges, which is why one
  // Doom cast leaves 1.
  void AddSpell(int id, const char* name, int kind, int script) {
    auto d = std::make_unique<ItemDef>();
    d->id = uint16_t(id);
    d->name = name;
    d->subtype = ItemTypeSpell;
    d->charges = 2;
    d->spell = std::make_unique<SpellDef>();
    d->spell->kind = uint16_t(kind);
    d->spell->value[0] = uint16_t(script);
    game().scenario.defs.items->Set(id, std::move(d));
  }
  // Stays 0 until a cast reaches the item-script fake.
  int lastScript = 0;
};

// Switches the working directory to a fresh temporary directory that has a DATA1 subdirectory.
// Relative script lookups such as DATA1\script-spell-5.dat then find the files written with Write.
// The destructor must change back to the old directory before remove_all deletes the directory the
// process is standing in.
class TempGameDir {
 public:
  TempGameDir() {
    char buf[4096];
    // If getcwd fails, "." is kept as the directory to return to.
    old_ = getcwd(buf, sizeof buf) ? buf : ".";
    // The process id in the name keeps test processes running at the same time from sharing one
    // directory.
    dir_ = std::filesystem::path(testing::TempDir()) / ("korva_spells_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "DATA1");
    // A failed chdir is only recorded as a non-fatal failure, so the test still runs.
    if (chdir(dir_.c_str()) != 0) ADD_FAILURE();
  }
  ~TempGameDir() {
    if (chdir(old_.c_str()) != 0) ADD_FAILURE();
    std::filesystem::remove_all(dir_);
  }
  // The temporary ofstream is flushed and closed at the end of the statement, so the file is
  // complete before the next command reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "DATA1" / name) << text; }

 private:
  std::string old_;
  std::filesystem::path dir_;
};
}  // namespace

// Typing 15 picks Doom by its item id. Typing 3 picks the sword, which clears the readied spell to
// 0 instead of being refused. Both choices cost a turn, taking turns from 1 to 2.
TEST_F(SpellsTest, MagicReadiesASpellItem) {
  Type("15");
  EXPECT_EQ(FinishCommand(game(), MagicCommand(game())), 1);
  EXPECT_TRUE(Has("SPELL READY => Doom\n"));
  EXPECT_EQ(pc().spell, kDoom);
  EXPECT_EQ(turns, 1);
  Type("3");  // a sword is no spell
  FinishCommand(game(), MagicCommand(game()));
  EXPECT_TRUE(Has("SPELL READY => None\n"));
  EXPECT_EQ(pc().spell, 0);
  EXPECT_EQ(turns, 2);
}

// Walks the refusals in the order Cast checks them: no spell readied, the spell not held, nothing
// in the chosen direction, and a direction off the map.
TEST_F(SpellsTest, SimpleSpells) {
  // Refusals cost no turn.
  EXPECT_EQ(FinishCommand(game(), CastCommand(game())), 1);
  EXPECT_EQ(out(), "CAST-None\nCMD: ");
  pc().spell = kDoom;
  out().clear();
  FinishCommand(game(), CastCommand(game()));
  EXPECT_EQ(out(), "CAST-Doom\nNO SPELL!\nCMD: ");
  Give(kDoom, 1);
  out().clear();
  Keys({keys::Right});
  FinishCommand(game(), CastCommand(game()));
  EXPECT_EQ(out(), "CAST-Doom-EAST\nNOTHING!\nCMD: ");
  // From row 0, Up points at row -1, which is outside the map.
  world.Player(2, 0);
  Keys({keys::Up});
  out().clear();
  FinishCommand(game(), CastCommand(game()));
  EXPECT_EQ(out(), "CAST-Doom-NORTH\nNOT HERE!\nCMD: ");  // beyond the map's top edge
  // Back on (2, 1), the rat added at (3, 1) is the cell east of the player.
  world.Player(2, 1);
  // None of the four refusals above used up a turn.
  EXPECT_EQ(turns, 0);
  // KILL on the creature east of the player: a charge is spent, the turn ends.
  CreatureObject* rat = world.Add(world.Def("Rat", 10), 3, 1, StateAttack);
  // The id is copied first because the kill removes the rat, after which only a lookup by id can
  // confirm that it is gone.
  const uint16_t ratId = rat->id;
  Keys({keys::Right});
  out().clear();
  FinishCommand(game(), CastCommand(game()));
  EXPECT_TRUE(Has("CAST-Doom-EAST\n--HIT!!!\n")) << out();
  EXPECT_EQ(game().creatures->Get(ratId), nullptr);
  // The cast used one of the 2 charges set by AddSpell.
  EXPECT_EQ(pc().inventory.Find(kDoom)->charges, 1);
  EXPECT_EQ(turns, 1);
  // SCRIPT runs the spell's script like an item's.
  Give(kChant, 1);
  // Chant is readied by setting the field directly rather than through Magic.
  pc().spell = kChant;
  FinishCommand(game(), CastCommand(game()));
  // 40 is the script number that AddSpell stored in Chant's value[0].
  EXPECT_EQ(lastScript, 40);
  EXPECT_EQ(turns, 2);
}

// Spells come from the scenario's spell table. The character knows them through a kept "SPELLS:"
// line. A spell's script is loaded from DATA1\script-spell-<script>.dat and run through
// runScriptList, and the SP cost is paid only if the script does not abort.
TEST_F(SpellsTest, ScriptedSpellsFromTheSpellTable) {
  TempGameDir dir;
  // The error text for Lost shows that scenario 1 reads its scripts from DATA1, the directory
  // TempGameDir creates.
  game().scenarioNumber = 1;
  dir.Write("script-spell-5.dat", "SCRIPT: 8\n1 M \"zap\"\nEND\n");
  auto table = std::make_unique<CSpellTable>(3);
  // Cost and value are narrowed to uint8_t and the script number to uint16_t, matching the CSpell
  // fields.
  auto spell = [](const char* name, int cost, int script, int value) {
    auto s = std::make_unique<CSpell>();
    s->name = name;
    s->cost = uint8_t(cost);
    s->script = uint16_t(script);
    s->value = uint8_t(value);
    return s;
  };
  table->Set(1, spell("Spark", 3, 5, 9));
  table->Set(2, spell("Storm", 50, 5, 0));  // more than the most SP: never listed
  // No script-spell-6.dat is ever written, so casting Lost reaches the load error.
  table->Set(3, spell("Lost", 1, 6, 0));
  game().scenario.cspells = std::move(table);
  int sflag = -1, state = 0;
  // The fake records the flag it is passed and returns state. State 0 lets the spell complete,
  // while state 2 counts as aborted.
  world.fakes.scripts.runScriptList = [&](ScriptList&, int, CreatureObject*, uint8_t flag) {
    sflag = flag;
    return state;
  };
  // Without known spells the class has none either.
  FinishCommand(game(), CastCommand(game()));
  EXPECT_EQ(out(), "CAST:\nYou do not know any spells!\nCMD: ");
  // This kept line makes the spells known. With spMax 10, the listing keeps Spark (cost 3) and
  // Lost (cost 1) and drops Storm (cost 50).
  pc().keptLines.push_back("SPELLS: 3 1 2 3");
  pc().spMax = 10;
  pc().sp = 2;
  out().clear();
  Type("1");
  // Choices are numbered by their place in the listing, not by table index. The echoed name comes
  // before the SP check that refuses the cast with sp 2 against a cost of 3.
  FinishCommand(game(), CastCommand(game()));
  EXPECT_EQ(out(), "CAST:\n1: Spark (3 SP)\n2: Lost (1 SP)\nWHICH? Spark\nNOT ENOUGH SP! (requires 3, have 2)\nCMD: ");
  pc().sp = 5;
  Type("Spark");  // by name
  out().clear();
  FinishCommand(game(), CastCommand(game()));
  // Spark's value, 9, is the flag that reaches the script runner.
  EXPECT_EQ(sflag, 9) << out();
  // 5 SP minus Spark's cost of 3 leaves 2.
  EXPECT_EQ(pc().sp, 2);
  EXPECT_EQ(turns, 1);
  state = 2;  // an aborted spell costs nothing
  pc().sp = 5;
  Type("1");
  FinishCommand(game(), CastCommand(game()));
  EXPECT_EQ(pc().sp, 5);
  EXPECT_EQ(turns, 1);
  out().clear();
  // Listing entry 2 is Lost, table index 3. Its script 6 has no file, so both errors are printed
  // and no SP is spent.
  Type("2");
  FinishCommand(game(), CastCommand(game()));
  EXPECT_TRUE(Has("ERROR (CastCSpell): Could not load script DATA1\\script-spell-6.dat\n")) << out();
  EXPECT_TRUE(Has("Error (CastCSpell): Could not complete spell\n"));
  EXPECT_EQ(pc().sp, 5);
  out().clear();
  // Number 9 matches no listed spell.
  Type("9");
  FinishCommand(game(), CastCommand(game()));
  EXPECT_TRUE(Has("WHICH? NONE!\n")) << out();
}

// ObjectStateCode returns the display code of a creature for one category. A code of 0 means
// nothing is shown.
TEST(ObjectState, CodesByCategory) {
  CreatureDef def;
  def.maxHp = 100;
  auto creature = [&](int state, int hp) {
    CreatureObject n;
    n.def = &def;
    n.state = uint8_t(state);
    n.hp = int16_t(hp);
    return n;
  };
  // Wounded: red below half, yellow below full.
  EXPECT_EQ(ObjectStateCode(StateCatWounded, creature(StateWander, 49), false), 4);
  EXPECT_EQ(ObjectStateCode(StateCatWounded, creature(StateWander, 50), false), 7);
  EXPECT_EQ(ObjectStateCode(StateCatWounded, creature(StateWander, 100), false), 0);
  CreatureDef noMax;
  CreatureObject unknown = creature(StateWander, 5);
  unknown.def = &noMax;  // a maximum of 0 is never wounded
  EXPECT_EQ(ObjectStateCode(StateCatWounded, unknown, false), 0);
  // Not attacking: an enraged sleeper white, an enraged fighter nothing, a wanderer green.
  CreatureObject sleeper = creature(StateEnraged, 10);
  // A nonzero sleepEffect makes an enraged creature count as a sleeper.
  sleeper.sleepEffect = 3;
  EXPECT_EQ(ObjectStateCode(StateCatNotAttacking, sleeper, false), 2);
  EXPECT_EQ(ObjectStateCode(StateCatNotAttacking, creature(StateEnraged, 10), false), 0);
  EXPECT_EQ(ObjectStateCode(StateCatNotAttacking, creature(StateWander, 10), false), 5);
  EXPECT_EQ(ObjectStateCode(StateCatNotAttacking, creature(StateRetreat, 10), false), 7);
  // With the third argument true, an attacking creature still gets a code in this category.
  EXPECT_EQ(ObjectStateCode(StateCatNotAttacking, creature(StateAttack, 10), true), 6);
  // Disabled, delayed, allies, not met, all.
  CreatureObject held = creature(StateAttack, 10);
  held.attackImmobile = 1;
  EXPECT_EQ(ObjectStateCode(StateCatDisabled, held, false), 4);
  held.moveImmobile = 1;
  EXPECT_EQ(ObjectStateCode(StateCatDisabled, held, false), 2);
  held.delay = 2;
  EXPECT_EQ(ObjectStateCode(StateCatDisabled, held, false), 5);
  EXPECT_EQ(ObjectStateCode(StateCatDelayed, held, false), 1);
  CreatureObject ally = creature(StateWander, 10);
  // Targeting the party's enemies is what puts the creature in the allies category.
  ally.attackTarget = TargetPCEnemies;
  EXPECT_EQ(ObjectStateCode(StateCatAllies, ally, false), 1);
  ally.flags = CreatureMet;
  EXPECT_EQ(ObjectStateCode(StateCatNotMet, ally, false), 0);
  // held never got the CreatureMet flag, so it still counts as not met.
  EXPECT_EQ(ObjectStateCode(StateCatNotMet, held, false), 1);
  // The creatures category marks any creature, whatever its state.
  EXPECT_EQ(ObjectStateCode(StateCatCreatures, held, false), 1);
}

// Passing true opens the category menu. Q is not one of the listed keys, so nothing is shown.
// Passing false goes straight to not-met creatures, and darkness refuses that. Neither call costs
// a turn.
TEST_F(SpellsTest, ObjectStateCommandNamesAndRefusals) {
  Keys({'Q'});
  EXPECT_EQ(FinishCommand(game(), ShowObjectStateCommand(game(), true)), 1);
  EXPECT_EQ(out(),
            "SHOW OBJECT STATE\nM: Not met creatures\nA: Non-attacking creatures\nH: HP of wounded creatures\n"
            "D: Disabled creatures\n> NONE!\nCMD: ");
  out().clear();
  game().dark = true;
  FinishCommand(game(), ShowObjectStateCommand(game(), false));
  EXPECT_EQ(out(), "SHOW OBJECT STATE - NOT MET\nIT IS TOO DARK!\nCMD: ");
  EXPECT_EQ(turns, 0);
}
