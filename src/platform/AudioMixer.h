#pragma once
// The mixer behind the real audio device: voices hold their samples as
// signed 16-bit stereo at the output rate, and Mix adds every sounding play
// into an output buffer (saturating), applying the end-of-play rule of
// AudioDevice.h as plays run out. The mixer does no locking: its owner
// calls it under the device's lock.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/AudioDevice.h"

// Converts wave samples to signed 16-bit stereo at `rate` with SDL's
// converter. False for an unplayable format, a sound longer than
// MaxPlayLengthMs or a failed conversion.
bool ConvertWaveSamples(const WaveFormat& format, const uint8_t* samples, size_t bytes, int rate,
                        std::vector<int16_t>& out);

class AudioMixer {
 public:
  explicit AudioMixer(int rate) : rate_(rate) {}
  int Rate() const { return rate_; }

  // Takes converted samples (interleaved left, right); the voice ID.
  int AddVoice(std::vector<int16_t> samples);
  void RemoveVoice(int voice);
  bool Start(int voice, uint32_t flags);
  uint32_t State(int voice) const;
  bool Reset(int voice);
  void Release(int voice);
  // Fills `frames` stereo frames of `out` with the mix of every sounding play.
  void Mix(int16_t* out, size_t frames);
  // Plays that are sounding now.
  int Sounding() const;

 private:
  struct Voice {
    std::vector<int16_t> samples;
    size_t position = 0;  // in frames
    uint32_t flags = 0;
    bool sounding = false;
  };
  int rate_;
  int nextId_ = 1;
  std::map<int, Voice> voices_;
  std::vector<int32_t> sum_;
};
