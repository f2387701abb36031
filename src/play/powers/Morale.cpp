/*
 * Keeps a character's morale store consistent and spends it: categories are signed 16-bit counts
 * whose sum should equal the total. MoraleUpdate reconciles the two before MoraleAdd grows a
 * category and the total together. MoraleUse draws on the total alone, so after uses the
 * categories add up to more than the total until the next update trims them. RollBonus joins the
 * morale draw with the point-counter modifiers of PointMods. Every function reaches the store
 * through the member's morale pointer and treats its absence as a no-op or a failure.
 */
#include "play/powers/Morale.h"

#include <algorithm>
#include <cmath>

#include "play/powers/PointMods.h"
#include "text/Output.h"
#include "world/CharacterFile.h"
#include "world/CharacterMods.h"

namespace {
// Clamps a wide sum into int16_t range, so a total reset from a category sum of 40000 stores 32767
// rather than wrapping.
int16_t Sat16(long long v) { return int16_t(std::clamp<long long>(v, INT16_MIN, INT16_MAX)); }
}  // namespace

int MoraleUpdate(PCRecord* member) {
  CPCMorale* m = member ? member->morale.get() : nullptr;
  if (!m) {
    PrintLine("ERROR (CPCMorale::Update): Missing parameter");
    return 0;
  }
  if (m->categories.empty()) {
    PrintLine("ERROR (CPCMorale::Update): List not initialized");
    return 0;
  }
  // Sums in long long so that many categories near 32767 cannot overflow before the comparison.
  long long s = 0;
  for (int16_t v : m->categories) s += v;
  if (s == m->total) return 1;
  if (s < m->total) {
    PrintLine("ERROR (CPCMorale::Update): Categories less than total; resetting total");
    m->total = Sat16(s);
    return 0;
  }
  // First pass: each positive category gives up a share of its size, where x is the fraction of
  // the sum that must go. Example: categories 6 and 4 with total 5 give s 10, excess 5 and x 0.5;
  // the first loses lround(3) = 3 and the second lround(2) = 2, leaving 3 and 2 with excess 0.
  long long excess = s - m->total;
  const float x = 1.0f - float(m->total) / float(s);
  for (int16_t& d : m->categories) {
    if (excess < 1) break;
    if (d <= 0) continue;
    long long f = std::lround(double(x * float(d)));
    // Each share is at least 1 point and never more than the remaining excess, so rounding to 0
    // cannot stall the pass and it cannot overshoot.
    f = std::max(1LL, std::min(f, excess));
    const long long take = std::min<long long>(d, f);
    d = int16_t(d - take);
    excess -= take;
  }
  // Second pass takes what rounding left over, front to back, emptying categories in order.
  for (int16_t& d : m->categories) {
    if (excess < 1) break;
    if (d <= 0) continue;
    const long long take = std::min<long long>(excess, d);
    d = int16_t(d - take);
    excess -= take;
  }
  // Excess remains when the positive categories cannot cover it, since negative categories count
  // in the sum but are never raised; the total is zeroed instead.
  if (excess > 0) {
    PrintLine("ERROR (CPCMorale::Update): Could not reduce category morale to match total; resetting total to 0");
    m->total = 0;
    return 0;
  }
  return 1;
}

int MoraleAdd(PCRecord* member, int category, int points, int cap) {
  // A failed reconcile rejects the add, so the category and the total always grow from a
  // consistent base.
  if (!MoraleUpdate(member)) return 0;
  CPCMorale& m = *member->morale;
  const int last = int(m.categories.size()) - 1;
  if (category < 0 || category > last) {
    PrintLine("ERROR (CPCMorale::Add): Category out of range (selection %d, range 0-%d)", category, last);
    return 0;
  }
  if (points < 1) {
    PrintLine("ERROR (CPCMorale::Add): Amount must be 1 or greater (given: %d)", points);
    return 0;
  }
  int16_t& value = m.categories[size_t(category)];
  // With a positive cap the points are cut so that the category ends at the cap. Example: value 8,
  // cap 10 and points 5 give 2 points. A category already above the cap is left unchanged and
  // still reports success.
  if (cap > 0 && cap < value + points) {
    if (cap < value) return 1;
    points = cap - value;
  }
  // Categories and the total saturate at the 16-bit limit.
  points = int(std::min<long long>(points, std::min<long long>(INT16_MAX - value, INT16_MAX - m.total)));
  // Points reach 0 here when the cap equals the value or either counter is at 32767; that counts
  // as success, with no message.
  if (points <= 0) return 1;
  value = int16_t(value + points);
  m.total = int16_t(m.total + points);
  PrintLine("You have gained %d points of morale (category %d)", points, category);
  return 1;
}

int MoraleUse(PCRecord* member) {
  if (!member) {
    PrintLine("ERROR (CPCMorale::Use): Missing parameter");
    return 0;
  }
  CPCMorale* m = member->morale.get();
  if (!m || m->total <= 0) return 0;
  // Takes kMoraleUsePercent per cent of the total, truncated, capped at kMoraleUseMax. Total 30
  // gives 3, and total 80 gives 8, cut to 5. Total 7 gives 0, which still takes one point and
  // returns 1.
  int c = int(double(kMoraleUsePercent) * m->total * 0.01);
  if (c <= 0) {
    --m->total;
    return 1;
  }
  c = std::min(c, kMoraleUseMax);
  m->total = int16_t(m->total - c);
  return c;
}

void MoraleDisplay(const PCRecord& member) {
  const CPCMorale* m = member.morale.get();
  if (!m) return;
  if (m->categories.empty()) {
    PrintLine("ERROR (CPCMorale::Display): List not initialized");
    return;
  }
  Print("Morale: %d", m->total);
  if (m->total > 0) {
    Print(" (%d", m->categories[0]);
    for (size_t i = 1; i < m->categories.size(); ++i) Print(" %d", m->categories[i]);
    Print(")");
  }
  PrintLine("%s", "");
}

void MoraleClear(PCRecord& member) {
  if (!member.morale) return;
  member.morale->total = 0;
  std::fill(member.morale->categories.begin(), member.morale->categories.end(), int16_t(0));
}

int RollBonus(PCRecord* member, int kind) {
  if (!member) return 0;
  // Defence (ModAC) rolls take no morale but still use the point modifiers of that kind.
  int bonus = kind == ModAC ? 0 : MoraleUse(member);
  if (member->pointMods) bonus += UsePointCM(member->pointMods.get(), kind);
  return bonus;
}
