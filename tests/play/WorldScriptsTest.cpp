// The world script commands on the small play scenario: position tests,
// tiles, map objects, teleports, light and world settings, object triggers.
#include <memory>

#include "play/objects/Objects.h"
#include "play/movement/Movement.h"
#include "play/maps/Maps.h"
#include "scripts/ScriptCommandFixture.h"
#include "platform/Random.h"
#include "data/DataReaders.h"
#include "data/TextDataFile.h"
#include "play/GameScripts.h"
#include "scripting/ScriptLoader.h"

namespace {
class WorldScripts : public ScriptCommandTest {
 protected:
  // Reads the base tile at a cell of the map that is currently loaded.
  uint16_t Tile(int x, int y) { return game->map->Tile(x, y); }
};

// Every command jumps to tag 10, and Jumps reports whether the script reached it. The howArrived
// value of 2 is what makes "CheckMoveAction N E" hold and "N S" fail.
TEST_F(WorldScripts, PositionTestsJumpOnlyWhenTheyHold) {
  Start();  // the party stands on (2, 2) of map 1, facing north; a rat at (5, 2), items at (3, 2)
  game->arrival.howArrived = 2;  // stepped east
  const struct {
    const char* command;
    bool jumps;
  } cases[] = {
      {"CheckPos 0 2 2 10", true},
      {"CheckPos 1 -1 2 10", true},
      {"CheckPos 2 2 2 10", false},
      {"CheckPos 0 3 -1 10", false},
      {"CCheckPos -MAP 2 -TAG 9 -MAP 1 -POS 0-3 2 -TAG 10", true},
      {"CCheckPos -POS 3-4 2 -TAG 10", false},
      {"CCheckPos -POS -1 2 -NOT -TAG 10", true},
      {"CheckMoveAction N S 10", false},
      {"CheckMoveAction N E 10", true},
      {"CheckMoveAction !E 10", false},
      {"CheckMoveAction !NONE 10", true},
      {"CheckCollision EMPTY 3 2 10", true},
      {"CheckCollision EMPTY 2 3 10", false},
      {"CheckPCTerrain LAND 10", true},
      {"CheckPCTerrain WATER 10 -XOS 4 -YOS -1", true},
      {"CheckPCTerrainCollision 3 10", true},
      {"CheckPCTerrainCollision 1 10", false},
      {"CheckTile 1 PC 10", true},
      {"CheckTile 3 1 3 10", true},
      {"CheckTile 3 1 3 10 -NOT", false},
      // Map 1 wraps west to east: (-1, 1) is (7, 1).
      {"CheckTile 1 0 1 10 -XOS -1", true},
      {"Pos PC -TAG 10 -CHECKTILE 1", true},
      {"Pos PC -TAG 10 -CHECKTILE 2", false},
      {"Pos PC -TAG 10 -NOT -CHECKTILE 2", true},
      {"Pos 3 2 -TAG 10 -CHECKEMPTY 0 -CHECKMAPOBJ I 2", true},
      {"Pos 3 2 -TAG 10 -CHECKMAPOBJ C 0", false},
      {"Pos 5 2 -TAG 10 -CHECKMAPOBJ C 1", true},
      {"Pos 6 1 -TAG 10 -CHECKTERRAIN WATER", true},
  };
  // On a mismatch the command and the script output are printed together.
  for (const auto& c : cases) EXPECT_EQ(Jumps(c.command), c.jumps) << c.command << "\n" << out;
}

// A position off the map ends the command with the INC state rather than an error, so CheckState
// INC can branch on it.
TEST_F(WorldScripts, IncompleteEndsAndPosWithoutTagEndsTheScript) {
  Start();
  // Off the map (the south edge does not wrap): -NB ends with INC.
  EXPECT_TRUE(Run("1 CheckTile 1 2 5 10 -YOS 1 -NB\n2 CheckState INC 4\n3 GOTO 0\n4 M AFTER\n"));
  EXPECT_NE(out.find("AFTER"), std::string::npos);
  out.clear();
  EXPECT_TRUE(Run("1 Pos 3 2 -EMPTY -CHECKTILE 1\n2 CheckState INC 4\n3 GOTO 0\n4 M INCOMPLETE\n"));
  EXPECT_NE(out.find("INCOMPLETE"), std::string::npos);
  out.clear();
  // A passing test without -TAG ends the script; a failing one goes on.
  EXPECT_TRUE(Run("1 Pos PC -CHECKTILE 1\n2 M NEXT\n"));
  EXPECT_EQ(out.find("NEXT"), std::string::npos);
  EXPECT_TRUE(Run("1 Pos PC -CHECKTILE 5\n2 M NEXT\n"));
  EXPECT_NE(out.find("NEXT"), std::string::npos);
}

// Options run in order. -ALTERTILE acts only when the -CHECKTILE before it held. -SETTARGET
// records x = 4 before -XOS 1 moves the party to x = 5.
TEST_F(WorldScripts, PosAltersMovesAndSetsTargets) {
  Start();
  // The tile changes only when the test before it passed, then the jump.
  EXPECT_FALSE(Jumps("Pos PC -TAG 10 -CHECKTILE 5 -ALTERTILE 6"));
  EXPECT_EQ(Tile(2, 2), 1);
  EXPECT_TRUE(Jumps("Pos PC -TAG 10 -CHECKTILE 1 -ALTERTILE 6"));
  EXPECT_EQ(Tile(2, 2), 6);
  EXPECT_TRUE(Run("1 Pos 4 4 -SETTARGET -XOS 1 -MOVEPC\n"));
  EXPECT_EQ(game->playerX, 5);
  EXPECT_EQ(game->playerY, 4);
  EXPECT_EQ(Context().positionX, 4);
  EXPECT_TRUE(Context().triggerRecheck);
  EXPECT_TRUE(Run("1 Pos 5 2 -SETTARGETCREATURE\n2 CM -CREATURE -NL\n"));
  EXPECT_NE(out.find("Rat"), std::string::npos);
}

TEST_F(WorldScripts, FailuresWriteTheirLineAndEndTheRun) {
  Start();
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"AlterTiles 3 8 0", "SCRIPT ERROR (AlterTiles): Width out of range (8, width 8)"},
      {"AlterTiles 3 0 0 2 6", "SCRIPT ERROR (AlterTiles): Height out of range (6, height 6)"},
      {"CAlterTiles 3 -XOS 1", "SCRIPT ERROR (CAlterTiles): Arg must be X coordinate, invalid: -XOS"},
      {"ReplaceTile 1 2 0 0 9", "SCRIPT ERROR (ReplaceTile): End X 9 out of range (width 8)"},
      {"ReplaceTile 1 2 4 0 2", "SCRIPT ERROR (ReplaceTile): End X 2 less than start X 4"},
      {"ReplaceTile 1 2 0 7", "SCRIPT ERROR (ReplaceTile): Start Y 7 out of range (height 6)"},
      {"CheckPos 0 1", "SCRIPT ERROR (CheckPos): Argument underrun"},
      {"CheckMoveAction NE 10", "SCRIPT ERROR (CheckMoveAction): Invalid action: NE"},
      {"CheckCollision FULL 1 1 10", "SCRIPT ERROR (CheckCollision): Invalid type \"FULL\""},
      {"CheckPCTerrainCollision 3", "SCRIPT ERROR (CheckPCTerrainCap): Argument underrun"},
      {"CheckTile 1 PC 77", "SCRIPT ERROR (CheckTile): Invalid tag 77"},
      {"Pos PC -TAG", "SCRIPT ERROR (Pos -TAG): Argument underrun"},
      {"Pos PC -CHECKMAPOBJ X 0", "SCRIPT ERROR (Pos -CHECKMAPOBJ): Invalid type X"},
      {"Pos PC -FLY", "SCRIPT ERROR (Pos): Invalid option: -FLY"},
      {"Pos 9 9 -CHECKTILE 1", "SCRIPT ERROR (Pos): Width out of range (9, width 8)"},
      {"Teleport", "SCRIPT ERROR (Teleport): Argument underrun"},
      {"Teleport 0 -OFFSET 1 1", "SCRIPT ERROR (Teleport -OFFSET): Cannot apply offset to undefined position"},
      {"Teleport 0 -DIR X", "SCRIPT ERROR (Teleport -DIR): Invalid direction"},
      {"Teleport 0 -ROTATE 4", "SCRIPT ERROR (Teleport -ROTATE): Value out of range (4)"},
      {"Teleport 0 1 1 -JUMP", "SCRIPT ERROR (Teleport): Invalid option: -JUMP"},
      {"MakeMapObj Dragon 1 1 1", "SCRIPT ERROR (MakeMapObj): Invalid type: Dragon"},
      {"MakeMapObj Creature 1 1 9", "SCRIPT ERROR (MakeMapObj): Height out of range (9, height 6)"},
      {"MakeMapObj Item 1 0 0 -TRTAB 0", "SCRIPT ERROR (MakeMapObj Item TRTAB): Invalid size 0"},
      {"RemoveMapObj creature 1", "SCRIPT ERROR (RemoveMapObj): Invalid type \"creature\""},
      {"RemoveMapObj Creature 3", "SCRIPT ERROR (RemoveMapObj): Could not remove object 3"},
      {"RemoveMapObj Location CPOS", "SCRIPT ERROR (RemoveMapObj): Removal of current object unsupported for type Location"},
      {"RemoveMapObj Item CPOS", "SCRIPT ERROR (RemoveMapObj): Could not remove current pos object for type Item"},
      {"MoveMapObj Creature 9 1 1", "SCRIPT ERROR (MoveMapObj): Could not get object 9"},
      {"PlaceMapObj Vehicle 1", "SCRIPT ERROR (PlaceMapObj): Placement failed"},
      {"PlaceMapItem 7", "SCRIPT ERROR (PlaceMapItem): Could not get item object 7"},
      {"SetDarkness DIM", "SCRIPT ERROR (SetDarkness): Invalid type \"DIM\""},
      {"CheckVis 10 -SEEN", "SCRIPT ERROR (CheckVis): Invalid option: -SEEN"},
      {"TurnResults -LOSS", "SCRIPT ERROR (TurnResults): Invalid option: -LOSS"},
      {"Set PCHP", "SCRIPT ERROR (Set): Argument underrun"},
      {"Set GOLD 5", "SCRIPT ERROR (Set): Unknown type: GOLD"},
      {"Set PCSP S1", "SCRIPT ERROR (Set PCSP): No spell list"},
      {"Set PCSP 5 -MULT", "SCRIPT ERROR (Set PCSP -MULT): Argument underrun"},
      {"Util -SETBORDERTILE UP 4", "SCRIPT ERROR (Util -SETBORDERTILE): Invalid border: UP"},
      {"Util -SETDISPPOS 3", "SCRIPT ERROR (Util -SETDISPPOS): Invalid position arg: 3"},
      {"Util -HOVER", "SCRIPT ERROR (Util): Invalid option: -HOVER"},
      {"SetView 9 0", "SCRIPT ERROR (SetView): Failed to change view position to 9 0"},
      {"Image missing.til", "SCRIPT ERROR (Image): Could not display missing.til"},
  };
  for (const auto& c : cases) {
    out.clear();
    // Run returns false when the script stopped on an error.
    EXPECT_FALSE(Run(std::string("1 ") + c.command + "\n2 M NEXT\n")) << c.command;
    EXPECT_NE(out.find(std::string(c.message) + "\nSCRIPT ERROR: Line 0\n"), std::string::npos)
        << c.command << "\n" << out;
    EXPECT_EQ(out.find("NEXT"), std::string::npos) << c.command;
  }
}

TEST_F(WorldScripts, TilesChangeTheMapMovementAndTheSave) {
  Start();
  // Tile 3 is laid on row 1 from x = 1 to 3.
  EXPECT_TRUE(Run("1 AlterTiles 3 1 1 3\n"));  // a wall north of the party
  for (int x = 1; x <= 3; ++x) EXPECT_EQ(Tile(x, 1), 3);
  // MovePlayer returns 3 when the move is blocked and 2 when the party moves.
  EXPECT_EQ(MovePlayer(*game, 0, -1), 3);  // blocked now
  EXPECT_TRUE(Run("1 ReplaceTile 3 1\n"));  // every wall of the map goes
  EXPECT_EQ(Tile(2, 1), 1);
  EXPECT_EQ(Tile(1, 3), 1);
  EXPECT_EQ(MovePlayer(*game, 0, -1), 2);
  // CAlterTiles: the offset corners are clamped to the map.
  EXPECT_TRUE(Run("1 CAlterTiles 2 6 4 7 5 -OFFSET 1 0 3 3\n"));
  EXPECT_EQ(Tile(7, 4), 2);
  EXPECT_EQ(Tile(7, 5), 2);
  EXPECT_EQ(Tile(6, 4), 1);
  EXPECT_TRUE(Run("1 CAlterTiles 12 PC -OL\n"));
  // The overlay is row-major with map 1's width of 8; -OL writes there and leaves the base tile
  // unchanged.
  EXPECT_EQ(game->overlay[size_t(game->playerY) * 8 + size_t(game->playerX)], 12);
  EXPECT_EQ(Tile(game->playerX, game->playerY), 1);
  // SAVEBMAP keeps the changed tiles in the save; a reload uses them.
  EXPECT_TRUE(Run("1 AlterTiles 3 0 0\n2 Set SAVEBMAP 1\n3 AutoSave\n"));
  ASSERT_EQ(LoadMap(*game, 2), 1);
  ASSERT_EQ(LoadMap(*game, 1), 1);
  EXPECT_EQ(Tile(0, 0), 3);
  EXPECT_EQ(Tile(7, 4), 2);
}

// Without -SETDEF only the party's drawing changes and the definition keeps tile 13. -SETDEF
// stores 11, and BASE with -SETDEF puts 13 back.
TEST_F(WorldScripts, AlterPCTileDrawsThePartyAndMaySetItsDefinition) {
  Start();
  EXPECT_TRUE(Run("1 AlterPCTile 11\n"));
  EXPECT_EQ(game->pc->def.tile, 13);
  EXPECT_TRUE(Run("1 AlterPCTile 11 -SETDEF\n"));
  EXPECT_EQ(game->pc->def.tile, 11);
  EXPECT_TRUE(Run("1 AlterPCTile BASE -SETDEF\n"));
  EXPECT_EQ(game->pc->def.tile, 13);
}

// The first free ID is 2. The second command targets (3, 2), where items already lie, and creates
// nothing, so slot 3 stays empty. An explicit -ID that is already taken fails.
TEST_F(WorldScripts, MapObjectsAreMadeRemovedPlacedAndMoved) {
  Start();
  // A new creature takes the first free ID; an occupied cell does nothing.
  EXPECT_TRUE(Run("1 MakeMapObj Creature 1 6 5\n2 MakeMapObj Creature 1 3 2\n"));
  ASSERT_NE(game->creatures->Get(2), nullptr);
  EXPECT_EQ(CreatureAt(*game, 6, 5), game->creatures->Get(2));
  EXPECT_EQ(game->creatures->Get(3), nullptr);
  EXPECT_TRUE(Run("1 MakeMapObj Creature 1 0 4 -ID 4 -DELAY 2\n"));
  ASSERT_NE(game->creatures->Get(4), nullptr);
  EXPECT_EQ(game->creatures->Get(4)->delay, 2);
  EXPECT_EQ(TopAt(*game, 0, 4)->id, 4);
  EXPECT_FALSE(Run("1 MakeMapObj Creature 1 1 4 -ID 4\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (MakeMapObj Creature): Could not add to list at 4"), std::string::npos);
  EXPECT_TRUE(Run("1 MakeMapObj Item 2 7 0 -Q 3 -BPARAM 9 -TRTAB 2 TYPE SELECT A 1 5\n"));
  const ItemObject* item = ItemAt(*game, 7, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->quantity, 3);
  EXPECT_EQ(item->behaviourParam, 9);
  // The -TRTAB tokens are regrouped into treasure table lines: the size and type, then "A: 1 5",
  // then END.
  EXPECT_EQ(item->treasureTable, (std::vector<std::string>{"2 SELECT", "A: 1 5", "END"}));

  // A temporary removal switches the object off; PlaceMapObj puts it back.
  EXPECT_TRUE(Run("1 RemoveMapObj Creature 1-2\n"));
  EXPECT_EQ(game->creatures->Get(1)->off, 1);
  EXPECT_EQ(TopAt(*game, 5, 2), nullptr);
  EXPECT_TRUE(Run("1 PlaceMapObj Creature 1\n"));
  EXPECT_EQ(TopAt(*game, 5, 2)->id, 1);
  // The second delete finds no creature 2 but -FAILOK keeps the script running.
  EXPECT_TRUE(Run("1 RemoveMapObj Creature 2 -DELETE\n2 RemoveMapObj Creature 2 -DELETE -FAILOK\n"));
  EXPECT_EQ(game->creatures->Get(2), nullptr);

  EXPECT_TRUE(Run("1 MoveMapObj Creature 1 6 3\n"));
  EXPECT_EQ(TopAt(*game, 5, 2), nullptr);
  EXPECT_EQ(CreatureAt(*game, 6, 3), game->creatures->Get(1));
  // The top item of (3, 2) is moved by -POS; the other stays.
  EXPECT_TRUE(Run("1 PlaceMapItem 2 -POS 4 5\n"));
  EXPECT_EQ(ItemAt(*game, 4, 5)->id, 2);
  EXPECT_EQ(ItemAt(*game, 3, 2)->id, 1);
}

// The two creatures swap IDs and keep their cells: the creature at (5, 2) becomes ID 2 and the one
// at (6, 5) becomes ID 1, and each object's own id field follows its slot.
TEST_F(WorldScripts, SwappedCreaturesKeepTheirCellsAndTheStack) {
  Start();
  EXPECT_TRUE(Run("1 MakeMapObj Creature 1 6 5\n2 SwapCreatureID 1 2\n"));
  EXPECT_EQ(game->creatures->Get(2)->x, 5);
  EXPECT_EQ(TopAt(*game, 5, 2)->id, 2);
  EXPECT_EQ(TopAt(*game, 6, 5)->id, 1);
  EXPECT_EQ(game->creatures->Get(1)->id, 1);
  // Into an empty slot: the creature moves there.
  EXPECT_TRUE(Run("1 SwapCreatureID 2 3\n"));
  EXPECT_EQ(game->creatures->Get(2), nullptr);
  EXPECT_EQ(TopAt(*game, 5, 2)->id, 3);
  EXPECT_FALSE(Run("1 SwapCreatureID 1 9\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (SwapCreatureID): Could not set creature 1 to 9"), std::string::npos);
}

// The target was the deleted creature. The new creature reuses ID 1, yet -CREATURE prints nothing,
// so the target is not carried over to it.
TEST_F(WorldScripts, RemovedCreatureLeavesNoNameBehind) {
  Start();
  EXPECT_TRUE(Run("1 Pos 5 2 -SETTARGETCREATURE\n2 RemoveMapObj Creature 1 -DELETE\n"
                  "3 MakeMapObj Creature 1 6 5\n4 CM [ -CREATURE ] -NL\n"));
  EXPECT_EQ(game->creatures->Get(1)->x, 6);  // the new creature took ID 1
  EXPECT_NE(out.find("[]"), std::string::npos) << out;
}

// -DIR E sets facing 1 without moving. -ROTATE 2 turns facing 1 into 3. -OFFSET 1 1 moves 6 4 to 7
// 5. The exits stack keeps map 1 so -EXIT can return the party to 7 5 and empty the stack.
TEST_F(WorldScripts, TeleportMovesTurnsAndChangesMaps) {
  Start();
  EXPECT_TRUE(Run("1 Teleport 0 -DIR E\n"));
  EXPECT_EQ(game->facing, 1);
  EXPECT_EQ(game->playerX, 2);
  EXPECT_TRUE(Run("1 Teleport 0 -ROTATE 2\n"));
  EXPECT_EQ(game->facing, 3);
  EXPECT_TRUE(Run("1 Teleport 0 6 4 -OFFSET 1 1\n"));
  EXPECT_EQ(game->playerX, 7);
  EXPECT_EQ(game->playerY, 5);
  // Map 2 is 4 x 4: the kept coordinates arrive at its edges.
  EXPECT_TRUE(Run("1 Teleport 2 -ENTER\n2 M ARRIVED\n"));
  EXPECT_EQ(game->mapNumber, 2);
  EXPECT_EQ(game->playerX, 3);
  EXPECT_EQ(game->playerY, 3);
  EXPECT_EQ(game->arrival.howArrived, 7);
  EXPECT_TRUE(Context().mapReloaded);
  EXPECT_NE(out.find("ARRIVED"), std::string::npos);
  ASSERT_NE(game->world.exits.Peek(), nullptr);
  EXPECT_EQ(game->world.exits.Peek()->map, 1);
  EXPECT_TRUE(Run("1 Teleport 0 -EXIT\n"));
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->playerX, 7);
  EXPECT_EQ(game->playerY, 5);
  EXPECT_EQ(game->world.exits.Peek(), nullptr);
  SeedRandom(3);
  EXPECT_TRUE(Run("1 Teleport 0 -RANDOM\n"));
  EXPECT_FALSE(CellBlocked(*game, game->playerX, game->playerY));
  const int x = game->playerX;
  EXPECT_TRUE(Run("1 Teleport 3 PC\n"));
  EXPECT_EQ(game->mapNumber, 3);
  // The party keeps its x on map 3 but never beyond 4.
  EXPECT_EQ(game->playerX, std::min(x, 4));
}

// With map darkness 1 and no light points the party is in the dark. SetLightSource 0 ends with
// INC; 40 points clear the dark on both the game and the view. At darkness 3, light points change
// nothing.
TEST_F(WorldScripts, LightDarknessAndVisibility) {
  Start();
  game->mapData.dark = 1;
  game->world.lightPoints = 0;
  EXPECT_TRUE(Jumps("CheckDarkness 10"));
  EXPECT_FALSE(Jumps("CheckDarkness 10 -NOT"));
  EXPECT_TRUE(Run("1 SetLightSource 0\n"));
  EXPECT_EQ(Context().mainEngine.resultState, StateInc);
  game->dark = true;
  EXPECT_TRUE(Jumps("CheckVis 10 -DARK -DIR W N"));
  EXPECT_TRUE(Run("1 SetLightSource 40\n"));
  EXPECT_EQ(game->world.lightPoints, 40);
  EXPECT_FALSE(game->dark);
  EXPECT_FALSE(view.dark);
  EXPECT_TRUE(Jumps("CheckVis 10 -NODARK -POS 2 2 -DIRPOS 2 0"));
  EXPECT_FALSE(Jumps("CheckVis 10 -DIRPOS 4 2"));
  EXPECT_TRUE(Jumps("CheckVis 10 -DIRPOS 4 2 -NOT"));
  EXPECT_TRUE(Run("1 SetDarkness LIGHT\n"));
  EXPECT_EQ(game->mapData.dark, 0);
  game->world.lightPoints = 0;
  EXPECT_TRUE(Run("1 SetDarkness DARK\n"));
  EXPECT_TRUE(game->dark);
  EXPECT_TRUE(view.dark);
  // A map darker than 1 needs more than light points: nothing changes.
  game->mapData.dark = 3;
  EXPECT_TRUE(Run("1 SetLightSource 10\n"));
  EXPECT_EQ(Context().mainEngine.resultState, StateInc);
  EXPECT_EQ(game->world.lightPoints, 0);
}

// While scenario wind is off, SetWind is skipped and reports this only in debug mode. W sets
// currentWind to 4, and MAP takes the map's wind of 3.
TEST_F(WorldScripts, WindWorldValuesAndUtilities) {
  Start();
  SetDebugMode(true);
  EXPECT_TRUE(Run("1 SetWind N\n"));
  SetDebugMode(false);
  EXPECT_NE(out.find("DBG (SetWind): Skipping command (wind off)"), std::string::npos);
  game->scenario.config.wind = 1;
  game->mapData.wind = 3;
  EXPECT_TRUE(Run("1 SetWind W\n2 SetWindCount 4\n"));
  EXPECT_EQ(game->currentWind, 4);
  EXPECT_EQ(game->turn.pacing.windCountdown, 4);
  EXPECT_TRUE(Run("1 SetWind MAP\n"));
  EXPECT_EQ(game->currentWind, 3);
  EXPECT_FALSE(Run("1 SetWind UP\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (SetWind): Invalid dir \"UP\""), std::string::npos);

  EXPECT_TRUE(Run("1 Set PCHP 7\n2 Set PCSPM 10\n3 Set PCSP +4 -MULT 2\n4 Set PCDELAYMIN 2\n"
                  "5 Set EGTABLE 6\n6 Set ZMSTARTSCRIPT 31\n7 Set NOEXITMAPISC 1\n8 Set ENCTAB 2\n"));
  EXPECT_EQ(game->pc->body.hp, 7);
  EXPECT_EQ(game->pc->spMax, 10);
  EXPECT_EQ(game->pc->sp, 18);
  EXPECT_EQ(game->turn.wait.delayTurns, 2);
  EXPECT_EQ(game->mapData.egTable, 6);
  EXPECT_EQ(game->mapData.zmStartScript, 31);
  EXPECT_EQ(game->mapData.encTable, 2);
  EXPECT_TRUE(game->mapData.flags & MapDataNoExitMapIsc);
  // Values that would go below zero end at 0 for both spell points and HP.
  EXPECT_TRUE(Run("1 Set PCSP -50\n2 Set PCHP -3\n"));
  EXPECT_EQ(game->pc->sp, 0);
  EXPECT_EQ(game->pc->body.hp, 0);

  // A border on an edge that had none is made for the tile; a shared
  // border is copied so that only the named edge changes.
  EXPECT_EQ(game->map->Border(BorderNE), nullptr);
  EXPECT_TRUE(Run("1 Util -SETAMOUNT 12 -SETBORDERTILE NE 3 -SETBORDERTILE W 2\n"));
  EXPECT_EQ(Context().amountValue, 12);
  ASSERT_NE(game->map->Border(BorderNE), nullptr);
  EXPECT_EQ(game->map->Border(BorderNE)->fillTile, 3);
  EXPECT_EQ(game->map->Border(BorderW)->fillTile, 2);
  EXPECT_EQ(game->map->Border(BorderW)->action, BorderActionWrap);
}

// A fixed position pins the view and PC releases it. With -NOREDRAW, DrawTiles records its cells
// without showing them, and -PC shows them once. Image switches the controller to Image mode, and
// DONE returns it to overhead play.
TEST_F(WorldScripts, ViewPictureAndDrawnTiles) {
  Start();
  EXPECT_TRUE(Run("1 SetView 6 4\n"));
  EXPECT_TRUE(view.pinned);
  EXPECT_EQ(view.viewX, 6);
  EXPECT_TRUE(Run("1 SetView PC\n"));
  EXPECT_FALSE(view.pinned);
  EXPECT_TRUE(Run("1 DrawTiles 12 -SPOS 0 0 11 -MPOS 3 2 -NOREDRAW\n"));
  ASSERT_EQ(view.drawnCells.size(), 2u);
  EXPECT_EQ(view.drawnCells[0], (std::vector<int>{0, 0, 12}));
  EXPECT_EQ(view.drawnCells[1], (std::vector<int>{3, 2, 11}));
  EXPECT_EQ(view.cellShows, 0);
  EXPECT_TRUE(Run("1 DrawTiles 13 -PC\n"));
  EXPECT_EQ(view.cellShows, 1);
  EXPECT_TRUE(Run("1 Image scene.til\n"));
  EXPECT_EQ(view.picture, "scene.til");
  EXPECT_EQ(control.mode, Image);
  EXPECT_TRUE(Run("1 Image DONE\n"));
  EXPECT_EQ(view.picture, "");
  EXPECT_EQ(control.mode, OverheadPlay);
}

// Moving onto the creature's cell and checking triggers runs its script 7 as a trigger, so
// CheckScriptType jumps and TRIGGER follows the message.
TEST_F(WorldScripts, TriggeringCreatureRunsItsScriptAndLocationIsUsed) {
  Start();
  WriteFile("DATA1\\script7.dat", "SCRIPT: 4\n1 M \"The ghost whispers.\"\n2 CheckScriptType TRIGGER 4\n3 GOTO 0\n"
                                  "4 M TRIGGER\nEND\n");
  game->creatures->Get(1)->triggerScript = 7;
  // Standing on the creature's cell (the script moves the party there).
  game->arrival.mark = false;
  EXPECT_TRUE(Run("1 Pos 5 2 -MOVEPC\n2 CheckTriggers\n"));
  EXPECT_NE(out.find("The ghost whispers.\nTRIGGER"), std::string::npos) << out;
  // A location marked for automatic use is used (the ladder leads to map 3).
  game->locations->Get(2)->flags |= LocationAutoUse;
  out.clear();
  EXPECT_TRUE(Run("1 Pos 1 1 -MOVEPC\n2 CheckTriggers\n"));
  // A location with LocationAutoUse on the party's cell is used at once, and this ladder leads to
  // map 3.
  EXPECT_EQ(game->mapNumber, 3) << out;
}

TEST_F(WorldScripts, TriggeringLocationAsksWhenThePartyDidNotWalkOn) {
  Start();
  game->arrival.mark = false;
  // With the extra flag bit set and howArrived 0 the game asks before using the location; the
  // queued 'N' declines, so the map stays 1.
  game->locations->Get(2)->flags |= LocationAutoUse | 8;
  game->arrival.howArrived = 0;
  Keys({'N'});
  EXPECT_TRUE(Run("1 Pos 1 1 -MOVEPC\n2 CheckTriggers\n"));
  EXPECT_NE(out.find("Do you wish to use this location (Ladder)? "), std::string::npos) << out;
  EXPECT_EQ(game->mapNumber, 1);
}
}  // namespace

namespace {
// Deleting the definition makes the creature list check delete creature 1 as well, so the cell at
// (5, 2) empties and the target prints nothing. Deleting a definition that is already gone fails
// and ends the run.
TEST_F(WorldScripts, DeletedDefinitionTakesItsCreaturesAlong) {
  Start();
  EXPECT_TRUE(Run("1 Pos 5 2 -SETTARGETCREATURE\n2 DeleteCreatureDef 1\n3 CM [ -CREATURE ] -NL\n"));
  EXPECT_NE(out.find("ERROR (VerifyCreatureList): Creature 1 missing definition; deleting creature"),
            std::string::npos);
  EXPECT_EQ(game->creatures->Get(1), nullptr);
  EXPECT_EQ(TopAt(*game, 5, 2), nullptr);
  EXPECT_EQ(game->scenario.defs.creatures->Find(1), nullptr);
  EXPECT_NE(out.find("[]"), std::string::npos);
  EXPECT_FALSE(Run("1 DeleteCreatureDef 1\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (DeleteCreatureDef): Could not delete ID 1\nSCRIPT ERROR: Line 0"),
            std::string::npos);
  EXPECT_FALSE(Run("1 DeleteNPCDef 1\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (DeleteNPCDef): Could not delete ID 1"), std::string::npos);
}

// Both creatures are flagged for temporary definitions, and creature 2's definition 9 does not
// exist. Its error is printed but the run goes on to DONE, and creature 1 is switched on and put
// back at (5, 2).
TEST_F(WorldScripts, TemporaryDefinitionsAreAppliedOnRequest) {
  Start();
  CreatureObject* rat = game->creatures->Get(1);
  ASSERT_EQ(RemoveObject(*game, KindCreature, 1, false), 1);
  rat->flags |= CreatureTempDef;
  EXPECT_TRUE(Run("1 MakeMapObj Creature 1 6 5\n"));
  game->creatures->Get(2)->flags |= CreatureTempDef;
  game->creatures->Get(2)->defId = 9;
  EXPECT_TRUE(Run("1 ApplyCreatureTempDefs\n2 M DONE\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (ApplyCreatureTempDefs): Could not get definition 9\nDONE"), std::string::npos)
      << out;
  EXPECT_EQ(rat->off, 0);
  EXPECT_EQ(TopAt(*game, 5, 2)->id, 1);
}
}  // namespace
