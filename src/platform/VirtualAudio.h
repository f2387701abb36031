#pragma once
// The headless backend's audio device: no samples are mixed; each play
// lasts its length on a virtual clock, so a run sounds the same on every
// machine and a wait for a sound's end never waits for real. Sleep moves the
// clock on. It takes the same formats and lengths as the real device.
#include <cstdint>
#include <functional>
#include <map>

#include "platform/AudioDevice.h"

class VirtualAudioDevice : public AudioDevice {
 public:
  // `now` reads the clock in milliseconds; `advance` moves it on. Without
  // them the device keeps a clock of its own.
  VirtualAudioDevice(std::function<uint64_t()> now = {}, std::function<void(uint64_t)> advance = {});

  // A device without outputs (sounds then fail to load).
  void SetOutputCount(int n) { outputs_ = n; }

  int OutputCount() override { return outputs_; }
  int OpenVoice(const WaveFormat& format, const uint8_t* samples, size_t bytes) override;
  void CloseVoice(int voice) override;
  bool StartPlay(int voice, uint32_t flags) override;
  uint32_t PlayState(int voice) override;
  bool ResetPlay(int voice) override;
  void ReleasePlay(int voice) override;
  void Sleep(unsigned milliseconds) override;

  // For tests: voices open, plays sounding now, and plays started so far.
  int OpenVoices() const { return int(voices_.size()); }
  int Sounding();
  int PlaysStarted() const { return started_; }
  uint64_t Now() const;

 private:
  struct Voice {
    uint64_t length = 0;  // ms
    uint64_t start = 0;
    uint32_t flags = 0;
    bool sounding = false;
  };
  // Applies the end-of-play rule to a play whose time is up.
  void Update(Voice& v);

  std::function<uint64_t()> now_;
  std::function<void(uint64_t)> advance_;
  uint64_t ownClock_ = 0;
  int outputs_ = 1;
  int nextId_ = 1;
  int started_ = 0;
  std::map<int, Voice> voices_;
};
