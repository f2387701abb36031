// Changing attributes after creation and what follows from them.
#include "../RulesFixture.h"
#include "play/party/Attributes.h"

TEST(AdjustAttrib, DerivedValuesFollow) {
  RulesWorld w({"...."});
  PCRecord& pc = *w.game.pc;
  ScenarioConfig& cfg = w.game.scenario.config;
  cfg.ccDdbMult = 0.5f;
  cfg.ccAbMult = 1.0f;
  cfg.ccWeightMult = 2;
  pc.attrib[0] = 5;  // strength
  pc.attrib[2] = 5;  // stamina
  pc.baseDb = 2;
  pc.def.damageBonus = 2;
  ASSERT_TRUE(AdjustAttrib(w.game, 0, 3));  // trunc(4.0) - trunc(2.5) = 2
  EXPECT_EQ(pc.attrib[0], 8);
  EXPECT_EQ(pc.baseDb, 4);
  EXPECT_EQ(pc.def.damageBonus, 4);
  EXPECT_EQ(pc.capacity, 2u * 13u * 1000u);
  ASSERT_TRUE(AdjustAttrib(w.game, 2, -9));  // held at 1
  EXPECT_EQ(pc.attrib[2], 1);
  EXPECT_EQ(int16_t(pc.def.armourClass), -4);
  EXPECT_EQ(int16_t(pc.def.saveFortitude), -4);
  ASSERT_TRUE(AdjustAttrib(w.game, 1, 2));
  EXPECT_EQ(pc.def.attackBonus, 2);
  EXPECT_EQ(pc.def.saveReflex, 2);
  // A multiplier that turns the change around is refused; nothing changes.
  cfg.ccDdbMult = -1.0f;
  w.out.clear();
  EXPECT_FALSE(AdjustAttrib(w.game, 0, 1));
  EXPECT_EQ(w.out, "ERROR (AdjustAttrib STR): Invalid DDB increase -1\n");
  EXPECT_EQ(pc.attrib[0], 8);
  w.out.clear();
  EXPECT_FALSE(AdjustAttrib(w.game, 6, 1));
  EXPECT_EQ(w.out, "ERROR (AdjustAttrib): Invalid type 6\n");
}
