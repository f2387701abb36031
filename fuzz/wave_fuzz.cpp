// Reads arbitrary bytes as a wave file: the header fields, a voice on the
// virtual device (refused beyond its length cap), and (for sounds of up to
// ten seconds) the conversion the real device makes and a mix of the result.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/AudioMixer.h"
#include "platform/SoundObject.h"
#include "platform/VirtualAudio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VirtualAudioDevice device;
  CSoundObject sound(&device);
  if (!sound.LoadWaveBytes(std::string(reinterpret_cast<const char*>(data), size))) {
    if (size >= WaveHeaderSize) __builtin_trap();
    return 0;
  }
  const WaveFormat& f = sound.Format();
  const size_t samples = size - WaveHeaderSize;
  // A voice opens for a playable format within the device's length cap (a
  // few samples per second make a short file play for longer than that).
  const bool opens = PlayableFormat(f) && PlayLengthMs(f, samples) <= MaxPlayLengthMs;
  if (sound.OpenDevice() != opens) __builtin_trap();
  if (sound.Start(true, false)) sound.WaitDone(60000, 100);
  if (PlayableFormat(f) && PlayLengthMs(f, samples) <= 10000) {
    std::vector<int16_t> converted;
    if (ConvertWaveSamples(f, data + WaveHeaderSize, samples, 44100, converted)) {
      AudioMixer mixer(44100);
      const int voice = mixer.AddVoice(std::move(converted));
      mixer.Start(voice, PlayKeep);
      int16_t out[2 * 512];
      for (int i = 0; i < 4; ++i) mixer.Mix(out, 512);
    }
  }
  return 0;
}
