#pragma once
// The item world with the game's script interpreter attached: runs script
// bodies and reads the active character's flags.
#include <memory>

#include "ItemsFixture.h"
#include "data/DataReaders.h"
#include "data/TextDataFile.h"
#include "play/GameScripts.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptLoader.h"

class ItemScriptsTest : public ItemsTest {
 protected:
  ItemScriptsTest() : scripts(game(), 1) {
    UseScripts(game(), scripts);
    pc().flagCount = 32;
    pc().hasFlags = true;
  }
  // Runs a script body ("<id> <Command> ..." lines); returns the last
  // result state, or Failed when a command ended the run.
  int Run(const std::string& body) {
    TextDataFile f;
    f.OpenText("SCRIPT: 64\n" + body + "\nEND\n");
    EXPECT_TRUE(FindKeywordLine(&f, "SCRIPT:"));
    std::unique_ptr<ScriptList> list(ReadScriptBody(f, 1));
    EXPECT_NE(list, nullptr);
    if (!list) return -1;
    if (!RunScript(ctx(), list.get())) return Failed;
    return ctx().lastResult;
  }
  ScriptContext& ctx() { return scripts.Context(); }
  int Flag(int n) {
    uint8_t v = 0;
    ctx().World().GetFlag(n, &v);
    return v;
  }

  static constexpr int Failed = -1;
  CGameScripts scripts;
};
