#pragma once
// CSoundObject: one loaded sound of a sound set. It keeps the whole wave
// file as read, the format from its header and a voice on the audio device
// with the samples (the file's bytes from offset 44 to its end). A play is
// "current" from Start until a wait, a release-if-done or a stop ends it;
// a play started without flags (fire and forget) is never current: the
// device drops it when it ends.
//
// Operations return true for success, as their names say.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"

// The canonical wave header: fields at fixed offsets, samples from byte 44.
inline constexpr size_t WaveHeaderSize = 44;

// Reads the header fields of a wave file's bytes; false when there are
// fewer than 44 bytes.
bool ReadWaveHeader(const uint8_t* bytes, size_t size, WaveFormat* format);

class CSoundObject {
 public:
  // `device` may be null (every device operation then fails).
  explicit CSoundObject(AudioDevice* device) : device_(device) {}
  ~CSoundObject() { Release(); }
  CSoundObject(const CSoundObject&) = delete;
  CSoundObject& operator=(const CSoundObject&) = delete;

  // Reads the whole file (an engine path) and its header. False when it
  // cannot be read or is shorter than the 44-byte header.
  bool LoadWave(const std::string& path);
  bool LoadWaveBytes(std::string bytes);
  // Opens a voice for the samples (nothing when one is open). False when the
  // system has no audio output or the device cannot play the format.
  bool OpenDevice();
  // Stops every play of the sound and closes its voice.
  void CloseDevice();
  // CloseDevice, then frees the wave data.
  void Release();

  // A new play from the beginning; keep and loop as asked. False when the
  // voice cannot be opened or the play not started.
  bool Start(bool keep, bool loop);
  // No current play: true. Otherwise checks every `step` ms, for up to
  // `total` ms, whether the play is done; when it is, the play is released
  // (true); false when the time ran out (the play stays current).
  bool WaitDone(unsigned total, unsigned step);
  // A current play that is done is released (true); otherwise false.
  bool ReleaseIfDone();
  // Stops the current play and releases it; true when there is none. False
  // when the device could not be reset.
  bool Stop();

  bool DeviceOpen() const { return voice_ != 0; }
  bool HasCurrentPlay() const { return current_; }
  const WaveFormat& Format() const { return format_; }
  size_t WaveSize() const { return wave_.size(); }

 private:
  AudioDevice* device_;
  std::vector<uint8_t> wave_;
  WaveFormat format_;
  int voice_ = 0;
  bool current_ = false;
};
