// Runs the zoom-map table reader over arbitrary bytes, then asks the table
// for a zoom map the way a fight does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "play/zoom/ZoomMapDefs.h"
#include "text/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto table = LoadZoomMapDefsText(text, "zoommapdef0.dat")) {
    if (int(table->entries.size()) > table->slots) __builtin_trap();
    ZoomMapQuery q;
    q.partyTerrain = 5, q.partyTile = 3;
    FindZoomMapDef(*table, q);
    q.enemyTerrainBlocksEnemy = true;
    FindZoomMapDef(*table, q);
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
