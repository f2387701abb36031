#pragma once
// A scenario directory DATA1 written into a fresh scratch directory for one
// benchmark: the benchmark runs inside it (the game finds its files by
// relative paths, as it does in a player's game directory), and when the
// object goes the working directory is put back and the scratch directory
// removed with everything the run saved into it.
//
// Declare it as the first member of a benchmark's world, so that the game
// built after it is gone before the directory is removed.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "data/BArray.h"
#include "platform/Files.h"

namespace bench {
class ScratchScenario {
 public:
  // `name` tells the benchmark's scratch directories apart in /tmp.
  explicit ScratchScenario(const std::string& name) {
    std::string pattern = "/tmp/korva_" + name + "_XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    char buf[4096];
    old_ = getcwd(buf, sizeof buf) ? buf : ".";
    if (chdir(dir_.c_str()) != 0) std::abort();
    AMakeDir("DATA1");
  }
  ~ScratchScenario() {
    if (chdir(old_.c_str()) != 0) std::abort();
    ADeleteDir(dir_);
  }
  ScratchScenario(const ScratchScenario&) = delete;
  ScratchScenario& operator=(const ScratchScenario&) = delete;

  // Writes DATA1\<file>.
  static void Write(const std::string& file, const std::string& text) { AWriteFileAtomic("DATA1\\" + file, text); }

  // DATA1\<n>.map: a width x height map of one tile.
  static void WriteUniformMap(int n, int width, int height, uint16_t tile) {
    CBArray cells;
    cells.Init(width, height, 2);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) cells.SetU16(tile, x, y);
    cells.Save("DATA1\\" + std::to_string(n) + ".map");
  }

 private:
  std::string dir_, old_;
};
}  // namespace bench
