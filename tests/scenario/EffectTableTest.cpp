/*
 * Checks LoadEffectTableText, which reads a LIST: count and then DEF: records whose following
 * keyword lines fill a CGEffect and, for POWER records, its PowerDef. Load wraps it with output
 * capture so that each test can compare the printed errors exactly. The tests cover every keyword,
 * per-line faults that are reported and skipped while later records still load, and
 * GetEffectByGID, which resolves an effect type through a MULTI list.
 */
#include "scenario/EffectTable.h"

#include <gtest/gtest.h>

#include "ScenarioTestUtil.h"
#include "scripting/ScriptList.h"

namespace {
// The capture lives for this call only, so its text is copied out before it is destroyed; scenario
// defaults to 1.
std::unique_ptr<EffectTable> Load(const std::string& text, std::string& printed, int scenario = 1) {
  CaptureOutput out;
  auto t = LoadEffectTableText(text, "effects.dat", scenario);
  printed = out.text;
  return t;
}

// Six records fill LIST: 6 exactly, one for each kind tested below, and record 1 uses every power
// keyword.
const char kFull[] =
    "QUORVELLIAN914 DATA V1\n"
    "# every keyword of the file\n"
    "LIST: 6\n"
    "DEF: 1 POWER\n"
    "MESSAGE: \"A bite!\"\n"
    "POWER: DAMAGE \"Fire breath\"\n"
    "RANGE: 4\n"
    "CHECKLOS\n"
    "DURATION: 515\n"
    "PLEVEL: 300\n"
    "SAVETYPE: REF\n"
    "FREQUENCY: 2\n"
    "TURNRATE: 3\n"
    "SAVE: 60\n"
    "RESITEM: 7 2\n"
    "RESREPITEM: 8\n"
    "RID\n"
    "DAMAGE: 2 4 1\n"
    "FX: 3 9\n"
    "RIFX: 4 10\n"
    "RANGEFX: 5\n"
    "SAVERED: 50\n"
    "CHANCE: 40\n"
    "PMESSAGE: \"Burned for %d!\"\n"
    "DOINITIALFX\n"
    "DOSAVE\n"
    "FLAG1\n"
    "/* a comment block\n"
    "SAVE: 99\n"
    "*/\n"
    "DEF: 2 PENALTY_CELL\n"
    "SCRIPT: 12\n"
    "TRAPMULTI\n"
    "DEF: 3 LDOOR\n"
    "REFID: 44\n"
    "DEF: 4 POWER\n"
    "POWER: PENALTY \"Weakness\"\n"
    "WPARAM: 9 0\n"
    "MODTYPE: AB\n"
    "RID: 6\n"
    "DEF: 5 POWER\n"
    "POWER: THEFT \"Pickpocket\"\n"
    "IDRANGE: 10 12\n"
    "DEF: 6 MULTI\n"
    "MULTI: 3 1 4\n";
}  // namespace

// Some keywords share a field: DURATION: lands in value3, while SAVERED: here, the first number of
// WPARAM: and the low number of IDRANGE: all land in idRangeLow. PLEVEL: keeps only its low byte,
// so 300 is stored as 44.
TEST(EffectTable, EveryKeyword) {
  std::string printed;
  auto t = Load(kFull, printed);
  ASSERT_TRUE(t);
  EXPECT_EQ(printed, "");
  ASSERT_EQ(t->Count(), 6);
  const CGEffect* e = t->Find(1);
  ASSERT_TRUE(e && e->power);
  EXPECT_EQ(e->type, EffectPower);
  EXPECT_EQ(*e->message, "A bite!");
  const PowerDef& p = *e->power;
  EXPECT_EQ(p.id, 1);
  EXPECT_EQ(*p.name, "Fire breath");
  EXPECT_EQ(p.kind, PowerDamage);
  EXPECT_EQ(p.range, 4);
  EXPECT_EQ(p.checkLos, 1);
  EXPECT_EQ(p.value3, 515);
  EXPECT_EQ(p.powerLevel, 300 & 0xFF);
  EXPECT_EQ(p.saveType, SaveReflex);
  EXPECT_EQ(p.frequency, 2);
  EXPECT_EQ(p.turnRate, 3);
  EXPECT_EQ(p.saveDifficulty, 60);  // the commented-out 99 is not read
  EXPECT_EQ(p.resistItem1, 7);
  EXPECT_EQ(p.resistItem2, 2);
  EXPECT_EQ(p.leftoverItem, 8);
  EXPECT_EQ(p.resistanceId, 1);  // RID alone: the power's own ID
  EXPECT_EQ(p.damage[0], 2);
  EXPECT_EQ(p.damage[1], 4);
  EXPECT_EQ(p.damage[2], 1);
  EXPECT_EQ(p.effect1, 3);
  EXPECT_EQ(p.effect2, 9);
  EXPECT_EQ(p.resistEffect1, 4);
  EXPECT_EQ(p.resistEffect2, 10);
  EXPECT_EQ(p.rangeEffect, 5);
  EXPECT_EQ(p.idRangeLow, 50);
  EXPECT_EQ(p.chance, 40);
  EXPECT_EQ(*p.message, "Burned for %d!");
  EXPECT_EQ(p.flags, PowerDoInitialFx | PowerDoSave | PowerFlag1);

  // SCRIPT: sets both script and hasScript, while REFID: in record 3 fills script alone and leaves
  // hasScript at 0.
  const CGEffect* cell = t->Find(2);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->type, 0);  // an unknown type word reads as the number 0
  EXPECT_EQ(cell->hasScript, 1);
  EXPECT_EQ(cell->script, 12);
  EXPECT_EQ(cell->flags, EffectTrapMulti);
  EXPECT_EQ(t->Find(3)->type, EffectLDoor);
  EXPECT_EQ(t->Find(3)->script, 44);
  EXPECT_EQ(t->Find(3)->hasScript, 0);

  const PowerDef& pen = *t->Find(4)->power;
  EXPECT_EQ(pen.kind, PowerPenalty);
  EXPECT_EQ(pen.idRangeLow, 9);
  EXPECT_EQ(pen.idRangeHigh & 0xFF, 3);  // MODTYPE: sets the low byte of parameter 2
  EXPECT_EQ(pen.resistanceId, 6);
  EXPECT_EQ(t->Find(5)->power->idRangeLow, 10);
  EXPECT_EQ(t->Find(5)->power->idRangeHigh, 12);

  const CGEffect* multi = t->Find(6);
  EXPECT_EQ(multi->type, EffectMulti);
  EXPECT_EQ(multi->multi, (std::vector<uint16_t>{3, 1, 4}));
  // Through the MULTI list 3, 1, 4 the first member of the asked type is returned, so 1 wins over
  // the other POWER, 4. No member is a board, giving null, and an effect that is not MULTI answers
  // for itself when its type matches.
  EXPECT_EQ(GetEffectByGID(t.get(), multi, EffectLDoor), t->Find(3));
  EXPECT_EQ(GetEffectByGID(t.get(), multi, EffectPower), t->Find(1));  // the first POWER of the list
  EXPECT_EQ(GetEffectByGID(t.get(), multi, EffectBoard), nullptr);
  EXPECT_EQ(GetEffectByGID(t.get(), t->Find(3), EffectLDoor), t->Find(3));
}

// Each faulty line prints its error and is skipped; the rest of the file,
// later records included, is loaded.
TEST(EffectTable, FaultsLeaveTheRestLoaded) {
  // Every case sits between good records 1 and 3 of a three-slot table, so each fault must print
  // exactly its one line and leave both neighbours intact.
  struct Case {
    const char* lines;  // between a good record 1 and a good record 3
    const char* printed;
  } cases[] = {
      {"SAVERED: 120\n", "ERROR (LoadEffectTable): Invalid save reduction 120\n"},
      {"DAMAGE: 2 x\n", "ERROR (LoadEffectTable): DAMAGE: needs three numbers (effect 1)\n"},
      {"DEF: 9 POWER\nPOWER: TEST \"Lost\"\n", "ERROR (LoadEffectTable): Effect ID 9 outside the table (1-3)\n"},
      {"DEF: 2 POWER\nPOWER: TEST\n", "ERROR (LoadEffectTable): POWER: needs a type and a quoted name (effect 2)\n"},
      {"DEF: 2 POWER\nSAVE: 4\n", "ERROR (LoadEffectTable): SAVE: outside a power (effect 2)\n"},
      {"DEF: 2 MULTI\nMULTI:\n", "ERROR (LoadEffectTable): MULTI: needs at least one effect (effect 2)\n"},
      {"PSCRIPT: 0\n", "ERROR (LoadEffectTable): PSCRIPT: needs a script number (effect 1)\n"},
      {"PSCRIPT: 77\n", "ERROR (LoadEffectTable): Could not load external script 77 (effect 1)\n"},
      {"LIST: 9\n", "ERROR (LoadEffectTable): A second LIST: line is ignored\n"},
  };
  // The DEF: 9 case prints only one line although a POWER: follows, so lines after a refused DEF:
  // are dropped quietly. Without a POWER: line, a DEF: POWER record refuses SAVE:.
  for (const Case& c : cases) {
    const std::string text = std::string("LIST: 3\nDEF: 1 POWER\nPOWER: DAMAGE \"Hit\"\nSAVERED: 25\n") + c.lines +
                             "DEF: 3 POWER\nPOWER: TEST \"Test\"\nSAVE: 5\n";
    std::string printed;
    auto t = Load(text, printed, 65000);
    ASSERT_TRUE(t) << c.lines;
    EXPECT_EQ(printed, c.printed) << c.lines;
    ASSERT_TRUE(t->Find(1) && t->Find(1)->power) << c.lines;
    EXPECT_EQ(t->Find(1)->power->idRangeLow, 25) << c.lines;  // a refused SAVERED: keeps the old value
    ASSERT_TRUE(t->Find(3) && t->Find(3)->power) << c.lines;
    EXPECT_EQ(t->Find(3)->power->saveDifficulty, 5) << c.lines;
  }
  // Keywords before any record, and a file without a count.
  std::string printed;
  // Keywords before any DEF: report effect 0 or their own message, and the table is still
  // returned.
  auto t = Load("LIST: 1\nSAVE: 3\nMESSAGE: \"x\"\n", printed);
  ASSERT_TRUE(t);
  EXPECT_EQ(printed,
            "ERROR (LoadEffectTable): SAVE: outside a power (effect 0)\n"
            "ERROR (LoadEffectTable): MESSAGE: before any DEF: line\n");
  // Without a LIST: line no table is built at all.
  EXPECT_FALSE(Load("DEF: 1 POWER\n", printed));
  EXPECT_EQ(printed, "ERROR (LoadEffectTable): Could not get list\n");
}

TEST(EffectTable, MissingFileAndPowerScript) {
  std::string printed;
  {
    // No table for scenario 2 comes from the fixture directory, and the capture keeps the failure
    // message out of the test output.
    InDirectory dir(FixtureDir());
    CaptureOutput out;
    EXPECT_FALSE(LoadEffectTable(2));
  }
  // The directory stays current through Load, where PSCRIPT: 1 must find external script 1 for the
  // power's script to be set.
  InDirectory dir(FixtureDir());
  auto t = Load("LIST: 1\nDEF: 1 POWER\nPOWER: SCRIPT \"Chant\"\nPSCRIPT: 1\n", printed);
  ASSERT_TRUE(t);
  EXPECT_EQ(printed, "");
  ASSERT_TRUE(t->Find(1)->power->script);
}
