/*
 * Plays sounds through the page's Web Audio context. The device converts samples to floats and
 * passes pointers into the wasm heap to korva_audio_open, which copies them into an AudioBuffer
 * held by voice id. Start, state and set_flags keep a per-voice flags word and a start time in
 * JavaScript. The end of a play is judged from performance.now against the buffer's length, not
 * from the source node, so a suspended context still ends plays on time.
 */
#include "platform/WebAudio.h"

#include <emscripten.h>

#include <vector>

#include "platform/WaveFloat.h"

namespace {

// clang-format off
EM_JS(int, korva_audio_available, (), {
  return (typeof AudioContext !== 'undefined' || typeof webkitAudioContext !== 'undefined') ? 1 : 0;
});

// Makes voice `id` from `channels` float arrays of `frames` samples at `rate`.
EM_JS(int, korva_audio_open, (int id, const float* const* channels, int count, int frames, int rate), {
  try {
    // The array of channel pointers is read as 32-bit words, and each pointer is shifted right by
    // 2 to turn a byte address into an index into HEAPF32. The buffer gets at least one frame,
    // because createBuffer takes no zero length. The length in ms is frames * 1000 / rate, so
    // 22050 frames at 22050 Hz last 1000 ms. Any exception makes the open fail with 0.
    var a = Module.korvaAudio();
    var buffer = a.ctx.createBuffer(count, Math.max(frames, 1), rate);
    for (var c = 0; c < count; c++) {
      var p = HEAPU32[(channels >> 2) + c] >> 2;
      buffer.copyToChannel(HEAPF32.subarray(p, p + frames), c);
    }
    a.voices[id] = { buffer: buffer, frames: frames, length: frames * 1000 / rate, source: null,
                     flags: 0, started: 0 };
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, korva_audio_stop, (int id, int close), {
  var a = Module.korvaAudio(), v = a.voices[id];
  if (!v) return;
  if (v.source) { try { v.source.stop(); } catch (e) {} v.source = null; }
  if (close) delete a.voices[id];
});

// Any older source is stopped, so a voice never sounds twice. The start time is set even when
// there are no frames, so an empty play still runs its zero length by the clock.
EM_JS(int, korva_audio_start, (int id, int flags), {
  var a = Module.korvaAudio(), v = a.voices[id];
  if (!v) return 0;
  if (v.source) { try { v.source.stop(); } catch (e) {} }
  v.source = null;
  v.flags = flags;
  v.started = performance.now();
  if (v.frames > 0) {
    var s = a.ctx.createBufferSource();
    s.buffer = v.buffer;
    s.loop = (flags & 1) != 0;
    s.connect(a.ctx.destination);
    s.start();
    v.source = s;
  }
  return 1;
});

// The play's flags after the end-of-play rule (AudioDevice.h).
EM_JS(int, korva_audio_state, (int id), {
  var a = Module.korvaAudio(), v = a.voices[id];
  if (!v) return 0;
  if ((v.flags & 4) || (v.flags & 1) || v.flags === 0 && !v.source) return v.flags;
  if (performance.now() - v.started < v.length) return v.flags;
  if (v.flags & 2) v.flags = 4;  // kept: done, stays until released
  else v.flags = 0;              // dropped: the voice is idle again
  v.source = null;
  return v.flags;
});

// Stops the sound and writes the flags directly. ResetPlay and ReleasePlay both use it, without
// any end-of-play rule.
EM_JS(int, korva_audio_set_flags, (int id, int flags), {
  var a = Module.korvaAudio(), v = a.voices[id];
  if (!v) return 0;
  if (v.source) { try { v.source.stop(); } catch (e) {} v.source = null; }
  v.flags = flags;
  return 1;
});
// clang-format on

class WebAudioDevice : public AudioDevice {
 public:
  int OutputCount() override { return korva_audio_available(); }

  // The float arrays must outlive the call, because JavaScript copies from their heap addresses
  // during korva_audio_open. The id is taken before the open and is not reused if the open fails.
  int OpenVoice(const WaveFormat& format, const uint8_t* samples, size_t bytes) override {
    if (!korva_audio_available()) return 0;
    std::vector<std::vector<float>> channels;
    if (!WaveSamplesToFloat(format, samples, bytes, channels)) return 0;
    std::vector<const float*> pointers;
    for (const auto& c : channels) pointers.push_back(c.data());
    const int id = nextId_++;
    const int frames = channels.empty() ? 0 : static_cast<int>(channels[0].size());
    if (!korva_audio_open(id, pointers.data(), static_cast<int>(pointers.size()), frames,
                          static_cast<int>(format.samplesPerSec)))
      return 0;
    return id;
  }

  void CloseVoice(int voice) override { korva_audio_stop(voice, 1); }
  bool StartPlay(int voice, uint32_t flags) override {
    return korva_audio_start(voice, static_cast<int>(flags & (PlayLoop | PlayKeep))) != 0;
  }
  uint32_t PlayState(int voice) override { return static_cast<uint32_t>(korva_audio_state(voice)); }
  bool ResetPlay(int voice) override { return korva_audio_set_flags(voice, PlayDone) != 0; }
  void ReleasePlay(int voice) override { korva_audio_set_flags(voice, 0); }
  // Under Asyncify this sleep hands control back to the browser, so key events and audio go on
  // while the engine waits.
  void Sleep(unsigned milliseconds) override { emscripten_sleep(milliseconds); }

 private:
  int nextId_ = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateWebAudioDevice() { return std::make_unique<WebAudioDevice>(); }
