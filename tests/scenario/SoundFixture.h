#pragma once
// Wave files and a scenario directory of them for the sound tests, on a
// virtual audio device with its own clock.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/VirtualAudio.h"
#include "platform/WaveFixture.h"

// A directory "DATA1" under a fresh temporary directory, entered while alive.
struct SoundDir {
  std::filesystem::path root, data;
  std::string previous;
  VirtualAudioDevice device;
  SoundDir() {
    root = std::filesystem::temp_directory_path() /
           ("korva_sound_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    data = root / "DATA1";
    std::filesystem::create_directories(data);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
  }
  ~SoundDir() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(data / name, std::ios::binary) << bytes;
  }
  // id.wav lasting `ms` milliseconds (8 kHz mono 8-bit).
  void Wave(int id, unsigned ms) { Write(std::to_string(id) + ".wav", MakeWave(8000, 1, 8, ms * 8)); }
};
