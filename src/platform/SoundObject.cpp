/*
 * Loads a wave file whole and plays it through an AudioDevice voice. The header's format fields
 * are read from fixed offsets; the samples handed to OpenVoice are the bytes after offset 44.
 * Start opens the voice lazily. current_ marks a play that was started with keep or loop flags;
 * WaitDone, ReleaseIfDone or Stop release it through the device.
 */
#include "platform/SoundObject.h"

#include "platform/Files.h"

namespace {
// Little-endian reads: bytes 44 AC 00 00 give 44100.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
}  // namespace

bool ReadWaveHeader(const uint8_t* b, size_t size, WaveFormat* f) {
  if (!b || size < WaveHeaderSize) return false;
  f->formatTag = U16(b + 20);
  f->channels = U16(b + 22);
  f->samplesPerSec = U32(b + 24);
  f->avgBytesPerSec = U32(b + 28);
  f->blockAlign = U16(b + 32);
  f->bitsPerSample = U16(b + 34);
  return true;
}

bool CSoundObject::LoadWave(const std::string& path) {
  std::string bytes;
  if (!AReadFile(path, bytes)) return false;
  return LoadWaveBytes(std::move(bytes));
}

bool CSoundObject::LoadWaveBytes(std::string bytes) {
  WaveFormat format;
  // The header is parsed before Release, so a failed load leaves the previously loaded sound in
  // place.
  if (!ReadWaveHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &format)) return false;
  Release();
  wave_.assign(bytes.begin(), bytes.end());
  format_ = format;
  return true;
}

bool CSoundObject::OpenDevice() {
  if (voice_) return true;
  if (!device_ || wave_.size() < WaveHeaderSize || device_->OutputCount() < 1) return false;
  voice_ = device_->OpenVoice(format_, wave_.data() + WaveHeaderSize, wave_.size() - WaveHeaderSize);
  return voice_ != 0;
}

void CSoundObject::CloseDevice() {
  if (voice_ && device_) device_->CloseVoice(voice_);
  voice_ = 0;
  current_ = false;
}

void CSoundObject::Release() {
  CloseDevice();
  wave_.clear();
  wave_.shrink_to_fit();
}

bool CSoundObject::Start(bool keep, bool loop) {
  if (!OpenDevice()) return false;
  const uint32_t flags = (keep ? uint32_t(PlayKeep) : 0u) | (loop ? uint32_t(PlayLoop) : 0u);
  if (!device_->StartPlay(voice_, flags)) return false;
  // A play with neither flag is left to the device and never becomes current.
  current_ = flags != 0;
  return true;
}

bool CSoundObject::WaitDone(unsigned total, unsigned step) {
  if (!current_) return true;
  // waited counts sleeps of step ms: with total 100 and step 30, the checks fall at 0, 30, 60, 90
  // and 120 ms before returning false. A step of 0 checks only once.
  for (unsigned waited = 0;; waited += step) {
    if (device_->PlayState(voice_) & PlayDone) {
      device_->ReleasePlay(voice_);
      current_ = false;
      return true;
    }
    if (waited >= total || step == 0) return false;
    device_->Sleep(step);
  }
}

bool CSoundObject::ReleaseIfDone() {
  if (!current_ || !(device_->PlayState(voice_) & PlayDone)) return false;
  device_->ReleasePlay(voice_);
  current_ = false;
  return true;
}

bool CSoundObject::Stop() {
  if (!current_) return true;
  // If the reset fails, the play stays current and is not released.
  if (!device_->ResetPlay(voice_)) return false;
  device_->ReleasePlay(voice_);
  current_ = false;
  return true;
}
