#pragma once
// Powers and effects: what magic, traps and terrain do. An effect of the
// scenario's effects table either carries a power record (type POWER) or
// stands for a list of other effects (MULTI); the other types only mark
// cells for the player's commands. A power is applied to a party member
// (DoPower) or to a creature of the map (DoPowerNPC); area powers reach
// every cell of a circle; terrain effects act on the party while it stands
// on their cells, paced against the food rate.
#include <cstdint>

class CGame;
struct CGEffect;
struct CreatureObject;
struct PCRecord;
struct PowerDef;

// Added to a power's save difficulty and to its turns (area and script use).
struct PowerModifiers {
  int difficulty = 0;
  int duration = 0;
};

// Results of DoPower.
enum PowerResult { PowerFailed = 0, PowerDone = 1, PowerResisted = 2, PowerSaveFailed = 3, PowerAlready = 4 };

// The effect `id` (or the record itself) on a party member's map object;
// none targets the active character. 0 on failure, the result of DoPower
// for a POWER effect, 1 for the other types. A non-empty `data` leaves out
// the target's name line.
int DoEffect(CGame& game, uint16_t id, CreatureObject* user, CreatureObject* target, const char* data = nullptr);
int DoEffect(CGame& game, const CGEffect* effect, CreatureObject* user, CreatureObject* target,
             const char* data = nullptr);
// The effect `id` on a creature: DoPowerNPC for a POWER effect, 1 for the
// other types, 0 (silently) for an unknown ID.
int DoEffectNPC(CGame& game, uint16_t id, CreatureObject& target, CreatureObject* user, const PowerModifiers& mods);

int DoPower(CGame& game, const PowerDef* power, CreatureObject* user, CreatureObject* target,
            const char* data = nullptr);
// The power on every present member of a party that is not split, else on
// `target` (none: the active character), as terrain and traps apply it:
// PowerFailed when any application failed, else PowerSaveFailed when any
// save failed, else the last result.
int DoPowerParty(CGame& game, const PowerDef* power, CreatureObject* user, CreatureObject* target);
// 0 failure, 1 otherwise; a creature brought to 0 hit points is left to the caller.
int DoPowerNPC(CGame& game, const PowerDef* power, CreatureObject* target, CreatureObject* user,
               const PowerModifiers& mods);
// One piece of an item from the allowed range, taken from the member.
int DoPowerTheft(CGame& game, const PowerDef* power, CreatureObject* thief, PCRecord& target);
// The applied power of a CIRCLE power on the centre and every cell of the
// circle around it. `partySide`: the centre is a party member.
int DoAreaPowerCircle(CGame& game, bool partySide, const PowerDef& power, CreatureObject* centre,
                      CreatureObject* user, const PowerModifiers& mods);
// The terrain effect `id` of the party's cell, paced by its frequency and
// turn rate; ForgetTerrainEffect when the cell has none.
int DoTerrainEffect(CGame& game, uint16_t id, CreatureObject* user, CreatureObject* target);
void ForgetTerrainEffect(CGame& game);
// The terrain effect of the cell (x, y) under the party (none while a
// location without its base tile covers it). 0 after an error line.
int CheckTerrainEffect(CGame& game, int x, int y);

// The party member whose map object is `body`; none for a creature.
PCRecord* MemberOfBody(CGame& game, const CreatureObject* body);
