#include "play/zoom/ZoomSaves.h"

#include "platform/Files.h"
#include "platform/SaveTransaction.h"
#include "play/Game.h"
#include "text/Output.h"
#include "world/WorldPaths.h"

ZMEncList& ZoomSurvivorsOf(CGame& game, uint16_t map) {
  auto found = game.zoom.survivors.find(map);
  if (found != game.zoom.survivors.end()) return found->second;
  ZMEncList& list = game.zoom.survivors[map];
  const std::string path = WorkingSaveDir(game.scenarioNumber) + "\\" + ZMEncFileName(map);
  std::string text;
  if (!AReadFile(path, text)) {
    DebugPrintLine("Could not open %s", path.c_str());
    return list;
  }
  LoadZMEncListText(text, list);
  return list;
}

int SaveZoomSurvivors(CGame& game, SaveTransaction& save) {
  for (const auto& [map, list] : game.zoom.survivors) {
    const std::string name = ZMEncFileName(map);
    if (!save.Put(name, SaveZMEncListText(list))) {
      PrintLine("ERROR (SaveZMEncList): Could not open file: %s", save.PathOf(name).c_str());
      return 0;
    }
  }
  return 1;
}

void ForgetZoomState(CGame& game) {
  game.zoom = ZoomState();
  game.zoomEnemyCount = 0;
}
