// The SDL audio device on SDL's dummy output: voices open with converted
// samples, plays start, stop and are released, and closing a voice that is
// playing is safe. (Nothing here waits for a play to end.)
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/SdlAudio.h"

TEST(SdlAudio, VoicesOnTheDummyOutput) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = CreateSdlAudioDevice();
  if (device->OutputCount() < 1) GTEST_SKIP() << "no SDL audio output";
  std::vector<uint8_t> samples(8000, 0x90);
  const WaveFormat format{1, 1, 8000, 8000, 1, 8};
  const int voice = device->OpenVoice(format, samples.data(), samples.size());
  ASSERT_NE(voice, 0);
  EXPECT_EQ(device->OpenVoice(WaveFormat{1, 1, 0, 0, 1, 8}, samples.data(), samples.size()), 0);
  ASSERT_TRUE(device->StartPlay(voice, PlayLoop));
  EXPECT_EQ(device->PlayState(voice) & PlayLoop, uint32_t(PlayLoop));
  ASSERT_TRUE(device->ResetPlay(voice));
  EXPECT_EQ(device->PlayState(voice), uint32_t(PlayDone));
  device->ReleasePlay(voice);
  EXPECT_EQ(device->PlayState(voice), 0u);
  ASSERT_TRUE(device->StartPlay(voice, PlayKeep));
  device->CloseVoice(voice);  // while it plays
  EXPECT_FALSE(device->StartPlay(voice, 0));
  device.reset();
}
