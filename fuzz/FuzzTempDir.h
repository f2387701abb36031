#pragma once
// A scratch directory for fuzz inputs, made once per process and removed
// with what the inputs left in it when the process exits.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

inline const std::string& FuzzTempDir() {
  struct Scratch {
    std::string path;
    bool made = false;
    Scratch() {
      char pattern[] = "/tmp/korva_fuzzXXXXXX";
      made = mkdtemp(pattern) != nullptr;
      path = made ? pattern : "/tmp";
    }
    ~Scratch() {
      std::error_code ec;
      if (made) std::filesystem::remove_all(path, ec);
    }
  };
  static const Scratch dir;
  return dir.path;
}

inline void FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}
