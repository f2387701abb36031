// The debug menu's toggles, and its plug-in and script consoles.
#include <gtest/gtest.h>

#include "../play/plugins/PlugInFixture.h"
#include "platform/LaunchOptions.h"
#include "ui/DebugMenu.h"

namespace {
// The first plug-in answers the empty text with "empty" and WHO with "first". "!!" resends the
// previous line, which is the empty text before anything was typed. "e" prints a bare prompt with
// WHO offered, and Return sends it.
TEST_F(PlugInPlay, PlugInConsoleRepeatsAndEditsThePreviousLine) {
  Scenario("PLUGIN: DATA1\\plugins\\first.so\n");
  Start();
  Type("!!");      // before any line: the empty text
  Type("WHO");
  Type("!!");
  Type("e");       // WHO offered again; Return sends it as it stands
  Keys({-'\r'});
  // No plug-in answers NOBODY, so a warning follows its prompt.
  Type("NOBODY");
  Keys({-'\r'});   // an empty line leaves
  EXPECT_EQ(FinishCommand(*game, PluginConsole(*game)), 1);
  // (The typed lines are echoed on the display, not in the printed lines.)
  EXPECT_EQ(out,
            "*** Plugin Console ***\n(<Return> to exit)\n\n"
            "> empty\n"
            "> first\n"
            "> first\n"
            "> "
            "> first\n"
            "> WARNING (PluginConsole): No plugin returned a value\n"
            "> CMD: ");
}

// Plug-ins are disabled through the launch options before Start. The PLUGIN line then creates no
// manager, and the console reports that instead of opening.
TEST_F(PlugInPlay, PlugInConsoleWithPlugInsDisabled) {
  LaunchOptions options;
  options.noPlugIns = true;
  SetLaunchOptions(options);
  Scenario("PLUGIN: DATA1\\plugins\\first.so\nPLUGINCMD: WHO\n");
  Start();
  EXPECT_FALSE(game->plugIns);
  EXPECT_EQ(FinishCommand(*game, PluginConsole(*game)), 1);
  EXPECT_EQ(out, "ERROR (PluginConsole): Plugin manager not created\nCMD: ");
}

TEST_F(PlugInPlay, DebugMenuTogglesAndTheScriptConsole) {
  Scenario("");
  Start();
  bool sight = false;
  DebugMenuServices services;
  // `sight` records what the menu passes to setLineOfSight.
  services.setLineOfSight = [&](bool on) { sight = on; };
  const std::string menu =
      "DEBUG MENU\n*** Debug Menu ***\nP: Plugin console\nN: Toggle NPC AI\nV: Toggle visibility\n"
      "C: Toggle cheat mode\nD: Toggle debug messages\nESC: Exit\n> ";
  // Each ShowDebugMenu call reads one queued key and prints the menu, the echoed key and the
  // toggled state.
  Keys({'N'});
  FinishCommand(*game, ShowDebugMenu(*game, services));
  EXPECT_EQ(out, menu + "N\nNPC AI: 0\nCMD: ");
  EXPECT_EQ(game->turn.ai.npcAI, 0);
  out.clear();
  Keys({'V'});
  FinishCommand(*game, ShowDebugMenu(*game, services));
  EXPECT_EQ(out, menu + "V\nVISIBILITY: 1\nCMD: ");
  EXPECT_TRUE(sight);
  out.clear();
  Keys({'P'});
  FinishCommand(*game, ShowDebugMenu(*game, services));
  // The demo scenario names no plug-in here, so 'P' reports the missing manager.
  EXPECT_EQ(out, menu + "P\nERROR (PluginConsole): Plugin manager not created\nCMD: ");

  out.clear();
  // The first line prints its message. "Dance" is no command, and the final Return leaves.
  Type("M \"typed at the console\"");
  Type("Dance");
  Keys({-'\r'});
  FinishCommand(*game, ScriptConsole(*game, &scripts->Context()));
  EXPECT_EQ(out.rfind("*** Script Console ***\n(<Return> to exit)\n\n> typed at the console\n> ", 0), 0u) << out;
  EXPECT_NE(out.find("Dance"), std::string::npos) << "the loader names the unknown command: " << out;

  out.clear();
  Keys({'C'});
  FinishCommand(*game, ShowDebugMenu(*game, services));
  EXPECT_EQ(out, menu + "C\nCHEAT: 0\nCMD: ");
  out.clear();
  // With cheat mode now off, neither the menu nor the script console prints anything.
  FinishCommand(*game, ShowDebugMenu(*game, services));  // no cheat mode, no menu
  FinishCommand(*game, ScriptConsole(*game, &scripts->Context()));
  EXPECT_EQ(out, "");
}
}  // namespace
