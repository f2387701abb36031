// The demo's Mossy Cave played with its triggers: a lever opens the crypt's
// wall, a lantern gives light, carved words spread glowing moss that lights
// the cave for good, a crack lets out a slime of a kind made for the cave,
// and a humming stone carries the party back to the Vale.
#include <gtest/gtest.h>

#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/maps/Maps.h"
#include "PlayFixture.h"
#include "platform/Random.h"
#include "play/GameScripts.h"
#include "play/TurnCycle.h"

namespace {
class DemoCave : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ADeleteDir("DATA1");
    ASSERT_TRUE(ACopyDir(std::string(KORVA_TEST_DATA) + "/../demo/DATA1", "DATA1"));
    SeedRandom(5);
    NewGame();
    scripts = std::make_unique<CGameScripts>(*game, 1);
    UseScripts(*game, *scripts);
    UseTurnCycle();
    game->turn.ai.npcAI = 0;  // the cave's creatures stay where they are
  }
  // Puts the party on a cell of the current map and takes one step.
  void StepFrom(int x, int y, int key) {
    game->playerX = x;
    game->playerY = y;
    out.clear();
    HandleOverheadKey(*game, key);
  }
  std::unique_ptr<CGameScripts> scripts;
};

TEST_F(DemoCave, LeverCryptLanternMossSlimeAndStone) {
  ASSERT_EQ(ChangeMap(*game, 3, 11, 1, false), 1);
  ASSERT_EQ(game->map->Tile(4, 2), 8);
  StepFrom(11, 1, keys::Right);
  EXPECT_NE(out.find("You pull it."), std::string::npos) << out;
  EXPECT_EQ(game->map->Tile(4, 2), 7);

  // The cave is dark until the lantern by the ladder is lit.
  EXPECT_TRUE(game->dark);
  StepFrom(2, 2, keys::Up);  // the lantern
  EXPECT_NE(out.find("You light it and take it along."), std::string::npos) << out;
  EXPECT_FALSE(game->dark);
  EXPECT_GT(game->world.lightPoints, 140);  // burning down turn by turn

  StepFrom(3, 2, keys::Down);  // the carved words
  EXPECT_NE(out.find("Green moss"), std::string::npos) << out;
  EXPECT_EQ(game->map->Tile(2, 2), 2);
  EXPECT_EQ(game->mapData.dark, 0);  // the glowing moss lights the cave for good
  game->world.lightPoints = 0;
  UpdateDarkness(*game);
  EXPECT_FALSE(game->dark);
  EXPECT_EQ(game->map->Tile(5, 5), 7);

  StepFrom(10, 7, keys::Down);  // the crack
  EXPECT_NE(out.find("A pale slime oozes out of the crack!"), std::string::npos) << out;
  const CreatureObject* slime = CreatureAt(*game, 11, 8);
  ASSERT_NE(slime, nullptr);
  EXPECT_EQ(slime->defId, 9);
  EXPECT_EQ(slime->hp, 6);
  EXPECT_EQ(*game->scenario.defs.creatures->Find(9)->name, "Pale slime");

  SetDebugMode(true);
  StepFrom(2, 8, keys::Left);  // the humming stone
  SetDebugMode(false);
  EXPECT_NE(out.find("You stand by the old milestone in the Vale."), std::string::npos) << out;
  // The stone's trigger belonged to the cave, which was not kept: its run
  // marks nothing.
  EXPECT_NE(out.find("DBG (CheckPosTriggers): Script deleted after load"), std::string::npos) << out;
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_EQ(game->scenario.defs.creatures->Find(9), nullptr);  // the pale slime's kind went with the cave
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
  EXPECT_EQ(game->playerX, 5);
  EXPECT_EQ(game->playerY, 7);
  EXPECT_EQ(game->facing, 2);
}
}  // namespace
