/*
 * Builds the platform backend and the speech output from the launch options. Headless runs get a
 * backend fed by the key script, with the engine's hooks attached; other runs get the SDL backend.
 * The random seed is then chosen, and when a record file is named, a key recorder holding that
 * seed is attached to the backend before it is returned.
 */
#include "platform/BackendFactory.h"

#include "platform/SdlBackend.h"
#include "platform/SpeechDispatcher.h"

std::unique_ptr<PlatformBackend> CreateBackend(const LaunchOptions& options,
                                               const HeadlessHooks& hooks, uint32_t& outSeed,
                                               std::string& error) {
  std::unique_ptr<PlatformBackend> backend;
  if (options.headless) {
    std::unique_ptr<HeadlessBackend> headless = CreateHeadlessBackend(options.keys, error);
    if (!headless) return nullptr;
    headless->SetHooks(hooks);
    backend = std::move(headless);
  } else {
    backend = CreateSdlBackend(error);
    if (!backend) return nullptr;
  }
  // The seed comes from the options first, then from the headless script, then from the local time
  // as second times millisecond: 12 s 345 ms gives 4140.
  if (options.seed) {
    outSeed = *options.seed;
  } else if (const auto* headless = dynamic_cast<const HeadlessBackend*>(backend.get());
             headless && headless->ScriptSeed()) {
    outSeed = *headless->ScriptSeed();
  } else {
    LocalTime t = backend->GetLocalTime();
    outSeed = static_cast<uint32_t>(t.second) * static_cast<uint32_t>(t.millisecond);
  }
  if (!options.recordFile.empty()) {
    // The recorder takes the chosen seed and the backend's current ticks. If the file cannot open,
    // the whole creation fails and OpenFile fills `error`.
    auto recorder = std::make_unique<KeyRecorder>(outSeed, backend->Ticks());
    if (!recorder->OpenFile(options.recordFile, error)) return nullptr;
    backend->SetKeyRecorder(std::move(recorder));
  }
  return backend;
}

std::unique_ptr<ISpeech> CreateSpeech(bool headless, std::string& error) {
  if (headless) return std::make_unique<RecordingSpeech>();
  return OpenSpeechDispatcher(error);
}
