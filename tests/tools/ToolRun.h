#pragma once
// Runs korva-tool the way an author does and keeps what it printed, and
// makes scratch copies of the demo game for the tool tests.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tooltest {

namespace fs = std::filesystem;

struct ToolResult {
  int status = -1;
  std::string out;  // standard output and error
};

inline ToolResult RunTool(const std::string& args) {
  ToolResult r;
  FILE* p = popen((std::string(KORVA_TOOL) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, p)) r.out += buffer;
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

inline std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteAll(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

inline fs::path DemoDir() { return fs::path(KORVA_TEST_DATA).parent_path() / "demo"; }

// A fresh empty directory, removed with everything in it at the end.
class ScratchGame {
 public:
  ScratchGame() {
    std::string pattern = testing::TempDir() + "korva-tooltest-XXXXXX";
    if (mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~ScratchGame() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  // The demo's DATA1 without its tests.
  void CopyDemo() {
    fs::copy(DemoDir() / "DATA1", dir_ / "DATA1", fs::copy_options::recursive);
    fs::remove_all(dir_ / "DATA1" / "tests");
  }
  const fs::path& Dir() const { return dir_; }
  std::string Arg() const { return "'" + dir_.string() + "'"; }

 private:
  fs::path dir_;
};

}  // namespace tooltest
