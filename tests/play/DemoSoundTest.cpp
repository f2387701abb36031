// The demo's sounds: its set loads, steps and bumps sound, the cottage's
// brook loops until the player leaves, and the cave slime dies with a squelch.
#include <gtest/gtest.h>

#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/maps/Maps.h"
#include "PlayFixture.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/HeadlessBackend.h"
#include "platform/Random.h"
#include "play/Combat.h"
#include "play/GameScripts.h"
#include "play/TurnCycle.h"
#include "scenario/SoundSet.h"
#include "text/TextDisplay.h"

namespace {
class DemoSound : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ADeleteDir("DATA1");
    ASSERT_TRUE(ACopyDir(std::string(KORVA_TEST_DATA) + "/../demo/DATA1", "DATA1"));
    ResetFrameForTests();
    std::string error;
    auto backend = CreateHeadlessBackend("", error);
    audio = &backend->VirtualAudio();
    SetBackend(std::move(backend));
    SeedRandom(99);
    NewGame();
    scripts = std::make_unique<CGameScripts>(*game, 1);
    UseScripts(*game, *scripts);
    UseTurnCycle();
    SetEventCapture(&events);
  }
  void TearDown() override {
    SetEventCapture(nullptr);
    scripts.reset();
    PlayTest::TearDown();
    SetBackend(nullptr);
    ResetFrameForTests();
  }
  std::unique_ptr<CGameScripts> scripts;
  VirtualAudioDevice* audio = nullptr;
  std::string events;
};
}  // namespace

TEST_F(DemoSound, StepsBumpsTheBrookAndTheSlime) {
  ASSERT_NE(game->soundSet, nullptr);
  EXPECT_EQ(game->soundSet->CountSounds(), 13);
  EXPECT_EQ(game->soundSet->Get(9), game->soundSet->Get(8));
  // A step, and a bump into the mountains.
  HandleOverheadKey(*game, keys::Up);
  game->playerX = 3, game->playerY = 2;
  HandleOverheadKey(*game, keys::Up);
  EXPECT_EQ(events, "sound| 2 1\nsound| 3 1\n");
  EXPECT_NE(out.find("NORTH--INVALID MOVE!"), std::string::npos) << out;
  // The brook sounds while the player is in the cottage.
  events.clear();
  game->playerX = 5, game->playerY = 4;
  HandleOverheadKey(*game, 'E');
  ASSERT_EQ(game->mapNumber, 4) << out;
  EXPECT_EQ(events, "sound| 21 3\n");
  EXPECT_EQ(audio->Sounding(), 1);
  audio->Sleep(10000);
  EXPECT_EQ(audio->Sounding(), 1);
  Keys({'Y'});
  HandleOverheadKey(*game, keys::Down);
  HandleOverheadKey(*game, keys::Down);
  EXPECT_EQ(game->mapNumber, 1);
  EXPECT_NE(events.find("sound| 21 4\n"), std::string::npos) << events;
  EXPECT_EQ(audio->Sounding(), 0);
  // The slime's kill script.
  ASSERT_EQ(ChangeMap(*game, 3, 6, 5, false), 1);
  events.clear();
  CreatureObject* slime = CreatureAt(*game, 7, 5);
  ASSERT_NE(slime, nullptr);
  slime->hp = 0;
  KillRetreatCheck(*game, CreatureFighter(slime), nullptr);
  EXPECT_EQ(events, "sound| 20 1\n");
  // With sound off the game plays nothing.
  game->options.soundOn = false;
  events.clear();
  HandleOverheadKey(*game, keys::Left);
  EXPECT_EQ(events, "");
}
