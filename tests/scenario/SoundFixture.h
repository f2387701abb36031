#pragma once
// Wave files and a scenario directory of them for the sound tests, on a
// virtual audio device with its own clock.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/VirtualAudio.h"

// A canonical 44-byte-header PCM wave of `frames` frames of silence.
inline std::string MakeWave(uint32_t rate, uint16_t channels, uint16_t bits, size_t frames) {
  const uint32_t blockAlign = channels * bits / 8, data = uint32_t(frames * blockAlign);
  std::string w = "RIFF";
  auto u32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w += char((v >> (8 * i)) & 0xFF); };
  auto u16 = [&w](uint16_t v) { for (int i = 0; i < 2; ++i) w += char((v >> (8 * i)) & 0xFF); };
  u32(36 + data);
  w += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * blockAlign);
  u16(uint16_t(blockAlign));
  u16(bits);
  w += "data";
  u32(data);
  w.append(data, bits == 8 ? char(0x80) : '\0');
  return w;
}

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
