#include "play/zoom/ZoomSaves.h"

#include "platform/Files.h"
#include "platform/SaveTransaction.h"
#include "play/Game.h"
#include "text/Output.h"
#include "world/WorldPaths.h"

void LoadZoomSurvivors(CGame& game, uint16_t map) {
  ZoomState& z = game.zoom;
  if (z.survivors.count(map) || z.noSurvivorFile.count(map)) return;
  const std::string path = WorkingSaveDir(game.scenarioNumber) + "\\" + ZMEncFileName(map);
  std::string text;
  if (!AReadFile(path, text)) {
    DebugPrintLine("Could not open %s", path.c_str());
    z.noSurvivorFile.insert(map);
    return;
  }
  // A faulty file holds no records: the next save writes the empty list.
  LoadZMEncListText(text, z.survivors[map]);
}

ZMEncList& ZoomSurvivorsOf(CGame& game, uint16_t map) {
  LoadZoomSurvivors(game, map);
  return game.zoom.survivors[map];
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
  // The current map's combat rules stay: they belong to the map, not to
  // the fights of the game.
  const bool combatRules = game.zoom.combatRules;
  game.zoom = ZoomState();
  game.zoom.combatRules = combatRules;
}
