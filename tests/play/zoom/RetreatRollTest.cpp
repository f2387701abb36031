// The arithmetic of a retreat: creature weights, the delay, the roll.
#include <gtest/gtest.h>

#include "play/zoom/RetreatRoll.h"

TEST(RetreatRoll, WeightsDelayAndJudgement) {
  RetreatRules rules;
  rules.distanceInc = -1;  // 150
  // 12 x 9 map: c = 7. Adjacent: 5 + (6 x 150 x 5 / 100) / 6 = 5 + 45 / 6 = 12.
  EXPECT_EQ(RetreatWeight(rules, 0, 1, 9), 12);
  EXPECT_EQ(RetreatWeight(rules, 0, 0, 9), 12);   // kept at 1
  EXPECT_EQ(RetreatWeight(rules, 0, 7, 9), 5);    // as far as it gets
  EXPECT_EQ(RetreatWeight(rules, 0, 30, 9), 5);
  rules.checkXp = 10, rules.baseXp = 20, rules.distanceInc = 0;
  EXPECT_EQ(RetreatWeight(rules, 19, 3, 9), 5);   // below the base: 5
  EXPECT_EQ(RetreatWeight(rules, 55, 3, 9), 8);   // (55 - 20) / 10 + 5
  EXPECT_EQ(RetreatWeight(rules, 55, 3, 3), 8);   // a map 3 wide: no division by zero

  struct DelayCase {
    int setting, turns;
  } delays[] = {{0, 0}, {1, 1}, {127, 127}, {128, 3}, {255, 3}};
  for (const DelayCase& d : delays) {
    rules.delay = d.setting;
    EXPECT_EQ(RetreatDelayTurns(rules), d.turns) << d.setting;
  }

  EXPECT_EQ(JudgeRetreatRoll(100, 500, 0, 0).outcome, RetreatCriticalSuccess);
  EXPECT_EQ(JudgeRetreatRoll(1, 0, 50, 99).outcome, RetreatCriticalFailure);
  const RetreatRoll r = JudgeRetreatRoll(40, 60, 10, 9);
  EXPECT_EQ(r.target, 50);
  EXPECT_EQ(r.modified, 49);
  EXPECT_EQ(r.outcome, RetreatFailure);
  EXPECT_EQ(JudgeRetreatRoll(41, 60, 10, 9).outcome, RetreatSuccess);
  EXPECT_EQ(JudgeRetreatRoll(2, 10, 40, 0).target, 3);  // never below 3
  EXPECT_EQ(RetreatRollBonus(15, 14, 10, 9, 7, 2), 3 + 2 + 2 + 3 + 1 + 4);
}
