// Zoom fights played through: an attack on a zoom-fight map moves the fight
// to a zoom map with the enemy group, a won fight comes back with the loot,
// a retreat leaves survivors that the next fight meets; the zoom script
// commands.
#include <memory>

#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "play/movement/Movement.h"
#include "ZoomFightFixture.h"
#include "data/DataReaders.h"
#include "data/TextDataFile.h"
#include "platform/Random.h"
#include "play/ActionCommands.h"
#include "play/Combat.h"
#include "play/GameScripts.h"
#include "play/TurnCycle.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "play/trade/TreasureTables.h"
#include "play/zoom/ZoomFight.h"
#include "play/zoom/ZoomSaves.h"
#include "play/zoom/ZoomVehicle.h"
#include "scripting/ScriptLoader.h"
#include "world/WorldPaths.h"

namespace {

TEST_F(ZoomFightTest, AttackMovesTheFightToAZoomMapAndAWinComesBackWithTheLoot) {
  Start();
  const uint16_t rat = CreatureAt(*game, 5, 2)->id;
  AttackEast();
  EXPECT_EQ(out.rfind("ATTACK--EAST--Rat\n", 0), 0u) << out;
  ASSERT_TRUE(ZoomFightActive(*game));
  EXPECT_EQ(game->mapNumber, 3);
  EXPECT_EQ(game->playerX, 2);  // the zoom map's own start
  EXPECT_EQ(game->playerY, 2);
  // ZOOMENEMIES 2 rats in the first row: the north side's cell, then one to the west.
  auto rats = Creatures();
  ASSERT_EQ(rats.size(), 2u);
  EXPECT_EQ(rats[0]->x, 2);
  EXPECT_EQ(rats[0]->y, 1);
  EXPECT_EQ(rats[1]->x, 1);
  EXPECT_EQ(rats[1]->y, 1);
  EXPECT_EQ(game->zoom.enemyCount, 2);
  game->mapData.save = 1;  // even a zoom map that asks to be saved is not
  EXPECT_FALSE(SaveAllowed(*game));

  const int gemOnZoomMap = CreateApplyItem(*game, 2, 3, 3, 1);  // a gem dropped in the fight
  ASSERT_GT(gemOnZoomMap, 0);
  game->items->Get(gemOnZoomMap)->charges = 7;
  Kill(rats[0]);
  EXPECT_TRUE(ZoomFightActive(*game));
  out.clear();
  Kill(rats[1]);
  EXPECT_NE(out.find("Victory!\n"), std::string::npos) << out;
  EXPECT_FALSE(ZoomFightActive(*game));
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->playerX, 4);
  EXPECT_EQ(game->playerY, 2);
  EXPECT_EQ(game->creatures->Get(rat), nullptr);  // the world creature is gone
  ItemObject* gem = ItemAt(*game, 4, 2);
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->defId, 2);
  EXPECT_EQ(gem->charges, 7);  // the item itself, not a new one
  EXPECT_EQ(game->zoom.enemyCount, 0);
  EXPECT_EQ(game->world.exits.Peek(), nullptr);
}

TEST_F(ZoomFightTest, ACreatureAttackingThePartyInTheWaterFightsOnItsOwnGround) {
  Start();
  // A fight on water (tile 2) would go to map 2, one on grass to map 3.
  WriteFile("DATA1\\zoommapdef0.dat", "QUORVELLIAN914 DATA V1\nDEFS: 2\nE:\nTTILE: 2\nMAP: 2\nE:\nTTILE: 1\nMAP: 3\n");
  game->playerX = 6;
  game->playerY = 1;  // water; the rat beside it on grass
  CreatureObject* rat = CreatureAt(*game, 5, 2);
  ASSERT_NE(rat, nullptr);
  RemoveObject(*game, KindCreature, rat->id, false);
  rat->x = 5;
  rat->y = 1;
  RestoreObject(*game, KindCreature, rat->id);
  ZoomStart start;
  start.enemy = rat;
  ASSERT_EQ(DoStaticZoomMap(*game, start), 1) << out;
  // The party cannot stand in the water: the rat's grass is the ground.
  EXPECT_EQ(game->mapNumber, 3);
  EXPECT_EQ(game->zoom.fight.targetTile, 1);
  EXPECT_EQ(game->zoom.fight.partyTile, 1);
}

// The window shows the zoom map as soon as the fight opens, before the next
// command: whoever strikes first, the screen lock asked for or not.
TEST_F(ZoomFightTest, TheWindowShowsTheZoomMapAsSoonAsTheFightOpens) {
  struct Case {
    const char* name;
    bool partyStrikes;
    const char* config;
  };
  const Case cases[] = {
      {"the party's attack", true, ""},
      {"the party's attack, screen lock", true, "ZMSCREENLOCK 1\n"},
      {"a creature's blow", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripts.reset();
    Start(c.config);
    view.redrawnMap = nullptr;
    if (c.partyStrikes) {
      AttackEast();
    } else {
      game->turn.ai.npcAI = 1;
      game->arrival.mark = false;
      game->EndTurn();
    }
    ASSERT_TRUE(ZoomFightActive(*game)) << out;
    EXPECT_TRUE(out.ends_with("CMD: ")) << out;
    EXPECT_EQ(view.shownMap, game->map.get());
    EXPECT_EQ(view.redrawnMap, game->map.get());
  }
}

// A fight that finds no zoom map says why, then that the map could not be
// made; the party stays where it stood and may act again.
TEST_F(ZoomFightTest, AFightWithoutAZoomMapSaysSoAndStaysOnTheWorldMap) {
  struct Case {
    const char* name;
    const char* defs;  // zoommapdef0.dat; null: no file
    const char* reason;
  };
  const Case cases[] = {
      {"no definition file", nullptr, "ERROR (DoStaticZoomMap): Could not load zoom map definitions 0\n"},
      {"no entry matches", "QUORVELLIAN914 DATA V1\nDEFS: 1\nE:\nTTILE: 2\nMAP: 3\n",
       "ERROR (DoStaticZoomMap): No zoom map for this fight\n"},
      {"the zoom map cannot be loaded", "QUORVELLIAN914 DATA V1\nDEFS: 1\nE:\nMAP: 9\n",
       "ERROR (LoadMap): Could not load map 9\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripts.reset();
    Start();
    if (c.defs) WriteFile("DATA1\\zoommapdef0.dat", c.defs);
    else ADeleteFile("DATA1\\zoommapdef0.dat");
    out.clear();
    AttackEast();
    const std::string failed = std::string(c.reason) + "ERROR (DoStaticZoomMap): Failed to create map\nCMD: ";
    EXPECT_TRUE(out.ends_with(failed)) << out;
    EXPECT_FALSE(ZoomFightActive(*game));
    EXPECT_EQ(game->mapNumber, 1);
    EXPECT_EQ(game->playerX, 4);
    EXPECT_EQ(game->playerY, 2);
    EXPECT_TRUE(game->memoryBuffer.empty());
    EXPECT_EQ(game->world.exits.Peek(), nullptr);
  }
}

TEST_F(ZoomFightTest, ARetreatLeavesSurvivorsThatTheNextFightMeets) {
  Start();
  const uint16_t rat = CreatureAt(*game, 5, 2)->id;
  AttackEast();
  ASSERT_TRUE(ZoomFightActive(*game));
  auto rats = Creatures();
  ASSERT_EQ(rats.size(), 2u);
  Kill(rats[0]);
  // The survivor stands aside: no creature makes a roll necessary.
  rats[1]->state = StateStatic;
  game->playerY = 0;
  out.clear();
  Keys({'N'});
  MovePlayer(*game, 0, -1);
  EXPECT_NE(out.find("Are you sure you wish to retreat? NO"), std::string::npos) << out;
  EXPECT_EQ(game->mapNumber, 3);
  out.clear();
  Keys({'Y'});
  MovePlayer(*game, 0, -1);
  EXPECT_EQ(out.find("Retreat roll"), std::string::npos) << out;
  EXPECT_NE(out.find("The Rat group chases you!"), std::string::npos) << out;
  EXPECT_EQ(game->mapNumber, 1);
  ASSERT_NE(game->creatures->Get(rat), nullptr);
  ZMEncList& records = ZoomSurvivorsOf(*game, 1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].encounterID, rat);
  EXPECT_EQ(records[0].initialTotal, 2);
  EXPECT_EQ(records[0].specs, (ZMSpecList{{1, 1}}));

  // The next fight against that rat meets the one survivor, and the
  // record is used up.
  game->playerX = 4;
  game->playerY = 2;
  AttackEast();
  ASSERT_TRUE(ZoomFightActive(*game));
  EXPECT_EQ(Creatures().size(), 1u);
  EXPECT_TRUE(ZoomSurvivorsOf(*game, 1).empty());
  // Retreating again without a kill keeps the record.
  Creatures()[0]->state = StateStatic;
  game->playerY = 0;
  Keys({'Y'});
  MovePlayer(*game, 0, -1);
  ASSERT_EQ(ZoomSurvivorsOf(*game, 1).size(), 1u);
  EXPECT_EQ(ZoomSurvivorsOf(*game, 1)[0].specs, (ZMSpecList{{1, 1}}));
}

TEST_F(ZoomFightTest, AHostileGroupNeedsARollAndAFailureCostsTurns) {
  Start("RETREATCHECKDELAY 2\n");
  game->verbosity = 3;
  AttackEast();
  ASSERT_TRUE(ZoomFightActive(*game));
  int failures = 0, successes = 0;
  for (uint32_t seed = 1; seed < 40 && (failures == 0 || successes == 0) && ZoomFightActive(*game); ++seed) {
    SeedRandom(seed);
    game->turn.wait.delayTurns = 0;
    game->playerX = 2;
    game->playerY = 4;
    out.clear();
    Keys({'Y'});
    MovePlayer(*game, 0, 1);
    EXPECT_NE(out.find("Are you sure you wish to retreat? YES\n"), std::string::npos) << out;
    const bool rolled = out.find("Retreat roll: ") != std::string::npos || out.find("critical") != std::string::npos;
    EXPECT_TRUE(rolled) << out;
    if (out.find("You fail to find an escape route") != std::string::npos ||
        out.find("(critical failure)") != std::string::npos) {
      ++failures;
      EXPECT_EQ(game->mapNumber, 3);
      EXPECT_LE(game->turn.wait.delayTurns, 2);
    } else {
      ++successes;
      EXPECT_EQ(game->mapNumber, 1);
    }
  }
  EXPECT_GT(failures + successes, 0);
}

TEST_F(ZoomFightTest, ZoomScriptCommands) {
  Start();
  EXPECT_TRUE(Jumps("CheckZoom ATTACKTYPE 10"));
  EXPECT_FALSE(Jumps("CheckZoom ACTIVE 10"));
  EXPECT_TRUE(Jumps("CheckZoom !ACTIVE 10"));
  out.clear();
  EXPECT_FALSE(Run("1 CheckZoom SOMETIMES 10\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (CheckZoom): Invalid type \"SOMETIMES\""), std::string::npos);
  out.clear();
  EXPECT_FALSE(Run("1 CheckZM TTile 1 10\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (CheckZM): Script target object undefined"), std::string::npos);

  // -NOCDFTYPE on one of the creature's own types: nothing made, INC.
  game->scenario.defs.creatures->Find(1)->typeA = 3;
  out.clear();
  EXPECT_TRUE(Run("1 CreateZMEnemies -CTYPE 1 -NOCDFTYPE 3\n"));
  EXPECT_EQ(scripts->Context().numberValue, 0);
  EXPECT_EQ(scripts->Context().lastResult, StateInc);
  out.clear();
  EXPECT_FALSE(Run("1 CreateZMEnemies -POS 3 4 5\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (CreateZMEnemies -POS): Low or uneven number of args: 3"), std::string::npos);
  out.clear();
  EXPECT_FALSE(Run("1 CreateZMEnemies -DIRPOS Q\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (CreateZMEnemies -DIRPOS): Invalid dir: Q"), std::string::npos);

  // The map has no encounter table: VerifyRE holds only with -NOT.
  EXPECT_FALSE(Jumps("VerifyRE 10"));
  EXPECT_TRUE(Jumps("VerifyRE 10 -NOT"));
  // One enemy counted here (the rat): ACTIVE holds.
  EXPECT_TRUE(Run("1 InitZMEnemies COUNT -CREATURE 7 -TYPECOUNT 2\n"));
  EXPECT_EQ(game->zoom.enemyCount, 1);
  EXPECT_EQ(scripts->Context().numberValue, 7);
  EXPECT_TRUE(Jumps("CheckZoom ACTIVE 10"));
  game->zoom.enemyCount = 0;
  out.clear();
  EXPECT_FALSE(Run("1 CheckExitMapBuffer ETAB 0 10\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (CheckExitMapBuffer): Could not get map from buffer"), std::string::npos);

  // A script enters the zoom map, sets down a group at chosen cells, and
  // leaves again; the world map waits in the buffer meanwhile.
  EXPECT_TRUE(Run("1 EnterZM\n2 CreateZMEnemies -CTYPE 1 -POS 1 1 3 1\n")) << out;
  ASSERT_TRUE(ZoomFightActive(*game));
  EXPECT_EQ(Creatures().size(), 2u);
  EXPECT_EQ(game->zoom.enemyCount, 2);
  EXPECT_TRUE(Jumps("CheckExitMapBuffer ETAB 0 10"));
  EXPECT_TRUE(Run("1 SetZMRetreat -CREATURE 1\n")) << out;
  EXPECT_TRUE(Run("1 ExitZM\n")) << out;
  EXPECT_EQ(game->mapNumber, 1);
  CreatureObject* placed = CreatureAt(*game, 4, 2);
  ASSERT_NE(placed, nullptr);  // the creature standing for the enemy
  EXPECT_TRUE(placed->flags & CreatureNoGroupRewards);
  EXPECT_EQ(game->creatures->Get(placed->id), placed);  // it knows its own list ID
  EXPECT_TRUE(placed->attackTarget & TargetPCs);        // a hostile rat goes for the party
  out.clear();
  EXPECT_FALSE(Run("1 ExitZM\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (ExitZM): ZoomMapExit failed"), std::string::npos);

  scripts.reset();
  Start("AIATTACKTYPE NORMAL\n");
  out.clear();
  EXPECT_FALSE(Run("1 EnterZM\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (EnterZM): ZM not enabled on this map"), std::string::npos);
}

// A zoom fight's group drawn from the encounter table of the map waiting in
// the buffer fights on the zoom map: that map's encounter count is the same
// when the party is back.
TEST_F(ZoomFightTest, AGroupDrawnFromTheWaitingMapsTableLeavesItsCountAlone) {
  WriteFile("DATA1\\map1.dat", "QUORVELLIAN914 DATA V1\nSAVE: 1\nENCTABLE: 6\nENCCOUNT: 1\nCLIST: 4\nC: 0 1 5 2\nEND\n");
  WriteFile("DATA1\\enctab6.dat", "ENCTABLE: 2 1 100 2\nENC: 1 CREATURE 1\n");
  Start();
  ASSERT_EQ(game->mapData.encCount, 1);
  ASSERT_TRUE(Run("1 EnterZM\n2 CreateZMEnemies -ETAB OMAP\n")) << out;
  EXPECT_EQ(scripts->Context().numberValue, 1);  // the rat of the table
  EXPECT_GT(game->zoom.enemyCount, 0);
  ASSERT_TRUE(Run("1 ExitZM\n")) << out;
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->mapData.encCount, 1);
}

TEST_F(ZoomFightTest, TheZoomStartScriptSeesTheGround) {
  Start();
  game->mapData.zmStartScript = 20;
  WriteFile("DATA1\\script20.dat",
            "QUORVELLIAN914 DATA V1\nSCRIPT: 20\n20 CheckZM TTile 1 22\n21 M \"other ground\"\n22 M \"grass ground\"\n"
            "END\n");
  AttackEast();
  ASSERT_TRUE(ZoomFightActive(*game));
  EXPECT_NE(out.find("grass ground"), std::string::npos) << out;
  EXPECT_EQ(out.find("other ground"), std::string::npos) << out;
}
}  // namespace

namespace {
TEST_F(ZoomFightTest, NoSaveIsTakenWhileAZoomFightRuns) {
  Start();
  const std::string zoomMapFile = WorkingSaveDir(1) + "\\" + MapDataFileName(3);
  ASSERT_EQ(SaveGame(*game), 1);
  ASSERT_FALSE(AFileExists(zoomMapFile));
  std::string before;
  ASSERT_TRUE(AReadFile(WorkingSaveDir(1) + "\\pc.dat", before));
  AttackEast();
  ASSERT_TRUE(ZoomFightActive(*game));
  game->mapData.save = 1;  // even a zoom map that asks to be saved
  // A script's AutoSave is refused with the usual line; the script goes on.
  out.clear();
  EXPECT_TRUE(Run("1 AutoSave\n2 M \"after\"\n")) << out;
  EXPECT_NE(out.find("SAVE: NOT HERE!\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("SCRIPT ERROR"), std::string::npos) << out;
  EXPECT_NE(out.find("after"), std::string::npos) << out;
  game->verbosity = 1;
  out.clear();
  EXPECT_EQ(SaveGame(*game), 2);
  EXPECT_EQ(out, "SAVE: ONLY OUTDOORS!\n");
  // The end menu's save under a name is refused too, and copies nothing.
  game->verbosity = 2;
  TypeLine("zoom");
  out.clear();
  EXPECT_EQ(SaveUnderName(*game), 2) << out;
  EXPECT_NE(out.find("SAVE: NOT HERE!"), std::string::npos) << out;
  EXPECT_FALSE(ADirExists("save\\zoomed"));
  // Leaving the zoom map (here by victory) does not save it on the way.
  for (CreatureObject* c : Creatures()) Kill(c);
  ASSERT_FALSE(ZoomFightActive(*game));
  EXPECT_FALSE(AFileExists(zoomMapFile));
  std::string after;
  ASSERT_TRUE(AReadFile(WorkingSaveDir(1) + "\\pc.dat", after));
  EXPECT_EQ(after, before);
  // Back on the world map, saving works again.
  EXPECT_EQ(SaveGame(*game), 1);
}

// The beaten group's treasure: to the character, or into the hold of the
// party's vehicle ("Cargo:" first); none for a world creature without group
// rewards; a warning when the table cannot be paid.
TEST_F(ZoomFightTest, AWonFightPaysTheGroupTreasure) {
  struct Case {
    const char* name;
    int table;
    bool hold, noRewards;
    int held, inHold;
    const char* line;  // expected in the output; null for neither line
  };
  const Case cases[] = {
      {"to the character", 1, false, false, 3, 0, nullptr},
      {"into the hold", 1, true, false, 0, 3, "Cargo:\n"},
      {"no group rewards", 1, false, true, 0, 0, nullptr},
      {"missing table", 9, false, false, 0, 0, "WARNING (ZoomAttackResult): Could not apply group treasure\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripts.reset();
    Start();
    game->trade.treasureEx = LoadTreasureExDefsText("LIST: 1\nTABLE: 1 1\nA: 2 3\n", "treasureex.dat");  // 3 gems
    game->scenario.defs.creatures->Find(1)->encounterTreasure = uint16_t(c.table);
    VehicleDef ship;
    ship.name = "Ship";
    ship.cargo = 100000;
    if (c.hold) {
      game->pc->vehicle = std::make_shared<VehicleObject>();
      game->pc->vehicle->def = &ship;
    }
    CreatureObject* rat = CreatureAt(*game, 5, 2);
    if (c.noRewards) rat->flags |= CreatureNoGroupRewards;
    const uint16_t ratId = rat->id;
    const int gemsBefore = game->pc->inventory.Quantity(2);
    AttackEast();
    ASSERT_TRUE(ZoomFightActive(*game));
    out.clear();
    for (CreatureObject* r : Creatures()) Kill(r);
    ASSERT_FALSE(ZoomFightActive(*game));
    EXPECT_NE(out.find("Victory!\n"), std::string::npos) << out;
    EXPECT_EQ(game->creatures->Get(ratId), nullptr);
    EXPECT_EQ(game->pc->inventory.Quantity(2) - gemsBefore, c.held) << out;
    int inHold = 0;
    if (c.hold && game->pc->vehicle->cargo) {
      for (const InvEntry& e : game->pc->vehicle->cargo->entries)
        if (e.defId == 2) inHold += e.quantity;
    }
    EXPECT_EQ(inHold, c.inHold) << out;
    if (c.line) {
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
    EXPECT_EQ(out.find("Cargo:") != std::string::npos, c.hold) << out;
    EXPECT_EQ(out.find("WARNING (ZoomAttackResult)") != std::string::npos, c.table == 9) << out;
    game->pc->vehicle.reset();
  }
}

// The party's vehicle destroyed in a fight carries the party off the zoom
// map without question or roll, the survivors recorded; the search for an
// escape craft happens out on the world map.
TEST_F(ZoomFightTest, AVehicleDestroyedInAFightForcesARetreat) {
  Start();
  const uint16_t rat = CreatureAt(*game, 5, 2)->id;
  VehicleDef raft;
  raft.name = "Raft";
  raft.maxHp = 5;
  game->pc->vehicle = std::make_shared<VehicleObject>();
  game->pc->vehicle->def = &raft;
  game->pc->vehicle->hp = 5;
  AttackEast();
  ASSERT_TRUE(ZoomFightActive(*game));
  auto rats = Creatures();
  ASSERT_EQ(rats.size(), 2u);
  Kill(rats[0]);
  CheckPCVehicle(*game);  // still afloat: the fight goes on
  EXPECT_TRUE(ZoomFightActive(*game));
  ASSERT_NE(ZoomMapVehicle(*game), nullptr);  // the raft waits while the party fights on foot
  ZoomMapVehicle(*game)->hp = 0;
  out.clear();
  Keys({' '});
  CheckPCVehicle(*game);
  EXPECT_FALSE(ZoomFightActive(*game));
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->playerX, 4);
  EXPECT_EQ(out.find("Are you sure"), std::string::npos) << out;
  EXPECT_EQ(out.find("escape route"), std::string::npos) << out;  // no roll
  ExpectLossRetreatAndEscapeSearch("Raft");
  if (HasFatalFailure()) return;
  EXPECT_GT(game->pc->body.hp, 0);  // no escape craft, but ashore: on foot, the raft gone
  EXPECT_EQ(game->pc->vehicle, nullptr);
  ASSERT_EQ(ZoomSurvivorsOf(*game, 1).size(), 1u);
  EXPECT_EQ(ZoomSurvivorsOf(*game, 1)[0].encounterID, rat);
  EXPECT_EQ(ZoomSurvivorsOf(*game, 1)[0].specs, (ZMSpecList{{1, 1}}));
}

// A split party on the zoom map: the members who stayed are dead and the
// others left it; the fight ends by a retreat and the living lead on.
TEST_F(ZoomFightTest, ASplitPartyWhosePartInTheFightIsDeadRetreats) {
  Start("PARTY 4\n");
  SplitWithTheLeaderFallen();
  if (HasFatalFailure()) return;
  out.clear();
  Keys({' '});
  EXPECT_EQ(EndPartyTurn(*game), 2) << out;
  EXPECT_NE(out.find("The party remaining here is dead!\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;  // the fallen leader is no fault
  EXPECT_NE(out.find("The Rat group chases you!\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Are you sure"), std::string::npos) << out;
  EXPECT_FALSE(ZoomFightActive(*game));
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_FALSE(PartySplit(*game));
  ASSERT_NE(game->pc, nullptr);
  EXPECT_EQ(MemberName(*game->pc), "Member2");
  EXPECT_FALSE(game->pc->gone);
  EXPECT_EQ(ZoomSurvivorsOf(*game, 1).size(), 1u);
}

// A group set down by a script gets its retreat threshold; losses up to it
// turn the rest to flight, and a party leaving then sees the group withdraw:
// the world creature goes, and no survivor record stays behind.
TEST_F(ZoomFightTest, AGroupInFlightWithdrawsWithTheParty) {
  Start("ZOOMENEMIES 4\n");  // threshold trunc(75 x 4 / 100 + 0.99) = 3
  const uint16_t rat = CreatureAt(*game, 5, 2)->id;
  ASSERT_TRUE(Run("1 EnterZM\n2 CreateZMEnemies -CTYPE 1\n3 SetZMRetreat -CREATURE 1\n")) << out;
  ASSERT_TRUE(ZoomFightActive(*game));
  EXPECT_EQ(game->turn.ai.groupRetreatThreshold, 3);
  auto rats = Creatures();
  ASSERT_EQ(rats.size(), 4u);
  Kill(rats[0]);
  Kill(rats[1]);
  EXPECT_EQ(rats[3]->state, StateHostile);
  Kill(rats[2]);
  ASSERT_EQ(rats[3]->state, StateRetreat);  // the last one flees
  ASSERT_TRUE(ZoomFightActive(*game));
  const uint16_t standIn = game->zoom.fight.worldCreature;
  ASSERT_NE(standIn, 0);
  out.clear();
  ASSERT_EQ(ZoomForcedRetreat(*game), 1);
  EXPECT_NE(out.find("The Rat group also withdraws\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("chases you"), std::string::npos) << out;
  EXPECT_EQ(game->creatures->Get(standIn), nullptr);
  EXPECT_NE(game->creatures->Get(rat), nullptr);  // the rat the party did not fight
  EXPECT_TRUE(ZoomSurvivorsOf(*game, 1).empty());
}

TEST_F(ZoomFightTest, ScreenLockingNeedsAnOverheadDisplay) {
  // ZMSCREENLOCK without an overhead display to lock: the fight goes on
  // with the view following the party.
  Start("ZMSCREENLOCK 1\n");
  AttackEast();
  EXPECT_TRUE(ZoomFightActive(*game));
  EXPECT_NE(out.find("ERROR (SetScreenLockingByMap): Failed\n"), std::string::npos) << out;
  EXPECT_FALSE(game->options.screenLock.on);
}
}  // namespace
