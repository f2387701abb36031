// The modifier script commands (GivePCMB, GivePointCM, RemovePointCM,
// GivePCRes, PCRes), morale rules and the resistance roll of a character,
// and the stores' lines in the character file.
#include <memory>

#include "../items/ItemsFixture.h"
#include "data/DataReaders.h"
#include "data/TextDataFile.h"
#include "play/CharacterSheets.h"
#include "play/GameScripts.h"
#include "play/powers/Morale.h"
#include "play/powers/PCResist.h"
#include "play/powers/PointMods.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptLoader.h"
#include "world/CharacterMods.h"

class ModifierCommandsTest : public ItemsTest {
 protected:
  ModifierCommandsTest() : scripts(game(), 1) { UseScripts(game(), scripts); }
  // Runs a script body; the last result state, or Failed when the run ended.
  int Run(const std::string& body) {
    TextDataFile f;
    f.OpenText("SCRIPT: 64\n" + body + "\nEND\n");
    EXPECT_TRUE(FindKeywordLine(&f, "SCRIPT:"));
    std::unique_ptr<ScriptList> list(ReadScriptBody(f, 1));
    if (!list) return Failed;
    if (!RunScript(scripts.Context(), list.get())) return Failed;
    return scripts.Context().lastResult;
  }
  CPCMorale& Morale(std::vector<int16_t> categories, int total) {
    pc().morale = std::make_shared<CPCMorale>();
    pc().morale->categories = std::move(categories);
    pc().morale->total = int16_t(total);
    return *pc().morale;
  }
  static constexpr int Failed = -1;
  CGameScripts scripts;
};

TEST_F(ModifierCommandsTest, MoraleUpdateAddUseAndDisplay) {
  CPCMorale& m = Morale({6, 4}, 5);
  EXPECT_EQ(MoraleUpdate(&pc()), 1);
  EXPECT_EQ(m.categories, (std::vector<int16_t>{3, 2}));
  // The share a roll takes: 10 per cent, at most 5, at least 1.
  struct Case {
    int total, bonus;
  } cases[] = {{30, 3}, {80, 5}, {4, 1}, {0, 0}};
  for (const Case& c : cases) {
    Morale({int16_t(c.total)}, c.total);
    EXPECT_EQ(MoraleUse(&pc()), c.bonus) << c.total;
  }
  Morale({0, 0, 0}, 0);
  out().clear();
  EXPECT_EQ(Run("1 GivePCMB 3 5 0"), Failed);
  EXPECT_EQ(out(),
            "ERROR (CPCMorale::Add): Category out of range (selection 3, range 0-2)\nSCRIPT ERROR: Line 0\n");
  out().clear();
  Run("1 GivePCMB 1 7 5");  // capped at 5
  EXPECT_EQ(out(), "You have gained 5 points of morale (category 1)\n");
  Run("1 GivePCMB 2 32767 0");  // totals saturate
  EXPECT_EQ(pc().morale->total, 32767);
  Morale({4, 2}, 6);
  out().clear();
  MoraleDisplay(pc());
  EXPECT_EQ(out(), "Morale: 6 (4 2)\n");
  pc().morale.reset();
  out().clear();
  EXPECT_EQ(Run("1 GivePCMB 0 1 0"), Failed);  // no morale: refused
  EXPECT_EQ(out(), "ERROR (CPCMorale::Update): Missing parameter\nSCRIPT ERROR: Line 0\n");
}

TEST_F(ModifierCommandsTest, PointModifierCommands) {
  Run("1 GivePointCM -GR 4 -PTS 6 -UM 2 -TYPE AB");
  ASSERT_TRUE(pc().pointMods);
  ASSERT_EQ(pc().pointMods->entries.size(), 1u);
  EXPECT_EQ(pc().pointMods->entries[0].type, ModAB);
  // The same group with a smaller use maximum is kept: -TAGNE jumps.
  Run("1 GivePointCM -GR 4 -PTS 9 -UM 1 -TAGNE 3\n2 M \"given\"\n3 M \"kept\"");
  EXPECT_EQ(out(), "kept\n");
  out().clear();
  EXPECT_EQ(Run("1 GivePointCM -UM"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (GivePointCM -UM): Argument underrun\nSCRIPT ERROR: Line 0\n");
  // A cap counts the pools already held.
  Run("1 GivePointCM -GR 5 -PTS 10 -CAMAX 8");
  EXPECT_EQ(pc().pointMods->entries.back().points, 2);
  Run("1 RemovePointCM -PTS 5");
  EXPECT_EQ(pc().pointMods->entries.size(), 1u);  // the 2 went, the 6 stays
  out().clear();
  Run("1 RemovePointCM -PTS 5 -TAGNE 3\n2 M \"removed\"\n3 M \"none\"");
  EXPECT_EQ(out(), "none\n");
  Run("1 RemovePointCM -NOMAX 1");
  EXPECT_TRUE(pc().pointMods->entries.empty());
  // The sheet's lines and the character file keep them.
  AddPointCM(pc().pointMods.get(), ModWill, 9, -20, 2);
  out().clear();
  PointCMDisplay(pc());
  EXPECT_EQ(out(), "Point modifiers:\n Type: WILL  Points: -20  Use Max: 2\n");
  EXPECT_EQ(ConditionWords(pc()), " MOD- ");
  PCRecord back;
  ASSERT_TRUE(LoadPCText(back, SavePCText(pc(), nullptr)));
  ASSERT_TRUE(back.pointMods);
  EXPECT_EQ(back.pointMods->entries[0].points, -20);
}

TEST_F(ModifierCommandsTest, ChargeResistancesSharePoolsAndRoll) {
  const char* give = "1 GivePCRes -TRID 7 -POOL 10 -DEF 12 50 2 -DEF 13 50 3";
  Run(give);
  PCResList& list = *pc().resists;
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[2].kind, ResPPool);
  EXPECT_EQ(list.entries[2].itemOrUses, 2);
  Run(give);  // the same again replaces the pool and both entries
  ASSERT_EQ(list.entries.size(), 3u);
  out().clear();
  PCResDisplay(pc());
  EXPECT_EQ(out(),
            "Charge-based resistances:\n Type: 13  Chance: 50  Points: 3 10 (pool)\n"
            " Type: 12  Chance: 50  Points: 2 10 (pool)\n");
  // The character file keeps the pool and its references.
  PCRecord back;
  ASSERT_TRUE(LoadPCText(back, SavePCText(pc(), nullptr)));
  ASSERT_TRUE(back.resists);
  EXPECT_EQ(back.resists->entries.size(), 3u);
  EXPECT_EQ(back.resists->ByKey(back.resists->entries[0].pool)->points, 10);
  // A roll takes the cost from the pool whatever the chance roll says.
  game().verbosity = 2;
  PCResistanceRoll(game(), pc(), 13, "Frost");
  EXPECT_EQ(list.entries[2].points, 7);
  // Always-resisting points of its own: the text and the cost.
  Run("1 PCRes -REMOVEDEFS");
  EXPECT_TRUE(list.entries.empty());
  Run("1 GivePCRes -DEF 20 100 1");
  out().clear();
  EXPECT_TRUE(PCResistanceRoll(game(), pc(), 20, "Frost"));
  EXPECT_EQ(out(), "Frost resisted by charge-based resistance\n");
  EXPECT_TRUE(list.entries.empty());  // its only point is spent
  out().clear();
  Run("1 PCRes -TAGNE 3\n2 M \"removed\"\n3 M \"none\"");
  EXPECT_EQ(out(), "none\n");
  out().clear();
  EXPECT_EQ(Run("1 GivePCRes -DEF 20 101 1"), Failed);
  EXPECT_EQ(out(), "ERROR (GivePCRes -DEF): Chance 101 out of range\nSCRIPT ERROR: Line 0\n");
}

TEST(CharacterModLines, FaultyLinesAreRefused) {
  std::string out;
  SetOutputCapture(&out);
  CPCMorale m;
  // A huge stated count keeps only the values present.
  ASSERT_TRUE(ParseMoraleLine(" 5 4000000000 2 3", m));
  EXPECT_EQ(m.categories, (std::vector<int16_t>{2, 3}));
  EXPECT_FALSE(ParseMoraleLine(" 5 0", m));
  PCResList r;
  EXPECT_FALSE(ParseResistLine(" PDEF RI 4 CH 50 UPT 2 REF 3; PPOOL PT 9", r));  // REF names no entry
  EXPECT_TRUE(r.entries.empty());
  EXPECT_FALSE(ParseResistLine(" ITEM RI 4 UC 2", r));
  ASSERT_TRUE(ParseResistLine(" PPOOL UC 1 TR 7 PT 9; PDEF RI 4 CH 50 TR 7 UPT 2 REF 1", r));
  EXPECT_EQ(r.entries[1].pool, r.entries[0].key);
  SetOutputCapture(nullptr);
  EXPECT_EQ(out,
            "ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category\n"
            "ERROR (LoadPCResListOpenFile REF): Reference 3 names no pool\n"
            "ERROR (LoadPCResListOpenFile): Invalid token: UC\n");
}
