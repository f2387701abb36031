// Runs the sound-set reader over arbitrary bytes as SSET.dat (with waves 1
// to 3 present, 3 shorter than a header), on a virtual audio device; a set
// that loads is played in every mode, has IDs deleted and is freed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTempDir.h"
#include "platform/VirtualAudio.h"
#include "scenario/SoundSet.h"
#include "text/Output.h"

namespace {
std::string Wave(uint32_t rate, size_t bytes) {
  std::string w(44, '\0');
  w.replace(0, 4, "RIFF");
  w[20] = 1, w[22] = 1, w[32] = 1, w[34] = 8;
  for (int i = 0; i < 4; ++i) w[size_t(24 + i)] = char((rate >> (8 * i)) & 0xFF);
  return w + std::string(bytes, char(0x80));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    const std::string& dir = FuzzTempDir();
    if (chdir(dir.c_str()) != 0 || system("mkdir -p DATA1") != 0) return false;
    const std::string waves[3] = {Wave(8000, 800), Wave(0, 10), Wave(8000, 0).substr(0, 30)};
    for (int i = 0; i < 3; ++i)
      FuzzWriteFile("DATA1/" + std::to_string(i + 1) + ".wav", reinterpret_cast<const uint8_t*>(waves[i].data()),
                    waves[i].size());
    return true;
  }();
  if (!ready) return 0;
  static std::string sink;
  SetOutputCapture(&sink);
  VirtualAudioDevice device;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<CSoundSet> set = LoadCreateSoundSetText(&device, "DATA1", text, "DATA1\\SSET.dat");
  if (set) {
    if (set->CountSounds() > device.OpenVoices()) __builtin_trap();
    for (int i = 0; i < set->Capacity() && i < 64; ++i) {
      const uint16_t id = set->GetIdAt(i);
      for (int mode = 0; mode <= 8; ++mode) PlaySoundID(set.get(), id, mode);
      if (i % 2) DeleteSoundID(set.get(), id);
    }
    for (int i = 0; i < set->Capacity(); ++i)
      if (set->GetAt(i) && set->GetIdAt(i) == 0) __builtin_trap();
    set.reset();
  }
  if (device.OpenVoices() != 0) __builtin_trap();  // every sound was released
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
