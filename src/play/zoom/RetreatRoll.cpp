/*
 * Arithmetic of a zoom retreat: per-creature weights that the caller sums into difficulty or help,
 * a d100 roll judged against them, and the delay a failure sets.
 */
#include "play/zoom/RetreatRoll.h"

#include <algorithm>

int RetreatWeight(const RetreatRules& rules, int xp, int distance, int smallerSide) {
  int g = 5;
  // With checkXp 100 and baseXp 50, xp 250 weighs (250-50)/100+5 = 7; checkXp below 1 skips the
  // division and keeps 5.
  if (rules.checkXp >= 1 && xp >= rules.baseXp) g = (xp - rules.baseXp) / rules.checkXp + 5;
  const int c = smallerSide - 2;
  // On a map too narrow for distances to differ, every creature is near.
  if (c <= 1) return g;
  const int h = std::clamp(distance, 1, c);
  const long long p = rules.distanceInc < 0 ? 150 : rules.distanceInc;
  // Nearness adds up to p percent of g. With c=10, g=5, p=150 and h=1: 5+(9*150*5/100)/9 = 5+67/9
  // = 12; at h=10 it stays 5.
  return int(g + ((c - h) * p * g / 100) / (c - 1));
}

int RetreatDelayTurns(const RetreatRules& rules) {
  if (rules.delay <= 0) return 0;
  return rules.delay <= 127 ? rules.delay : 3;
}

RetreatRoll JudgeRetreatRoll(int roll, int difficulty, int help, int bonus) {
  RetreatRoll r;
  r.roll = roll;
  r.target = std::max(3, difficulty - help);
  r.modified = roll + bonus;
  if (roll >= 100) r.outcome = RetreatCriticalSuccess;
  else if (roll <= 1) r.outcome = RetreatCriticalFailure;
  else r.outcome = r.modified < r.target ? RetreatFailure : RetreatSuccess;
  return r;
}

int RetreatRollBonus(int agility, int stamina, int intelligence, int wisdom, int strength, int level) {
  return agility / 5 + stamina / 7 + intelligence / 5 + wisdom / 3 + strength / 7 + 2 * level;
}
