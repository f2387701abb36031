// A creature's special power in its turn: the effect its definition names
// (or its own power record), used by chance, within range and sight.
#include "play/powers/CreaturePowers.h"

#include "graphics/SightLines.h"
#include "play/Combat.h"
#include "play/CreatureTurns.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/powers/Powers.h"
#include "platform/RandomInt.h"
#include "scenario/EffectTable.h"
#include "text/Output.h"

namespace {
// Null when the scenario has no effect table, the id names no effect, or the effect is not a
// power.
const PowerDef* EffectPowerOf(const CGame& game, uint16_t id) {
  const CGEffect* e = game.scenario.effects ? game.scenario.effects->Find(id) : nullptr;
  return e && e->type == EffectPower ? e->power.get() : nullptr;
}
}  // namespace

const PowerDef* CreatureSpecialPower(const CGame& game, const CreatureDef& def) {
  const PowerDef* p = def.powerEffect ? EffectPowerOf(game, def.powerEffect) : def.power.get();
  // A CIRCLE's idRangeLow names the effect it spreads; this lookup is done once, so a CIRCLE whose
  // effect is another CIRCLE is returned as it is.
  if (p && p->kind == PowerCircle) p = EffectPowerOf(game, p->idRangeLow);
  return p;
}

int UseCreaturePower(CGame& game, CreatureObject& n, CreatureObject* targetCreature, int tx, int ty, int distance) {
  // -1 makes the caller go on with ordinary attacks; no power is used while combat rules are
  // active.
  if (!n.def || game.zoom.combatRules) return -1;
  const PowerDef* p = CreatureSpecialPower(game, *n.def);
  if (!p) return -1;
  // A null target means the active character, which stands at (tx, ty).
  const bool pcTarget = targetCreature == nullptr;
  // chance is a percentage; e.g. chance 30 goes on only for rolls 1..30.
  if (RandomInt(1, 100) > p->chance) return -1;
  if (p->kind == PowerHealSelf && n.hp >= int(n.def->maxHp)) return -1;
  // Theft, darkness and penalty powers are used only against the active character.
  if ((p->kind == PowerTheft || p->kind == PowerDarkness || p->kind == PowerPenalty) && !pcTarget) return -1;
  // A range of 0 means no limit.
  if (p->range != 0 && distance > p->range) return -1;
  // Sight is checked only when the map and its tiles are loaded; without them the power goes
  // ahead.
  if (p->checkLos && game.map && game.displays_.tiles) {
    int line = LineClear;
    CheckMapLine(&line, *game.map, *game.displays_.tiles, n.x, n.y, tx, ty);
    if (line == LineBlocked) return -1;
  }
  PrintLine("%s uses a power!", n.def->name ? n.def->name->c_str() : "");
  if (p->rangeEffect) ShowMissile(game, n.x, n.y, tx, ty, p->rangeEffect);
  // A self-heal targets the creature itself; a power against the character passes a null target to
  // DoPower.
  if (pcTarget || p->kind == PowerHealSelf) {
    CreatureObject* target = p->kind == PowerHealSelf ? &n : nullptr;
    if (!DoPower(game, p, &n, target)) PrintLine("ERROR (NPCTurn): Power %d failed", p->id);
  } else {
    if (!DoPowerNPC(game, p, targetCreature, &n, PowerModifiers())) PrintLine("ERROR (NPCTurn): Power %d failed", p->id);
    if (targetCreature->state == StateHostile && IsAlly(n)) AlertGroup(game, targetCreature->groupId, true);
    CreatureReact(*targetCreature);
    Fighter attacker = CreatureFighter(&n);
    const int r = KillRetreatCheck(game, CreatureFighter(targetCreature), &attacker);
    // Any result other than 2 from the kill and retreat check ends the turn with that result.
    if (r != 2) return r;
  }
  // 2 lets the creature loop go on; 1 stops it when the player may no longer act.
  return game.playerMayAct ? 2 : 1;
}
