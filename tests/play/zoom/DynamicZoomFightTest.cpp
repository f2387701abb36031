// Zoom fights on first-person maps (a map generated around the party's cell,
// turned to its facing), and the rules every zoom fight starts with: the
// world map's exit script, the group's retreat threshold, the zoom map's
// start.
#include <memory>

#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "ZoomFightFixture.h"
#include "play/ActionCommands.h"
#include "play/Combat.h"
#include "play/TurnCycle.h"
#include "play/zoom/DynamicZoomFight.h"
#include "play/zoom/ZoomSaves.h"

namespace {
// The small scenario's maps, map 1 seen in first person or from above.
std::string MapSet(bool firstPerson, const std::string& map3) {
  return std::string("QUORVELLIAN914 DATA V1\nM: 1 ;2 2\n") + (firstPerson ? "FP\n" : "") +
         "B: N ; NONE ; \nB: W ; NONE ; WRAP\nB: S ; NONE ; EXIT 0 0 0\nB: E ; NONE ; LINKWRAP 2 0 0\n"
         "M: 2 ;1 1\n" + map3 + "B: ALL ; NONE ; EXIT 0 0 0\n";
}

class DynamicZoomFightTest : public ZoomFightTest {
 protected:
  // Fights on map 1 are zoom fights: on map 3 from above, on a 7 x 5 map of
  // grass (tile 1) walled with stone (tile 3) in first person.
  void Start(bool firstPerson = true, const std::string& extra = "", const std::string& map3 = "M: 3 ;2 2\n") {
    WriteFile("DATA1\\scenario.dat", "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nCCPOINTS: 30\nVERBOSITY 2\n"
                                     "AIATTACKTYPE ZOOM\nZOOMENEMIES 2\n" + extra);
    WriteFile("DATA1\\MAPSET.dat", MapSet(firstPerson, map3));
    WriteFile("DATA1\\map3.dat", "QUORVELLIAN914 DATA V1\nAIATTACKTYPE: NORMAL\nEND\n");
    WriteFile("DATA1\\zoommapdef0.dat", "QUORVELLIAN914 DATA V1\nDEFS: 1\nE:\nMAP: 3\n");
    WriteFile("DATA1\\dynmapdef0.dat", "QUORVELLIAN914 DATA V1\nDEFS: 2 7 5\nFLOOR: 1\nWALL: 3\n"
                                       "E:\nTILE: 1\nDTYPE: 5\nE:\nTILE: 3\nDTILE: 3\nDTYPE: 2\n");
    NewGame();
    UseTurnCycle();
    scripts = std::make_unique<CGameScripts>(*game, 1);
    UseScripts(*game, *scripts);
    game->turn.ai.npcAI = 0;
    out.clear();
  }
  // The party on (x, y) facing f; the rat moved to (rx, ry).
  void Place(int x, int y, int f, int rx, int ry) {
    game->playerX = x;
    game->playerY = y;
    game->facing = f;
    CreatureObject* rat = Rat();
    RemoveObject(*game, KindCreature, rat->id, false);
    rat->x = int16_t(rx);
    rat->y = int16_t(ry);
    RestoreObject(*game, KindCreature, rat->id);
  }
};

TEST(DynamicZoomSides, TheEnemySideIsSeenFromThePartysFacing) {
  struct Case {
    int facing, dx, dy;
    DynamicZoomSides sides;
  } cases[] = {
      {0, 1, 0, {2, 1}},   // facing north, the enemy east: on the right
      {1, 1, 0, {2, 0}},   // facing it: ahead
      {2, 1, 0, {2, 3}},   // facing south: on the left
      {3, 1, 0, {0, 2}},   // behind: the party starts on the north side
      {1, 0, -1, {2, 3}},  // facing east, the enemy north: on the left
  };
  for (const Case& c : cases)
    EXPECT_EQ(DynamicZoomSidesOf(c.facing, c.dx, c.dy), c.sides) << c.facing << " " << c.dx << " " << c.dy;
}

// The party, facing north beside a wall to its south, attacks the rat east
// of it: the party's side (south) is walled, so it starts on the west side;
// the rats stand on the east side. A win brings it back to its cell, still
// facing north in first person.
TEST_F(DynamicZoomFightTest, AttackOpensAGeneratedMapAndAWinComesBack) {
  Start();
  Place(1, 2, 0, 2, 2);
  const uint16_t rat = Rat()->id;
  Keys({keys::Right});
  FinishCommand(*game, AttackCommand(*game));
  EXPECT_EQ(out.rfind("ATTACK--EAST--Rat\n", 0), 0u) << out;
  ASSERT_TRUE(ZoomFightActive(*game)) << out;
  EXPECT_EQ(game->viewMode, 2);
  EXPECT_EQ(game->mapNumber, 0);  // a generated map has no number
  ASSERT_EQ(game->map->Width(), 7);
  ASSERT_EQ(game->map->Height(), 5);
  for (int x = 1; x < 6; ++x) EXPECT_EQ(game->map->Tile(x, 4), 3) << x;  // the wall to the south
  EXPECT_EQ(game->map->Tile(3, 0), 1);
  EXPECT_EQ(game->playerX, 1);  // the west side
  EXPECT_EQ(game->playerY, 2);
  EXPECT_EQ(game->facing, 0);
  auto rats = Creatures();
  ASSERT_EQ(rats.size(), 2u);
  EXPECT_EQ(rats[0]->x, 5);  // the east side's cell, then one to the north
  EXPECT_EQ(rats[0]->y, 2);
  EXPECT_EQ(rats[1]->x, 5);
  EXPECT_EQ(rats[1]->y, 1);
  EXPECT_TRUE(game->memoryBuffer.count(1));
  EXPECT_FALSE(SaveAllowed(*game));

  Kill(rats[0]);
  out.clear();
  Kill(rats[1]);
  EXPECT_NE(out.find("Victory!\n"), std::string::npos) << out;
  EXPECT_FALSE(ZoomFightActive(*game));
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->viewMode, 2);
  EXPECT_EQ(game->playerX, 1);
  EXPECT_EQ(game->playerY, 2);
  EXPECT_EQ(game->facing, 0);
  EXPECT_EQ(game->creatures->Get(rat), nullptr);
  EXPECT_TRUE(game->memoryBuffer.empty());
  EXPECT_EQ(game->world.exits.Peek(), nullptr);
}

// A rat's blow opens the fight the same way, the sides by where it stands.
TEST_F(DynamicZoomFightTest, ACreaturesBlowOpensAGeneratedMap) {
  Start();
  Place(4, 2, 2, 4, 1);  // facing south, the rat behind the party
  game->turn.ai.npcAI = 1;
  game->arrival.mark = false;
  game->EndTurn();
  EXPECT_NE(out.find("Rat ATTACKS\n"), std::string::npos) << out;
  ASSERT_TRUE(ZoomFightActive(*game)) << out;
  EXPECT_EQ(game->playerX, 3);  // the north side: the enemy is behind
  EXPECT_EQ(game->playerY, 1);
  auto rats = Creatures();
  ASSERT_FALSE(rats.empty());
  EXPECT_EQ(rats[0]->y, 3);  // the south side's cell
}

// EnterZM on a first-person map: the map is turned to the party's facing
// (east), the party on the south side facing north; a group set down by
// the script; walking off the edge is a retreat that leaves survivors and
// puts the party back facing east. A first-person view has no screen to
// lock, so ZMSCREENLOCK does not apply.
TEST_F(DynamicZoomFightTest, EnterZMAndARetreat) {
  Start(true, "ZMSCREENLOCK 1\n");
  Place(4, 2, 1, 4, 4);
  game->mapData.zmFloor = 2;  // the world map's own floor for its fights
  ASSERT_TRUE(Run("1 EnterZM\n2 CreateZMEnemies -CTYPE 1 -DIRPOS N\n3 SetZMRetreat -CREATURE 1\n")) << out;
  ASSERT_TRUE(ZoomFightActive(*game));
  EXPECT_EQ(out.find("SetScreenLockingByMap"), std::string::npos) << out;
  EXPECT_EQ(game->map->Tile(3, 2), 2);
  EXPECT_EQ(game->playerX, 3);
  EXPECT_EQ(game->playerY, 3);
  EXPECT_EQ(game->facing, 0);
  ASSERT_EQ(Creatures().size(), 2u);
  for (CreatureObject* c : Creatures()) c->state = StateStatic;  // no one bars the way: no roll
  out.clear();
  Keys({'Y'});
  ASSERT_EQ(ZoomEdgeRetreat(*game), 1);
  EXPECT_NE(out.find("The Rat group chases you!\n"), std::string::npos) << out;
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->viewMode, 2);
  EXPECT_EQ(game->playerX, 4);
  EXPECT_EQ(game->playerY, 2);
  EXPECT_EQ(game->facing, 1);
  EXPECT_EQ(ZoomSurvivorsOf(*game, 1).size(), 1u);
}

TEST_F(DynamicZoomFightTest, WithoutDefinitionsThePartyStaysOnTheWorldMap) {
  Start();
  ADeleteFile("DATA1\\dynmapdef0.dat");
  EXPECT_FALSE(Run("1 EnterZM\n"));
  EXPECT_NE(out.find("ERROR (DoDynamicZoomMap): Failed to create map\n"), std::string::npos) << out;
  EXPECT_NE(out.find("SCRIPT ERROR (EnterZM): Could not start dynamic ZM\n"), std::string::npos) << out;
  EXPECT_FALSE(ZoomFightActive(*game));
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_TRUE(game->memoryBuffer.empty());
  EXPECT_EQ(game->world.exits.Peek(), nullptr);
}

// The world map's exit script runs first, with the party still on it, for
// both kinds of zoom map.
TEST_F(DynamicZoomFightTest, TheWorldMapsExitScriptRunsFirst) {
  for (bool firstPerson : {false, true}) {
    Start(firstPerson);
    // "leaving" only where fights are zoom fights: on the world map.
    WriteFile("DATA1\\script21.dat", "QUORVELLIAN914 DATA V1\nSCRIPT: 21\n1 CheckZoom !ATTACKTYPE 3\n"
                                     "2 M \"leaving\"\n3 GOTO 0\nEND\n");
    WriteFile("DATA1\\script22.dat", "QUORVELLIAN914 DATA V1\nSCRIPT: 22\n1 M \"zoom start\"\nEND\n");
    game->mapData.exitScript = 21;
    game->mapData.zmStartScript = 22;
    Place(4, 2, 1, 5, 2);
    Keys({keys::Right});
    FinishCommand(*game, AttackCommand(*game));
    ASSERT_TRUE(ZoomFightActive(*game)) << out;
    const size_t leaving = out.find("leaving\n"), start = out.find("zoom start\n");
    ASSERT_NE(leaving, std::string::npos) << out;
    EXPECT_LT(leaving, start) << out;
    scripts.reset();
  }
}

// The group's retreat threshold counts the group set down, on a zoom map
// whose record asks for group retreat (DR) and whose data does not refuse it.
TEST_F(DynamicZoomFightTest, TheRetreatThresholdCountsThePlacedGroup) {
  struct Case {
    const char* map3Data;
    int threshold;
  } cases[] = {{"", 3}, {"NOGROUPRETREAT\n", 0}};
  for (const Case& c : cases) {
    Start(false, "ZOOMENEMIES 4\n", "M: 3 ;2 2\nDR\n");
    WriteFile("DATA1\\map3.dat", std::string("QUORVELLIAN914 DATA V1\nAIATTACKTYPE: NORMAL\n") + c.map3Data + "END\n");
    Place(4, 2, 0, 5, 2);
    Keys({keys::Right});
    FinishCommand(*game, AttackCommand(*game));
    ASSERT_TRUE(ZoomFightActive(*game)) << out;
    ASSERT_EQ(Creatures().size(), 4u);
    EXPECT_EQ(game->turn.ai.groupRetreatThreshold, c.threshold) << c.map3Data;
    scripts.reset();
  }
}

// A zoom map's start at (0, 0) is a start; a map set naming none puts the
// party on the south side.
TEST_F(DynamicZoomFightTest, AZoomMapsStartAtTheCornerIsKept) {
  struct Case {
    const char* map3;
    int x, y;
  } cases[] = {{"M: 3 ;0 0\n", 0, 0}, {"M: 3\n", 2, 3}};
  for (const Case& c : cases) {
    Start(false, "", c.map3);
    Place(4, 2, 0, 5, 2);
    Keys({keys::Right});
    FinishCommand(*game, AttackCommand(*game));
    ASSERT_TRUE(ZoomFightActive(*game)) << out;
    EXPECT_EQ(game->playerX, c.x) << c.map3;
    EXPECT_EQ(game->playerY, c.y) << c.map3;
    scripts.reset();
  }
}
}  // namespace
