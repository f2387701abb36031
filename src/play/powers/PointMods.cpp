/*
 * Maintains a character's point-counter modifiers: each entry has a type and a group and holds a
 * signed pool of points, which rolls spend at most useMax at a time. AddPointCM adds an entry only
 * for a group not yet present, and otherwise replaces or keeps the existing one. UsePointCM drains
 * matching entries toward zero and drops emptied ones. RemovePointCM and CapPointCM judge pools by
 * sign and by size. The list is made on demand on the member record and read through its pointMods
 * pointer.
 */
#include "play/powers/PointMods.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "scenario/Keywords.h"
#include "text/Output.h"
#include "world/CharacterFile.h"
#include "world/CharacterMods.h"

namespace {
int16_t Clamp16(long long v) { return int16_t(std::clamp<long long>(v, INT16_MIN, INT16_MAX)); }
}  // namespace

CPointCounterModList* CheckCreatePointCMList(PCRecord* member) {
  if (!member) {
    PrintLine("ERROR (CheckCreatePointCMList): Missing param(s)");
    return nullptr;
  }
  if (!member->pointMods) member->pointMods = std::make_shared<CPointCounterModList>();
  return member->pointMods.get();
}

int AddPointCM(CPointCounterModList* list, int type, uint16_t group, int points, int useMax) {
  if (!list) return 0;
  const int16_t pool = Clamp16(points);
  const uint8_t rate = uint8_t(std::clamp(useMax, 0, 255));
  for (PointCounterMod& m : list->entries) {
    if (m.group != group) continue;
    // Entries are compared on use rate first, then on pool size regardless of sign. Example: an
    // existing rate 3 beats a new rate 2; at equal rates, a pool of -6 keeps its place against a
    // new 5.
    if (m.useMax > rate || (m.useMax == rate && std::abs(int(m.points)) >= std::abs(int(pool)))) return 3;
    m.type = uint8_t(type);
    m.points = pool;
    m.useMax = rate;
    return 2;
  }
  list->entries.push_back(PointCounterMod{uint8_t(type), group, pool, rate});
  return 1;
}

int UsePointCM(CPointCounterModList* list, int kind) {
  if (!list) return 0;
  int bonus = 0;
  for (PointCounterMod& m : list->entries) {
    // ALL entries also feed every kind except AC.
    if (!(m.type == kind || (m.type == ModAll && kind != ModAC))) continue;
    // Bonuses and penalties move toward zero by at most useMax. Example: 7 points with useMax 3
    // give +3 and leave 4; -2 points give -2 and leave 0, and that entry is then dropped.
    if (m.points > 0) {
      const int t = std::min<int>(m.points, m.useMax);
      m.points = int16_t(m.points - t);
      bonus += t;
    } else if (m.points < 0) {
      const int t = std::min<int>(-int(m.points), m.useMax);
      m.points = int16_t(m.points + t);
      bonus -= t;
    }
  }
  // Entries at zero, including any added with zero points, are dropped after the loop so that the
  // iteration is not disturbed.
  std::erase_if(list->entries, [](const PointCounterMod& m) { return m.points == 0; });
  return bonus;
}

int RemovePointCM(CPointCounterModList* list, int n, bool all) {
  if (!list || n == 0) return 2;
  auto matches = [&](const PointCounterMod& m) {
    // With all set, every entry of n's sign matches. Otherwise only pools of 1..|n| points of that
    // sign match, and only the first one is removed. Example: n 3 removes the first entry holding
    // 1, 2 or 3 points.
    if (all) return n > 0 ? m.points > 0 : m.points < 0;
    return n > 0 ? (m.points >= 1 && m.points <= n) : (m.points <= -1 && m.points >= n);
  };
  if (all) return std::erase_if(list->entries, matches) ? 1 : 2;
  auto it = std::find_if(list->entries.begin(), list->entries.end(), matches);
  if (it == list->entries.end()) return 2;
  list->entries.erase(it);
  return 1;
}

int CapPointCM(const CPointCounterModList* list, int points, int cap, uint16_t group) {
  long long held = 0;
  if (list)
    for (const PointCounterMod& m : list->entries)
      if (group == 0 || m.group != group) held += std::abs(int(m.points));
  if (held + points <= cap) return points;
  if (held < cap) return int(cap - held);
  return 0;
}

void PointCMDisplay(const PCRecord& member) {
  const CPointCounterModList* list = member.pointMods.get();
  if (!list || list->entries.empty()) return;
  PrintLine("Point modifiers:");
  for (const PointCounterMod& m : list->entries) {
    // Type numbers outside ModAll..ModWill print UNDEF instead of being looked up in the word
    // table.
    const char* word = m.type >= ModAll && m.type <= ModWill ? WordName(WordTable::ModifierTarget, m.type) : nullptr;
    PrintLine(" Type: %s  Points: %d  Use Max: %d", word ? word : "UNDEF", m.points, m.useMax);
  }
}

bool HasNegativeModifier(const PCRecord& member) {
  if (!member.pointMods) return false;
  for (const PointCounterMod& m : member.pointMods->entries)
    if (m.points < 0) return true;
  return false;
}
