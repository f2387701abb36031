// Runs `korva --headless` over the cases in cases/*.case and compares the text
// dump with cases/<name>.dump.
//
// A case file has lines "game: NAME" (a directory under games/, copied to a
// fresh directory for the run; "none" for an empty one; "demo" for the
// demo scenario of the repository), "overlay: NAME" (a
// directory under games/ copied over it, its files replacing the game's:
// a variant of a game without a second copy of it), "args: ..." (extra
// arguments), "keys: ..." (the key script; several lines are joined)
// "rerun" (the keys after it drive a second run of korva in the same game
// directory, after the first has ended; the dump is of the last run, the log
// holds every run's lines), "log: yes" (also compare the line log with
// cases/<name>.log) and
// "file: PATH" + "expect-file: NAME" pairs (a file the run must leave, compared
// with cases/NAME) and "edit: PATH FROM => TO" (before the run it belongs
// to, the first FROM in the game directory's file PATH becomes TO, as a
// player editing a file by hand would). "game: demo" copies the demo scenario
// of the repository with the example plug-in built with the tests;
// "append: PATH LINE" adds a line to a file of the game directory before the
// first run; "plugin: NAME" puts the test plug-in NAME (tests/ui/plugins)
// into DATA1/plugins/NAME.so. The player's settings of a case's runs are
// its own (XDG_CONFIG_HOME in the case's directory). Set KORVA_UPDATE_GOLDEN=1 to rewrite the
// expected files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const fs::path kRoot = fs::path(KORVA_TEST_DATA) / "blackbox";

struct Edit {
  std::string path, from, to;
};

struct Case {
  std::string name;
  std::string game = "none";
  std::string overlay;
  std::string args;
  std::vector<std::string> runs{std::string()};  // the keys of each run
  std::vector<std::vector<Edit>> edits{{}};       // the edits before each run
  bool log = false;
  std::vector<std::pair<std::string, std::string>> files;  // produced path, expected name
  std::vector<std::pair<std::string, std::string>> appends;  // path, line
  std::vector<std::string> plugIns;                            // test plug-ins
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Case LoadCase(const fs::path& file) {
  Case c;
  c.name = file.stem().string();
  std::istringstream in(ReadAll(file));
  std::string line, pendingFile;
  while (std::getline(in, line)) {
    auto value = [&](const char* key) -> const char* {
      size_t n = std::strlen(key);
      return line.compare(0, n, key) == 0 ? line.c_str() + n : nullptr;
    };
    if (const char* v = value("game: ")) c.game = v;
    else if (const char* v = value("overlay: ")) c.overlay = v;
    else if (const char* v = value("args: ")) c.args = v;
    else if (const char* v = value("keys: ")) c.runs.back() += std::string(v) + " ";
    else if (line == "rerun") {
      c.runs.emplace_back();
      c.edits.emplace_back();
    } else if (const char* v = value("edit: ")) {
      std::string rest = v;
      const size_t space = rest.find(' '), arrow = rest.find(" => ");
      if (space != std::string::npos && arrow != std::string::npos && arrow > space)
        c.edits.back().push_back({rest.substr(0, space), rest.substr(space + 1, arrow - space - 1), rest.substr(arrow + 4)});
    }
    else if (const char* v = value("log: ")) c.log = std::string(v) == "yes";
    else if (const char* v = value("file: ")) pendingFile = v;
    else if (const char* v = value("expect-file: ")) c.files.emplace_back(pendingFile, v);
    else if (const char* v = value("plugin: ")) c.plugIns.emplace_back(v);
    else if (const char* v = value("append: ")) {
      const std::string text = v;
      const size_t space = text.find(' ');
      c.appends.emplace_back(text.substr(0, space), space == std::string::npos ? "" : text.substr(space + 1));
    }
  }
  return c;
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kRoot / "cases"))
    if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

void CompareOrUpdate(const fs::path& expectedPath, const std::string& actual) {
  if (std::getenv("KORVA_UPDATE_GOLDEN")) {
    std::ofstream(expectedPath, std::ios::binary) << actual;
    return;
  }
  ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath << " is missing; actual:\n" << actual;
  EXPECT_EQ(ReadAll(expectedPath), actual) << "for " << expectedPath;
}
}  // namespace

class BlackBox : public testing::TestWithParam<std::string> {};

TEST_P(BlackBox, DumpMatches) {
  Case c = LoadCase(kRoot / "cases" / (GetParam() + ".case"));
  fs::path work = fs::temp_directory_path() / ("korva_bb_" + std::to_string(::getpid()) + "_" + c.name);
  fs::remove_all(work);
  fs::create_directories(work);
  if (c.game == "demo") {
    // The demo with the dice roller built with the tests (not a copy left in
    // the source tree by another build).
    fs::copy(kRoot.parent_path().parent_path() / "demo" / "DATA1", work / "DATA1", fs::copy_options::recursive);
    fs::remove_all(work / "DATA1" / "plugins");
    fs::create_directories(work / "DATA1" / "plugins");
    fs::copy_file(KORVA_EXAMPLE_PLUGIN, work / "DATA1" / "plugins" / "dice.so");
  } else if (c.game != "none") {
    fs::copy(kRoot / "games" / c.game, work, fs::copy_options::recursive);
  }
  if (!c.overlay.empty())
    fs::copy(kRoot / "games" / c.overlay, work,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const std::string& name : c.plugIns) {
    fs::create_directories(work / "DATA1" / "plugins");
    fs::copy_file(fs::path(KORVA_TEST_PLUGINS) / (name + ".so"), work / "DATA1" / "plugins" / (name + ".so"),
                  fs::copy_options::overwrite_existing);
  }
  for (const auto& [path, line] : c.appends) std::ofstream(work / path, std::ios::binary | std::ios::app) << line << "\n";
  fs::path dump = work / "out.dump";
  fs::path log = work / "out.log";
  std::string logs;
  for (size_t run = 0; run < c.runs.size(); ++run) {
    for (const Edit& e : c.edits[run]) {
      std::string text = ReadAll(work / e.path);
      const size_t at = text.find(e.from);
      ASSERT_NE(at, std::string::npos) << e.path << " has no \"" << e.from << "\"";
      std::ofstream(work / e.path, std::ios::binary) << text.replace(at, e.from.size(), e.to);
    }
    std::ofstream(work / "keys.txt", std::ios::binary) << c.runs[run];
    // The player's settings live in the case's directory: none at first,
    // kept from one run to the next.
    std::string command = "XDG_CONFIG_HOME=" + Quote((work / "config").string()) + " " +
                          std::string(Quote(KORVA_BINARY)) + " --headless --game-dir " +
                          Quote(work.string()) + " --keys-file " + Quote((work / "keys.txt").string()) +
                          " --dump " + Quote(dump.string()) + " --log " + Quote(log.string()) + " " +
                          c.args + " > " + Quote((work / "stdout.txt").string()) + " 2>&1";
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << "run " << run + 1 << ": " << ReadAll(work / "stdout.txt");
    logs += ReadAll(log);
  }
  CompareOrUpdate(kRoot / "cases" / (c.name + ".dump"), ReadAll(dump));
  if (c.log) CompareOrUpdate(kRoot / "cases" / (c.name + ".log"), logs);
  for (const auto& [produced, expected] : c.files)
    CompareOrUpdate(kRoot / "cases" / expected, ReadAll(work / produced));
  if (!HasFailure()) fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlackBox, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });
