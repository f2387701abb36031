// Reads arbitrary bytes as DFStrip.cfg and strips them as a data file: the
// configured directories stay within their bound, and stripping never adds
// text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/DataFileStrip.h"
#include "text/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  DFStripConfig config;
  ReadDFStripConfigText(config, text);
  if (config.sourceDir.size() > 511 || config.destDir.size() > 511) __builtin_trap();
  const std::string stripped = StripText(text);
  if (stripped.size() > text.size()) __builtin_trap();
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
