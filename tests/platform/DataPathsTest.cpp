// Where an installed engine reads scenarios and writes the player's files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/DataPaths.h"
#include "platform/Files.h"

namespace {

// Each test gets a fresh temporary root with the working directory moved into root/work, so
// anything written to relative paths lands there.
class DataPathsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "korva-paths-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldCwd_ = cwd;
    Dir("work");
    // The old working directory is saved first so that TearDown can return to it.
    ASSERT_EQ(chdir((root_ + "/work").c_str()), 0);
  }
  void TearDown() override {
    // Clears the paths a test set through SetDataPaths, so later tests do not inherit them.
    SetDataPaths({});
    EXPECT_EQ(chdir(oldCwd_.c_str()), 0);
    // Write permission is restored before removal so that rm -rf can also delete read-only
    // entries.
    std::system(("chmod -R u+w '" + root_ + "'; rm -rf '" + root_ + "'").c_str());
  }
  // Errors from mkdir are ignored, so making a directory twice does no harm.
  void Dir(const std::string& rel) { ::mkdir((root_ + "/" + rel).c_str(), 0755); }
  void Put(const std::string& rel, const std::string& text) {
    // The temporary stream writes the text and closes the file at the end of the statement.
    std::ofstream(root_ + "/" + rel, std::ios::binary) << text;
  }
  // An installed tree: <prefix>/bin/korva, share/korva/DATA1, lib/korva.
  InstalledDirs Install() {
    // Parents come before children because mkdir makes one level at a time.
    for (const char* d : {"usr", "usr/bin", "usr/share", "usr/share/korva", "usr/share/korva/DATA1", "usr/lib",
                          "usr/lib/korva", "usr/lib/korva/DATA1", "usr/lib/korva/DATA1/plugins"})
      Dir(d);
    Put("usr/share/korva/DATA1/main.cfg", "installed");
    Put("usr/lib/korva/DATA1/plugins/dice.so", "elf");
    // The executable itself is never created; the lookup works from its path and the directories
    // around it.
    return FindInstalledDirs(root_ + "/usr/bin/korva");
  }

  std::string root_, oldCwd_;
};

TEST_F(DataPathsTest, InstalledDirsAreFoundFromTheExecutableUnderAnyPrefix) {
  const InstalledDirs dirs = Install();
  EXPECT_EQ(dirs.share, root_ + "/usr/share/korva");
  EXPECT_EQ(dirs.library, root_ + "/usr/lib/korva");
  // Debian puts games in <prefix>/games.
  EXPECT_EQ(FindInstalledDirs(root_ + "/usr/games/korva").share, dirs.share);
  // A build tree (build/bin/korva) has neither: it works as it always has.
  Dir("build");
  Dir("build/bin");
  const InstalledDirs none = FindInstalledDirs(root_ + "/build/bin/korva");
  EXPECT_TRUE(none.share.empty() && none.library.empty());
  // A bare name with no directory part gives no installed directories either.
  EXPECT_TRUE(FindInstalledDirs("korva").share.empty());
}

TEST_F(DataPathsTest, WhereEachKindOfStartWritesAndReads) {
  const InstalledDirs installed = Install();
  const std::string xdg = root_ + "/home/.local/share";
  struct Case {
    const char* name;
    bool gameDirGiven, cwdHasGame, isInstalled;
    bool writesToPlayerDir;
    // The number of scenario roots expected in dirs.paths.
    size_t roots;
  } cases[] = {
      {"build tree", false, false, false, false, 0},
      {"build tree with --game-dir", true, false, false, false, 0},
      {"installed, started anywhere", false, false, true, true, 1},
      // The player's directory exists from here on: it is searched too.
      {"installed, in a game's directory", false, true, true, false, 2},
      {"installed, with --game-dir", true, false, true, false, 2},
  };
  for (const Case& c : cases) {
    // The fields are: --game-dir given, working directory holds a game, installed directories
    // (empty when not installed), and the XDG data home.
    GameDirChoice choice{c.gameDirGiven, c.cwdHasGame, c.isInstalled ? installed : InstalledDirs{}, xdg};
    GameDirs dirs;
    std::string error;
    ASSERT_TRUE(ChooseGameDirs(choice, dirs, error)) << c.name << ": " << error;
    // Only an installed start with no game directory writes to xdg/korva; every other case leaves
    // writable empty.
    EXPECT_EQ(dirs.writable, c.writesToPlayerDir ? xdg + "/korva" : "") << c.name;
    EXPECT_EQ(dirs.paths.scenarioRoots.size(), c.roots) << c.name;
    if (c.isInstalled) {
      // When installed, the installed share directory is the last scenario root.
      EXPECT_EQ(dirs.paths.scenarioRoots.back(), installed.share) << c.name;
    }
  }
  // The player's scenarios come before the installed ones.
  GameDirs dirs;
  std::string error;
  // --game-dir given, no game in the working directory, installed, with the XDG data home.
  ASSERT_TRUE(ChooseGameDirs({true, false, installed, xdg}, dirs, error));
  EXPECT_EQ(dirs.paths.scenarioRoots, (std::vector<std::string>{xdg + "/korva", installed.share}));
}

TEST_F(DataPathsTest, APlayerDirectoryThatCannotBeMadeIsRefusedClearly) {
  const InstalledDirs installed = Install();
  // A regular file named blocker makes creating blocker/korva fail.
  Put("blocker", "a file where a directory should be");
  GameDirs dirs;
  std::string error;
  EXPECT_FALSE(ChooseGameDirs({false, false, installed, root_ + "/blocker"}, dirs, error));
  EXPECT_NE(error.find("cannot make the player's directory " + root_ + "/blocker/korva"), std::string::npos)
      << error;
  // An empty data home stands for neither variable being set and is refused with its own message.
  EXPECT_FALSE(ChooseGameDirs({false, false, installed, ""}, dirs, error));
  EXPECT_NE(error.find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos) << error;
}

TEST_F(DataPathsTest, AScenarioIsReadWholeFromTheFirstRootThatHasIt) {
  const InstalledDirs installed = Install();
  Dir("mine");
  Dir("mine/DATA2");
  Put("mine/DATA2/main.cfg", "mine");
  // Scenario roots are searched in order, mine before the installed share; the second member is
  // the library root.
  SetDataPaths({{root_ + "/mine", installed.share}, installed.library});
  std::string text;
  ASSERT_TRUE(AReadFile("DATA1\\main.cfg", text));
  EXPECT_EQ(text, "installed");
  // Lookups take backslash paths and match names regardless of case: data2\MAIN.CFG finds
  // mine/DATA2/main.cfg.
  ASSERT_TRUE(AReadFile("data2\\MAIN.CFG", text));
  EXPECT_EQ(text, "mine");
  // A file the scenario lacks is not taken from another root's copy.
  Dir("mine/DATA1");
  // Once mine has a DATA1 directory, that root holds the whole DATA1 scenario, so its missing
  // main.cfg is not taken from the installed copy.
  EXPECT_FALSE(AFileExists("DATA1\\main.cfg"));
  // What the engine writes stays in the working directory.
  EXPECT_EQ(HostPath("save\\game.dat"), "save/game.dat");
  // Native files come from the library root.
  EXPECT_EQ(InstalledLibraryPath("DATA1\\plugins\\dice.so"), installed.library + "/DATA1/plugins/dice.so");
  // A native file the library root lacks gives an empty path.
  EXPECT_EQ(InstalledLibraryPath("DATA1\\plugins\\missing.so"), "");
}

}  // namespace
