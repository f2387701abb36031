#pragma once
// The arithmetic of a retreat from a zoom fight: how much each creature
// weighs against (or for) the escape, the roll against the target, and the
// turns a failure costs.

struct RetreatRules {
  int checkXp = 0;      // RETREATCHECKXP: experience per extra point; 0 every creature weighs 5
  int baseXp = 0;       // RETREATCHECKBASEXP
  int distanceInc = 0;  // RETREATCHECKDISTINC: percent for nearness; negative 150
  int delay = 255;      // RETREATCHECKDELAY
};

// The weight of a creature of experience value `xp` at distance `distance`
// on a zoom map whose smaller side is `smallerSide` cells: the nearer, the
// heavier. The distance is kept between 1 and smallerSide - 2.
int RetreatWeight(const RetreatRules& rules, int xp, int distance, int smallerSide);

// The turns a failed retreat costs: RETREATCHECKDELAY from 1 to 127, 3 above
// that, 0 (the delay is left as it is) for 0.
int RetreatDelayTurns(const RetreatRules& rules);

enum RetreatOutcome { RetreatCriticalSuccess, RetreatSuccess, RetreatFailure, RetreatCriticalFailure };

struct RetreatRoll {
  RetreatOutcome outcome = RetreatFailure;
  int roll = 0, modified = 0, target = 0;
};

// The roll (1 to 100) against max(3, difficulty - help), raised by the
// active character's bonus; 100 always succeeds and 1 always fails.
RetreatRoll JudgeRetreatRoll(int roll, int difficulty, int help, int bonus);

// The active character's part of the roll from the attributes shown on its
// sheet and its level.
int RetreatRollBonus(int agility, int stamina, int intelligence, int wisdom, int strength, int level);
