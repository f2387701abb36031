// The demo scenario as a game: the guard follows, the hermit talks, and
// killing the slime king wins.
#include <gtest/gtest.h>

#include "play/commands/Commands.h"
#include "play/maps/Maps.h"
#include "PlayFixture.h"
#include "platform/Random.h"
#include "play/Combat.h"
#include "play/ActionCommands.h"
#include "play/TurnCycle.h"

namespace {
class DemoPlay : public PlayTest {
 protected:
  // Each test starts from a fresh copy of the demo's DATA1, so map and creature changes made by
  // one test never reach the next; seed 99 makes every random draw repeat from run to run.
  void SetUp() override {
    PlayTest::SetUp();
    ADeleteDir("DATA1");
    ASSERT_TRUE(ACopyDir(std::string(KORVA_TEST_DATA) + "/../demo/DATA1", "DATA1"));
    SeedRandom(99);
    NewGame();
    UseTurnCycle();
    TurnMapStart(*game);  // the map started before the turn cycle was connected
  }
  // Scans creature ids 1 to Size() and returns the first whose definition has the given name,
  // skipping empty slots and unnamed definitions; returns nullptr if none matches.
  CreatureObject* Find(const char* name) {
    for (int id = 1; id <= game->creatures->Size(); ++id) {
      CreatureObject* c = game->creatures->Get(id);
      if (c && c->def && c->def->name && *c->def->name == name) return c;
    }
    return nullptr;
  }
};
}  // namespace

TEST_F(DemoPlay, GuardFollowsAndHermitTalks) {
  CreatureObject* guard = Find("Village guard");
  ASSERT_NE(guard, nullptr);
  for (int i = 0; i < 4; ++i) HandleOverheadKey(*game, keys::Space);
  // The larger of the x and y gaps is at most 1, so the guard stands next to the player, diagonals
  // included.
  EXPECT_LE(std::max(std::abs(guard->x - game->playerX), std::abs(guard->y - game->playerY)), 1);
  EXPECT_TRUE(game->playerMayAct);

  // From (6,5) the hermit at (6,4) is north, and the cell south of the player holds no one.
  game->playerX = 6;
  game->playerY = 5;
  out.clear();
  Keys({keys::Up});
  HandleOverheadKey(*game, 'T');
  // rfind at position 0 returns 0 only when the output begins with this text.
  EXPECT_EQ(out.rfind("TALK -- NORTH -- Brother Aldo\nThe slime king rules the Mossy Cave", 0), 0u) << out;
  out.clear();
  Keys({keys::Down});
  HandleOverheadKey(*game, 'T');
  EXPECT_EQ(out.rfind("TALK -- SOUTH\nFUNNY, NO RESPONSE!\n", 0), 0u) << out;
}

TEST_F(DemoPlay, KillingTheSlimeKingWins) {
  ASSERT_EQ(ChangeMap(*game, 3, 10, 7, false), 1);
  CreatureObject* king = Find("Slime king");
  ASSERT_NE(king, nullptr);
  // The king at (11,7) is directly east of the player placed at (10,7).
  ASSERT_EQ(king->x, 11);
  // These bonuses and hit points make each attack land hard and keep the player alive until the
  // king dies.
  game->pc->def.attackBonus = 200;
  game->pc->def.damageBonus = 100;
  game->pc->body.hp = 500;
  out.clear();
  // The loop stops once the win takes away the player's turn.
  for (int i = 0; i < 10 && game->playerMayAct; ++i) {
    Keys({keys::Right, 'X'});
    HandleOverheadKey(*game, 'A');
  }
  EXPECT_NE(out.find("ATTACK--EAST--"), std::string::npos);
  EXPECT_NE(out.find("Slime king KILLED!"), std::string::npos);
  EXPECT_NE(out.find("You have won!"), std::string::npos);
  EXPECT_FALSE(game->playerMayAct);
  EXPECT_EQ(control.endMenuPending, 1);
  EXPECT_EQ(control.endMenuSaveAllowed, 1);
  EXPECT_EQ(game->pc->xp, 250);
}

TEST_F(DemoPlay, LookAtTheHermitAndAtGrass) {
  out.clear();
  LookAtCell(*game, 6, 4);
  EXPECT_EQ(out, "Brother Aldo\nA grey-bearded man leaning on a staff.\nHP: 100%\nBehavior: Staying in place\n");
  out.clear();
  LookAtCell(*game, 7, 5);
  EXPECT_EQ(out, "Grass\n");
}
