// The world's turn driven through the game's keys: the turn-loop guard,
// frozen turns, the arrival mark, death by starvation, re-entry and
// determinism.
#include "play/saves/Saves.h"
#include "play/commands/Commands.h"
#include "PlayFixture.h"
#include "RulesFixture.h"

#include "platform/Random.h"
#include "play/GameScripts.h"
#include "play/TurnCycle.h"

namespace {
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
  return n;
}
}  // namespace

class TurnTest : public PlayTest {
 protected:
  void StartTurns() {
    NewGame();
    UseTurnCycle();
    TurnMapStart(*game);  // the map started before the turn cycle was connected
    rat = game->creatures->Get(1);
    ASSERT_NE(rat, nullptr);
  }
  CreatureObject* rat = nullptr;
};

TEST_F(TurnTest, TurnLoopGuardAsksAfterEightAutomaticTurns) {
  StartTurns();
  game->turn.ai.npcAI = 0;
  game->turn.wait.delayTurns = 20;
  Keys({'N', 'Y'});
  ASSERT_EQ(HandleOverheadKey(*game, keys::Space), 1);
  EXPECT_EQ(Count(out, "Turn looping has reached 8; quit? "), 2);
  EXPECT_EQ(game->turn.wait.delayTurns, 20 - 17);  // the command's own turn, 8, then 8 more
  EXPECT_FALSE(game->playerMayAct);
  EXPECT_EQ(control.endMenuPending, 1);
  EXPECT_EQ(control.actionPending, 1);
  EXPECT_EQ(control.endMenuSaveAllowed, 0);
}

TEST_F(TurnTest, TurnLoopGuardEndsWhenTheWindowCloses) {
  StartTurns();
  game->turn.ai.npcAI = 0;
  game->turn.wait.delayTurns = 200;
  // No keys: the input counts as quitting, so the question ends the loop.
  ASSERT_EQ(HandleOverheadKey(*game, keys::Space), 1);
  EXPECT_EQ(Count(out, "Turn looping has reached 8; quit? "), 1);
  EXPECT_FALSE(game->playerMayAct);
}

TEST_F(TurnTest, FrozenTurnsHoldCreaturesAndFood) {
  StartTurns();
  game->world.foodRate = 1;  // every turn a meal, and there is no food
  game->world.frozenTurns = 2;
  const int x = rat->x, y = rat->y, state = rat->state;
  game->arrival.mark = false;
  ASSERT_EQ(HandleOverheadKey(*game, keys::Space), 1);
  EXPECT_EQ(game->world.frozenTurns, 1);
  EXPECT_EQ(rat->x, x);
  EXPECT_EQ(rat->y, y);
  EXPECT_EQ(rat->state, state);
  EXPECT_TRUE(game->playerMayAct);
  ASSERT_EQ(HandleOverheadKey(*game, keys::Space), 1);
  EXPECT_EQ(game->world.frozenTurns, 0);
  EXPECT_TRUE(game->playerMayAct);
  // Unfrozen: the meal is due and nothing is there to eat.
  Keys({keys::Space});
  ASSERT_EQ(HandleOverheadKey(*game, keys::Space), 1);
  EXPECT_NE(out.find("Tester is dead!"), std::string::npos);
  EXPECT_FALSE(game->playerMayAct);
  EXPECT_EQ(control.endMenuPending, 1);
  EXPECT_EQ(control.endMenuSaveAllowed, 1);
}

TEST_F(TurnTest, ArrivalMarkHoldsCreaturesForTheFirstTurn) {
  StartTurns();
  rat->aiDistance = 0;
  const int state = rat->state;
  game->arrival.mark = true;
  ASSERT_EQ(HandleOverheadKey(*game, keys::Space), 1);
  EXPECT_EQ(rat->state, state);
  EXPECT_FALSE(game->arrival.mark);
  ASSERT_EQ(HandleOverheadKey(*game, keys::Space), 1);
  EXPECT_EQ(rat->state, StateAttack);  // the hostile rat has seen the player
}

TEST_F(TurnTest, SameSeedAndKeysGiveTheSameTranscriptAndSave) {
  auto run = [&](std::string* transcript, std::string* saved) {
    SeedRandom(1234);
    StartTurns();
    for (int k : {keys::Space, keys::Left, keys::Space, keys::Down, keys::Space, keys::Right, keys::Space})
      ASSERT_EQ(HandleOverheadKey(*game, k), 1);
    ASSERT_EQ(SaveGame(*game), 1);
    *transcript = out;
    ASSERT_TRUE(AReadFile("save\\Default1\\map1.dat", *saved));
    std::string pc;
    ASSERT_TRUE(AReadFile("save\\Default1\\pc.dat", pc));
    *saved += pc;
    game.reset();
  };
  std::string t1, s1, t2, s2;
  run(&t1, &s1);
  run(&t2, &s2);
  EXPECT_EQ(t1, t2);
  EXPECT_EQ(s1, s2);
  EXPECT_NE(t1.find("CMD: "), std::string::npos);
}

TEST(TurnReentry, ACommandFromInsideTheCreatureLoopStartsNoSecondTurn) {
  RulesWorld w({"......"});
  CTurnCycle turns(w.game);
  UseTurns(w.game, turns);
  w.Player(0, 0);
  CreatureDef* slime = w.Def("Slime");
  slime->moveEffect = 1;
  slime->moveScript = 5;
  w.Add(slime, 1, 0, StateFollow);
  CreatureObject* guard = w.Add(w.Def("Guard"), 5, 0, StateFollow);
  int scripts = 0;
  w.fakes.scripts.runScript = [&](int, uint16_t) {
    ++scripts;
    w.game.EndTurn();  // a script that ends the turn again
    return 0;
  };
  EXPECT_EQ(RunCreatureTurns(w.game, 1), 2);
  EXPECT_EQ(scripts, 1);
  EXPECT_EQ(guard->x, 4);  // one step, not two
}

TEST_F(TurnTest, SleepingCharacterLosesTurnsUntilTheGuardAsks) {
  StartTurns();
  game->turn.ai.npcAI = 0;
  game->pc->body.sleepEffect = 3;  // no effect record wakes it here
  game->pc->asleepMark = true;
  Keys({'Y'});
  ASSERT_EQ(HandleOverheadKey(*game, keys::Space), 1);
  EXPECT_EQ(Count(out, "Turn looping has reached 8; quit? "), 1);
  EXPECT_EQ(Count(out, "CMD: "), 0);
  EXPECT_FALSE(game->playerMayAct);
}

// A map start script that kills the character before the first prompt: the
// death is announced, a key is waited for and the end menu follows, at the
// start of play and when the game is loaded again.
TEST_F(PlayTest, ADeathInTheStartScriptEndsTheGameBeforeTheFirstPrompt) {
  for (const char* kill : {"Damage DEATH", "Damage 500", "Trap DEATH"}) {
    WriteFile("DATA1\\map1.dat", "QUORVELLIAN914 DATA V1\nSAVE: 1\nSTARTSCRIPT: 5\nEND\n");
    WriteFile("DATA1\\script5.dat", std::string("QUORVELLIAN914 DATA V1\nSCRIPT: 2\n1 ") + kill + "\nEND\n");
    game = std::make_unique<CGame>();
    fakes.Connect(*game);
    displays.overhead = &view;
    ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
    CGameScripts scripts(*game, 1);
    UseScripts(*game, scripts);
    ASSERT_EQ(NewGameDChar(*game), 1);
    for (int run = 0; run < 2; ++run) {
      control = CGameUIControl();
      out.clear();
      Keys({keys::Space});
      ASSERT_EQ(run == 0 ? game->StartPlay() : ReloadGame(*game, nullptr), 1) << kill;
      EXPECT_NE(out.find("Tester is dead!\n"), std::string::npos) << kill << " run " << run << ":\n" << out;
      EXPECT_EQ(out.find("CMD:"), std::string::npos) << kill << " run " << run << ":\n" << out;
      EXPECT_TRUE(PlayKeys::Queue().empty()) << kill;  // the key after the death was waited for
      EXPECT_FALSE(game->playerMayAct) << kill;
      EXPECT_EQ(control.endMenuPending, 1) << kill;
      EXPECT_EQ(control.endMenuSaveAllowed, 1) << kill;
    }
  }
}
