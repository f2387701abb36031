// Plug-ins: loading from scenario.dat, slot order and the first reply, the
// load failures, --no-plugins, PICMD, the exported functions and the example
// dice roller.
#include <gtest/gtest.h>

#include "../../../plugins/korva_plugin.h"
#include "PlugInFixture.h"
#include "platform/LaunchOptions.h"
#include "platform/Random.h"
#include "play/GameScripts.h"
#include "play/plugins/PlugInApi.h"
#include "play/plugins/PlugInManager.h"
#include "scripting/ScriptContext.h"

namespace {
// Copies the initializer list into a vector so that APICommand gets a count and a contiguous
// pointer array. With no arguments the count is 0.
const char* Command(const char* name, std::initializer_list<const char*> args = {}) {
  std::vector<const char*> argv(args);
  return APICommand(name, int(argv.size()), argv.data());
}

TEST_F(PlugInPlay, PlugInsLoadInSlotOrderAndTheFirstReplyWins) {
  // The mixed-case FIRST.dll line still loads first.so, as WHO's reply shows. The failing,
  // nocommand, nomain and missing lines each give one error and are skipped, so only first and
  // second take slots.
  Scenario(
      "PLUGIN: DATA1\\plugins\\failing.dll\n"
      "PLUGIN: DATA1\\Plugins\\FIRST.dll\n"
      "PLUGIN: DATA1\\plugins\\second.so\n"
      "PLUGIN: DATA1\\plugins\\nocommand.so\n"
      "PLUGIN: DATA1\\plugins\\nomain.so\n"
      "PLUGIN: DATA1\\plugins\\missing.dll\n"
      "PLUGINCMD: WHO\n"
      "PLUGINCMD: SECOND\n"
      "PLUGINCMD: NOBODY\n"
      "PLUGINCMD: PERCENT\n");
  std::string loading;
  Start(&loading);
  // Each PLUGINCMD line prints the first non-null reply. WHO gets "first" because its slot comes
  // before second's. NOBODY prints nothing, and PERCENT's format signs come out literally.
  EXPECT_EQ(loading,
            "ERROR (PlugInLoad): plugin main routine failed\n"
            "ERROR (CPlugInManager/Load): APIPlugInCommand undefined\n"
            "ERROR (PlugInLoad): APIPlugInMain undefined\n"
            "ERROR (PlugInLoad): Failed to load plugin DATA1\\plugins\\missing.dll\n"
            "first\n"
            "only the second\n"
            "100%s%d%n\n");
  ASSERT_TRUE(game->plugIns);
  EXPECT_EQ(game->plugIns->LoadedCount(), 2);
  EXPECT_EQ(APIGame(), game.get());
  EXPECT_EQ(game->plugIns->Command("WHO"), "first");
  EXPECT_EQ(game->plugIns->Command("NOBODY"), std::nullopt);

  // 256 slots, then the list is full.
  CPlugInManager full;
  // Entries added by AddCommandEntry fill slots as loaded plug-ins do. With DefaultSlots = N, the
  // loop adds N - 2 entries, the two loads fill the list to N, and a third load overruns.
  ASSERT_TRUE(full.Init(CPlugInManager::DefaultSlots));
  for (int i = 2; i < CPlugInManager::DefaultSlots; ++i) full.AddCommandEntry(+[](const char*) -> const char* { return nullptr; });
  ASSERT_TRUE(full.Load("DATA1\\plugins\\second.so"));
  ASSERT_TRUE(full.Load("DATA1\\plugins\\first.so"));
  out.clear();
  EXPECT_FALSE(full.Load("DATA1\\plugins\\first.so"));
  EXPECT_EQ(out, "ERROR (CPlugInManager/Load): Command list overrun\n");
  // The dummy entries all return null, so second.so, loaded first, answers before first.so.
  EXPECT_EQ(full.Command("WHO"), "second");

  // The game going away takes the exported functions' game with it.
  game.reset();
  // Once the game is destroyed, every exported function sees no game and returns null or 0.
  EXPECT_EQ(APIGame(), nullptr);
  EXPECT_EQ(APIScripts(), nullptr);
  EXPECT_EQ(Command("GetDataDir"), nullptr);
  EXPECT_EQ(APIMessage("x", 1), 0);
  EXPECT_EQ(APIAppTest(), 0);
  EXPECT_EQ(APIScriptCommand("SetFlag", 0, nullptr), 0);
}

TEST_F(PlugInPlay, ScriptCommandsOfPlugInsRunWhileTheScenarioIsRead) {
  Scenario(
      "PLUGIN: DATA1\\plugins\\first.so\n"
      "PLUGINCMD: SAY\n"
      "PLUGINCMD: JUMP\n"
      "PLUGINCMD: TAG\n"
      "PLUGINCMD: FLAG\n");
  std::string loading;
  // PLUGINCMD lines run during Initialize, before the new character exists. TAG therefore reports
  // the 9 that JUMP's GOTO asked for, and SetFlag on flag 3 fails.
  Start(&loading);
  // No character has flags yet: SetFlag is refused with its own error.
  EXPECT_EQ(loading,
            "said by a script command\nsaid\njumped\n9\n"
            "SCRIPT ERROR (SetFlag): Could not set new value for flag 3\nSCRIPT ERROR: Line 0\nflag refused\n");
  // The same calls in play.
  EXPECT_EQ(game->plugIns->Command("SAY"), "said");
  // After NewGameDChar the character holds the 8 flags added to pc.dat, so the same SetFlag now
  // succeeds.
  EXPECT_EQ(game->plugIns->Command("FLAG"), "flag set");
}

TEST_F(PlugInPlay, NoPlugInsRefusesEveryPlugInLine) {
  LaunchOptions options;
  options.noPlugIns = true;
  SetLaunchOptions(options);
  Scenario("PLUGIN: DATA1\\plugins\\first.so\nPLUGINCMD: WHO\n");
  std::string loading;
  Start(&loading);
  EXPECT_EQ(loading, "WARNING (ReadConfigFile PLUGIN): plug-ins are disabled, DATA1\\plugins\\first.so not loaded\n");
  EXPECT_FALSE(game->plugIns);
  EXPECT_NE(APIGame(), game.get());
  // Without a manager, PICMD fails and the whole script run fails with it.
  EXPECT_FALSE(RunScript("1 PICMD WHO\n"));
  EXPECT_EQ(out,
            "SCRIPT ERROR (PICMD): Plugin manager not created\nSCRIPT ERROR: Line 0\n"
            "ERROR (RunScript): Could not run script\n");
}

TEST_F(PlugInPlay, PicmdPrintsRepliesLiterallyAndAPlugInJumpMovesNoRunningScript) {
  Scenario("PLUGIN: DATA1\\plugins\\first.so\n");
  Start();
  EXPECT_TRUE(RunScript(
      "1 PICMD WHO\n"
      "2 PICMD PERCENT\n"
      "3 PICMD MESSAGE\n"
      "4 PICMD JUMP\n"
      "5 M \"after the plug-in\"\n"
      "6 PICMD FLAG\n"
      "7 GOTO 0\n"
      "9 M \"the plug-in's jump was taken\"\n"));
  EXPECT_EQ(out, "first\n100%s%d%n\n50% of %s done\njumped\nafter the plug-in\nflag set\n");
  // The tag reflects only the most recent script command the plug-in issued.
  EXPECT_STREQ(Command("GetScriptTag"), "0") << "the latest command (SetFlag) asked for no jump";
  EXPECT_STREQ(Command("GetFlag", {"3"}), "1");

  // A jump asked for by itself is kept for the plug-in.
  const char* tag[] = {"9"};
  EXPECT_EQ(APIScriptCommand("GOTO", 1, tag), 1);
  EXPECT_STREQ(Command("GetScriptTag"), "9");
  out.clear();
  EXPECT_EQ(APIScriptCommand("Dance", 0, nullptr), 0);
  EXPECT_EQ(out, "SCRIPT ERROR: Invalid command (0)\nSCRIPT ERROR: Line 0\n");

  out.clear();
  // The test checks only the prefix: rfind with position 0 succeeds only at the start of out.
  EXPECT_FALSE(RunScript("1 PICMD\n"));
  EXPECT_EQ(out.rfind("SCRIPT ERROR (PICMD): Argument underrun\nSCRIPT ERROR: Line 0\n", 0), 0u) << out;

  // A plug-in that keeps sending itself commands is stopped.
  out.clear();
  // AGAIN sends itself PICMD AGAIN through APIScriptCommand. The manager cuts the nesting off with
  // an error, yet the run still succeeds.
  EXPECT_TRUE(RunScript("1 PICMD AGAIN\n"));
  EXPECT_EQ(out.rfind("ERROR (CPlugInManager/Command): Plug-in commands nested too deeply\n", 0), 0u) << out;
}

TEST_F(PlugInPlay, TheCommandTable) {
  Scenario("PLUGIN: DATA1\\plugins\\first.so\n");
  Start();
  scripts->Context().lastResult = StateInc;
  // GetScriptState maps the context's lastResult: StateInc gives "ENC", StateTrm gives null,
  // StateNorm gives "NORM".
  EXPECT_STREQ(Command("GetScriptState"), "ENC");
  scripts->Context().lastResult = StateTrm;
  EXPECT_EQ(Command("GetScriptState"), nullptr);
  scripts->Context().lastResult = StateNorm;
  EXPECT_STREQ(Command("GetScriptState"), "NORM");
  EXPECT_STREQ(Command("GetWorkDir"), "save\\Default1");
  EXPECT_STREQ(Command("GetDataDir"), "DATA1");
  EXPECT_STREQ(Command("GetDarkness"), "0");
  // The fixture leaves 10 of item 1 held. An item id of 99 gives null rather than "0".
  EXPECT_STREQ(Command("GetItemCount", {"1"}), "10");
  EXPECT_STREQ(Command("GetItemCount", {"2"}), "0");
  EXPECT_EQ(Command("GetItemCount", {"99"}), nullptr);
  // With 8 flags, only 1 to 8 are valid; 0 and 9 give null.
  EXPECT_STREQ(Command("GetFlag", {"8"}), "0");
  EXPECT_EQ(Command("GetFlag", {"9"}), nullptr);
  EXPECT_EQ(Command("GetFlag", {"0"}), nullptr);
  // Equal bounds leave one possible result.
  EXPECT_STREQ(Command("RandomInt", {"4", "4"}), "4");
  EXPECT_EQ(out, "");

  // Message prints its argument as plain text with a newline and returns null. Missing arguments
  // and unknown names are reported as APICommand errors.
  EXPECT_EQ(Command("Message", {"100% %s sure"}), nullptr);
  EXPECT_EQ(Command("Message"), nullptr);
  EXPECT_EQ(Command("RandomInt", {"1"}), nullptr);
  EXPECT_EQ(Command("Dance"), nullptr);
  EXPECT_EQ(APIAppTest(), 1);
  // The second argument of APIMessage ends the line only when it is 1, and the text is never
  // treated as a format.
  EXPECT_EQ(APIMessage("%d%%", 0), 1);
  EXPECT_EQ(APIMessage(" end", 1), 1);
  EXPECT_EQ(out,
            "100% %s sure\n"
            "ERROR (APICommand): Argument underrun\n"
            "ERROR (APICommand): Argument underrun\n"
            "ERROR (APICommand): Invalid command (Dance)\n"
            "APIAppTest\n"
            "%d%% end\n");

  Type("hello");
  EXPECT_STREQ(Command("Input"), "hello");
  Keys({'X'});
  // InputKey returns the key as a decimal code, so 'X' gives "88".
  EXPECT_STREQ(Command("InputKey"), "88");
}

TEST_F(PlugInPlay, TheDiceRollerThrowsWithTheGamesRandomNumbers) {
  Scenario("PLUGIN: DATA1\\plugins\\dice.dll\n");
  Start();
  SeedRandom(7);
  // Reseeding with 7 must reproduce the output exactly, which shows the dice roller draws on the
  // game's generator. DICE prints the usage line, and 1d1 is refused with a hint.
  EXPECT_TRUE(RunScript("1 PICMD \"ROLL 2d6+1\"\n2 PICMD DICE\n3 PICMD \"ROLL 1d1\"\n4 PICMD \"ROLL 3d6\"\n"));
  const std::string first = out;
  SeedRandom(7);
  out.clear();
  EXPECT_TRUE(RunScript("1 PICMD \"ROLL 2d6+1\"\n2 PICMD DICE\n3 PICMD \"ROLL 1d1\"\n4 PICMD \"ROLL 3d6\"\n"));
  EXPECT_EQ(out, first);
  EXPECT_EQ(out.rfind("You roll 2d6+1: ", 0), 0u) << out;
  EXPECT_NE(out.find("\nDice roller: ROLL NdS or ROLL NdS+B, for example ROLL 2d6\n"
                     "The dice roller cannot throw \"1d1\" (try ROLL 2d6)\nYou roll 3d6: "),
            std::string::npos)
      << out;
}
}  // namespace
