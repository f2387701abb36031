/*
 * Plays sound through SDL2's default output. Each voice's samples are converted to 44100 Hz once,
 * when the voice is opened, and kept in AudioMixer. SDL's audio thread pulls mixed frames through
 * Callback, while the game's thread adds, starts, queries and removes voices. Every mixer call
 * from the game's thread runs under Lock, so it never overlaps a callback. The device opens on the
 * first OpenVoice or OutputCount, and calls made before that return 0 or false.
 */
#include "platform/SdlAudio.h"

#include <SDL.h>

#include "platform/AudioMixer.h"

namespace {

constexpr int OutputRate = 44100;

class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice() : mixer_(OutputRate) {}
  // The device is closed before the destructor body ends, so no callback can reach mixer_ after it
  // is destroyed.
  ~SdlAudioDevice() override {
    if (device_) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int OutputCount() override {
    if (!Start()) return 0;
    const int n = SDL_GetNumAudioDevices(0);
    return n < 0 ? 1 : n;  // -1: the list is unknown, but the default output opened
  }

  int OpenVoice(const WaveFormat& format, const uint8_t* samples, size_t bytes) override {
    if (!Start()) return 0;
    std::vector<int16_t> converted;
    // The conversion runs before the lock is taken, so the audio thread is not held up while a
    // long sample is resampled.
    if (!ConvertWaveSamples(format, samples, bytes, OutputRate, converted)) return 0;
    Lock lock(device_);
    return mixer_.AddVoice(std::move(converted));
  }

  void CloseVoice(int voice) override {
    if (!device_) return;
    Lock lock(device_);
    mixer_.RemoveVoice(voice);
  }

  bool StartPlay(int voice, uint32_t flags) override {
    if (!device_) return false;
    Lock lock(device_);
    return mixer_.Start(voice, flags);
  }

  uint32_t PlayState(int voice) override {
    if (!device_) return 0;
    Lock lock(device_);
    return mixer_.State(voice);
  }

  bool ResetPlay(int voice) override {
    if (!device_) return false;
    Lock lock(device_);
    return mixer_.Reset(voice);
  }

  void ReleasePlay(int voice) override {
    if (!device_) return;
    Lock lock(device_);
    mixer_.Release(voice);
  }

  void Sleep(unsigned milliseconds) override { SDL_Delay(milliseconds); }

 private:
  struct Lock {
    explicit Lock(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
    ~Lock() { SDL_UnlockAudioDevice(device); }
    SDL_AudioDeviceID device;
  };

  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // len is in bytes and each stereo frame is two 16-bit samples, so 4096 bytes become 1024
    // frames.
    self->mixer_.Mix(reinterpret_cast<int16_t*>(stream), size_t(len) / (2 * sizeof(int16_t)));
  }

  // Opens the default output once; false (for good) when there is none.
  bool Start() {
    if (device_) return true;
    if (failed_) return false;
    // started_ records that the subsystem was initialized, so the destructor quits it even when
    // opening the device fails.
    if (!started_) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failed_ = true;
        return false;
      }
      started_ = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = OutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = this;
    // With no allowed changes, SDL converts to the requested format itself, so the mixer can
    // always write signed 16-bit stereo at OutputRate and have is not consulted.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
      failed_ = true;
      return false;
    }
    // The device opens paused; unpausing it starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  AudioMixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool started_ = false;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }
