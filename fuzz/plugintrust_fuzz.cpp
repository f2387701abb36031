// Reads arbitrary bytes as the player's list of trusted plug-in libraries,
// asks about a digest and remembers one: the list never loses what it held.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTempDir.h"
#include "data/Sha256.h"
#include "platform/Files.h"
#include "play/plugins/PlugInTrust.h"
#include "text/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string store = FuzzTempDir() + "/trusted-plugins";
  FuzzWriteFile(store, data, size);
  const std::string digest = Sha256Hex(std::string(reinterpret_cast<const char*>(data), size));
  CPlugInTrust trust(store);
  trust.IsTrusted(digest);
  if (trust.Remember(digest, "DATA1/plugins/x.so")) {
    CPlugInTrust again(store);
    if (!again.IsTrusted(digest)) __builtin_trap();
    std::string text;
    if (!AReadFile(store, text) || text.size() < size) __builtin_trap();
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
