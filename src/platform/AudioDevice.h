#pragma once
// The audio output behind the backend: one device that mixes every current
// play. A loaded sound opens a voice with its samples, which the device
// converts once to its own format and keeps; a voice plays one play at a
// time. The SDL backend's device plays through the sound card; the headless
// backend's device is virtual: a play lasts its length on the virtual clock,
// and Sleep moves that clock on instead of waiting.
//
// A play's flags decide what happens when its samples run out (the device
// applies the rule on its own, while the engine goes on):
//   - loop: the play starts again from the beginning;
//   - keep: the play is marked done and stays until the engine releases it;
//   - done already set (a stopped play): nothing more happens;
//   - no flag: the play is dropped and the voice is idle again.
#include <cstddef>
#include <cstdint>

// The header fields of a wave file (the canonical 44-byte header).
struct WaveFormat {
  uint16_t formatTag = 0;  // 1 integer PCM, 3 floating-point PCM
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

enum AudioPlayFlag : uint32_t { PlayLoop = 1, PlayKeep = 2, PlayDone = 4 };

// The longest sound a voice takes, in milliseconds (ten minutes).
inline constexpr uint64_t MaxPlayLengthMs = 600000;

// Whether a device can play samples of this format: PCM of 8, 16 or 32 bits
// or 32-bit floats, 1 to 8 channels, 1 to 384000 samples per second.
bool PlayableFormat(const WaveFormat& format);
// The bytes of one sample frame (all channels); 0 for an unplayable format.
size_t FrameBytes(const WaveFormat& format);
// The play length of `bytes` sample bytes in milliseconds, rounded up (a
// trailing part of a frame is not played); 0 for an unplayable format.
uint64_t PlayLengthMs(const WaveFormat& format, size_t bytes);

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // How many output devices the system has; 0 means sounds cannot load.
  virtual int OutputCount() = 0;
  // A voice for the samples (copied and converted; the caller's bytes are
  // not kept). 0 when there is no output, the format cannot be played or
  // the sound is longer than MaxPlayLengthMs.
  virtual int OpenVoice(const WaveFormat& format, const uint8_t* samples, size_t bytes) = 0;
  // Stops whatever the voice plays and frees its samples; the voice ID is
  // not valid afterwards.
  virtual void CloseVoice(int voice) = 0;
  // Starts a play from the beginning with the flags (PlayLoop, PlayKeep);
  // a play still sounding on the voice is replaced. False for an unknown voice.
  virtual bool StartPlay(int voice, uint32_t flags) = 0;
  // The current play's flags: PlayDone once a kept play has ended or a
  // play was stopped; 0 when the voice is idle.
  virtual uint32_t PlayState(int voice) = 0;
  // Stops the play at once: its flags are cleared and done is set. False
  // when the device could not be reset.
  virtual bool ResetPlay(int voice) = 0;
  // Drops a finished or stopped play: the voice is idle again.
  virtual void ReleasePlay(int voice) = 0;
  // Waits on the engine's thread without handling messages.
  virtual void Sleep(unsigned milliseconds) = 0;
};
