// Output files named with relative paths land in the directory the command
// was started in, not in the game directory that --game-dir enters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(OutputPaths, RelativePathsResolveAgainstTheStartingDirectory) {
  const fs::path work = fs::temp_directory_path() / ("korva_paths_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "game");
  fs::copy(fs::path(KORVA_TEST_DATA) / "blackbox" / "games" / "basic", work / "game", fs::copy_options::recursive);
  std::ofstream(work / "keys.txt") << "<dump:inscript.txt> Q <close>";
  const std::string command = "cd '" + work.string() + "' && '" + KORVA_BINARY +
                              "' --headless --game-dir game --keys-file keys.txt --dump out.dump --log out.log"
                              " --screenshot shot.png --record rec.txt > stdout.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : {"out.dump", "out.log", "shot.png", "rec.txt", "inscript.txt"}) {
    EXPECT_TRUE(fs::exists(work / name)) << name;
    EXPECT_FALSE(fs::exists(work / "game" / name)) << name;
  }
  fs::remove_all(work);
}
