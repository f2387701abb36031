#pragma once
// The rules of a character's point-counter modifiers: adding (a new group
// or a stronger replacement), using them up in rolls, removing and capping.
#include <cstdint>

struct CPointCounterModList;
struct PCRecord;

// The member's list, made when missing; null after the error line.
CPointCounterModList* CheckCreatePointCMList(PCRecord* member);
// 0 failure (no list), 1 added at the end, 2 replaced the same group's,
// 3 kept the same group's (its use maximum is higher, or equal with a pool
// at least as large in size).
int AddPointCM(CPointCounterModList* list, int type, uint16_t group, int points, int useMax);
// The bonus of kind k (negative for penalties): every entry of kind k, or
// of ALL when k is not AC, gives up to its use maximum; emptied entries go.
int UsePointCM(CPointCounterModList* list, int kind);
// n > 0 removes the first bonus of 1..n points (all bonuses with `all`),
// n < 0 the same for penalties. 1 removed, 2 nothing.
int RemovePointCM(CPointCounterModList* list, int n, bool all);
// The points that may still be given under `cap`, counting the size of the
// pools of every other group (every entry for group 0).
int CapPointCM(const CPointCounterModList* list, int points, int cap, uint16_t group);

// "Point modifiers:" and one line per modifier, when the member has any.
void PointCMDisplay(const PCRecord& member);
// Whether the member carries a penalty (the " MOD- " condition word).
bool HasNegativeModifier(const PCRecord& member);
