#pragma once
// Wave files for the sound tests.
#include <cstddef>
#include <cstdint>
#include <string>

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
