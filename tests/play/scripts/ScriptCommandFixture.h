#pragma once
// The small play scenario with the game's scripts attached: runs script
// lines and tells whether a command jumped.
#include <memory>
#include <string>

#include "../PlayFixture.h"
#include "data/DataReaders.h"
#include "data/TextDataFile.h"
#include "play/GameScripts.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptLoader.h"

class ScriptCommandTest : public PlayTest {
 protected:
  // A new game: the party on (2, 2) of map 1 (8 x 6, wrapping west to
  // east), a rat (list ID 1, 4 HP) on (5, 2), coins (item 1) and a gem
  // (item 2) on (3, 2).
  void Start() {
    NewGame();
    scripts = std::make_unique<CGameScripts>(*game, 1);
    UseScripts(*game, *scripts);
    out.clear();
  }
  // Runs the lines as one script; true when it ran without an error.
  bool Run(const std::string& lines) {
    TextDataFile f;
    f.OpenText("SCRIPT: 64\n" + lines + "END\n");
    EXPECT_TRUE(FindKeywordLine(&f, "SCRIPT:"));
    std::unique_ptr<ScriptList> list(ReadScriptBody(f, 1));
    EXPECT_NE(list, nullptr) << lines;
    if (!list) return false;
    return RunScript(Context(), list.get()) && Context().lastResult != StateError;
  }
  // Whether one command line jumps to line 10 (which prints JUMP).
  bool Jumps(const std::string& command) {
    out.clear();
    EXPECT_TRUE(Run("1 " + command + "\n2 GOTO 0\n10 M JUMP\n")) << command << "\n" << out;
    return out.find("JUMP") != std::string::npos;
  }
  // The output of a command that fails.
  std::string Fails(const std::string& command) {
    out.clear();
    EXPECT_FALSE(Run("1 " + command + "\n")) << command;
    return out;
  }
  ScriptContext& Context() { return scripts->Context(); }
  CreatureObject* Rat() { return game->creatures->Get(1); }

  std::unique_ptr<CGameScripts> scripts;
};
