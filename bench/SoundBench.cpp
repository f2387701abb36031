// Sound: mixing 16 plays at once for one second of output (the time per
// iteration is the CPU time one second of audio costs), and loading a sound
// set of 200 waves, on the virtual device and with the conversion the real
// device makes for each wave.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/AudioMixer.h"
#include "platform/VirtualAudio.h"
#include "scenario/SoundSet.h"
#include "text/Output.h"

namespace {

constexpr int Rate = 44100;

void BM_Mix16PlaysOneSecond(benchmark::State& state) {
  AudioMixer mixer(Rate);
  for (int v = 0; v < 16; ++v) {
    std::vector<int16_t> samples(size_t(Rate) / 2 * 2);  // half a second, looped
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = int16_t(2000 * std::sin(0.01 * double(i) * (v + 1)));
    mixer.Start(mixer.AddVoice(std::move(samples)), PlayLoop);
  }
  std::vector<int16_t> out(2 * 1024);
  for (auto _ : state) {
    for (int done = 0; done < Rate; done += 1024) mixer.Mix(out.data(), size_t(std::min(1024, Rate - done)));
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["plays"] = mixer.Sounding();
}
BENCHMARK(BM_Mix16PlaysOneSecond)->Unit(benchmark::kMillisecond);

// 200 waves of half a second (22050 Hz, 16-bit mono) and their SSET.dat.
struct WaveDir {
  std::filesystem::path root;
  WaveDir() {
    char pattern[] = "/tmp/korva-bench-sound-XXXXXX";
    root = mkdtemp(pattern) ? pattern : "/tmp/korva-bench-sound";
    std::filesystem::create_directories(root / "DATA1");
    const uint32_t rate = 22050, bytes = rate;  // 16-bit mono: half a second
    std::string wave = "RIFF";
    auto u32 = [&wave](uint32_t v) { for (int i = 0; i < 4; ++i) wave += char((v >> (8 * i)) & 0xFF); };
    auto u16 = [&wave](uint16_t v) { for (int i = 0; i < 2; ++i) wave += char((v >> (8 * i)) & 0xFF); };
    u32(36 + bytes);
    wave += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    wave += "data";
    u32(bytes);
    for (uint32_t i = 0; i < bytes / 2; ++i) u16(uint16_t(int16_t(3000 * std::sin(0.05 * i))));
    for (int id = 1; id <= 200; ++id) {
      FILE* f = std::fopen((root / "DATA1" / (std::to_string(id) + ".wav")).c_str(), "wb");
      if (f) std::fwrite(wave.data(), 1, wave.size(), f), std::fclose(f);
    }
    FILE* f = std::fopen((root / "DATA1" / "SSET.dat").c_str(), "wb");
    if (f) std::fputs("SS: 200\nS: 1 200\n", f), std::fclose(f);
  }
  ~WaveDir() { std::filesystem::remove_all(root); }
};

// The virtual device, converting each voice's samples as the real one does.
class ConvertingDevice : public VirtualAudioDevice {
 public:
  int OpenVoice(const WaveFormat& format, const uint8_t* samples, size_t bytes) override {
    std::vector<int16_t> converted;
    if (!ConvertWaveSamples(format, samples, bytes, Rate, converted)) return 0;
    benchmark::DoNotOptimize(converted.data());
    return VirtualAudioDevice::OpenVoice(format, samples, bytes);
  }
};

template <class Device>
void LoadSet200(benchmark::State& state) {
  static WaveDir dir;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.root);
  std::string sink;
  SetOutputCapture(&sink);
  for (auto _ : state) {
    Device device;
    auto set = LoadCreateSoundSet(&device, "DATA1", "SSET.dat");
    if (!set || set->CountSounds() != 200) state.SkipWithError("the set did not load");
    benchmark::DoNotOptimize(set.get());
  }
  SetOutputCapture(nullptr);
  std::filesystem::current_path(previous);
}
void BM_LoadSoundSet200(benchmark::State& state) { LoadSet200<VirtualAudioDevice>(state); }
void BM_LoadSoundSet200Converted(benchmark::State& state) { LoadSet200<ConvertingDevice>(state); }
BENCHMARK(BM_LoadSoundSet200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSoundSet200Converted)->Unit(benchmark::kMillisecond);

}  // namespace
