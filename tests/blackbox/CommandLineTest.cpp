// What korva and korva-tool tell a person at the command line: the usage
// and the version on request, and how to point korva at a game when it is
// started where there is none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/LaunchOptions.h"

namespace fs = std::filesystem;

namespace {
struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a command in `dir`, keeping standard output and error apart.
Outcome Command(const fs::path& dir, const std::string& command) {
  const fs::path out = dir / "out.txt", err = dir / "err.txt";
  const std::string line = "cd '" + dir.string() + "' && " + command + " > '" + out.string() + "' 2> '" +
                           err.string() + "'";
  Outcome r;
  r.status = std::system(line.c_str());
  r.out = ReadAll(out);
  r.err = ReadAll(err);
  return r;
}

class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("korva_cmdline_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};
}  // namespace

TEST_F(CommandLine, HelpAndVersionPrintAndSucceed) {
  const std::string korva = std::string("'") + KORVA_BINARY + "'", tool = std::string("'") + KORVA_TOOL + "'";
  Outcome help = Command(dir, korva + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, LaunchUsage());
  EXPECT_EQ(help.err, "");
  Outcome version = Command(dir, korva + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("korva ") + KorvaVersion() + "\n");
  Outcome toolHelp = Command(dir, tool + " --help");
  EXPECT_EQ(toolHelp.status, 0);
  EXPECT_EQ(toolHelp.out.rfind("usage: korva-tool COMMAND [ARGS]\n", 0), 0u) << toolHelp.out;
  EXPECT_NE(toolHelp.out.find("\n  check [--game-dir DIR] N"), std::string::npos) << toolHelp.out;
  Outcome toolVersion = Command(dir, tool + " --version");
  EXPECT_EQ(toolVersion.status, 0);
  EXPECT_EQ(toolVersion.out, std::string("korva-tool ") + KorvaVersion() + "\n");
  // Nothing else ran: no game files were looked for or written.
  EXPECT_FALSE(fs::exists(dir / "save"));
}

// The usage names every option the README's Running section shows.
TEST_F(CommandLine, HelpNamesEveryOptionOfTheReadme) {
  const std::string readme = ReadAll(fs::path(KORVA_TEST_DATA).parent_path() / "README.md");
  const size_t start = readme.find("## Running"), end = readme.find("\n## ", start + 1);
  ASSERT_NE(start, std::string::npos);
  const std::string running = readme.substr(start, end - start);
  const std::string usage = LaunchUsage();
  const std::regex option("--[a-z][a-z-]*");
  int found = 0;
  for (auto it = std::sregex_iterator(running.begin(), running.end(), option); it != std::sregex_iterator(); ++it) {
    ++found;
    EXPECT_NE(usage.find(it->str()), std::string::npos) << it->str();
  }
  EXPECT_GE(found, 12);
}

TEST_F(CommandLine, StartedWithoutAGameItSaysHowToNameOne) {
  Outcome run = Command(dir, std::string("'") + KORVA_BINARY + "' --headless --keys q");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "korva: " + MissingGameHint("DATA1") + "\n");
  // With a game there: not a word.
  fs::create_directories(dir / "DATA1");
  run = Command(dir, std::string("'") + KORVA_BINARY + "' --headless --keys q");
  EXPECT_EQ(run.err, "");
}
