#pragma once
// The test plug-ins copied into a small scenario, and the game with its
// script interpreter set up as the controller does.
#include <memory>
#include <string>

#include "play/saves/Saves.h"
#include "../PlayFixture.h"
#include "platform/LaunchOptions.h"
#include "play/GameScripts.h"
#include "scripting/ScriptContext.h"

inline const std::string TestPlugIns = KORVA_TEST_PLUGINS;

class PlugInPlay : public PlayTest {
 protected:
  void TearDown() override {
    scripts.reset();
    SetLaunchOptions(LaunchOptions());
    PlayTest::TearDown();
  }
  // Copies built plug-ins into DATA1\plugins and appends lines to scenario.dat.
  void Scenario(const std::string& lines) {
    AMakeDir("DATA1\\plugins");
    for (const char* name : {"first", "second", "failing", "nocommand", "nomain"})
      ASSERT_TRUE(ACopyFile(TestPlugIns + "/" + name + ".so", std::string("DATA1\\plugins\\") + name + ".so"));
    ASSERT_TRUE(ACopyFile(KORVA_EXAMPLE_PLUGIN, "DATA1\\plugins\\dice.so"));
    std::string text;
    AReadFile("DATA1\\scenario.dat", text);
    WriteFile("DATA1\\scenario.dat", text + lines);
    // Flags 1 to 8 for the scripts.
    AReadFile("DATA1\\pc.dat", text);
    WriteFile("DATA1\\pc.dat", text + "\n!CHARACTER\nFLAGS: 8\n");
  }
  // Sets up the game and its interpreter as the controller does; `loading`
  // receives what the scenario's plug-in lines printed.
  void Start(std::string* loading = nullptr) {
    game = std::make_unique<CGame>();
    fakes.Connect(*game);
    displays.overhead = &view;
    scripts = std::make_unique<CGameScripts>(*game, 1);
    UseScripts(*game, *scripts);
    ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
    if (loading) *loading = out;
    ASSERT_EQ(NewGameDChar(*game), 1);
    ASSERT_EQ(game->StartPlay(), 1);
    out.clear();
  }
  void Type(const std::string& text) {
    for (char c : text) Keys({-int(static_cast<unsigned char>(c))});
    Keys({-'\r'});
  }
  bool RunScript(const std::string& body) {
    WriteFile("DATA1\\script5.dat", "QUORVELLIAN914 DATA V1\nSCRIPT: 20\n" + body + "END\n");
    return RunScriptNumber(scripts->Context(), 5, ScriptTypeNone);
  }
  std::unique_ptr<CGameScripts> scripts;
};
