#include <gtest/gtest.h>

#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/locations/Locations.h"
#include "play/movement/Movement.h"
#include "play/maps/Maps.h"
#include "PlayFixture.h"
#include "scenario/Keywords.h"
#include "platform/SaveTransaction.h"
#include "play/ScreenToggles.h"
#include "scenario/TerrainGroups.h"
#include "world/NamedSaves.h"
#include "world/WorldPaths.h"

namespace {

TEST_F(PlayTest, NewGameWritesTheWorkingSaveAndStacksTheObjects) {
  NewGame();
  EXPECT_TRUE(AFileExists("save\\Default1\\version.dat"));
  EXPECT_TRUE(AFileExists("save\\Default1\\pc.dat"));
  EXPECT_NE(ReadAll("save\\Default1\\version.dat").find("MAIN: 1.0"), std::string::npos);
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->playerX, 2);
  EXPECT_EQ(game->playerY, 2);
  EXPECT_EQ(game->arrival.mapLoadType, 2);
  EXPECT_EQ(control.mode, OverheadPlay);
  // Quick start: 30 / 6 = 5 more on every attribute.
  EXPECT_EQ(game->pc->attrib[0], 10);
  EXPECT_EQ(game->pc->capacity, 2u * 20u * 1000u);
  EXPECT_EQ(game->pc->weight, 10u * 1000u);  // thousandths
  // Locations at the bottom, then items, then creatures.
  std::vector<QEntry> stack = game->qmap->Stack(3, 2);
  ASSERT_EQ(stack.size(), 2u);
  EXPECT_EQ(stack[0].kind, KindItem);
  EXPECT_EQ(stack[0].id, 2);
  EXPECT_EQ(game->overlay[2 * 8 + 3], 12);
  EXPECT_EQ(game->qmap->Top(5, 2)->kind, KindCreature);
  EXPECT_EQ(game->creatures->Get(1)->hp, 4);  // the definition's maximum
}

TEST_F(PlayTest, BlockedMovesCostNothing) {
  NewGame();
  HandleOverheadKey(*game, keys::Right);  // (3,2): items only
  HandleOverheadKey(*game, keys::Right);  // (4,2): the cave
  out.clear();
  HandleOverheadKey(*game, keys::Right);  // (5,2): the rat blocks
  EXPECT_EQ(out, "EAST--INVALID MOVE!\nCMD: ");
  EXPECT_EQ(game->playerX, 4);
  // The wall at (1,3) and the water at (6,1) block a walker too.
  game->playerX = 1;
  game->playerY = 2;
  out.clear();
  HandleOverheadKey(*game, keys::Down);
  EXPECT_EQ(out, "SOUTH--INVALID MOVE!\nCMD: ");
  // A border of type 0 with a message prints it on its own line.
  game->playerX = 2;
  game->playerY = 0;
  out.clear();
  HandleOverheadKey(*game, keys::Up);
  EXPECT_EQ(out, "NORTH\nThe mountains are too steep.\nCMD: ");
  EXPECT_EQ(game->playerY, 0);
}

TEST_F(PlayTest, CommandsNotYetAvailableAndIllegalKeys) {
  NewGame();
  HandleOverheadKey(*game, 'H');
  EXPECT_EQ(out, "-ILLEGAL COMMAND!\nCMD: ");
  out.clear();
  HandleOverheadKey(*game, 'K');
  EXPECT_EQ(out, "KLIMB-WHAT?\nCMD: ");
  out.clear();
  HandleOverheadKey(*game, 'J');
  EXPECT_EQ(out, "JUMP...WHEE...\nCMD: ");
  out.clear();
  HandleOverheadKey(*game, keys::Space);
  EXPECT_EQ(out, "PASS\nCMD: ");
  out.clear();
  HandleOverheadKey(*game, keys::F11);
  EXPECT_EQ(out, "F11: Test key\nCMD: ");
}

TEST(CheckTerrainTable, CapabilityAgainstTerrain) {
  auto groups = LoadTerrainGroupsText("QUORVELLIAN914 DATA V1\nLIST: 1\nTG: 1001 5 6\n", "Terrain.dat");
  ASSERT_TRUE(groups);
  struct Case {
    int cap, terrain;
    bool blocked;
  } cases[] = {
      {0, 0, true},     {1, 2, true},     {3, 1, false},    {3, 6, false},   {2, 1, true},    {2, 6, false},
      {5, 0, false},    {5, 2, false},    {5, 1, true},     {5, 5, false},   {5, 6, true},    {6, 6, false},
      {1001, 5, false}, {1001, 6, false}, {1001, 7, true},  {1001, 1, true},
      {1003, 5, true},  {1003, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckTerrain(groups.get(), uint16_t(c.terrain), uint16_t(c.cap)), c.blocked)
        << c.cap << " on " << c.terrain;
  // Without Terrain.dat a group capability follows the last row.
  EXPECT_FALSE(CheckTerrain(nullptr, 1001, 1001));
  EXPECT_TRUE(CheckTerrain(nullptr, 5, 1001));
}

TEST_F(PlayTest, CellsWithoutTileAndObjectsForSpecialCapabilities) {
  NewGame();
  game->map->SetTile(6, 5, 0);
  EXPECT_TRUE(CellBlocked(*game, 6, 5));
  game->pc->def.terrainCap = CapabilityAll;
  EXPECT_FALSE(CellBlocked(*game, 6, 5));
  EXPECT_FALSE(CellBlocked(*game, 5, 2));  // even the rat
  game->pc->def.terrainCap = CapabilityEmpty;
  EXPECT_TRUE(CellBlocked(*game, 3, 2));  // every object blocks
}

TEST_F(PlayTest, WrapBorderAndLinkWrapWithArrivalClampedOnBothAxes) {
  NewGame();
  game->playerX = 0;
  game->playerY = 4;
  HandleOverheadKey(*game, keys::Left);  // west border wraps
  EXPECT_EQ(game->playerX, 7);
  EXPECT_EQ(game->mapNumber, 1);
  game->playerY = 5;
  Keys({'Y'});
  HandleOverheadKey(*game, keys::Right);  // east: LINKWRAP to the 4x4 map 2
  EXPECT_EQ(game->mapNumber, 2);
  EXPECT_EQ(game->playerX, 0);
  EXPECT_EQ(game->playerY, 3);  // row 5 does not exist there
  EXPECT_EQ(game->arrival.mapLoadType, 3);
}

TEST_F(PlayTest, LinkBorderWithCollisionShiftAndRefusedExit) {
  NewGame();
  Keys({'Y'});
  game->playerX = 7;
  HandleOverheadKey(*game, keys::Right);
  ASSERT_EQ(game->mapNumber, 2);
  // Map 2's creature stands on (0,3); going east returns to map 1 at (0,0).
  game->playerX = 3;
  game->playerY = 0;
  out.clear();
  Keys({'N'});
  HandleOverheadKey(*game, keys::Right);
  EXPECT_EQ(game->mapNumber, 2);
  EXPECT_NE(out.find("Are you sure you wish to exit? NO"), std::string::npos);
  // South: LINK to map 3 at (2,9): clamped to the last row.
  Keys({'Y'});
  game->playerX = 1;
  game->playerY = 3;
  HandleOverheadKey(*game, keys::Down);
  EXPECT_EQ(game->mapNumber, 3);
  EXPECT_EQ(game->playerX, 2);
  EXPECT_EQ(game->playerY, 4);
}

TEST_F(PlayTest, ArrivalOnABlockedCellShiftsByTheTableOrder) {
  NewGame();
  // Put a rat on map 1's (0,0); map 2's east border leads there with shift 4.
  CreateApplyCreature(*game, 1, 0, 0, 0);
  ASSERT_EQ(SaveGame(*game), 1);
  Keys({'Y', 'Y'});
  game->playerX = 7;
  HandleOverheadKey(*game, keys::Right);
  ASSERT_EQ(game->mapNumber, 2);
  game->playerX = 3;
  game->playerY = 1;
  HandleOverheadKey(*game, keys::Right);
  ASSERT_EQ(game->mapNumber, 1);
  // Shift 4 turned for the east side (1): type 1, whose first free cell is (0,1).
  EXPECT_EQ(game->playerX, 0);
  EXPECT_EQ(game->playerY, 1);
}

TEST_F(PlayTest, ExitBorderNeedsTheExitStack) {
  NewGame();
  game->playerY = 5;
  out.clear();
  HandleOverheadKey(*game, keys::Down);
  EXPECT_NE(out.find("ERROR (BorderMove): Link map undefined"), std::string::npos);
  EXPECT_EQ(game->mapNumber, 1);
}

TEST_F(PlayTest, EnterAndLeaveThroughTheExitStack) {
  NewGame();
  game->playerX = 4;
  game->playerY = 2;
  out.clear();
  HandleOverheadKey(*game, 'E');
  EXPECT_EQ(out, "ENTER-Cave\nYou crawl inside.\nIt is damp here.\nCMD: ");
  EXPECT_EQ(game->mapNumber, 3);
  EXPECT_EQ(game->playerX, 4);  // link type 2 keeps the position
  EXPECT_EQ(game->world.exits.slots[0].map, 1);
  EXPECT_EQ(game->arrival.howArrived, 7);
  // Any edge of map 3 goes back where the cave was entered.
  Keys({'Y'});
  HandleOverheadKey(*game, keys::Right);
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->playerX, 4);
  EXPECT_EQ(game->playerY, 2);
  EXPECT_EQ(game->world.exits.Peek(), nullptr);
  // The exit location of map 3 (link type 3) pops the stack as well.
  HandleOverheadKey(*game, 'E');
  ASSERT_EQ(game->mapNumber, 3);
  game->playerX = 2;
  game->playerY = 4;
  HandleOverheadKey(*game, 'E');
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->playerX, 4);
}

TEST_F(PlayTest, KlimbDescendAndSign) {
  NewGame();
  game->playerX = 1;
  game->playerY = 1;
  out.clear();
  HandleOverheadKey(*game, 'D');
  EXPECT_EQ(out, "DESCEND-WHAT?\nCMD: ");
  out.clear();
  HandleOverheadKey(*game, 'K');
  EXPECT_EQ(out, "KLIMB-Ladder\nCMD: ");
  EXPECT_EQ(game->mapNumber, 3);
  EXPECT_EQ(game->playerX, 0);
  EXPECT_EQ(game->world.borderDir, 4);
  // Back and down the hole: link type 4 after a descent takes the new map's
  // up stair arrival point.
  ASSERT_EQ(ChangeMap(*game, 1, 0, 5, true), 1);
  HandleOverheadKey(*game, 'D');
  EXPECT_EQ(game->mapNumber, 3);
  EXPECT_EQ(game->playerX, 1);
  EXPECT_EQ(game->playerY, 1);
  ASSERT_EQ(ChangeMap(*game, 1, 6, 4, true), 1);
  out.clear();
  HandleOverheadKey(*game, 'E');
  EXPECT_EQ(out, "ENTER-The sign reads:\nWelcome to the vale\nCMD: ");
}

TEST_F(PlayTest, LocationLinkTypes) {
  NewGame();
  LocationObject* cave = game->locations->Get(1);
  struct Case {
    uint8_t type, posMode;
    int16_t dx, dy;
    int map, x, y;
  } cases[] = {
      {1, 0, 3, 1, 3, 3, 1},   // given position on another map
      {1, 2, -9, 1, 3, 0, 3},  // an added offset below 0 comes back to the edge
      {6, 0, 0, 0, 3, 2, 4},   // the position of location 1 of map 3
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ChangeMap(*game, 1, 4, 2, true), 1);
    cave = game->locations->Get(1);
    cave->entryType = c.type;
    cave->positionMode = c.posMode;
    cave->destX = c.dx;
    cave->destY = c.dy;
    cave->linkedObject = 1;
    ASSERT_EQ(UseLocation(*game, 1), 1);
    EXPECT_EQ(game->mapNumber, c.map) << int(c.type);
    EXPECT_EQ(game->playerX, c.x) << int(c.type);
    EXPECT_EQ(game->playerY, c.y) << int(c.type);
  }
  // Link type 1 on the same map moves within it.
  ASSERT_EQ(ChangeMap(*game, 1, 4, 2, true), 1);
  cave = game->locations->Get(1);
  cave->entryType = 1;
  cave->destMap = 0;
  cave->destX = 6;
  cave->destY = 5;
  ASSERT_EQ(UseLocation(*game, 1), 1);
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->playerX, 6);
  EXPECT_EQ(game->playerY, 5);
}

TEST_F(PlayTest, MapLeftAndReenteredKeepsItsChanges) {
  NewGame();
  ASSERT_EQ(RemoveObject(*game, KindItem, 2, true), 1);
  CreateApplyItem(*game, 1, 6, 5, 70000);
  game->playerX = 4;
  game->playerY = 2;
  HandleOverheadKey(*game, 'E');
  ASSERT_EQ(game->mapNumber, 3);
  // The new item took the first free ID, the one just freed.
  EXPECT_NE(ReadAll("save\\Default1\\map1.dat").find("I: 2 1 6 5; 70000 0"), std::string::npos);
  Keys({'Y'});
  game->playerY = 0;
  HandleOverheadKey(*game, keys::Up);
  ASSERT_EQ(game->mapNumber, 1);
  ASSERT_NE(game->items->Get(2), nullptr);
  EXPECT_EQ(game->items->Get(2)->quantity, 70000);
  EXPECT_EQ(game->qmap->Top(6, 5)->id, 2);
  EXPECT_EQ(game->qmap->StackSize(3, 2), 1);
}

TEST_F(PlayTest, MemoryAndGroupBuffers) {
  // Map 1 buffered in memory, map 2 in the group buffer directory; neither saves.
  WriteFile("DATA1\\map1.dat",
            "QUORVELLIAN914 DATA V1\nSAVE: 0\nGROUP: 4\nMBUFFER: 1\nFBUFFER: 1\n"
            "ILIST: 8\nI: 1 1 3 2; 5 0\nEND\n");
  WriteFile("DATA1\\map2.dat", "QUORVELLIAN914 DATA V1\nSAVE: 0\nGROUP: 4\nFBUFFER: 1\nCLIST: 4\nC: 1 1 0 3\nEND\n");
  NewGame();
  EXPECT_TRUE(ADirExists("save\\Buffer4"));
  RemoveObject(*game, KindItem, 1, true);
  Keys({'Y', 'Y', 'Y'});
  game->playerX = 7;
  HandleOverheadKey(*game, keys::Right);
  ASSERT_EQ(game->mapNumber, 2);
  EXPECT_EQ(game->memoryBuffer.count(1), 1u);
  EXPECT_TRUE(AFileExists("save\\Buffer4\\map1.dat"));
  RemoveObject(*game, KindCreature, 1, true);
  game->playerX = 0;
  game->playerY = 1;
  HandleOverheadKey(*game, keys::Left);
  ASSERT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->items->Get(1), nullptr);  // from memory
  EXPECT_TRUE(game->arrival.fromMemory);
  EXPECT_FALSE(AFileExists("save\\Default1\\map1.dat"));
  EXPECT_TRUE(AFileExists("save\\Buffer4\\map2.dat"));
  game->playerX = 7;
  HandleOverheadKey(*game, keys::Right);
  ASSERT_EQ(game->mapNumber, 2);
  EXPECT_FALSE(game->arrival.fromMemory);
  EXPECT_EQ(game->creatures->Get(1), nullptr);  // from save\Buffer4
}

TEST_F(PlayTest, StackOrderFileIsExactAndReSavedIdentically) {
  NewGame();
  // Take the coin off the bottom and put it back on top: gem under coin.
  ASSERT_EQ(RemoveObject(*game, KindItem, 1, false), 1);
  ASSERT_EQ(RestoreObject(*game, KindItem, 1), 1);
  ASSERT_EQ(SaveGame(*game), 1);
  std::string once = ReadAll("save\\Default1\\qmstack1.dat");
  EXPECT_EQ(once, "STACK: 3 2\nE: 4 1 0\nE: 4 2 0\n");
  game.reset();
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_EQ(game->qmap->Top(3, 2)->id, 1);
  ASSERT_EQ(SaveGame(*game), 1);
  EXPECT_EQ(ReadAll("save\\Default1\\qmstack1.dat"), once);
  // A stack order that does not match the cell is skipped with a warning
  // (the file was edited by hand: the player loads it on purpose).
  WriteFile("save\\Default1\\qmstack1.dat", "STACK: 3 2\nE: 4 1 0\nE: 4 7 0\n");
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  out.clear();
  Keys({'Y'});
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_NE(out.find("WARNING (LoadQMapStackOrder): Stack at 3,2 does not match its objects"), std::string::npos);
  EXPECT_EQ(game->qmap->Top(3, 2)->id, 2);
}

TEST_F(PlayTest, SavedLoadedAndSavedAgainGivesIdenticalFiles) {
  NewGame();
  HandleOverheadKey(*game, keys::Down);
  game->world.exits.Push(3, 1, 1);
  game->facing = 2;
  ASSERT_EQ(SaveGame(*game), 1);
  auto first = DirSnapshot("save\\Default1");
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_EQ(game->playerY, 3);
  EXPECT_EQ(game->facing, 2);
  EXPECT_EQ(game->arrival.mapLoadType, 1);
  ASSERT_EQ(SaveGame(*game), 1);
  EXPECT_EQ(DirSnapshot("save\\Default1"), first);
}

TEST_F(PlayTest, DamagedSavedListWarnsInsteadOfFallingBack) {
  NewGame();
  ASSERT_EQ(SaveGame(*game), 1);
  // An item record without its definition, in a file edited by hand.
  std::string text = ReadAll("save\\Default1\\map1.dat");
  ASSERT_NE(text.find("I: 1 1 3 2;"), std::string::npos);
  text.replace(text.find("I: 1 1 3 2;"), 11, "I: 1 0 3 2;");
  WriteFile("save\\Default1\\map1.dat", text);
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  out.clear();
  Keys({'Y'});
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_NE(out.find("WARNING (LoadMap): The I list of save\\Default1\\map1.dat could not be read"),
            std::string::npos);
}

TEST_F(PlayTest, QuitAndSaveOffer) {
  NewGame();
  game->mapData.save = 0;
  game->verbosity = 1;
  EXPECT_EQ(OfferSave(*game), 1);
  EXPECT_EQ(out, "SAVE: ONLY OUTDOORS!\n");
  out.clear();
  game->verbosity = 0;
  EXPECT_EQ(OfferSave(*game), 1);
  EXPECT_EQ(out, "");
  game->mapData.save = 1;
  game->playerX = 5;
  Keys({'Y'});
  EXPECT_EQ(OfferSave(*game), 1);
  EXPECT_EQ(out, "Do you wish to save the game? YES\n");
  EXPECT_NE(ReadAll("save\\Default1\\pc.dat").find("POS: 1 5 2 0"), std::string::npos);
}

// Named saves as directories (CFSAVE 0); combined files: NamedSaveTest.
TEST_F(PlayTest, NamedSavesRoundTripTheWholeGame) {
  NewGame();
  game->scenario.config.cfSave = 0;
  HandleOverheadKey(*game, keys::Down);
  TypeLine("GAME1");
  HandleOverheadKey(*game, keys::F3);
  ASSERT_TRUE(ADirExists("save\\GAME1")) << out;
  EXPECT_EQ(*game->loadName, "GAME1");
  auto saved = DirSnapshot("save\\GAME1");
  EXPECT_EQ(saved, DirSnapshot("save\\Default1"));
  // Walk on, then load the named save again.
  HandleOverheadKey(*game, keys::Down);
  EXPECT_EQ(game->playerY, 4);
  out.clear();
  TypeLine("");  // the name offered is the one saved last
  HandleOverheadKey(*game, keys::F4);
  EXPECT_EQ(game->playerY, 3) << out;
  // Overwriting keeps one copy, with no leftovers beside it.
  TypeLine("");
  Keys({'Y'});
  HandleOverheadKey(*game, keys::F3);
  std::vector<std::string> names;
  AListDir("save", names);
  EXPECT_EQ(names, (std::vector<std::string>{"Default1", "GAME1"}));
}

TEST_F(PlayTest, RefusedSaveNamesSaveNothing) {
  NewGame();
  for (const char* name : {"..", "Default1", "DEFAULT1", ".x"}) {
    out.clear();
    TypeLine(name);
    HandleOverheadKey(*game, keys::F3);
    EXPECT_NE(out.find("Invalid save name"), std::string::npos) << name << ": " << out;
  }
  std::vector<std::string> names;
  AListDir("save", names);
  EXPECT_EQ(names, (std::vector<std::string>{"Default1"}));
}

TEST_F(PlayTest, InterruptedNamedSaveLeavesThePreviousOneLoadable) {
  NewGame();
  game->scenario.config.cfSave = 0;
  TypeLine("KEEP");
  HandleOverheadKey(*game, keys::F3);
  ASSERT_TRUE(ADirExists("save\\KEEP"));
  // A save killed between its two renames: only the old copy is left.
  ASSERT_TRUE(ARenameFile("save\\KEEP", "save\\.old-KEEP"));
  ASSERT_TRUE(ACopyDir("save\\Default1", "save\\.stage-KEEP"));
  TypeLine("");
  HandleOverheadKey(*game, keys::F4);
  EXPECT_TRUE(ADirExists("save\\KEEP"));
  EXPECT_FALSE(ADirExists("save\\.old-KEEP"));
  EXPECT_FALSE(ADirExists("save\\.stage-KEEP"));
  EXPECT_EQ(game->mapNumber, 1);
}

// A working save whose last save was recorded (its manifest renamed) but
// not yet moved into place: the named save is made of the finished save,
// never of the manifest beside the files it replaced.
TEST_F(PlayTest, ANamedSaveCopiesTheWorkingSaveFinished) {
  NewGame();
  SaveManifest manifest;
  ASSERT_TRUE(ReadSaveManifest("save\\Default1", manifest));
  const std::string note = "QUORVELLIAN914 DATA V1\nnew\n";
  const SaveFileEntry entry{"note.dat", note.size(), SaveDataCrc(note)};
  manifest.files.push_back(entry);
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\manifest.dat", SaveManifestText(manifest)));
  char staged[64];
  std::snprintf(staged, sizeof staged, "save\\Default1\\.stage-%08x-note.dat", entry.crc);
  ASSERT_TRUE(AWriteFileAtomic(staged, note));
  ASSERT_EQ(WriteNamedSave("save\\Default1", "save\\KEEP"), 1);
  std::string copied;
  EXPECT_TRUE(AReadFile("save\\KEEP\\note.dat", copied));
  EXPECT_EQ(copied, note);
  std::vector<SaveFileProblem> problems;
  EXPECT_EQ(CheckSaveManifest("save\\KEEP", problems), 1);
  std::vector<std::string> names;
  AListDir("save\\KEEP", names);
  for (const std::string& name : names) EXPECT_FALSE(IsSaveLeftover(name)) << name;
}

TEST_F(PlayTest, FirstPersonTurningAndStepping) {
  WriteFile("DATA1\\MAPSET.dat", "QUORVELLIAN914 DATA V1\nM: 1 ;2 2 1\nFP\n");
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  displays.overhead = &view;
  displays.firstPerson = &view;
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  ASSERT_EQ(NewGameDChar(*game), 1);
  ASSERT_EQ(game->StartPlay(), 1);
  EXPECT_EQ(control.mode, FirstPersonPlay);
  EXPECT_EQ(game->facing, 1);
  out.clear();
  HandleFirstPersonKey(*game, keys::Left);
  EXPECT_EQ(out, "LEFT\nCMD: ");
  EXPECT_EQ(game->facing, 0);
  HandleFirstPersonKey(*game, keys::Left);
  EXPECT_EQ(game->facing, 3);
  EXPECT_EQ(view.lastMove, (std::vector<int>{2, 2, 3}));
  out.clear();
  HandleFirstPersonKey(*game, keys::Up);  // advance west
  EXPECT_EQ(out, "ADVANCE\nCMD: ");
  EXPECT_EQ(game->playerX, 1);
  out.clear();
  HandleFirstPersonKey(*game, keys::Down);  // retreat east
  EXPECT_EQ(game->playerX, 2);
  HandleFirstPersonKey(*game, keys::Right);
  HandleFirstPersonKey(*game, keys::Right);
  EXPECT_EQ(game->facing, 1);
  out.clear();
  HandleFirstPersonKey(*game, 'T');
  EXPECT_EQ(out, "-ILLEGAL COMMAND!\nCMD: ");
}

TEST_F(PlayTest, DebugMoveWrapsAndIgnoresRules) {
  NewGame();
  ToggleDebugMovement(*game);  // Tab, through the controller's information keys
  EXPECT_TRUE(game->debugMove);
  game->playerX = 4;
  out.clear();
  HandleOverheadKey(*game, keys::Right);
  EXPECT_EQ(game->playerX, 5);  // onto the rat
  EXPECT_EQ(out, "EAST\nDBG: Position: 5 2, Facing: NORTH\nCMD: ");
  game->playerX = 7;
  HandleOverheadKey(*game, keys::Right);
  EXPECT_EQ(game->playerX, 0);
  EXPECT_EQ(game->mapNumber, 1);
}

TEST_F(PlayTest, StartOfPlayNeedsAMapDisplayAndReportsDarkness) {
  WriteFile("DATA1\\map1.dat", "QUORVELLIAN914 DATA V1\nSAVE: 1\nDARK: 1\n");
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, GameDisplays{}), 1);
  ASSERT_EQ(NewGameDChar(*game), 1);
  out.clear();
  EXPECT_EQ(game->StartPlay(), 0);
  EXPECT_EQ(out, "ERROR: Map display undefined\n");
  displays.overhead = &view;
  game->SetDisplays(displays);
  out.clear();
  ASSERT_EQ(game->StartPlay(), 1);
  EXPECT_EQ(out, "IT'S DARK!\nCMD: ");
  EXPECT_TRUE(view.playerShown);
}
}  // namespace

namespace {
TEST(ExitStackSlots, PushPeekAndClear) {
  ExitStack s;
  s.Push(1, 1, 1);
  s.Push(2, 2, 2);
  s.Push(3, 3, 3);
  s.Push(4, 4, 4);  // the third slot is overwritten
  ASSERT_NE(s.Peek(), nullptr);
  EXPECT_EQ(s.Peek()->map, 4);
  s.ClearDeepest();
  EXPECT_EQ(s.Peek()->map, 2);
  s.ClearDeepest();
  s.ClearDeepest();
  EXPECT_EQ(s.Peek(), nullptr);
}

TEST_F(PlayTest, AMoveToAMissingMapLeavesThePlayerWhereHeWas) {
  NewGame();
  game->locations->Get(1)->destMap = 77;
  game->playerX = 4;
  game->playerY = 2;
  out.clear();
  HandleOverheadKey(*game, 'E');
  EXPECT_NE(out.find("ERROR (Use Location): Load/apply map failed"), std::string::npos);
  ASSERT_TRUE(game->map);
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->playerX, 4);
  EXPECT_EQ(game->playerY, 2);
  out.clear();
  HandleOverheadKey(*game, keys::Left);
  EXPECT_EQ(game->playerX, 3);
}

TEST_F(PlayTest, MapStartStringsAndSecurityCheck) {
  NewGame();
  EXPECT_EQ(ProcessMapStartString(*game, "S CRA", 0), 1);
  EXPECT_NE(game->creatures->Get(1), nullptr);
  EXPECT_EQ(ProcessMapStartString(*game, "N CRA", 0), 1);
  EXPECT_EQ(game->creatures->Get(1), nullptr);
  EXPECT_EQ(game->qmap->StackSize(5, 2), 0);
  out.clear();
  EXPECT_EQ(ProcessMapStartString(*game, "N XYZ", 0), 0);
  EXPECT_EQ(out, "ERROR (ProcessMapStartString): Invalid option: XYZ\n");
  out.clear();
  EXPECT_EQ(ProcessMapStartString(*game, "TD", 0), 0);
  EXPECT_EQ(out, "ERROR (ProcessMapStartString TD): Missing param\n");

  // Items marked for the security check on an UNSAFE map are lost on arrival.
  WriteFile("DATA1\\map3.dat", "QUORVELLIAN914 DATA V1\nSAVE: 1\nSECURITY: UNSAFE\nILIST: 4\nI: 1 1 1 1; 3 0\nSECCHECK\n"
                               "I: 2 1 2 1; 3 0\n"
                               "I: 3 3 3 1; 1 0\nSECCHECK\nINV: 5; 1 1 2; 2 2 1\nSECCHECK\nEND\nEND\n");
  ASSERT_EQ(ChangeMap(*game, 3, 2, 2, true), 1);
  EXPECT_EQ(game->items->Get(1), nullptr);
  EXPECT_NE(game->items->Get(2), nullptr);
  // A SAFE container keeps its flagged contents even on an UNSAFE map.
  ASSERT_NE(game->items->Get(3), nullptr);
  ASSERT_EQ(game->items->Get(3)->contents->entries.size(), 2u);
  EXPECT_FALSE(game->items->Get(3)->contents->entries[1].secCheck);
}
}  // namespace

namespace {
TEST_F(PlayTest, PartySavesRoundTrip) {
  WriteFile("DATA1\\scenario.dat", "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nPARTY 4\n");
  NewGame();
  ASSERT_EQ(SaveGame(*game), 1);
  std::string pc = ReadAll("save\\Default1\\pc.dat");
  WriteFile("save\\Default1\\pc3.dat", pc);
  std::string gone = pc;
  gone.replace(gone.find("HP: 20 20"), 9, "HP: 0 20");
  WriteFile("save\\Default1\\pc.dat", gone);
  WriteFile("save\\Default1\\party.dat", "QUORVELLIAN914 DATA V1\n\nLIST: 4\nPC: 1\nPC: 3\nACTIVE\n");
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  Keys({'Y'});  // pc.dat was changed by hand
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_EQ(game->party.active, 3);
  ASSERT_TRUE(game->party.members[0]);
  EXPECT_TRUE(game->party.members[0]->gone);
  ASSERT_EQ(SaveGame(*game), 1);
  EXPECT_EQ(ReadAll("save\\Default1\\party.dat"), "QUORVELLIAN914 DATA V1\n\nLIST: 4\nPC: 1\nPC: 3\nACTIVE\n");
  auto first = DirSnapshot("save\\Default1");
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  ASSERT_EQ(SaveGame(*game), 1);
  EXPECT_EQ(DirSnapshot("save\\Default1"), first);
  // A damaged party file: the single character plays.
  WriteFile("save\\Default1\\party.dat", "QUORVELLIAN914 DATA V1\n\nLIST: 4\nPC: 9\n");
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  out.clear();
  Keys({'Y'});
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_EQ(game->party.active, 0);
  EXPECT_NE(out.find("ERROR (LoadParty PC): Failed to add to party character 9"), std::string::npos);
  ASSERT_EQ(SaveGame(*game), 1);
  EXPECT_FALSE(AFileExists("save\\Default1\\party.dat"));
  EXPECT_FALSE(AFileExists("save\\Default1\\pc3.dat"));
}
}  // namespace

namespace {
TEST_F(PlayTest, DirectionPrompts) {
  NewGame();
  int dx = 9, dy = 9;
  Keys({keys::Left});
  EXPECT_EQ(AskDirection(*game, true, dx, dy), 1);
  EXPECT_EQ(dx, -1);
  EXPECT_EQ(dy, 0);
  Keys({keys::Space});
  EXPECT_EQ(AskDirection(*game, false, dx, dy), 0);
  Keys({'Q'});
  EXPECT_EQ(AskDirection(*game, true, dx, dy), 0);
  EXPECT_EQ(out, "WESTNOT HERE!\nNOTHING!\n");
  game->facing = 1;  // east: the right hand points south
  Keys({keys::Right});
  EXPECT_EQ(AskRelativeDirection(*game, dx, dy), 1);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 1);
}
}  // namespace

namespace {
TEST_F(PlayTest, ChangedTilesAreSavedWithTheGame) {
  NewGame();
  game->map->SetTile(6, 1, 1);  // the pond becomes grass
  game->arrival.saveBMap = true;
  ASSERT_EQ(SaveGame(*game), 1);
  EXPECT_TRUE(AFileExists("save\\Default1\\1.map"));
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_EQ(game->map->Tile(6, 1), 1);
  EXPECT_FALSE(game->arrival.saveBMap);
}
}  // namespace

namespace {
TEST_F(PlayTest, CreatingObjectsTakesTheFirstFreeIdAndOnlyCreaturesGrow) {
  NewGame();
  // map1.dat gives 4 creature slots (1 used) and 8 item slots (2 used).
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CreateApplyCreature(*game, 1, i, 4, 0), i + 2);
  EXPECT_EQ(game->creatures->Size(), 4);
  EXPECT_EQ(CreateApplyCreature(*game, 1, 3, 4, 0), 5);
  EXPECT_EQ(game->creatures->Size(), 14);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(CreateApplyItem(*game, 2, 7, 5, 1), i + 3);
  out.clear();
  EXPECT_EQ(CreateApplyItem(*game, 2, 7, 5, 1), 0);
  EXPECT_EQ(out, "ERROR (CreateApplyItem): Could not add item to list\n");
  EXPECT_EQ(game->qmap->StackSize(7, 5), 6);
  EXPECT_EQ(ItemAt(*game, 7, 5)->id, 8);
  EXPECT_EQ(CreatureAt(*game, 3, 4)->id, 5);
  EXPECT_EQ(LocationAt(*game, 4, 2)->id, 1);
  EXPECT_EQ(VehicleAt(*game, 4, 2), nullptr);
  EXPECT_EQ(CreateApplyLocation(*game, 4, 6, 5), 5);
  out.clear();
  EXPECT_EQ(CreateApplyCreature(*game, 9, 1, 1, 0), 0);
  EXPECT_EQ(out, "ERROR (SetUpCreature): Could not get definition 9\n");
  EXPECT_EQ(RemoveAllCreatures(*game), 1);
  EXPECT_EQ(game->creatures->Count(), 0);
  EXPECT_EQ(game->qmap->StackSize(3, 4), 0);
}
}  // namespace

namespace {
TEST_F(PlayTest, InterruptedLoadLeavesTheWorkingSaveLoadable) {
  NewGame();
  HandleOverheadKey(*game, keys::Down);
  ASSERT_EQ(SaveGame(*game), 1);
  // A load killed after the working directory was moved aside and before
  // the copied save took its place.
  ASSERT_TRUE(ARenameFile("save\\Default1", "save\\Default1.tmp"));
  ASSERT_TRUE(AMakeDir("save\\Default1.stage"));
  game = std::make_unique<CGame>();
  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  EXPECT_EQ(game->playerY, 3);
  EXPECT_FALSE(ADirExists("save\\Default1.tmp"));
  EXPECT_FALSE(ADirExists("save\\Default1.stage"));
}
}  // namespace

// With the screen locked the view stays still and the player walks within
// it; a step beyond the view's edge moves the view instead, costs no turn
// and leaves the player where it stood.
TEST_F(PlayTest, ALockedScreenShiftsTheViewAtItsEdgeInsteadOfMoving) {
  NewGame();
  game->options.screenLock = {true, 2, 2, RecordingView::Cells - 1, RecordingView::Cells - 1};
  view.SetScreenLock(true);
  HandleOverheadKey(*game, keys::Down);  // (2,3), view row 3
  HandleOverheadKey(*game, keys::Down);  // (2,4), view row 4: the last
  EXPECT_EQ(game->playerY, 4);
  EXPECT_EQ(view.viewY, 2);
  out.clear();
  const int redraws = view.redraws;
  HandleOverheadKey(*game, keys::Down);
  EXPECT_EQ(out, "SOUTH VIEW SHIFT\nCMD: ");
  EXPECT_EQ(game->playerY, 4);
  EXPECT_EQ(view.viewY, 3);
  EXPECT_GT(view.redraws, redraws);
  HandleOverheadKey(*game, keys::Down);  // now within the view again
  EXPECT_EQ(game->playerY, 5);
  EXPECT_EQ(view.viewY, 3);

  // Unlocked, the view follows every step.
  game->options.screenLock.on = false;
  view.SetScreenLock(false);
  HandleOverheadKey(*game, keys::Up);
  EXPECT_EQ(game->playerY, 4);
  EXPECT_EQ(view.viewY, 4);
}
