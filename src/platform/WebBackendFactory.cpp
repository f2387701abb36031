// The browser build's backend choice: always the page's canvas. A key
// script, --headless and --record belong to the desktop build.
#include "platform/BackendFactory.h"

#include "platform/WebBackend.h"

std::unique_ptr<PlatformBackend> CreateBackend(const LaunchOptions& options, const HeadlessHooks&,
                                               uint32_t& outSeed, std::string& error) {
  if (options.headless || !options.recordFile.empty()) {
    error = "ERROR (CreateBackend): --headless and --record are not available in the browser";
    return nullptr;
  }
  std::unique_ptr<PlatformBackend> backend = CreateWebBackend(error);
  if (!backend) return nullptr;
  if (options.seed) {
    outSeed = *options.seed;
  } else {
    LocalTime t = backend->GetLocalTime();
    outSeed = static_cast<uint32_t>(t.second) * static_cast<uint32_t>(t.millisecond);
  }
  return backend;
}

std::unique_ptr<ISpeech> CreateSpeech(bool, std::string& error) {
  error = "no speech service in the browser";
  return nullptr;
}
