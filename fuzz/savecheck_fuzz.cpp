// Runs the readers that guard a save before it is loaded over arbitrary
// bytes: the manifest (a manifest that reads must write back to a text that
// reads again to the same text) and the rules of every kind of save file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/SaveTransaction.h"
#include "world/SaveChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  SaveManifest m;
  std::string error;
  if (ParseSaveManifest(text, m, &error)) {
    const std::string once = SaveManifestText(m);
    SaveManifest again;
    if (!ParseSaveManifest(once, again, &error) || SaveManifestText(again) != once) std::abort();
  }
  std::vector<SaveFileError> errors;
  for (const char* name : {"save.dat", "version.dat", "party.dat", "pc.dat", "pc2.dat", "map1.dat", "trigsave1.dat",
                           "qmstack1.dat"}) {
    errors.clear();
    const bool ok = CheckSaveFileText(name, name, text, errors);
    if (ok != errors.empty() || errors.size() > 5) std::abort();
  }
  return 0;
}
