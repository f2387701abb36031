// Sample conversion and the mixer of the real audio device.
#include "platform/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

bool ConvertWaveSamples(const WaveFormat& f, const uint8_t* samples, size_t bytes, int rate,
                        std::vector<int16_t>& out) {
  out.clear();
  const size_t frameBytes = FrameBytes(f);
  if (frameBytes == 0 || rate < 1 || PlayLengthMs(f, bytes) > MaxPlayLengthMs) return false;
  // The byte count is trimmed to whole frames. SDL converts in place, so the buffer is usable ×
  // len_mult bytes long, and the guard keeps cvt.len within an int.
  const size_t usable = bytes / frameBytes * frameBytes;
  if (usable == 0) return true;  // a sound without samples plays silence
  // Float samples use tag 3; integer PCM is picked by width, with 8-bit samples unsigned.
  SDL_AudioFormat from = f.formatTag == 3 ? AUDIO_F32LSB
                         : f.bitsPerSample == 8  ? AUDIO_U8
                         : f.bitsPerSample == 16 ? AUDIO_S16LSB
                                                 : AUDIO_S32LSB;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, from, Uint8(f.channels), int(f.samplesPerSec), AUDIO_S16SYS, 2, rate) < 0)
    return false;
  const size_t mult = size_t(cvt.len_mult > 0 ? cvt.len_mult : 1);
  if (usable > size_t(INT32_MAX) / mult) return false;
  std::vector<uint8_t> buffer(usable * mult);
  std::copy(samples, samples + usable, buffer.begin());
  cvt.len = int(usable);
  cvt.buf = buffer.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  // When no conversion is needed, the copied bytes are already the output.
  const size_t bytesOut = std::min(buffer.size(), cvt.needed ? size_t(std::max(0, cvt.len_cvt)) : usable);
  // The output is cut to whole stereo frames: 10 bytes give 2 frames, which is 4 values.
  out.resize(bytesOut / (2 * sizeof(int16_t)) * 2);
  if (!out.empty()) std::memcpy(out.data(), buffer.data(), out.size() * sizeof(int16_t));
  return true;
}

int AudioMixer::AddVoice(std::vector<int16_t> samples) {
  const int id = nextId_++;
  // IDs start at 1 and never go to 0 or below, since OpenVoice gives 0 for failure.
  if (nextId_ <= 0) nextId_ = 1;
  Voice& v = voices_[id];
  v.samples = std::move(samples);
  return id;
}

void AudioMixer::RemoveVoice(int voice) { voices_.erase(voice); }

bool AudioMixer::Start(int voice, uint32_t flags) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  Voice& v = it->second;
  v.position = 0;
  // Only loop and keep are taken, so a done flag from an earlier play is cleared and the play
  // starts again at frame 0.
  v.flags = flags & (PlayLoop | PlayKeep);
  v.sounding = true;
  return true;
}

uint32_t AudioMixer::State(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0 : it->second.flags;
}

bool AudioMixer::Reset(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  // The voice is stopped and marked done, so Mix skips it and State reports PlayDone.
  it->second.flags = PlayDone;
  it->second.sounding = false;
  return true;
}

void AudioMixer::Release(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Flags 0 make State report the voice as idle.
  it->second.flags = 0;
  it->second.sounding = false;
}

int AudioMixer::Sounding() const {
  int n = 0;
  for (const auto& [id, v] : voices_) n += v.sounding ? 1 : 0;
  return n;
}

void AudioMixer::Mix(int16_t* out, size_t frames) {
  const size_t values = frames * 2;
  // Sums are kept in 32 bits so overlapping voices do not wrap before the clamp. The inner loop
  // lets a looping voice wrap inside one buffer: with 100 frames at position 90 and 256 frames
  // asked, it copies 10, 100, 100 and then 46 frames, ending at position 46.
  if (sum_.size() < values) sum_.resize(values);
  std::fill(sum_.begin(), sum_.begin() + std::ptrdiff_t(values), 0);
  for (auto& [id, v] : voices_) {
    size_t at = 0;  // output frame
    while (v.sounding && at < frames) {
      const size_t total = v.samples.size() / 2;
      const size_t n = std::min(frames - at, total - std::min(total, v.position));
      const int16_t* src = v.samples.data() + v.position * 2;
      int32_t* dst = sum_.data() + at * 2;
      for (size_t i = 0; i < n * 2; ++i) dst[i] += src[i];
      v.position += n;
      at += n;
      if (v.position < total) break;
      // The samples ran out: the end-of-play rule.
      if (v.flags & PlayLoop) {
        v.position = 0;
        // Looping over zero samples would never fill the buffer, so such a play stops.
        if (total == 0) v.sounding = false;  // nothing to loop over
      } else if (v.flags & PlayDone) {
        v.sounding = false;
      } else if (v.flags & PlayKeep) {
        v.flags |= PlayDone;
        v.sounding = false;
      } else {
        v.flags = 0;
        v.sounding = false;
      }
    }
  }
  // The sum is clamped to the 16-bit range rather than wrapping.
  for (size_t i = 0; i < values; ++i) out[i] = int16_t(std::clamp<int32_t>(sum_[i], -32768, 32767));
}
