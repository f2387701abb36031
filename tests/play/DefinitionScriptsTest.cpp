// Definitions changed by scripts while the game runs: frames, tiles, sounds,
// creature and NPC definitions, undone when the map is left unless made with
// -NOREV; and PosItem on the items of a cell.
#include <array>
#include <cstring>
#include <memory>

#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/maps/Maps.h"
#include "scripts/ScriptCommandFixture.h"
#include "data/BArraySet.h"
#include "data/DataReaders.h"
#include "data/TextDataFile.h"
#include "play/GameScripts.h"
#include "play/ReverseList.h"
#include "scripting/ScriptLoader.h"
#include "scenario/SoundSet.h"
#include "vector/VFrame.h"
#include "vector/VTile.h"

namespace {
// Each pixel takes four bytes, so a whole frame is kSide * kSide * 4 = 64 bytes. The copy and
// compare checks below use that size.
constexpr int kSide = 4;  // frames of 4 x 4 pixels, four bytes each

// Gives frames 1, 2 and 3 a fill of id * 10 (10, 20 and 30). A first byte of 20 or 30 in a frame
// then shows which frame it was copied from.
class DefinitionScripts : public ScriptCommandTest {
 protected:
  // The frame set is filled and attached to displays before NewGame, so the new game sees it. The
  // sound set and the scripts are built after NewGame because both need the game object.
  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(frames.Init(kSide, kSide, 4, 16, 0));
    for (uint16_t id : {1, 2, 3}) {
      CBArray f;
      f.Init(kSide, kSide, 4);
      // Every byte of frame id gets id * 10. For frame 2 that is 20 in blue, green, red and the
      // fourth byte alike.
      f.Fill(uint8_t(id * 10));
      ASSERT_TRUE(frames.AddArray(id, &f, 0));
    }
    displays.frames = &frames;
    NewGame();
    // A fresh sound set is attached after NewGame, so the sound tests work on this set and not on
    // one the game built.
    game->soundSet = std::make_unique<CSoundSet>();
    game->soundSet->Init(8);
    scripts = std::make_unique<CGameScripts>(*game, 1);
    UseScripts(*game, *scripts);
    // Clears what setup printed, so each test's output checks see only that test's own messages.
    out.clear();
  }
  // The stored pixel (blue, green, red) at a column and a buffer row.
  std::array<int, 3> Pixel(uint16_t id, int x, int storedRow) {
    // Byte offset is (storedRow * kSide + x) * 4. For example, Pixel(5, 3, 2) reads bytes 44 to 46
    // of frame 5. A picture row y is stored in row kSide - 1 - y.
    const uint8_t* p = frames.Get(id) + (size_t(storedRow) * kSide + size_t(x)) * 4;
    return {p[0], p[1], p[2]};
  }
  // Leaving map 1 for map 3 runs the undo of every change made without -NOREV. Coming back to map
  // 1 at (2, 2) lets the tests look at the restored state there.
  void LeaveAndComeBack() {
    ASSERT_EQ(ChangeMap(*game, 3, 1, 1, true), 1);
    ASSERT_EQ(ChangeMap(*game, 1, 2, 2, true), 1);
  }

  // Owned by the fixture. The game reaches it only through the displays.frames pointer, so it must
  // outlive the game.
  CBArraySet frames;
};

TEST_F(DefinitionScripts, FramesAreMadeEditedAndUndoneWhenTheMapIsLeft) {
  // Frame 5 copies frame 2 and reads 20. Frame 6 is made with -NOREV. Frame 1 is replaced by a
  // copy of frame 3 and reads 30. Leaving the map later tells these three cases apart.
  ASSERT_TRUE(Run("1 CreateFrame 5 -COPY 2\n2 CreateFrame 6 -NOREV\n3 CreateFrame 1 -COPY 3 -REPLACE\n")) << out;
  ASSERT_NE(frames.Get(5), nullptr);
  EXPECT_EQ(frames.Get(5)[0], 20);
  EXPECT_EQ(frames.Get(1)[0], 30);
  // Rows count from the top: (0, 0) is stored in the last row of the buffer.
  ASSERT_TRUE(Run("1 EditFrame 5 -COLOR 255 0 0 -PIXELS 0 0 3 1\n")) << out;
  // The -PIXELS list is x, y pairs: (0, 0) and (3, 1). Picture row 0 is stored row 3 and picture
  // row 1 is stored row 2. The red given as 255 0 0 is stored blue first as {0, 0, 255}.
  EXPECT_EQ(Pixel(5, 0, kSide - 1), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(Pixel(5, 3, kSide - 2), (std::array<int, 3>{0, 0, 255}));
  // Stored row 0 is the bottom picture row, which no pixel touched, so it still holds frame 2's
  // fill of 20.
  EXPECT_EQ(Pixel(5, 0, 0), (std::array<int, 3>{20, 20, 20}));
  // Any word starting with V mirrors left to right.
  ASSERT_TRUE(Run("1 EditFrame 5 -MIRROR Vertical\n")) << out;
  // Mirroring maps column x to kSide - 1 - x. The red at column 0 moves to column 3, and column 0
  // takes the 20 that stood at column 3.
  EXPECT_EQ(Pixel(5, 3, kSide - 1), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(Pixel(5, 0, kSide - 1), (std::array<int, 3>{20, 20, 20}));
  // The red pixels become green; a transparent copy lays them over frame 2.
  ASSERT_TRUE(Run("1 EditFrame 5 -COLOR 0 255 0 -REPCOLOR 255 0 0\n2 EditFrame 2 -TCOLOR 20 20 20 -TCOPY 5\n")) << out;
  // The -TCOPY treats 20 20 20 as transparent. Only frame 5's green pixels land on frame 2; every
  // other pixel keeps frame 2's own 20.
  EXPECT_EQ(Pixel(2, 3, kSide - 1), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Pixel(2, 1, kSide - 1), (std::array<int, 3>{20, 20, 20}));

  LeaveAndComeBack();
  EXPECT_EQ(frames.Get(5), nullptr);      // made for the map
  ASSERT_NE(frames.Get(6), nullptr);      // -NOREV stays
  EXPECT_EQ(frames.Get(1)[0], 10);        // the replaced frame is back
  // Once the map is left with everything undone, the game holds no reverse list.
  EXPECT_EQ(game->revList, nullptr);
}

TEST_F(DefinitionScripts, CopiedSectionsAreClippedToTheFrame) {
  // Guards round frame 1 show that nothing outside the frame is written.
  ASSERT_TRUE(Run("1 EditFrame 1 -COLOR 9 9 9 -PIXELS 0 0 1 0 2 0 3 0\n")) << out;
  // Frame 2 sits beside frame 3 in the set. An unchanged frame 2 shows that the clipped copies
  // wrote nothing past frame 3.
  const std::vector<uint8_t> before(frames.Get(2), frames.Get(2) + kSide * kSide * 4);
  // A block near the bottom, one with a negative offset, one past the right.
  ASSERT_TRUE(Run("1 EditFrame 3 -COPYSEC 1 0 3 0 0 3 3\n2 EditFrame 3 -COPYSEC 1 -2 -2 0 0 1 1\n"
                  "3 EditFrame 3 -COPYSEC 1 3 0 0 0 3 0\n"))
      << out;
  EXPECT_EQ(std::vector<uint8_t>(frames.Get(2), frames.Get(2) + kSide * kSide * 4), before);
  // The top row of frame 1 copied to row 3 of frame 3: its bottom row.
  EXPECT_EQ(Pixel(3, 0, 0), (std::array<int, 3>{9, 9, 9}));
  // A source block outside the other frame is refused.
  out.clear();
  // Unlike the clipped target blocks above, a source block larger than the 4 x 4 frame fails the
  // command and the run.
  EXPECT_FALSE(Run("1 EditFrame 3 -COPYSEC 1 0 0 0 0 9 9\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (EditFrame -COPYSEC): Could not copy into frame 3"), std::string::npos) << out;
}

TEST_F(DefinitionScripts, TilesAreMadeReplacedAndDeleted) {
  // Tile 20 gets frames 5 and 6 and is placed on cell (4, 4). Tile 1 is then replaced in place by
  // a copy of tile 2, so every cell drawn with tile 1 changes with it.
  ASSERT_TRUE(Run("1 CreateTile 20 -FCOUNT 2 -FRAME 0 5 -FRAME 1 6 -NAME \"Moss\" -TERRAIN WATER -VIEW BLOCKED\n"
                  "2 AlterTiles 20 4 4\n3 CreateTile 1 -COPY 2 -REPLACE\n"))
      << out;
  CTile* moss = game->displays_.tiles->Find(20);
  ASSERT_NE(moss, nullptr);
  EXPECT_EQ(moss->Frames(), (std::vector<uint16_t>{5, 6}));
  EXPECT_STREQ(moss->Name(), "Moss");
  EXPECT_EQ(moss->view, TileViewBlocked);
  EXPECT_EQ(game->CellTerrain(4, 4), 6);  // WATER
  EXPECT_EQ(game->CellTerrain(0, 0), 6);  // grass now made of water

  // A deleted tile draws nothing but still blocks the way (in a set without
  // a default tile to stand in for it).
  game->displays_.tiles->SetDefaultID(0);
  // Places tile 3 on cell (2, 3) before deleting it, so one cell of the map refers to a tile that
  // no longer exists.
  ASSERT_TRUE(Run("1 AlterTiles 3 2 3\n2 DeleteTile 3\n")) << out;
  EXPECT_EQ(game->displays_.tiles->FindIndex(3), -1);
  // The player stands just above (2, 3). Pressing Down tries to step onto the deleted tile's cell,
  // and staying at y 2 shows the cell still blocks.
  game->playerX = 2, game->playerY = 2;
  HandleOverheadKey(*game, keys::Down);
  EXPECT_EQ(game->playerY, 2);

  LeaveAndComeBack();
  // Tile 20 was made for the map and goes. Tile 1's replacement is undone, so (0, 0) reads land
  // terrain 5 again.
  EXPECT_EQ(game->displays_.tiles->FindIndex(20), -1);
  EXPECT_EQ(game->CellTerrain(0, 0), 5);  // grass is land again
}

TEST_F(DefinitionScripts, SoundsAreRegisteredReplacedAndDeleted) {
  // Sound 7 is undone when the map is left. Sound 8 has -NOREV and survives that.
  ASSERT_TRUE(Run("1 CreateSound 7\n2 CreateSound 8 -NOREV\n")) << out;
  CSoundObject* seven = game->soundSet->Get(7);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->WaveSize(), 0u);  // no data: plays nothing
  // A sound with no wave data still plays successfully; it just makes no sound.
  EXPECT_EQ(PlaySoundID(game->soundSet.get(), 7, 1), 1);
  // Replacing sound 8 must leave it present after the map change below.
  ASSERT_TRUE(Run("1 CreateSound 8 -REPLACE\n")) << out;
  LeaveAndComeBack();
  EXPECT_EQ(game->soundSet->Get(7), nullptr);
  EXPECT_NE(game->soundSet->Get(8), nullptr);
  // DeleteSound works on a -NOREV sound as well.
  ASSERT_TRUE(Run("1 DeleteSound 8\n")) << out;
  EXPECT_EQ(game->soundSet->Get(8), nullptr);
}

TEST_F(DefinitionScripts, ReplacedCreatureDefinitionGivesTheNewMaximumOnce) {
  CreatureDef* rat = game->scenario.defs.creatures->Find(1);
  CreatureObject* c = game->creatures->Get(1);
  // Creature 1 must use definition 1, so that replacing the definition reaches a live creature.
  ASSERT_TRUE(rat && c && c->def == rat);
  // -COPY 1 with -REPLACE rewrites definition 1 from itself. Fields not given, such as the tile,
  // keep their old values. 2d6+1 splits into 2 dice, 6 sides and a bonus of 1. The third -SAVES
  // value, 3, is the will save.
  ASSERT_TRUE(Run("1 CreateCreatureDef 1 -COPY 1 -REPLACE -NAME \"Big rat\" -HP 40 -DAMAGE 2d6+1 -SAVES 1 2 3\n"))
      << out;
  EXPECT_EQ(game->scenario.defs.creatures->Find(1), rat);  // changed in place
  EXPECT_EQ(*rat->name, "Big rat");
  EXPECT_EQ(rat->damageDice, 2);
  EXPECT_EQ(rat->damageSides, 6);
  EXPECT_EQ(rat->damageBonus, 1);
  EXPECT_EQ(rat->saveWill, 3);
  EXPECT_EQ(rat->tile, 11);  // copied
  // The first replacement sets the creature's hp to the new maximum of 40 and marks the creature
  // with CreatureTempRepDef.
  EXPECT_EQ(c->hp, 40);
  EXPECT_TRUE(c->flags & CreatureTempRepDef);
  EXPECT_TRUE(rat->runFlags & CreatureDefReplaced);
  // The creature is already marked, so a second replacement raises only maxHp to 60 and leaves the
  // creature at 40.
  ASSERT_TRUE(Run("1 CreateCreatureDef 1 -COPY 1 -REPLACE -HP 60\n")) << out;
  EXPECT_EQ(rat->maxHp, 60);
  EXPECT_EQ(c->hp, 40);  // not again

  LeaveAndComeBack();
  // Undoing restores the same definition object in place, with its old name and maxHp 4, so
  // pointers to it stay valid.
  EXPECT_EQ(game->scenario.defs.creatures->Find(1), rat);
  EXPECT_EQ(*rat->name, "Rat");
  EXPECT_EQ(rat->maxHp, 4);
}

TEST_F(DefinitionScripts, CreatureOfADefinitionMadeForTheMapGoesWithIt) {
  // Definition 3 exists only for this map, and the creature made from it at (6, 5) depends on it.
  ASSERT_TRUE(Run("1 CreateCreatureDef 3 -COPY 1 -NAME \"Ghost rat\" -HP 9 -AI STATIC\n"
                  "2 MakeMapObj Creature 3 6 5\n"))
      << out;
  const CreatureObject* ghost = CreatureAt(*game, 6, 5);
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->hp, 9);
  EXPECT_EQ(game->scenario.defs.creatures->Find(3)->state, 2);
  out.clear();
  // Leaving removes definition 3 together with its creature, without error output. The creature of
  // definition 1 at (5, 2) is untouched.
  LeaveAndComeBack();
  EXPECT_EQ(game->scenario.defs.creatures->Find(3), nullptr);
  EXPECT_EQ(CreatureAt(*game, 6, 5), nullptr);
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;  // undone quietly
  EXPECT_NE(CreatureAt(*game, 5, 2), nullptr);  // the rat stays
}

TEST_F(DefinitionScripts, NpcDefinitionsDressCreaturesUntilTheMapIsLeft) {
  // A new NPC definition 4 is made with a fixed conversation line.
  ASSERT_TRUE(Run("1 CreateNPCDef 4 -NAME \"Hermit\" -SCONV \"Leave me be.\" -AI STATIC -NOCOMBAT\n")) << out;
  const NpcDef* hermit = game->scenario.defs.npcs->Find(4);
  ASSERT_NE(hermit, nullptr);
  EXPECT_EQ(*hermit->conversation, "Leave me be.");
  EXPECT_EQ(hermit->flags, 4);
  CreatureObject* c = game->creatures->Get(1);
  // Only the id is set here. -APPLY in the next command fills in c->npcDef.
  c->npcDefId = 4;
  // The -COPY of itself keeps the conversation, while -NAME changes only the name. -APPLY points
  // creatures with npcDefId 4 at the definition.
  ASSERT_TRUE(Run("1 CreateNPCDef 4 -COPY 4 -REPLACE -NAME \"Old hermit\" -APPLY\n")) << out;
  EXPECT_EQ(c->npcDef, hermit);
  EXPECT_EQ(*hermit->name, "Old hermit");
  EXPECT_EQ(*hermit->conversation, "Leave me be.");
  // Leaving map 1 is enough to drop the definition; the test does not come back.
  ASSERT_EQ(ChangeMap(*game, 3, 1, 1, true), 1);
  EXPECT_EQ(game->scenario.defs.npcs->Find(4), nullptr);
}

TEST_F(DefinitionScripts, FailuresWriteTheirLineAndEndTheRun) {
  WriteFile("DATA1\\big.bar", "");
  CBArray big;
  // A frame one pixel wider than the set's 4 x 4 frames. Both -LOAD cases report that its size
  // does not match.
  big.Init(kSide + 1, kSide, 4);
  ASSERT_TRUE(big.Save("DATA1\\big.bar"));
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"CreateFrame 9 -COPY 77", "SCRIPT ERROR (CreateFrame): Could not get copy frame 77"},
      {"CreateFrame 9 -REPLACE", "SCRIPT ERROR (CreateFrame): Could not find replace frame 9"},
      {"CreateFrame 1", "SCRIPT ERROR (CreateFrame): Could not add frame 1 to frameset"},
      {"CreateFrame 9 -LOAD big.bar", "SCRIPT ERROR (CreateFrame): Load dims 4 5 4 do not match 4 4 4"},
      {"CreateFrame 9 -LOAD ..\\outside.bar", "SCRIPT ERROR (CreateFrame): Could not load ..\\outside.bar"},
      {"EditFrame 99 -COPY 1", "SCRIPT ERROR (EditFrame): Could not find frame 99"},
      {"EditFrame 1 -PIXELS 0 -COLOR 1 1 1", "SCRIPT ERROR (EditFrame -PIXELS): Uneven number of args"},
      {"EditFrame 1 -PIXELS 4 0", "SCRIPT ERROR (EditFrame -PIXELS): Could not set pixel for frame 1 at 4 0"},
      {"EditFrame 1 -COLOR 1 1", "SCRIPT ERROR (EditFrame -COLOR): Argument underrun"},
      {"EditFrame 1 -COPY 55", "SCRIPT ERROR (EditFrame -COPY): Could not find frame 55"},
      {"EditFrame 1 -BLUR", "SCRIPT ERROR (EditFrame): Invalid option: -BLUR"},
      {"EditFrame 1 -LOAD big.bar", "SCRIPT ERROR (EditFrame -LOAD): Dims 4 5 4 do not match 4 4 4"},
      {"DeleteFrame 99", "SCRIPT ERROR (DeleteFrame): Could not delete ID 99"},
      {"CreateTile 30 -COPY 99", "SCRIPT ERROR (CreateTile): Could not get copy tile 99"},
      {"CreateTile 31 -FRAME 3 5", "SCRIPT ERROR (CreateTile -FRAME): Could not add frame 5 to tile 31"},
      {"DeleteTile 99", "SCRIPT ERROR (DeleteTile): Could not delete ID 99"},
      {"CreateSound 5 -LOAD none.wav", "SCRIPT ERROR (CreateSound): Could not load none.wav"},
      {"DeleteSound 99", "SCRIPT ERROR (DeleteSound): Could not delete ID 99"},
      {"CreateCreatureDef 9 -COPY 8", "SCRIPT ERROR (CreateCreatureDef): Could not get copy def 8"},
      {"CreateCreatureDef 9 -WINGS", "SCRIPT ERROR (CreateCreatureDef): Invalid option: -WINGS"},
      {"CreateCreatureDef 9 -HP", "SCRIPT ERROR (CreateCreatureDef -HP): Argument underrun"},
      {"CreateCreatureDef 1", "SCRIPT ERROR (CreateCreatureDef): Could not add def 1 to list"},
      {"CreateCreatureDef 12 -REPLACE", "SCRIPT ERROR (CreateCreatureDef): Could not get replace def 12"},
      {"CreateCreatureDef 10 -DAMAGE much", "SCRIPT ERROR (CreateCreatureDef -DAMAGE): Could not set damage \"much\""},
      {"CreateNPCDef 3 -REPLACE", "SCRIPT ERROR (CreateNPCDef): Could not get replace def 3"},
      {"CreateNPCDef 3 -SING", "SCRIPT ERROR (CreateNPCDef): Invalid option: -SING"},
  };
  for (const auto& c : cases) {
    out.clear();
    // Each failing command is followed by a line that prints AFTER, so an AFTER in the output
    // would show the run went on past the failure.
    EXPECT_FALSE(Run(std::string("1 ") + c.command + "\n2 M AFTER\n")) << c.command;
    // The command's own message must be followed straight away by the run's line report.
    EXPECT_NE(out.find(std::string(c.message) + "\nSCRIPT ERROR: Line 0"), std::string::npos) << c.command << "\n" << out;
    EXPECT_EQ(out.find("AFTER"), std::string::npos) << c.command;
  }
  // None of the failing CreateFrame 9 cases left a frame 9 behind.
  EXPECT_EQ(frames.Get(9), nullptr);
}

TEST_F(DefinitionScripts, PosItemTestsAndRunsTheGetScriptOfAnItem) {
  // Items 1 (coin, definition 1) and 2 (gem, definition 2) lie on (3, 2).
  const uint16_t top = TopAt(*game, 3, 2)->id;
  const uint16_t topDef = game->items->Get(top)->defId;
  const struct {
    std::string command;
    bool jumps;
  } cases[] = {
      {"PosItem 3 2 -GET -VERIFY -TAG 10", true},
      {"PosItem 2 2 -GET -VERIFY -TAG 10", false},
      {"PosItem 3 2 -GET -CHECKDEF " + std::to_string(topDef) + " -TAG 10", true},
      {"PosItem 3 2 -GET -CHECKDEF 9 -CHECKUSED 0 -TAG 10", false},
      {"PosItem 3 2 -GET -NOSTOPFALSE -CHECKDEF 9 -CHECKUSED 0 -TAG 10", true},
      {"PosItem 3 2 -TAG 10 -GET -STOPTRUE -CHECKUSED 0 -CHECKDEF 9", true},
      {"PosItem 3 2 -GET -NOSTOPFALSE -CHECKDEF 9 -CHECKMATCH 0 -CHECKUSED 0 -TAG 10", false},
      {"PosItem 2 2 -XOS 1 -GET -VERIFY -TAG 10", true},
      {"PosItem 3 2 -GETGI -VERIFY -TAG 10", false},  // no item has a get script yet
  };
  // Each case jumps to tag 10 or falls through. Cases that differ by one option pin that option's
  // effect. For example, adding -NOSTOPFALSE turns the failing -CHECKDEF 9 case into a jump, and
  // adding -CHECKMATCH 0 to that case turns it back.
  for (const auto& c : cases) EXPECT_EQ(Jumps(c.command), c.jumps) << c.command << "\n" << out;

  // The lower item gets a get script that reads SFLAG and takes the item away.
  const uint16_t lower = top == 1 ? 2 : 1;
  ItemObject* item = game->items->Get(lower);
  // refId 40 ties the item to script40.dat. behaviourParam 3 is set so that the script's SFLAG ==
  // 3 check, when it passes, reaches the message line.
  item->refId = 40;
  item->behaviourParam = 3;
  WriteFile("DATA1\\script40.dat",
            "QUORVELLIAN914 DATA V1\nSCRIPT: 4\n1 CCheckFlag SFLAG == 3 3\n2 GOTO 0\n3 M \"Picked with care.\"\nEND\n");
  out.clear();
  ASSERT_TRUE(Run("1 PosItem 3 2 -GETGI -GSCRIPT -CHECKUSED 1 -TAG 10\n2 GOTO 0\n10 M JUMP\n")) << out;
  EXPECT_NE(out.find("Picked with care."), std::string::npos) << out;
  EXPECT_NE(out.find("JUMP"), std::string::npos) << out;
  EXPECT_TRUE(item->flags & ItemUsed);

  // A get script that deletes its item: nothing is written through it.
  item->flags = 0;
  WriteFile("DATA1\\script40.dat",
            "QUORVELLIAN914 DATA V1\nSCRIPT: 4\n1 RemoveMapObj Item " + std::to_string(lower) + " -DELETE\nEND\n");
  // The get script deletes the item it belongs to. The run must go on without writing to the
  // deleted item, and -VERIFY then fails.
  ASSERT_TRUE(Run("1 PosItem 3 2 -GETGI -GSCRIPT -VERIFY -TAG 10\n2 M STILL\n")) << out;
  EXPECT_EQ(game->items->Get(lower), nullptr);
  EXPECT_NE(out.find("STILL"), std::string::npos) << out;  // -VERIFY failed: no jump
}
}  // namespace

namespace {
// Builds vector frame 1, holding one 2 x 2 image filled with grey 10, and a 1 x 1 vector tile 1.
// Both are attached to displays before DefinitionScripts::SetUp calls NewGame, so the game is
// created with them.
class VectorDefinitionScripts : public DefinitionScripts {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vframes.Init(8));
    ASSERT_TRUE(vtiles.Init(8));
    auto frame = std::make_unique<VFrame>();
    frame->Init(2);
    VEntity* e = frame->FirstFree();
    e->type = VEImage;
    e->image = std::make_unique<CBArray>();
    e->image->Init(2, 2, 4);
    // The four-byte pattern repeats over the image. Its 10 10 10 is what -REPICOLOR 10 10 10
    // matches later.
    const uint8_t grey[4] = {10, 10, 10, 0};
    e->image->FillPattern(grey, 4);
    vframes.AddNext(1, std::move(frame));
    auto tile = std::make_unique<VTile>();
    tile->InitGrid(1, 1);
    vtiles.AddNext(1, std::move(tile));
    displays.vectorFrames = &vframes;
    displays.vectorTileSet = &vtiles;
    DefinitionScripts::SetUp();
  }
  VFrameSet vframes;
  VTileSet vtiles;
};

TEST_F(VectorDefinitionScripts, FramesAndTilesAreMadeEditedAndUndone) {
  // Frame 5 gets four entity slots, and the -E options fill slots 1 to 4 in order: a line, a
  // colour, reverse flags and a frame reference. Frame 1 is replaced by a copy of itself, and its
  // grey image pixels are then turned blue.
  ASSERT_TRUE(Run("1 CreateVFrame 5 -ECOUNT 4\n"
                  "2 EditVFrame 5 -ELINE 0 0 10 10 -ECOLOR 255 0 0 -EREV 1 0 1 0 -FRAME 3\n"
                  "3 CreateVFrame 1 -COPY 1 -REPLACE\n"
                  "4 EditVFrame 1 -COLOR 0 0 255 -REPICOLOR 10 10 10\n"))
      << out;
  const VFrame* made = vframes.Get(5);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->At(1)->type, VELine);
  EXPECT_EQ(made->At(1)->c[2], 10);
  EXPECT_EQ(made->At(2)->rgb[0], 255);
  EXPECT_EQ(made->At(3)->b, VRevX1 | VRevX2);
  EXPECT_EQ(made->At(4)->u[0], 3);
  // Images hold blue first: the blue drawing colour is its first byte.
  EXPECT_EQ(GetFrameImage(vframes.Get(1), 1)->GetData()[0], 255);
  out.clear();
  // The four -E options above used every slot of frame 5, so a fifth entity has nowhere to go.
  EXPECT_FALSE(Run("1 EditVFrame 5 -EBOX 0 0 1 1\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (EditVFrame -EBOX): Could not add to frame"), std::string::npos) << out;

  // The frames are stored row by row: 2 rows of 3. -FRAMES 1 4 5 fills row 1 from index 3, and
  // -FRAME 0 2 9 sets index 2. The unset entries stay 0. Directions N and E together give facing
  // mask 3.
  ASSERT_TRUE(Run("1 CreateVTile 7 -FPCOUNT 2 -FCOUNT 3 -FRAMES 1 4 5 -FRAME 0 2 9 -NAME Door -VIEW BLOCKED "
                  "-CONARRAY 1 -CONDF POS -CONDIR 0 1 N E\n"))
      << out;
  const VTile* door = vtiles.Get(7);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->frames, (std::vector<uint16_t>{0, 0, 9, 4, 5, 0}));
  EXPECT_EQ(door->name, "Door");
  EXPECT_TRUE(door->Blocks());
  EXPECT_EQ(door->unmatched, 1);
  EXPECT_EQ(door->remaps[0].row, 1);
  EXPECT_EQ(door->remaps[0].facingMask, 3);
  out.clear();
  EXPECT_FALSE(Run("1 CreateVTile 8 -FRAME 0 4 1\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (CreateVTile -FRAME): Could not add frame 1 to tile 8"), std::string::npos) << out;
  out.clear();
  // UP is not one of the accepted direction words, so the command fails.
  EXPECT_FALSE(Run("1 CreateVTile 9 -CONARRAY 1 -CONDIR 0 1 UP\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (CreateVTile -CONDIR): Invalid dir: UP"), std::string::npos) << out;

  LeaveAndComeBack();
  EXPECT_EQ(vframes.Get(5), nullptr);
  EXPECT_EQ(vtiles.Get(7), nullptr);
  // The replacement of frame 1 is undone, so its image is grey 10 again.
  EXPECT_EQ(GetFrameImage(vframes.Get(1), 1)->GetData()[0], 10);  // the replaced frame is back
  ASSERT_TRUE(Run("1 DeleteVFrame 1\n2 DeleteVTile 1\n")) << out;
  EXPECT_EQ(vframes.Get(1), nullptr);
  out.clear();
  // Deleting vector tile 1 a second time fails, because it is already gone.
  EXPECT_FALSE(Run("1 DeleteVTile 1\n"));
  EXPECT_NE(out.find("SCRIPT ERROR (DeleteVTile): Could not delete ID 1"), std::string::npos) << out;
}
}  // namespace

namespace {
// The creating commands read their options in one first pass: each command
// takes its own words only, and a fault stops it before anything is made.
TEST_F(VectorDefinitionScripts, CreatingCommandsCheckEveryOptionFirst) {
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"CreateSound 9 -COPY 1", "SCRIPT ERROR (CreateSound): Invalid option: -COPY"},
      {"CreateFrame 9 -COPY", "SCRIPT ERROR (CreateFrame -COPY): Argument underrun"},
      {"CreateFrame 9 -NAME x", "SCRIPT ERROR (CreateFrame): Invalid option: -NAME"},
      {"CreateTile 9 -FRAME 0", "SCRIPT ERROR (CreateTile -FRAME): Argument underrun"},
      {"CreateTile 9 -LOAD x.bar", "SCRIPT ERROR (CreateTile): Invalid option: -LOAD"},
      {"CreateVTile 9 -CONDIR 0", "SCRIPT ERROR (CreateVTile -CONDIR): Argument underrun"},
      {"CreateVTile 9 -FRAMES -1", "SCRIPT ERROR (CreateVTile): Invalid option: -1"},
      {"CreateVTile 9 -LOAD x", "SCRIPT ERROR (CreateVTile): Invalid option: -LOAD"},
      {"CreateVFrame 9 -ECOUNT", "SCRIPT ERROR (CreateVFrame -ECOUNT): Argument underrun"},
      {"CreateVFrame 9 -FCOUNT 2", "SCRIPT ERROR (CreateVFrame): Invalid option: -FCOUNT"},
  };
  // Each case has only the one command. The check is that the option pass fails before anything is
  // made.
  for (const auto& c : cases) {
    out.clear();
    EXPECT_FALSE(Run(std::string("1 ") + c.command + "\n"));
    EXPECT_NE(out.find(std::string(c.message) + "\nSCRIPT ERROR: Line 0"), std::string::npos) << c.command << "\n" << out;
  }
  // Every failing case used id 9, and none of them left an object with that id in any set.
  EXPECT_EQ(frames.Get(9), nullptr);
  EXPECT_EQ(game->displays_.tiles->FindIndex(9), -1);
  EXPECT_EQ(game->soundSet->Get(9), nullptr);
  EXPECT_EQ(vframes.Get(9), nullptr);
  EXPECT_EQ(vtiles.Get(9), nullptr);
  // Values after -FRAMES run to the next option word.
  ASSERT_TRUE(Run("1 CreateVTile 9 -FCOUNT 3 -FRAMES 0 4 5 6 -NAME Arch\n")) << out;
  EXPECT_EQ(vtiles.Get(9)->frames, (std::vector<uint16_t>{4, 5, 6}));
  EXPECT_EQ(vtiles.Get(9)->name, "Arch");
}
}  // namespace
