/*
 * Keeps the party's vehicle in game.zoom.vehicle while the party fights a zoom map on foot.
 * HoldZoomVehicle moves the boarded vehicle there when the fight starts. RestoreZoomVehicle boards
 * it again when the fight ends, and marks a destroyed one as the wreck that LeaveWreckOnFoot uses
 * once. In between, AttackMapVehicle lets zoom-map creatures damage it.
 */
#include "play/zoom/ZoomVehicle.h"

#include "play/Combat.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/movement/Movement.h"
#include "play/StatusSidebar.h"
#include "play/vehicles/Vehicles.h"
#include "scenario/SoundSet.h"
#include "text/Output.h"

VehicleObject* ZoomMapVehicle(const CGame& game) { return game.zoom.vehicle.get(); }

void HoldZoomVehicle(CGame& game) {
  // Every fight start drops an old wreck mark, even when nothing is then held.
  game.zoom.wreck.reset();
  // A vehicle that is already held is never replaced.
  if (!game.pc || !game.pc->vehicle || game.zoom.vehicle) return;
  // Leaving hands the vehicle over even when its sound cannot be stopped.
  LeaveVehicle(game, &game.zoom.vehicle);
}

void RestoreZoomVehicle(CGame& game) {
  std::shared_ptr<VehicleObject> v = std::move(game.zoom.vehicle);
  // The slot is empty from here on, so ZoomMapVehicle returns null and a second call returns at
  // once.
  game.zoom.vehicle.reset();
  if (!v || !game.pc) return;
  // A craft of the zoom map does not come along: the zoom map keeps it.
  if (game.pc->vehicle) LeaveVehicle(game, nullptr);
  // Only a vehicle that can be hurt (maxHp above 0) and has no hit points left is marked. The weak
  // mark does not keep it alive.
  if (v->def && v->def->maxHp > 0 && v->hp <= 0) game.zoom.wreck = v;
  // Boarding fails only by its continual sound, after the party is aboard.
  EnterVehicle(game, std::move(v));
  DrawSidebar(game);  // the vehicle's hit points again
}

bool LeaveWreckOnFoot(CGame& game) {
  std::shared_ptr<VehicleObject> wreck = game.zoom.wreck.lock();
  game.zoom.wreck.reset();
  PCRecord* pc = game.pc.get();
  if (!pc || !wreck || pc->vehicle != wreck) return false;
  // On foot, the party uses the definition's terrainCap, or ownCap when terrainCap is 0.
  const int onFoot = pc->def.terrainCap ? pc->def.terrainCap : pc->ownCap;
  if (CellBlockedFor(game, game.playerX, game.playerY, onFoot)) return false;
  LeaveVehicle(game, nullptr);  // the wreck is gone
  return true;
}

void AttackMapVehicle(CGame& game, const CreatureObject& n, int sx, int sy, bool diagonalAllowed) {
  VehicleObject* v = ZoomMapVehicle(game);
  if (!v || !v->def || v->def->maxHp == 0 || v->hp <= 0 || !n.def || IsAlly(n)) return;
  auto blocked = [&](int x, int y) {
    const int t = game.CellTerrain(x, y);
    return t >= 0 && CheckTerrainForCap(game, t, n.def->terrainCap);
  };
  int x = 0, y = 0;
  // Cells are tried diagonal first, then horizontal, then vertical. A creature at (10,10) with
  // sx=1 and sy=-1 tries (11,9), then (11,10), then (10,9).
  if (diagonalAllowed && blocked(n.x + sx, n.y + sy)) x = n.x + sx, y = n.y + sy;
  else if (blocked(n.x + sx, n.y)) x = n.x + sx, y = n.y;
  else if (blocked(n.x, n.y + sy)) x = n.x, y = n.y + sy;
  else return;
  const char* attacker = n.def->name ? n.def->name->c_str() : "";
  const char* target = v->def->name ? v->def->name->c_str() : "";
  const int verbosity = game.verbosity;
  // At verbosity 2 and 3 the ATTACKS line is left open for the damage text below. Below 2 nothing
  // is printed.
  if (verbosity >= 4) PrintLine("%s attacks %s!", attacker, target);
  else if (verbosity >= 2) Print("%s ATTACKS %s", attacker, target);
  if (game.viewMode != 2) ShowFX(game, game.scenario.config.fxAttack, SoundNPCHit, x, y);
  else game.PlayGameSound(SoundNPCHit, 1);
  const int damage = DiceRoll(n.def->damageDice, n.def->damageSides, n.def->damageBonus);
  v->hp = TakeDamage(v->hp, damage);
  if (v->hp < 0) v->hp = 0;
  if (verbosity == 2) {
    if (v->hp > 0) PrintLine(" (HP:%d)", v->hp);
    else PrintLine("%s", "");
  } else if (verbosity >= 3) {
    if (verbosity == 3) PrintLine("%s", "");  // the ATTACKS line is still open
    Print("Damage: %d", damage);
    if (v->hp > 0) PrintLine("  HP: %d/%d", v->hp, v->def->maxHp);
    else PrintLine("%s", "");
  }
}
