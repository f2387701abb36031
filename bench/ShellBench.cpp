// The shell's file work: packing a save directory of 200 files into a
// combined file and unpacking it (bytes per second of wall time: the work is
// mostly the file system's), and loading a key map of 300 bindings.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "data/CombinedFile.h"
#include "platform/Files.h"
#include "text/Output.h"
#include "ui/KeyMap.h"

namespace {

// A save-shaped directory: 200 text files from 200 bytes to 24 KB (maps,
// triggers, characters), about 2.4 MB in all.
struct SaveDir {
  std::string root, save, cf, unpack;
  int64_t bytes = 0;

  SaveDir() {
    char pattern[] = "/tmp/korva-bench-cf-XXXXXX";
    const char* made = mkdtemp(pattern);
    root = made ? made : "/tmp";
    save = root + "/Default1";
    cf = root + "/named.cf";
    unpack = root + "/unpacked";
    AMakeDir(save);
    for (int i = 0; i < 200; ++i) {
      const size_t size = 200 + size_t(i % 20) * 1200;
      std::string text = "QUORVELLIAN914 DATA V1\n";
      while (text.size() < size) text += "C: " + std::to_string(i) + " 1 " + std::to_string(text.size() % 97) + " 4\n";
      AWriteFileAtomic(save + "/map" + std::to_string(i) + ".dat", text);
      bytes += int64_t(text.size());
    }
  }
  ~SaveDir() { ADeleteDir(root); }
};

SaveDir& Save() {
  static SaveDir dir;
  return dir;
}

void BM_PackSave200Files(benchmark::State& state) {
  SaveDir& dir = Save();
  std::string sink;
  SetOutputCapture(&sink);
  for (auto _ : state) {
    if (!CFCombineDirFiles(dir.save, dir.cf)) state.SkipWithError("pack failed");
  }
  SetOutputCapture(nullptr);
  state.SetBytesProcessed(state.iterations() * dir.bytes);
}
BENCHMARK(BM_PackSave200Files)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same into a temporary file that replaces the combined file once it is
// complete and on disk (what a named save uses).
void BM_PackSave200FilesReplacing(benchmark::State& state) {
  SaveDir& dir = Save();
  std::string sink;
  SetOutputCapture(&sink);
  for (auto _ : state) {
    if (!CFCombineDirFilesReplace(dir.save, dir.cf)) state.SkipWithError("pack failed");
  }
  SetOutputCapture(nullptr);
  state.SetBytesProcessed(state.iterations() * dir.bytes);
}
BENCHMARK(BM_PackSave200FilesReplacing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnpackSave200Files(benchmark::State& state) {
  SaveDir& dir = Save();
  std::string sink;
  SetOutputCapture(&sink);
  CFCombineDirFiles(dir.save, dir.cf);
  // Into a fresh directory each time, as a save is unpacked into a staging
  // directory before it is used.
  for (auto _ : state) {
    if (!CFUncombineDirFiles(dir.cf, dir.unpack)) state.SkipWithError("unpack failed");
    state.PauseTiming();
    ADeleteDir(dir.unpack);
    state.ResumeTiming();
  }
  SetOutputCapture(nullptr);
  state.SetBytesProcessed(state.iterations() * dir.bytes);
}
BENCHMARK(BM_UnpackSave200Files)->Unit(benchmark::kMillisecond)->UseRealTime();

// 300 bindings: every key that can be bound, under each modifier set, with
// commands in turn, and comments between them.
std::string KeyMapText() {
  const char* keys[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
                        "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3",
                        "4", "5", "6", "7", "8", "9", ",", "-", ".", "/", "'", ";", "=", "[", "\\",
                        "]", "`", "SB", "TAB", "BS", "RET"};
  const char* modifiers[] = {"", " C", " S", " C S", " S C", " CS"};
  std::string text = "QUORVELLIAN914 DATA V1\n# 300 bindings\nLIST: 300\n";
  for (int i = 0; i < 300; ++i) {
    if (i % 25 == 0) text += "# group " + std::to_string(i / 25) + "\n";
    text += std::string(keys[i % 51]) + " " + KeyCommandWord(i % KeyCommandCount + 1) + modifiers[(i / 51) % 6] + "\n";
  }
  return text;
}

void BM_LoadKeyMap300Bindings(benchmark::State& state) {
  const std::string text = KeyMapText();
  std::string sink;
  SetOutputCapture(&sink);
  for (auto _ : state) {
    auto defs = LoadKeymapText(text, "DATA1\\keymap.dat");
    std::unique_ptr<CKeyMap> general, priority;
    if (!defs || defs->size() != 300 || !CreateKMLists(defs.get(), &general, &priority))
      state.SkipWithError("key map did not load");
    benchmark::DoNotOptimize(priority);
  }
  SetOutputCapture(nullptr);
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_LoadKeyMap300Bindings);

}  // namespace
