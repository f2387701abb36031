// The values that follow from class, race, gender and attributes.
#include "play/saves/Saves.h"
#include "../PlayFixture.h"

#include "play/party/CharacterValues.h"

class ValuesTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // A class with levels every 100 experience (level type 0), armour class
    // gains every third level, spell points from WISDOM.
    WriteFile("DATA1\\classes.dat",
              "QUORVELLIAN914 DATA V1\nLIST: 1\nC: 1 Mage 3 100\nLCSTATS: 4 1 1 0 0 1\nPLAC: 3\n"
              "BSAVES: 1 2 3\nLSAVES: 1 1 1\nSPATTRIB: 2\nSPMOD: 0 50\n"
              "RACES\nLIST: 1\nC: 1 Elf 0 0\nBCSTATS: 10 2 1 1 4 -3\n"
              "GENDER\nLIST: 1\nC: 1 Any 0 0\nEND\n");
  }
};

TEST_F(ValuesTest, DerivedValuesOfANewCharacter) {
  NewGame();
  auto rec = LoadPCTemplate(*game);
  PCRecord& r = *rec;
  r.cls = r.race = r.gender = 1;
  for (uint16_t& a : r.attrib) a = 14;
  ASSERT_TRUE(CreateCharSetSecStats(*game, r));
  EXPECT_EQ(r.sp, 14);  // WISDOM 14, percentage 0 counts as 100
  EXPECT_EQ(r.def.maxHp, 10);
  EXPECT_EQ(r.baseAc, 2 + 14);
  EXPECT_EQ(r.baseDb, 14 - 3);
  EXPECT_EQ(r.capacity, 2u * 28u * 1000u);
  EXPECT_EQ(r.def.saveWill, 3 + 14);
  // The damage bonus limit: -3 with 1d4 becomes -1; with no sides 0.
  PCRecord l;
  l.baseDb = -3, l.baseDice = 1, l.baseSides = 4;
  LimitBaseValues(l);
  EXPECT_EQ(l.baseDb, -1);
  l.baseDb = -3, l.baseSides = 0;
  LimitBaseValues(l);
  EXPECT_EQ(l.baseDb, 0);
  r.race = 9;
  EXPECT_FALSE(CreateCharSetSecStats(*game, r));
  EXPECT_NE(out.find("ERROR (CreateCharSetSecStats): Races definition undefined (required)"), std::string::npos);
}

TEST_F(ValuesTest, LevelsGainOnTheirPeriodsWithSpellPoints) {
  NewGame();
  PCRecord& r = *game->pc;
  r.cls = 1, r.level = 2, r.xp = 300, r.attrib[4] = 10, r.sp = r.spMax = 5;
  const int ac = r.baseAc;
  ASSERT_EQ(CheckLevelUp(*game, r, true), 1);
  EXPECT_EQ(r.level, 3);
  EXPECT_EQ(r.baseAc, ac + 1);  // period 3: level 3 gains
  EXPECT_EQ(r.spMax, 5 + 5);    // 50% of WISDOM 10
  EXPECT_NE(out.find("Tester has reached level 3!"), std::string::npos);
  r.xp = 400;
  ASSERT_EQ(CheckLevelUp(*game, r, true), 1);
  EXPECT_EQ(r.baseAc, ac + 1);  // level 4: no armour class gain
  // The repair counts the levels 2..L that gave each gain.
  EXPECT_EQ(LevelsWithGain(4, 3), 1);
  EXPECT_EQ(LevelsWithGain(6, 3), 2);
  EXPECT_EQ(LevelsWithGain(4, 0), 3);
  EXPECT_EQ(LevelsWithGain(4, 1), 3);
  EXPECT_EQ(LevelsWithGain(1, 0), 0);
}

TEST_F(ValuesTest, AdjustAttribMovesDerivedValues) {
  NewGame();
  PCRecord& r = *game->pc;
  const int ac = r.baseAc, fort = int16_t(r.def.saveFortitude);
  ASSERT_TRUE(AdjustAttrib(*game, 2, 3));
  EXPECT_EQ(r.baseAc, ac + 3);
  EXPECT_EQ(int16_t(r.def.saveFortitude), fort + 3);
  EXPECT_EQ(r.capacity, CarryingCapacity(*game, r));
  ASSERT_TRUE(AdjustAttrib(*game, 0, -100));
  EXPECT_EQ(r.attrib[0], 1);  // kept at 1 or more
  EXPECT_FALSE(AdjustAttrib(*game, 6, 1));
  EXPECT_NE(out.find("ERROR (AdjustAttrib): Invalid type 6"), std::string::npos);
  r.cls = 1, r.race = 1, r.level = 4;
  ASSERT_TRUE(ResetAttribVals(*game));
  EXPECT_EQ(r.baseAc, 2 + r.attrib[2] + 1);  // one armour class gain up to level 4
}
