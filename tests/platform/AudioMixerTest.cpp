// The real device's mixer and sample conversion: the end-of-play rule,
// saturation, and formats it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AudioMixer.h"

namespace {

// Tests the mixer and the wave-sample conversion on the real platform code. Constant gives an
// interleaved stereo buffer of frames × 2 equal samples, which the mixer tests add as voices,
// start with play flags, mix into a caller buffer, and check by sums, end states and clamping. The
// conversion tests check stereo output at 44100 Hz, refused formats, the ten-minute limit and
// partial trailing frames, and end with a system WAV file read past a fixed 44-byte header.
std::vector<int16_t> Constant(size_t frames, int16_t value) { return std::vector<int16_t>(frames * 2, value); }

TEST(AudioMixer, PlaysEndByTheirFlags) {
  AudioMixer m(100);
  const int loop = m.AddVoice(Constant(3, 10)), keep = m.AddVoice(Constant(3, 100)),
            once = m.AddVoice(Constant(3, 1000));
  m.Start(loop, PlayLoop);
  m.Start(keep, PlayKeep);
  m.Start(once, 0);
  std::vector<int16_t> out(2 * 5);
  m.Mix(out.data(), 5);
  // The first frame sums all three voices: 10 + 100 + 1000 = 1110.
  EXPECT_EQ(out[0], 1110);
  // Each voice holds 3 frames, so from frame 3 on only the looping voice sounds; the kept voice
  // stays with PlayDone added while the once voice drops to state 0.
  EXPECT_EQ(out[2 * 3], 10);  // only the loop goes on after frame 3
  EXPECT_EQ(m.State(loop), uint32_t(PlayLoop));
  EXPECT_EQ(m.State(keep), uint32_t(PlayKeep | PlayDone));
  EXPECT_EQ(m.State(once), 0u);
  EXPECT_EQ(m.Sounding(), 1);
  // Reset leaves only PlayDone on the loop, so the next mix gives silence.
  m.Reset(loop);
  EXPECT_EQ(m.State(loop), uint32_t(PlayDone));
  m.Mix(out.data(), 5);
  EXPECT_EQ(out[0], 0);
  m.Release(keep);
  EXPECT_EQ(m.State(keep), 0u);
  m.RemoveVoice(keep);
  EXPECT_FALSE(m.Start(keep, 0));
}

TEST(AudioMixer, LoudPlaysSaturate) {
  AudioMixer m(100);
  for (int i = 0; i < 3; ++i) m.Start(m.AddVoice(Constant(4, i == 0 ? -30000 : 30000)), 0);
  m.Start(m.AddVoice(Constant(4, -30000)), 0);
  m.Start(m.AddVoice(Constant(4, -30000)), 0);
  std::vector<int16_t> out(8);
  m.Mix(out.data(), 4);
  // The five samples sum to -30000, which is in range and so comes out exact.
  EXPECT_EQ(out[0], -30000);
  AudioMixer loud(100);
  for (int i = 0; i < 3; ++i) loud.Start(loud.AddVoice(Constant(4, 30000)), 0);
  loud.Mix(out.data(), 4);
  // Three voices at 30000 sum to 90000, which is clamped to 32767.
  EXPECT_EQ(out[1], 32767);
}

TEST(WaveConversion, ConvertsToStereoAtTheOutputRateAndRefusesWhatItCannotPlay) {
  WaveFormat mono8{1, 1, 11025, 11025, 1, 8};
  std::vector<uint8_t> samples(11025, 0xC0);
  std::vector<int16_t> out;
  ASSERT_TRUE(ConvertWaveSamples(mono8, samples.data(), samples.size(), 44100, out));
  // 11025 mono 8-bit samples at 11025 Hz make one second, so about 44100 stereo frames; 0xC0 lies
  // above the unsigned 8-bit midpoint, so the output is positive.
  EXPECT_NEAR(double(out.size()) / 2, 44100.0, 64.0);  // one second
  EXPECT_GT(out[out.size() / 2], 0);
  EXPECT_EQ(out[out.size() / 2], out[out.size() / 2 + 1]);  // both channels

  const WaveFormat refused[] = {
      {1, 1, 0, 0, 1, 8},      // no rate
      {1, 0, 8000, 0, 0, 8},   // no channels
      {1, 1, 8000, 0, 3, 24},  // 24-bit samples
      {2, 1, 8000, 0, 1, 8},   // compressed
      {1, 9, 8000, 0, 9, 8},   // too many channels
  };
  for (const WaveFormat& f : refused) {
    EXPECT_FALSE(PlayableFormat(f));
    EXPECT_FALSE(ConvertWaveSamples(f, samples.data(), samples.size(), 44100, out));
    EXPECT_EQ(PlayLengthMs(f, samples.size()), 0u);
  }
  // Longer than ten minutes.
  WaveFormat slow{1, 1, 1, 1, 1, 8};
  // At 1 Hz with one byte per frame, 601 bytes last 601 s, which is over ten minutes: the length
  // is still reported but conversion is refused.
  EXPECT_EQ(PlayLengthMs(slow, 601), 601000u);
  EXPECT_FALSE(ConvertWaveSamples(slow, samples.data(), 601, 44100, out));
  // A trailing part of a frame is not played.
  WaveFormat stereo16{1, 2, 1000, 4000, 4, 16};
  // Frames are 4 bytes at 1000 Hz, so 7 bytes hold one whole frame (1 ms) and 3 bytes hold none.
  EXPECT_EQ(PlayLengthMs(stereo16, 7), 1u);
  EXPECT_EQ(PlayLengthMs(stereo16, 3), 0u);
}

TEST(WaveConversion, ConvertsAWaveFileFromTheSystem) {
  const std::string path = "/usr/share/sounds/alsa/Front_Left.wav";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed (alsa-utils)";
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string bytes = s.str();
  ASSERT_GT(bytes.size(), 44u);
  auto u16 = [&](size_t at) { return uint16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8)); };
  // These are the fixed RIFF header offsets: format 20, channels 22, rate 24–27, block align 32,
  // bits 34; the byte rate is left at 0.
  WaveFormat f{u16(20), u16(22), uint32_t(u16(24) | (u16(26) << 16)), 0, u16(32), u16(34)};
  std::vector<int16_t> out;
  ASSERT_TRUE(ConvertWaveSamples(f, reinterpret_cast<const uint8_t*>(bytes.data()) + 44, bytes.size() - 44, 44100, out));
  const double seconds = double(out.size()) / 2 / 44100;
  EXPECT_NEAR(seconds * 1000, double(PlayLengthMs(f, bytes.size() - 44)), 20.0);
}

}  // namespace
