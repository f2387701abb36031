/*
 * Models plays in time only: OpenVoice keeps a sound's length in milliseconds and ignores its
 * samples. StartPlay stamps a start time on the clock. PlayState and Sounding run Update lazily,
 * which ends a play once the clock passes start plus length. The clock comes from the injected now
 * and advance callbacks when they are set, and from ownClock_ otherwise, so Sleep and Now must use
 * the same source.
 */
#include "platform/VirtualAudio.h"

VirtualAudioDevice::VirtualAudioDevice(std::function<uint64_t()> now, std::function<void(uint64_t)> advance)
    : now_(std::move(now)), advance_(std::move(advance)) {}

uint64_t VirtualAudioDevice::Now() const { return now_ ? now_() : ownClock_; }

// A result of 0 means failure: no output, an unplayable format, or a sound longer than
// MaxPlayLengthMs. The sample pointer is never read.
int VirtualAudioDevice::OpenVoice(const WaveFormat& format, const uint8_t*, size_t bytes) {
  if (outputs_ < 1 || !PlayableFormat(format)) return 0;
  const uint64_t length = PlayLengthMs(format, bytes);
  if (length > MaxPlayLengthMs) return 0;
  const int id = nextId_++;
  if (nextId_ <= 0) nextId_ = 1;
  voices_[id].length = length;
  return id;
}

void VirtualAudioDevice::CloseVoice(int voice) { voices_.erase(voice); }

// Example: a 500 ms play started at 1000 still sounds at 1499 and ends at 1500. A looping play
// never ends here. A play already marked done is left as it is, and one without the keep flag
// returns to flags 0, which means idle.
void VirtualAudioDevice::Update(Voice& v) {
  if (!v.sounding || (v.flags & PlayLoop) || Now() < v.start + v.length) return;
  v.sounding = false;
  if (v.flags & PlayDone) return;
  if (v.flags & PlayKeep) v.flags |= PlayDone;
  else v.flags = 0;
}

// Only the loop and keep bits are kept. A restart resets the start time, so the play's full length
// runs again.
bool VirtualAudioDevice::StartPlay(int voice, uint32_t flags) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  Voice& v = it->second;
  v.flags = flags & (PlayLoop | PlayKeep);
  v.start = Now();
  v.sounding = true;
  ++started_;
  return true;
}

// The state is brought up to date on every read, because no timer ends plays by itself.
uint32_t VirtualAudioDevice::PlayState(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0;
  Update(it->second);
  return it->second.flags;
}

// A reset leaves the voice looking finished and kept, while release clears it to idle. Both stop
// any sound.
bool VirtualAudioDevice::ResetPlay(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  it->second.flags = PlayDone;
  it->second.sounding = false;
  return true;
}

void VirtualAudioDevice::ReleasePlay(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.flags = 0;
  it->second.sounding = false;
}

void VirtualAudioDevice::Sleep(unsigned milliseconds) {
  if (advance_) advance_(milliseconds);
  else ownClock_ += milliseconds;
}

// Updates every open voice first, so a play whose time ran out is not counted.
int VirtualAudioDevice::Sounding() {
  int n = 0;
  for (auto& [id, v] : voices_) {
    Update(v);
    n += v.sounding ? 1 : 0;
  }
  return n;
}
