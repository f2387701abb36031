// The describe keys' texts and the blocked move's reason on the small vale of
// the play fixture (8 x 6 grass, water at 6,1, a wall at 1,3; the rat at
// 5,2, a coin and a gem at 3,2; the cave at 4,2, the ladder at 1,1, the hole
// at 0,5 and the sign at 6,4; the party starts at 2,2).
#include "play/describe/Describe.h"

#include "../PlayFixture.h"
#include "platform/Keys.h"
#include "play/InfoCommands.h"
#include "play/commands/Commands.h"
#include "play/movement/Movement.h"
#include "text/Speech.h"

namespace {

using Lines = std::vector<std::string>;

class DescribeTest : public PlayTest {};

TEST_F(DescribeTest, TheCellAndItsNeighbours) {
  NewGame();
  EXPECT_EQ(DescribeHere(*game), (Lines{"Here: Grass", "North: Grass, open", "East: Grass, Gem, Coin, open",
                                        "South: Grass, open", "West: Grass, open"}));
  game->playerX = 1, game->playerY = 2;
  EXPECT_EQ(DescribeHere(*game)[3], "South: Wall, blocked");
  EXPECT_EQ(DescribeHere(*game)[1], "North: Grass, Ladder, open, an exit");
  game->playerX = 3, game->playerY = 0;
  EXPECT_EQ(DescribeHere(*game)[1], "North: the edge of the map, blocked");
  game->playerX = 0;
  EXPECT_EQ(DescribeHere(*game)[4], "West: the map goes on round the other side");
}

TEST_F(DescribeTest, WhatIsNearComesNearestFirst) {
  NewGame();
  EXPECT_EQ(DescribeNear(*game, 8), (Lines{"Coin, 1 east", "Gem, 1 east", "Rat, 3 east, hostile"}));
  EXPECT_EQ(DescribeNear(*game, 2), (Lines{"Coin, 1 east", "Gem, 1 east"}));
  game->playerX = 7, game->playerY = 5;
  EXPECT_EQ(DescribeNear(*game, 1), (Lines{"Nothing near"}));
}

TEST_F(DescribeTest, ExitsAndStatus) {
  NewGame();
  EXPECT_EQ(DescribeExits(*game), (Lines{"Ladder, 1 west 1 north", "Cave, 2 east", "Hole, 2 west 3 south",
                                         "The south edge, 4 south", "The east edge, 6 east"}));
  const Lines status = DescribeStatus(*game);
  ASSERT_EQ(status.size(), 3u);
  EXPECT_EQ(status[0], "Hit points 20 of 20, food 0, experience 0, gold 10");
  EXPECT_EQ(status[2], "Active: Tester, no conditions");
  game->pc->body.poisonEffect = 1;
  EXPECT_EQ(DescribeStatus(*game)[2], "Active: Tester, poisoned");
}

TEST_F(DescribeTest, KeysCostNoTurnAndABlockedMoveSaysWhy) {
  NewGame();
  bool handled = false;
  EXPECT_EQ(InfoCommandKey(*game, fakes.controller, keys::F7, false, &handled), CommandResult::NoTurn);
  EXPECT_TRUE(handled);
  EXPECT_EQ(out, "NEAR\nCoin, 1 east\nGem, 1 east\nRat, 3 east, hostile\n");
  EXPECT_EQ(BlockedReason(*game, 5, 2), "the rat");
  EXPECT_EQ(BlockedReason(*game, 1, 3), "wall");
  EXPECT_EQ(BlockedReason(*game, -1, 3), "the edge of the map");

  auto owned = std::make_unique<RecordingSpeech>();
  RecordingSpeech& service = *owned;
  SetSpeech(std::move(owned));
  game->playerX = 1, game->playerY = 2;
  out.clear();
  EXPECT_EQ(OverheadMove(*game, 0, 1, "SOUTH"), CommandResult::NoTurn);
  EXPECT_EQ(out, "SOUTH--INVALID MOVE!\n");  // the console is as without speech
  SpeakBeforeKeyWait();
  EXPECT_EQ(service.said, (Lines{"wall"}));
  SetSpeech(nullptr);
}

}  // namespace
