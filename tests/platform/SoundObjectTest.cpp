// A loaded sound: the wave header, and formats and devices that cannot play.
#include <gtest/gtest.h>

#include "platform/SoundObject.h"
#include "platform/VirtualAudio.h"
#include "platform/WaveFixture.h"

namespace {

TEST(SoundObject, WaveHeaderAndUnplayableFormats) {
  std::string wave = MakeWave(22050, 2, 16, 100);
  WaveFormat f;
  ASSERT_TRUE(ReadWaveHeader(reinterpret_cast<const uint8_t*>(wave.data()), wave.size(), &f));
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samplesPerSec, 22050u);
  EXPECT_EQ(f.avgBytesPerSec, 88200u);
  EXPECT_EQ(f.blockAlign, 4);
  EXPECT_EQ(f.bitsPerSample, 16);
  EXPECT_FALSE(ReadWaveHeader(reinterpret_cast<const uint8_t*>(wave.data()), 43, &f));

  VirtualAudioDevice device;
  CSoundObject s(&device);
  EXPECT_FALSE(s.LoadWaveBytes(wave.substr(0, 43)));
  // A rate of 0 never plays: the voice does not open (no division, no hang).
  std::string zero = MakeWave(0, 1, 8, 100);
  ASSERT_TRUE(s.LoadWaveBytes(zero));
  EXPECT_FALSE(s.OpenDevice());
  EXPECT_FALSE(s.Start(true, false));
  // The header alone: a sound of no length.
  ASSERT_TRUE(s.LoadWaveBytes(MakeWave(8000, 1, 8, 0)));
  EXPECT_TRUE(s.Start(true, false));
  EXPECT_TRUE(s.WaitDone(60000, 100));
  // Without a device nothing opens.
  CSoundObject none(nullptr);
  ASSERT_TRUE(none.LoadWaveBytes(wave));
  EXPECT_FALSE(none.OpenDevice());
}

}  // namespace
