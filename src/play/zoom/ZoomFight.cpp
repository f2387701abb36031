#include "play/zoom/ZoomFight.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "graphics/OverheadDisplay.h"
#include "graphics/SightLines.h"
#include "platform/RandomInt.h"
#include "play/Combat.h"
#include "play/CreatureTurns.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/movement/Movement.h"
#include "play/maps/Maps.h"
#include "play/items/Container.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "play/trade/Treasure.h"
#include "play/zoom/EncounterGroups.h"
#include "play/zoom/EnemyCount.h"
#include "play/zoom/GroupPlacement.h"
#include "play/zoom/RetreatRoll.h"
#include "play/zoom/SurvivorCount.h"
#include "play/zoom/ZoomGround.h"
#include "play/zoom/ZoomMapDefs.h"
#include "play/zoom/ZoomSaves.h"
#include "play/zoom/ZoomVehicle.h"
#include "text/Output.h"

namespace {
ZoomGroundCell GroundAt(const CGame& game, int x, int y) {
  if (x < 0 || y < 0 || x >= game.map->Width() || y >= game.map->Height()) return {};
  return {game.map->Tile(x, y), uint16_t(game.CellTerrain(x, y))};
}

// Whether the party's own movement class may stand on a terrain.
bool PartyMayStand(const CGame& game, uint16_t terrain) { return !CheckTerrainFor(game, terrain); }

void PutPartyAt(CGame& game, int x, int y, int facing) {
  game.playerX = x;
  game.playerY = y;
  game.facing = facing;
  if (game.pc) {
    game.pc->body.x = int16_t(x);
    game.pc->body.y = int16_t(y);
  }
  MembersToPlayer(game);
  if (CMapView* v = game.View()) v->Move(x, y, facing);
}

const char* DefName(const CreatureObject* c) {
  return c && c->def && c->def->name ? c->def->name->c_str() : "";
}

// The enemies a fight counts and a retreat leaves behind: living creatures
// that are no allies of the party.
bool GroupMember(const CreatureObject& c) { return !c.off && c.hp > 0 && !IsAlly(c); }
}  // namespace

bool ZoomAttackType(const CGame& game) { return PartyAttackType(game) == AttackTypeZoom; }
bool ZoomFightActive(const CGame& game) { return game.zoom.fight.active; }
bool StartsZoomFight(const CGame& game) { return ZoomAttackType(game) && !ZoomFightActive(game); }

bool ZoomFightMayStart(CGame& game, const char* op) {
  if (!game.map) return false;
  if (ZoomFightActive(game)) {
    PrintLine("ERROR (%s): A zoom fight is already running", op);
    return false;
  }
  // The party leaves the world map for the fight: its exit script runs
  // first, with the party still on it.
  const uint16_t world = game.mapNumber;
  if (game.mapData.exitScript) game.Scripts().RunScript(ScriptExit, game.mapData.exitScript);
  if (!game.map || game.mapNumber != world || ZoomFightActive(game)) {
    PrintLine("ERROR (%s): The party left the map", op);
    return false;
  }
  return true;
}

int DoStaticZoomMap(CGame& game, const ZoomStart& s) {
  if (!ZoomFightMayStart(game, "DoStaticZoomMap")) return 0;
  const int px = game.playerX, py = game.playerY;
  ZoomGroundInput in;
  in.party = GroundAt(game, px, py);
  in.partyAttacked = s.partyAttacked;
  uint16_t encounterDef = 0, enemyCreature = 0;
  bool enemyBlocked = false;
  if (s.enemy) {
    in.enemyKnown = true;
    in.enemy = GroundAt(game, s.enemy->x, s.enemy->y);
    enemyCreature = s.enemy->defId;
    if (s.enemy->def) {
      encounterDef = s.enemy->def->encounterGroup;
      enemyBlocked = CheckTerrainForCap(game, in.enemy.terrain, s.enemy->def->terrainCap);
    }
  }
  if (s.forcedEnemyTerrain) {
    in.enemy.terrain = uint16_t(s.forcedEnemyTerrain);
    in.enemyKnown = true;
  }
  static const int ox[4] = {0, 1, 0, -1}, oy[4] = {-1, 0, 1, 0};
  for (int d = 0; d < 4; ++d) in.neighbours[size_t(d)] = GroundAt(game, px + ox[d], py + oy[d]);
  const ZoomGround ground = ChooseZoomGround(in, [&game](uint16_t t) { return PartyMayStand(game, t); });

  auto failed = [] {
    PrintLine("ERROR (DoStaticZoomMap): Failed to create map");
    return 0;
  };
  auto table = LoadZoomMapDefs(game.scenarioNumber, s.defFile);
  if (!table) {
    PrintLine("ERROR (DoStaticZoomMap): Could not load zoom map definitions %d", s.defFile);
    return failed();
  }
  ZoomMapQuery q;
  q.partyTerrain = ground.party.terrain;
  q.partyTile = ground.party.tile;
  q.enemyTerrain = in.enemy.terrain;
  q.enemyTile = in.enemy.tile;
  q.targetTile = ground.targetTile;
  q.encounterDef = encounterDef;
  q.vehicleType = game.pc && game.pc->vehicle && game.pc->vehicle->def ? game.pc->vehicle->def->type : 0;
  q.enemyTerrainBlocksEnemy = enemyBlocked;
  const ZoomMapDef* def = FindZoomMapDef(*table, q);
  if (!def || def->zoomMap == 0) {
    PrintLine("ERROR (DoStaticZoomMap): No zoom map for this fight");
    return failed();
  }
  const uint16_t zoomMap = def->zoomMap;
  ZoomEntry e;
  e.op = "DoStaticZoomMap";
  // The table's entry may name another group to set down.
  e.group = def->enemyDefOverride ? def->enemyDefOverride : encounterDef;
  table.reset();
  e.enemyCreature = enemyCreature;
  e.fight.worldCreature = s.enemy ? s.enemy->id : 0;
  e.fight.partyTile = ground.party.tile;
  e.fight.partyTerrain = ground.party.terrain;
  e.fight.enemyTerrain = in.enemy.terrain;
  e.fight.targetTile = ground.targetTile;
  e.enterMap = [&game, zoomMap] { return LoadMap(game, zoomMap); };
  return EnterZoomMap(game, e) ? 1 : failed();
}

int EnterZoomMap(CGame& game, ZoomEntry& e) {
  ZoomFight& f = e.fight;
  f.worldMap = game.mapNumber;
  f.worldX = game.playerX;
  f.worldY = game.playerY;
  f.worldFacing = game.facing;
  f.encounterID = f.worldCreature;
  const uint8_t egFile = game.mapData.egTable;
  const uint16_t zmStartScript = game.mapData.zmStartScript;

  // The world map waits in memory, whatever its own buffering, and the
  // zoom map belongs to no group buffer (loading it must not empty the
  // memory buffer).
  ArriveTogether(game);
  game.world.exits.Push(f.worldMap, int16_t(f.worldX), int16_t(f.worldY));
  BufferInMemory(game);
  game.arrival.condBufferRequest = true;
  const int entered = e.enterMap();
  game.arrival.condBufferRequest = false;
  if (!entered) {
    game.world.exits.ClearDeepest();
    if (LoadMap(game, f.worldMap)) PutPartyAt(game, f.worldX, f.worldY, f.worldFacing);
    return 0;
  }
  f.active = true;
  game.zoom.fight = f;
  HoldZoomVehicle(game);
  // Every cell of a zoom map's edge is a way off it (a retreat), so a map
  // that names no start puts the party on its side.
  int x = game.playerX, y = game.playerY;
  if (!game.map->startSet) {
    const ZoomCell c = SideStartCell(game.map->Width(), game.map->Height(), e.partySide);
    x = c.x;
    y = c.y;
  }
  PutPartyAt(game, x, y, game.viewMode == 2 ? 0 : game.facing);
  // A zoom map seen in first person has no overhead view to lock.
  if ((game.scenario.config.flags & FlagZoomScreenLock) && game.viewMode != 2) SetScreenLockingByMap(game);
  if (e.enemyCreature) {
    game.zoom.fight.initialTotal = 0;
    if (!PlaceZoomGroup(game, e.enemyCreature, egFile, e.group, e.enemySide, nullptr))
      PrintLine("ERROR (%s): No enemies placed", e.op);
  }
  // The threshold of the map's start counted no group: count the one set
  // down now, when the zoom map asks for group retreat.
  game.turn.ai.groupRetreatThreshold = 0;
  if ((game.map->flags & MapRetreatAndSplit) && !(game.mapData.flags & MapDataNoGroupRetreat))
    ComputeGroupRetreat(game);
  game.zoom.fight.startScripts = true;
  if (game.mapData.startScript) game.Scripts().RunScript(ScriptStart, game.mapData.startScript);
  if (zmStartScript) game.Scripts().RunScript(ScriptStart, zmStartScript);
  game.zoom.fight.startScripts = false;
  // The window shows the zoom map before the command or the turn that
  // opened the fight goes on.
  game.RedrawAll();
  return 1;
}

int PlaceZoomGroup(CGame& game, uint16_t creature, int egFile, uint16_t group, int side,
                   const std::vector<ZoomCell>* cells) {
  ZoomFight& f = game.zoom.fight;
  ZMSpecList specs;
  int total = 0;
  ZMEncInfo remembered;
  if (f.active && f.encounterID && TakeZMEncInfo(ZoomSurvivorsOf(game, f.worldMap), f.encounterID, remembered)) {
    specs = remembered.specs;
    total = remembered.initialTotal;
  } else {
    const CreatureDef* def = game.scenario.defs.creatures ? game.scenario.defs.creatures->Find(creature) : nullptr;
    if (group == 0 && def) group = def->encounterGroup;
    std::unique_ptr<EncounterGroup> eg;
    if (group && egFile) eg = LoadEGroup(game.scenarioNumber, egFile, group);
    if (!eg || !ProcessEGroup(*eg, creature, specs, total)) {
      specs = DefaultZoomGroup(game.scenario.config, creature);
      total = ZMEncTotal(specs);
    }
  }
  if (f.initialTotal == 0) f.initialTotal = total;
  const int w = game.map->Width(), h = game.map->Height();
  std::vector<ZoomCell> rows;
  if (!cells) rows = ZoomGroupCells(w, h, side, ZMEncTotal(specs), game.mapData.zmCwos,
                                    (game.mapData.flags & MapDataZmcBack) != 0);
  std::vector<uint16_t> placed;
  for (const ZoomPlacement& p : PlanZoomGroup(specs, cells ? *cells : rows)) {
    if (p.cell.x < 0 || p.cell.y < 0 || p.cell.x >= w || p.cell.y >= h) continue;
    if (const int id = CreateApplyCreature(game, p.creatureID, p.cell.x, p.cell.y, 0)) placed.push_back(uint16_t(id));
  }
  for (const ZMSpec& s : specs) DebugPrintLine("Creating %d of type %d", s.amount, s.creatureID);
  if (placed.empty()) return 0;
  const int n = int(placed.size());
  StartZoomEnemyCount(game, n, std::move(placed));
  game.redrawPending = true;
  return n;
}

bool CheckZoomVictory(CGame& game) {
  if (game.zoom.enemyCount == 0 || game.turn.ai.groupLoss < game.zoom.enemyCount) return false;
  if (!ZoomFightActive(game)) {
    // A fight a script counts on an ordinary map has nothing to leave.
    PrintLine("Victory!");
    StopZoomEnemyCount(game);
    return true;
  }
  ZoomVictory(game);
  return true;
}

namespace {
// The beaten group's treasure (its definition's EGTREASURE:), unless the
// world creature carries no group rewards. When the party rides a vehicle
// with a cargo hold, the goods of an extended table go into the hold.
void GiveGroupTreasure(CGame& game, const CreatureObject& beaten) {
  if (!beaten.def || beaten.def->encounterTreasure == 0 || (beaten.flags & CreatureNoGroupRewards)) return;
  TreasureBox hold;
  VehicleObject* v = game.pc ? game.pc->vehicle.get() : nullptr;
  if (v && v->def && v->def->cargo > 0 && game.trade.treasureEx) {
    hold.box = GetVehicleContainer(*v);
    hold.capacity = v->def->cargo;
    PrintLine("Cargo:");
  }
  if (!ApplyTreasure(game, beaten.def->encounterTreasure, nullptr, TreasurePlain, hold.box ? &hold : nullptr))
    PrintLine("WARNING (ZoomAttackResult): Could not apply group treasure");
}
}  // namespace

int ZoomVictory(CGame& game) {
  PrintLine("Victory!");
  // The items left on the zoom map go with the party whole (charges,
  // contents and all) onto its world cell.
  std::vector<std::unique_ptr<ItemObject>> left;
  if (game.items)
    for (int i = 1; i <= game.items->Size(); ++i)
      if (const ItemObject* it = game.items->Get(i); it && !it->off) left.push_back(game.items->Take(i));
  const uint16_t worldCreature = game.zoom.fight.worldCreature;
  if (!ZoomMapExit(game)) return 0;
  if (const CreatureObject* beaten = worldCreature ? game.creatures->Get(worldCreature) : nullptr) {
    GiveGroupTreasure(game, *beaten);
    RemoveObject(game, KindCreature, worldCreature, true);
  }
  for (std::unique_ptr<ItemObject>& item : left) {
    const uint16_t old = item->id;
    const int id = game.items->FirstFree();
    if (id == 0) {
      PrintLine("ERROR (TransferItemList): Could not add item %d to current list", old);
      continue;
    }
    item->id = uint16_t(id);
    item->x = int16_t(game.playerX);
    item->y = int16_t(game.playerY);
    game.items->Set(id, std::move(item));
    if (!PushObject(game, KindItem, uint16_t(id), game.playerX, game.playerY, 0)) {
      PrintLine("ERROR (TransferItemList): Could not push item %d to map", old);
      game.items->Take(id);
    }
  }
  game.redrawPending = true;
  return 1;
}

namespace {
// The roll a retreat needs, or none (the escape is free). True when the
// party gets away.
bool RetreatSucceeds(CGame& game) {
  const ScenarioConfig& cfg = game.scenario.config;
  RetreatRules rules{cfg.retreatCheckXp, cfg.retreatCheckBaseXp, cfg.retreatCheckDistInc, cfg.retreatCheckDelay};
  const int smaller = std::min(game.map->Width(), game.map->Height());
  const int partyTerrain = game.CellTerrain(game.playerX, game.playerY);
  int difficulty = 10, help = 0;
  bool needed = false;
  for (int i = 1; i <= game.creatures->Size(); ++i) {
    const CreatureObject* c = game.creatures->Get(i);
    if (!c || c->off || c->hp <= 0 || !IsHostileState(c->state)) continue;
    const bool ally = IsAlly(*c);
    if (!ally) {
      if (c->def && CheckTerrainForCap(game, partyTerrain, c->def->terrainCap)) continue;
      needed = true;
    }
    if (c->delay || c->sleepEffect || c->moveImmobile) continue;
    const int dist = CellDistance(std::abs(c->x - game.playerX), std::abs(c->y - game.playerY));
    const int w = RetreatWeight(rules, c->def ? c->def->experience : 0, dist, smaller);
    (ally ? help : difficulty) += w;
  }
  if (!needed) return true;
  for (int k = 1; k <= game.party.size; ++k) {
    const PCRecord* m = game.PartyMember(k);
    if (!m || m == game.pc.get() || m->gone || m->body.hp <= 0) continue;
    if (m->body.delay || m->body.sleepEffect || m->body.moveImmobile) continue;
    help += 2 * m->level + 5;
  }
  const PCRecord* pc = game.pc.get();
  const int bonus = pc ? RetreatRollBonus(pc->attrib[1], pc->attrib[2], pc->attrib[3], pc->attrib[4], pc->attrib[0],
                                          pc->level)
                       : 0;
  const RetreatRoll r = JudgeRetreatRoll(RandomInt(1, 100), difficulty, help, bonus);
  switch (r.outcome) {
    case RetreatCriticalSuccess: PrintLine("You easily find an escape route (critical success)"); return true;
    case RetreatCriticalFailure:
      PrintLine("You have a very difficult time finding an escape route (critical failure)");
      break;
    default:
      if (game.verbosity > 2) PrintLine("Retreat roll: %d  Modified: %d  Target: %d", r.roll, r.modified, r.target);
      if (r.outcome == RetreatSuccess) {
        PrintLine("You find an escape route");
        return true;
      }
      PrintLine("You fail to find an escape route");
  }
  game.PlayGameSound(3, 1);
  if (const int turns = RetreatDelayTurns(rules)) game.turn.wait.delayTurns = uint8_t(turns);
  return false;
}

// The group gives the fight up too when the enemies left on the zoom map are
// all retreating (a zoom map left without enemies says nothing of them).
bool GroupWithdraws(const CGame& game) {
  int retreating = 0;
  for (int i = 1; i <= game.creatures->Size(); ++i) {
    const CreatureObject* c = game.creatures->Get(i);
    if (!c || !GroupMember(*c)) continue;
    if (c->state != StateRetreat) return false;
    ++retreating;
  }
  return retreating > 0;
}

int LeaveWithSurvivors(CGame& game) {
  ZoomFight& f = game.zoom.fight;
  const bool withdraws = GroupWithdraws(game);
  // What is left of the group is what the next fight against the world
  // creature meets. The record was taken out when this fight began, so it
  // is stored again even when no enemy fell. A group that withdraws leaves
  // the world map with its creature, and keeps no record that a later
  // creature of the same number would meet.
  if (f.encounterID && !withdraws) {
    ZMEncInfo info = GetZMEncInfo(*game.creatures, f.encounterID, f.initialTotal, GroupMember);
    if (!info.specs.empty()) StoreZMEncInfo(ZoomSurvivorsOf(game, f.worldMap), std::move(info));
  }
  const uint16_t worldCreature = f.worldCreature;
  if (!ZoomMapExit(game)) return 0;
  const CreatureObject* c = worldCreature ? game.creatures->Get(worldCreature) : nullptr;
  if (c && !c->off) {
    if (withdraws) {
      PrintLine("The %s group also withdraws", DefName(c));
      RemoveObject(game, KindCreature, worldCreature, true);
    } else {
      PrintLine("The %s group chases you!", DefName(c));
    }
  }
  game.redrawPending = true;
  return 1;
}
}  // namespace

CommandResult ZoomEdgeRetreatResult(CGame& game) {
  PrintNewLine();
  Print("Are you sure you wish to retreat? ");
  if (!AskYesNo()) return CommandResult::NoTurn;
  if (!RetreatSucceeds(game)) return CommandResult::TookTurn;
  if (!LeaveWithSurvivors(game)) return CommandResult::Failed;
  return CommandResult::NoTurn;
}

int ZoomEdgeRetreat(CGame& game) { return FinishCommand(game, ZoomEdgeRetreatResult(game)) ? 1 : 0; }

int ZoomForcedRetreat(CGame& game) { return LeaveWithSurvivors(game); }

int ZoomMapExit(CGame& game) {
  ZoomFight f = game.zoom.fight;
  if (!f.active) {
    PrintLine("ERROR (ZoomMapExit): No zoom fight is running");
    return 0;
  }
  if (!game.memoryBuffer.count(f.worldMap)) {
    PrintLine("ERROR (ZoomMapExit): Map %d is not in the memory buffer", f.worldMap);
    return 0;
  }
  game.zoom.fight = ZoomFight();
  StopZoomEnemyCount(game);
  // The zoom map is never saved, not even on the way off it: a save now
  // would stand on the zoom map, with the world map still only in memory.
  game.mapData.save = 0;
  if (const ExitSlot* e = game.world.exits.Peek(); e && e->map == f.worldMap) game.world.exits.ClearDeepest();
  if (game.options.screenLock.on) {
    game.options.screenLock.on = false;
    if (CMapView* v = game.displays_.overhead) v->SetScreenLock(false);
  }
  if (!LoadMap(game, f.worldMap)) return 0;
  PutPartyAt(game, f.worldX, f.worldY, f.worldFacing);
  RestoreZoomVehicle(game);
  game.creaturesFirstTurn = true;
  game.redrawPending = true;
  return 1;
}

bool SetScreenLockingByMap(CGame& game) {
  CMDisplay* d = game.displays_.overheadDisplay;
  auto failed = [] {
    PrintLine("ERROR (SetScreenLockingByMap): Failed");
    return false;
  };
  if (!d || game.viewMode == 2 || d->ViewWidth() < 3 || d->ViewHeight() < 3) return failed();
  const int x = std::max(d->ViewWidth(), game.map->Width()) / 2;
  const int y = std::max(d->ViewHeight(), game.map->Height()) / 2;
  if (!d->SetViewPos(x, y)) return failed();
  ScreenLockState& lock = game.options.screenLock;
  if (d->MapPosToCell(game.playerX, game.playerY, &lock.col, &lock.row) != 1) {
    d->SetViewPos(game.playerX, game.playerY);
    return failed();
  }
  lock.on = true;
  lock.lastCol = d->ViewWidth() - 1;
  lock.lastRow = d->ViewHeight() - 1;
  if (CMapView* v = game.displays_.overhead) v->SetScreenLock(true);
  return true;
}
