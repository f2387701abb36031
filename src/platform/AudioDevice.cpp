// The wave formats every audio device takes (AudioDevice.h).
#include "platform/AudioDevice.h"

bool PlayableFormat(const WaveFormat& f) {
  if (f.channels < 1 || f.channels > 8) return false;
  if (f.samplesPerSec < 1 || f.samplesPerSec > 384000) return false;
  // Integer PCM takes 8, 16 or 32 bits; format tag 3 takes only 32-bit floats.
  if (f.formatTag == 1) return f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 32;
  if (f.formatTag == 3) return f.bitsPerSample == 32;
  return false;
}

size_t FrameBytes(const WaveFormat& f) {
  if (!PlayableFormat(f)) return 0;
  return size_t(f.channels) * (f.bitsPerSample / 8);
}

uint64_t PlayLengthMs(const WaveFormat& f, size_t bytes) {
  const size_t frameBytes = FrameBytes(f);
  if (frameBytes == 0) return 0;
  const uint64_t frames = bytes / frameBytes;
  // A trailing part frame is dropped, then the length is rounded up: 100 frames at 44100 Hz gives
  // (100000 + 44099) / 44100 = 3 ms.
  return (frames * 1000 + f.samplesPerSec - 1) / f.samplesPerSec;
}
