// Named saves kept as one combined file, the version check before a load,
// and the conversion of a save of an older scenario version.
#include <gtest/gtest.h>

#include <cstring>

#include "play/saves/Saves.h"
#include "play/commands/Commands.h"
#include "PlayFixture.h"
#include "data/CombinedFile.h"
#include "platform/SaveTransaction.h"
#include "world/NamedSaves.h"
#include "world/SaveConversion.h"
#include "world/SavePrompts.h"

namespace {
std::vector<std::string> SaveEntries() {
  std::vector<std::string> names;
  AListDir("save", names);
  return names;
}

// The scenario's save version, as if the scenario had been updated.
void SetScenarioVersion(CGame& game, const char* version) { game.scenario.saveVersion = std::string(version); }

TEST_F(PlayTest, CombinedNamedSavesRoundTripTheWholeGame) {
  NewGame();
  HandleOverheadKey(*game, keys::Down);
  TypeLine("GAME1");
  HandleOverheadKey(*game, keys::F3);
  ASSERT_TRUE(AFileExists("save\\GAME1.cf")) << out;
  EXPECT_EQ(*game->loadName, "GAME1");
  // The combined file holds exactly the working save's files.
  ASSERT_EQ(CFUncombineDirFiles("save\\GAME1.cf", "unpacked"), 1);
  EXPECT_EQ(DirSnapshot("unpacked"), DirSnapshot("save\\Default1"));
  // Walk on, then load the named save: the name is found with ".cf".
  HandleOverheadKey(*game, keys::Down);
  EXPECT_EQ(game->playerY, 4);
  out.clear();
  TypeLine("");
  HandleOverheadKey(*game, keys::F4);
  EXPECT_EQ(game->playerY, 3) << out;
  std::vector<SaveFileProblem> problems;
  EXPECT_EQ(CheckSaveManifest("save\\Default1", problems), 1);
  // Overwriting asks first; a name ending in ".cf" gets no second one.
  out.clear();
  TypeLine("");
  Keys({'Y'});
  HandleOverheadKey(*game, keys::F3);
  EXPECT_NE(out.find("Save exists, overwrite? YES"), std::string::npos) << out;
  game->saveName.reset();  // no name offered
  TypeLine("game2.CF");
  HandleOverheadKey(*game, keys::F3);
  EXPECT_EQ(SaveEntries(), (std::vector<std::string>{"Default1", "GAME1.cf", "game2.CF"}));
  // Typed with its extension, the combined file loads as well.
  game->loadName.reset();
  TypeLine("game2.CF");
  HandleOverheadKey(*game, keys::F4);
  EXPECT_EQ(game->playerY, 3) << out;
  EXPECT_EQ(SaveEntries(), (std::vector<std::string>{"Default1", "GAME1.cf", "game2.CF"}));
}

// F3: the prompt (and what it runs) comes before the controller keeps the
// saved game's state; a refused save keeps nothing.
TEST_F(PlayTest, NamedSavePromptsBeforeTheControllerKeepsTheState) {
  NewGame();
  std::vector<std::string> shownAtKeep;
  fakes.controller.saveGameState = [&] {
    shownAtKeep.push_back(out);
    return 1;
  };
  out.clear();
  TypeLine("GAME1");
  EXPECT_EQ(HandleOverheadKey(*game, keys::F3), 1);
  ASSERT_EQ(shownAtKeep.size(), 1u) << out;
  EXPECT_EQ(shownAtKeep[0], out);
  EXPECT_EQ(out.rfind("Save Game\n", 0), 0u) << out;
  EXPECT_EQ(out.substr(out.size() - 5), "CMD: ") << out;
  game->mapData.save = 0;
  out.clear();
  EXPECT_EQ(HandleOverheadKey(*game, keys::F3), 1);
  EXPECT_EQ(out, "Save Game\nNOT HERE!\nCMD: ");
  EXPECT_EQ(shownAtKeep.size(), 1u);
}

// A combined file that is damaged is refused before the working save is
// touched: the game, its working save and the named file stay as they were.
TEST_F(PlayTest, DamagedCombinedSavesLeaveTheGameAsItWas) {
  NewGame();
  TypeLine("GAME1");
  HandleOverheadKey(*game, keys::F3);
  std::string whole = ReadAll("save\\GAME1.cf");
  ASSERT_FALSE(whole.empty()) << out;
  HandleOverheadKey(*game, keys::Down);
  ASSERT_EQ(SaveGame(*game), 1);
  const auto working = DirSnapshot("save\\Default1");
  // The character's name changed inside the file: the manifest tells.
  std::string changed = whole;
  changed[whole.find("NAME: Tester") + 6] = 'X';
  const std::string failed = "ERROR (PromptSetupLoad): Failed to uncombine save\\GAME1.cf to save\\Default1\n";
  const struct {
    const char* name;
    std::string data;
    std::string error;
    bool asks;
  } cases[] = {
      {"cut in a member", whole.substr(0, whole.size() - 10), "ERROR (CFUncombineDirFiles): ", false},
      {"no header", "garbage without any end",
       "ERROR (CFUncombineDirFiles): Missing header in save\\GAME1.cf\n" + failed, false},
      {"a path as a member name", std::string("QUORVELLIAN914 CF1\0..\\pc.dat\0\1\0\0\0x", 34),
       "ERROR (CFUncombineDirFiles): Invalid internal file name in save\\GAME1.cf\n" + failed, false},
      {"only the header", std::string("QUORVELLIAN914 CF1\0", 19),
       "ERROR (PromptSetupLoad): save\\GAME1.cf holds no files\n", false},
      {"a changed byte", changed,
       "WARNING (PromptSetupLoad): save\\GAME1.cf\\pc.dat has changed since the game was saved\n"
       "The save is not as the game left it. Load anyway? NO\n" + failed,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(AWriteFileAtomic("save\\GAME1.cf", c.data));
    out.clear();
    TypeLine("");  // the name offered
    if (c.asks) Keys({'N'});
    EXPECT_EQ(HandleOverheadKey(*game, keys::F4), 1);
    EXPECT_NE(out.find(c.error), std::string::npos) << out;
    if (!c.asks) {
      EXPECT_EQ(out.find("Load anyway"), std::string::npos) << out;
    }
    EXPECT_EQ(DirSnapshot("save\\Default1"), working);
    EXPECT_EQ(ReadAll("save\\GAME1.cf"), c.data);
    EXPECT_EQ(SaveEntries(), (std::vector<std::string>{"Default1", "GAME1.cf"}));
    EXPECT_EQ(game->playerY, 3);
  }
}

TEST_F(PlayTest, VersionWarningBeforeALoadAndCancellingKeepsTheGame) {
  NewGame();
  TypeLine("OLD");
  HandleOverheadKey(*game, keys::F3);
  HandleOverheadKey(*game, keys::Down);
  ASSERT_EQ(SaveGame(*game), 1);
  const auto working = DirSnapshot("save\\Default1");
  SetScenarioVersion(*game, "1.1");
  const std::string warning =
      "WARNING: This save is version 1.0 but the current save version is 1.1.  This save may or may not function "
      "correctly in this version.  However, there is an option available to attempt to convert old saves to the "
      "current version (an advanced option in the main menu).\nDo you wish to cancel? ";
  out.clear();
  TypeLine("");  // the name offered
  Keys({'Y'});
  HandleOverheadKey(*game, keys::F4);
  EXPECT_NE(out.find(warning + "YES\n"), std::string::npos) << out;
  EXPECT_EQ(DirSnapshot("save\\Default1"), working);
  EXPECT_EQ(SaveEntries(), (std::vector<std::string>{"Default1", "OLD.cf"}));
  EXPECT_EQ(game->playerY, 3);
  // Going on past the warning loads it.
  out.clear();
  TypeLine("");
  Keys({'N'});
  HandleOverheadKey(*game, keys::F4);
  EXPECT_NE(out.find(warning + "NO\n"), std::string::npos) << out;
  EXPECT_EQ(game->playerY, 2);
  // A save without a version, restarted from the options: "[undefined]".
  ADeleteFile("save\\Default1\\version.dat");
  RebuildSaveManifest("save\\Default1");
  out.clear();
  Keys({'Y'});
  EXPECT_EQ(FinishCommand(*game, RestartGame(*game)), 1);
  EXPECT_EQ(out.substr(0, 38), "WARNING: This save is version [undefin");
  // The same version: no question at all.
  SetScenarioVersion(*game, "1.0");
  WriteFile("save\\Default1\\version.dat", "QUORVELLIAN914 DATA V1\n\nMAIN: 1.0\n");
  out.clear();
  EXPECT_EQ(CheckSaveVersion(*game, "save\\Default1"), 1);
  EXPECT_EQ(out, "");
}

class SaveConversion : public PlayTest {
 protected:
  // A named save "OLD" of version 1.0 whose trigger list 3 has three
  // triggers, and a scenario now at version 1.1.
  void OldSave(const char* saveconv) {
    NewGame();
    game->scenario.config.cfSave = 0;
    TypeLine("OLD");
    HandleOverheadKey(*game, keys::F3);
    WriteFile("save\\OLD\\trigsave3.dat", kTrigsave);
    RebuildSaveManifest("save\\OLD");
    WriteFile("DATA1\\saveconv.dat", saveconv);
    SetScenarioVersion(*game, "1.1");
    HandleOverheadKey(*game, keys::Down);
    ASSERT_EQ(SaveGame(*game), 1);
    out.clear();
  }
  static constexpr const char* kTrigsave =
      "QUORVELLIAN914 DATA V1\n\nTRIGGERS: 3\nT: 0 1 1\nT: 1 2 1\nREMOVE\nT: 2 3 0\n\nPOSITIONS: 4 4\n"
      "P: 0 0 1\nP: 1 0 2\nP: 2 0 3\n";
};

TEST_F(SaveConversion, RewritesTheTriggerFilesAndBecomesTheWorkingSave) {
  OldSave("QUORVELLIAN914 DATA V1\n# older blocks first\nDEF: 1 0.9 x\nTYPE TRIG 3\n"
          "DEF: 3 1.0 1.1\nTYPE TRIG 3\nVERLSIZE 3\nINSERT 2 0\nDEF: 1 1.1 x\nTYPE TRIG 3\n");
  AMakeDir("save\\Default1-conv");  // what a failed conversion left
  WriteFile("save\\Default1-conv\\stale.dat", "stale");
  Keys({'Y'});
  EXPECT_EQ(ConvertOldSave(*game, "save\\OLD"), 1);
  EXPECT_EQ(out,
            "Version of save (source): 1.0\nCurrent save version (target): 1.1\nSave: save\\OLD\n"
            "Do you wish to continue? YES\nConverting save\\OLD\\trigsave3.dat\nDone\n");
  EXPECT_EQ(ReadAll("save\\Default1\\trigsave3.dat"),
            "QUORVELLIAN914 DATA V1\n\nTRIGGERS: 4\nT: 0 1 1\nT: 1 2 0\nT: 2 3 1\nREMOVE\nT: 3 4 0\n\n"
            "POSITIONS: 4 4\nP: 0 0 1\nP: 1 0 3\nP: 2 0 4\n");
  EXPECT_EQ(ReadAll("save\\Default1\\version.dat"), "QUORVELLIAN914 DATA V1\n\nMAIN: 1.1\n");
  // The other files are the old save's; the new save is whole and alone.
  EXPECT_EQ(ReadAll("save\\Default1\\pc.dat"), ReadAll("save\\OLD\\pc.dat"));
  std::vector<SaveFileProblem> problems;
  EXPECT_EQ(CheckSaveManifest("save\\Default1", problems), 1);
  EXPECT_EQ(SaveEntries(), (std::vector<std::string>{"Default1", "OLD"}));
  ASSERT_EQ(LoadCurrentGame(*game), 1) << out;
  EXPECT_EQ(game->playerY, 2);  // where the old save was made
}

TEST_F(SaveConversion, ACountMismatchCopiesTheFileAndStops) {
  OldSave("DEF: 4 1.0 x\nTYPE TRIG 3\nVERLSIZE 5\nINSERT 2 0\nTYPE TRIG 4\n");
  WriteFile("save\\OLD\\trigsave4.dat", "TRIGGERS: 1\nT: 0 9 0\n");
  RebuildSaveManifest("save\\OLD");
  Keys({'Y'});
  EXPECT_EQ(ConvertOldSave(*game, "save\\OLD"), 1);
  EXPECT_EQ(ReadAll("save\\Default1\\trigsave3.dat"), kTrigsave);
  EXPECT_EQ(out.find("trigsave4"), std::string::npos) << out;
  EXPECT_EQ(ReadAll("save\\Default1\\trigsave4.dat"), "TRIGGERS: 1\nT: 0 9 0\n");
}

// Every way a conversion does not happen leaves the working save as it was.
TEST_F(SaveConversion, RefusalsAndFailuresLeaveTheWorkingSave) {
  OldSave("DEF: 2 1.0 x\nTYPE TRIG 3\nINSERT two 0\n");
  const auto working = DirSnapshot("save\\Default1");
  const struct {
    const char* saveconv;
    std::vector<int> keys;
    const char* version;
    int result;
    const char* out;
  } cases[] = {
      {nullptr, {'Y'}, "1.1", 0,
       "Do you wish to continue? YES\nConverting save\\OLD\\trigsave3.dat\nERROR (ConvertTrigSave): Failed\n"},
      {nullptr, {'N'}, "1.1", 2, "Do you wish to continue? NO\n"},
      {"DEF: 1 0.9 x\nTYPE TRIG 3\n", {}, "1.1", 3,
       "Unabled to load conversion command list; conversion not possible\n"},
      {"DEF: 1 1.0 x\nTYPE TRIG 3\nVERLSIZE 3\n", {}, "1.1", 3,
       "ERROR (LoadSaveConvList): Failed\nUnabled to load conversion command list; conversion not possible\n"},
      {"DEF: 1 1.0\n", {}, "1.1", 3,
       "ERROR (LoadSaveConvList): Failed\nUnabled to load conversion command list; conversion not possible\n"},
      {nullptr, {}, "1.0", 3, "Versions match so no conversion necessary\n"},
      {nullptr, {}, nullptr, 3, "No current save version specified for scenario 1 so no conversion necessary\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    if (c.saveconv) WriteFile("DATA1\\saveconv.dat", c.saveconv);
    if (c.version) SetScenarioVersion(*game, c.version);
    else game->scenario.saveVersion.reset();
    for (int k : c.keys) Keys({k});
    out.clear();
    EXPECT_EQ(ConvertOldSave(*game, "save\\OLD"), c.result);
    EXPECT_EQ(out.substr(out.size() < strlen(c.out) ? 0 : out.size() - strlen(c.out)), c.out);
    EXPECT_EQ(DirSnapshot("save\\Default1"), working);
    EXPECT_EQ(SaveEntries(), (std::vector<std::string>{"Default1", "OLD"}));
  }
}

// A combined save converts from its unpacked copy; the copy goes away.
TEST_F(SaveConversion, ACombinedSaveConvertsAsWell) {
  OldSave("DEF: 1 1.0 x\nTYPE TRIG 3\n");
  ASSERT_EQ(CFCombineDirFiles("save\\OLD", "save\\OLD2.cf"), 1);
  std::optional<std::string> name;
  std::string path;
  TypeLine("OLD2");
  ASSERT_EQ(PromptSetupLoad(path, name, 1), 2);
  EXPECT_EQ(path, "save\\.stage-OLD2.cf");
  Keys({'Y'});
  EXPECT_EQ(ConvertOldSave(*game, path), 1) << out;
  DiscardUnpackedSave(path);
  EXPECT_EQ(ReadAll("save\\Default1\\trigsave3.dat"), kTrigsave);
  EXPECT_EQ(ReadAll("save\\Default1\\version.dat"), "QUORVELLIAN914 DATA V1\n\nMAIN: 1.1\n");
  EXPECT_EQ(SaveEntries(), (std::vector<std::string>{"Default1", "OLD", "OLD2.cf"}));
}
}  // namespace
