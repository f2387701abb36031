// Saves interrupted at every step: the demo game is saved (in place, by
// leaving a map, with a party that is disbanded, and by starting a new game
// over it) with the file layer stopped at its first, second, third... disk
// step, as a kill at that instant would stop it. A new run then loads
// the working save without any question: it is exactly the previous save or
// exactly the new one, the coin found on the path goes with the position
// where it was found, and the game plays on and saves again.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "play/saves/Saves.h"
#include "play/commands/Commands.h"
#include "PlayFixture.h"
#include "platform/Random.h"
#include "platform/SaveTransaction.h"
#include "play/GameScripts.h"
#include "play/TurnCycle.h"
#include "play/party/Party.h"

namespace {
using Files = std::map<std::string, std::string>;

Files Snapshot(const std::string& dir) {
  Files out;
  std::vector<std::string> names;
  AListDir(dir, names);
  for (const std::string& n : names) {
    std::string text;
    if (AReadFile(dir + "\\" + n, text)) out[n] = text;
  }
  return out;
}

void Restore(const std::string& dir, const Files& files) {
  if (ADirExists(dir)) ADeleteDir(dir);
  ASSERT_TRUE(AMakeDir(dir));
  for (const auto& [name, text] : files) ASSERT_TRUE(AWriteFileAtomic(dir + "\\" + name, text));
}

// Whether the saved trigger state has the coin on the path (trigger 2,
// slot 1) found.
bool CoinFound(const Files& save) {
  auto it = save.find("trigsave1.dat");
  return it != save.end() && it->second.find("T: 1 2 1\n") != std::string::npos;
}

class InterruptedSave : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ADeleteDir("DATA1");
    ASSERT_TRUE(ACopyDir(std::string(KORVA_TEST_DATA) + "/../demo/DATA1", "DATA1"));
  }
  void TearDown() override {
    SetFileFault(0, FileFault::FailOne);
    Stop();
    PlayTest::TearDown();
  }

  void Stop() {
    game.reset();
    scripts.reset();
  }

  // A run of the demo with its scripts and triggers: a new game, or the
  // working save loaded as the main menu loads it.
  void Run(bool newGame) {
    Stop();
    game = std::make_unique<CGame>();
    fakes.Connect(*game);
    displays.overhead = &view;
    ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
    scripts = std::make_unique<CGameScripts>(*game, 1);
    UseScripts(*game, *scripts);
    UseTurnCycle();
    out.clear();
    ASSERT_EQ(newGame ? NewGameDChar(*game) : LoadCurrentGame(*game), 1) << out;
    ASSERT_EQ(game->StartPlay(), 1) << out;
  }

  // Runs `act` on a game loaded from `previous`, with the disk stopped at
  // step `n` (0: not stopped); returns the steps that `act` took.
  long Interrupt(const Files& previous, long n, const std::function<void()>& prepare,
                 const std::function<void()>& act) {
    Restore("save\\Default1", previous);
    Run(false);
    SeedRandom(7);  // creatures act alike in every run
    prepare();
    SetFileFault(n, FileFault::StopAll);
    act();
    const long steps = FileStepCount();
    SetFileFault(0, FileFault::FailOne);
    Stop();
    return steps;
  }

  // The save is interrupted at each of its steps in turn; each time a new
  // run loads it whole, as `previous` or as `next`, and plays on.
  void EveryStep(const Files& previous, const std::function<void()>& prepare, const std::function<void()>& act,
                 const std::function<void(const Files&)>& check, const std::function<void()>& playOn) {
    Interrupt(previous, 0, prepare, act);
    const Files next = Snapshot("save\\Default1");
    ASSERT_NE(next, previous) << out;
    int sawPrevious = 0, sawNext = 0;
    long n = 1;
    for (;; ++n) {
      const long steps = Interrupt(previous, n, prepare, act);
      Run(false);
      EXPECT_EQ(out.find("WARNING (LoadCurrentGame)"), std::string::npos) << "step " << n << ": " << out;
      const Files loaded = Snapshot("save\\Default1");
      if (loaded == previous) ++sawPrevious;
      else if (loaded == next) ++sawNext;
      else ADD_FAILURE() << "a mixed save after a stop at step " << n;
      check(loaded);
      playOn();
      EXPECT_EQ(SaveGame(*game), 1) << "step " << n << ": " << out;
      if (steps < n) break;  // the whole save ran before step n
    }
    RecordProperty("steps", int(n));
    RecordProperty("previous", sawPrevious);
    RecordProperty("new", sawNext);
    EXPECT_GT(n, 10);
    EXPECT_GT(sawPrevious, 0);
    EXPECT_GT(sawNext, 0);
  }

  std::unique_ptr<CGameScripts> scripts;
};

TEST_F(InterruptedSave, SavingInPlaceIsWholeAtEveryStep) {
  Run(true);
  game->playerX = 2;
  game->playerY = 7;
  ASSERT_EQ(SaveGame(*game), 1);
  const Files previous = Snapshot("save\\Default1");
  ASSERT_FALSE(CoinFound(previous));
  EveryStep(
      previous,
      [&] {
        HandleOverheadKey(*game, keys::Down);  // onto the coin
        ASSERT_NE(out.find("an old copper coin"), std::string::npos) << out;
      },
      [&] { SaveGame(*game); },
      [&](const Files& loaded) {
        // The coin is found exactly when the character stands where it lay.
        EXPECT_EQ(CoinFound(loaded), game->playerX == 2 && game->playerY == 8);
      },
      [&] { HandleOverheadKey(*game, keys::Up); });
}

TEST_F(InterruptedSave, LeavingAMapIsWholeAtEveryStep) {
  Run(true);
  game->playerX = 2;
  game->playerY = 7;
  HandleOverheadKey(*game, keys::Down);  // the coin is found
  game->playerX = 22;
  game->playerY = 8;
  ASSERT_EQ(SaveGame(*game), 1);
  const Files previous = Snapshot("save\\Default1");
  EveryStep(
      previous, [&] { HandleOverheadKey(*game, keys::Right); },
      [&] {
        Keys({'Y'});  // "Are you sure you wish to exit?"
        HandleOverheadKey(*game, keys::Right);  // over the bridge to the Shore: the Vale is saved
      },
      [&](const Files& loaded) {
        EXPECT_TRUE(CoinFound(loaded));
        EXPECT_EQ(game->mapNumber, 1);
        EXPECT_EQ(game->playerX, loaded == previous ? 22 : 23);
      },
      [&] { HandleOverheadKey(*game, keys::Left); });
}
// Every file of a party rides the same save: the members' files, party.dat,
// the record of a member who left (pcid<type>.dat) and the party files that a
// disbanded party drops. The save is never a party list without its members'
// files, nor a single character beside the files of a party.
TEST_F(InterruptedSave, APartyDisbandedIsWholeAtEveryStep) {
  Run(true);
  ASSERT_EQ(CreateParty(*game), 1);
  for (int k = 2; k <= 3; ++k) {
    auto member = LoadPCTemplate(*game);
    member->def.name = "Member" + std::to_string(k);
    member->body.hp = 10;
    ASSERT_EQ(AddPartyMember(*game, std::move(member)), k);
  }
  ASSERT_EQ(SaveGame(*game), 1);
  const Files previous = Snapshot("save\\Default1");
  ASSERT_TRUE(previous.count("party.dat") && previous.count("pc2.dat") && previous.count("pc3.dat"));
  EveryStep(
      previous,
      [&] {
        ASSERT_TRUE(HasParty(*game)) << out;
        // Member 3 leaves (its record is written back), then the party is disbanded.
        game->party.formerMembers[5] = std::shared_ptr<PCRecord>(TakePartyMember(*game, 3, true));
        game->party.flags |= PartyFlagWriteBack;
        DropParty(*game);
      },
      [&] { SaveGame(*game); },
      [&](const Files& loaded) {
        const bool party = loaded.count("party.dat") == 1;
        EXPECT_EQ(HasParty(*game), party);
        EXPECT_EQ(loaded.count("pc2.dat") + loaded.count("pc3.dat"), party ? 2u : 0u);
        EXPECT_EQ(loaded.count("pcid5.dat"), party ? 0u : 1u);
      },
      [&] { HandleOverheadKey(*game, keys::Up); });
}

// A new game over a saved one: the previous game stays whole until the new
// one, with its character, takes its place.
TEST_F(InterruptedSave, ANewGameIsWholeAtEveryStep) {
  Run(true);
  game->playerX = 2;
  game->playerY = 7;
  HandleOverheadKey(*game, keys::Down);  // the coin is found
  ASSERT_EQ(SaveGame(*game), 1);
  const Files previous = Snapshot("save\\Default1");
  ASSERT_TRUE(CoinFound(previous));
  EveryStep(
      previous, [] {}, [&] { NewGameDChar(*game); },
      [&](const Files& loaded) {
        ASSERT_TRUE(loaded.count("pc.dat")) << out;
        // The new game starts where the scenario starts, without the coin.
        EXPECT_EQ(CoinFound(loaded), loaded == previous);
        EXPECT_EQ(game->playerX == 2 && game->playerY == 8, loaded == previous);
      },
      [&] { HandleOverheadKey(*game, keys::Up); });
}
}  // namespace
