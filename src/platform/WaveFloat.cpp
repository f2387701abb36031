/*
 * Converts packed little-endian wave samples into one float array per channel. SampleAt decodes a
 * single sample by format tag and width, and WaveSamplesToFloat walks the frames and places each
 * channel's sample in its own array.
 */
#include "platform/WaveFloat.h"

#include <cstring>

namespace {

// Format tag 3 is read as 32-bit float and clamped to [-1, 1], with NaN (v != v) mapped to 0. An
// 8-bit sample is unsigned around 128, so 0 maps to -1 and 255 to 127/128. A 16-bit sample is
// signed, so the bytes 00 80 give -32768, which maps to -1. Any other width is read as a signed
// 32-bit integer.
float SampleAt(const WaveFormat& f, const uint8_t* p) {
  if (f.formatTag == 3) {
    float v;
    std::memcpy(&v, p, 4);  // little-endian, as the file has it
    return v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v == v ? v : 0.0f;
  }
  switch (f.bitsPerSample) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(p[0] | p[1] << 8) / 32768.0f;
    default: {
      const int32_t v = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 |
                                             uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
      return static_cast<float>(v / 2147483648.0);
    }
  }
}

}  // namespace

// Example: 16-bit stereo has 4-byte frames, so 10 bytes give 2 frames per channel and the last 2
// bytes are ignored. A zero frame size is refused before it could be used as a divisor.
bool WaveSamplesToFloat(const WaveFormat& f, const uint8_t* samples, size_t bytes,
                        std::vector<std::vector<float>>& channels) {
  channels.clear();
  const size_t frameBytes = FrameBytes(f);
  if (frameBytes == 0 || PlayLengthMs(f, bytes) > MaxPlayLengthMs) return false;
  const size_t frames = bytes / frameBytes, sampleBytes = f.bitsPerSample / 8;
  channels.assign(f.channels, std::vector<float>(frames));
  for (size_t i = 0; i < frames; ++i) {
    for (size_t c = 0; c < f.channels; ++c)
      channels[c][i] = SampleAt(f, samples + i * frameBytes + c * sampleBytes);
  }
  return true;
}
