#include "platform/WaveFloat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

WaveFormat Format(uint16_t tag, uint16_t channels, uint16_t bits) {
  WaveFormat f;
  f.formatTag = tag;
  f.channels = channels;
  f.samplesPerSec = 8000;
  f.bitsPerSample = bits;
  f.blockAlign = uint16_t(channels * bits / 8);
  f.avgBytesPerSec = f.samplesPerSec * f.blockAlign;
  return f;
}

// Each sample width lands in [-1, 1] with its extremes and silence where
// they belong, channels split, a trailing partial frame dropped.
TEST(WaveFloat, ConvertsEachFormatPerChannel) {
  std::vector<std::vector<float>> out;
  const uint8_t u8[] = {0, 128, 255, 7};  // 2 channels: one frame + a partial one
  ASSERT_TRUE(WaveSamplesToFloat(Format(1, 2, 8), u8, 3, out));
  ASSERT_EQ(out.size(), 2u);
  ASSERT_EQ(out[0].size(), 1u);
  EXPECT_FLOAT_EQ(out[0][0], -1.0f);
  EXPECT_FLOAT_EQ(out[1][0], 0.0f);

  const uint8_t s16[] = {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00};
  ASSERT_TRUE(WaveSamplesToFloat(Format(1, 1, 16), s16, sizeof s16, out));
  ASSERT_EQ(out[0].size(), 3u);
  EXPECT_FLOAT_EQ(out[0][0], -1.0f);
  EXPECT_NEAR(out[0][1], 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(out[0][2], 0.0f);

  const uint8_t s32[] = {0x00, 0x00, 0x00, 0xC0};
  ASSERT_TRUE(WaveSamplesToFloat(Format(1, 1, 32), s32, sizeof s32, out));
  EXPECT_FLOAT_EQ(out[0][0], -0.5f);

  const float floats[] = {0.25f, 3.0f};
  uint8_t f32[8];
  std::memcpy(f32, floats, 8);
  ASSERT_TRUE(WaveSamplesToFloat(Format(3, 1, 32), f32, 8, out));
  EXPECT_FLOAT_EQ(out[0][0], 0.25f);
  EXPECT_FLOAT_EQ(out[0][1], 1.0f);  // out of range is clipped
}

TEST(WaveFloat, RefusesWhatNoDevicePlays) {
  std::vector<std::vector<float>> out;
  const uint8_t any[4] = {};
  EXPECT_FALSE(WaveSamplesToFloat(Format(1, 1, 24), any, 3, out));
  EXPECT_FALSE(WaveSamplesToFloat(Format(2, 1, 16), any, 4, out));
  // Longer than ten minutes at 8000 samples a second.
  std::vector<uint8_t> tooLong(8000 * 601);
  EXPECT_FALSE(WaveSamplesToFloat(Format(1, 1, 8), tooLong.data(), tooLong.size(), out));
}

}  // namespace
