// Maps at run time: loading (from the memory buffer or from the map's
// files), the map start, group buffers, leaving and changing maps.
#include <algorithm>
#include <cstdio>

#include "platform/Files.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "play/maps/Maps.h"
#include "play/ReverseList.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "play/encounters/RandomEncounters.h"
#include "play/zoom/ZoomSaves.h"
#include "scenario/ScanText.h"
#include "text/Output.h"
#include "text/Speech.h"
#include "world/WorldPaths.h"

namespace {
// Text that starts both the saved map text from MapFileText and each group buffer file written by
// LeaveMap.
constexpr const char* FileHeader = "QUORVELLIAN914 DATA V1\n\n";

// One source of an object list. False when the file has no usable section;
// a saved section that exists but cannot be read is reported, so that a
// damaged save never passes silently for the scenario's original list.
bool ReadListFrom(const std::string& path, char kind, LoadedObjectList& out, bool isSave) {
  // A file that cannot be opened returns false, so the caller moves on to its next source.
  std::string text;
  if (!AReadFile(path, text)) {
    DebugPrintLine("LoadObjectList: Could not open file: %s", path.c_str());
    return false;
  }
  // Line-end CRs are removed before the section search, so files with CRLF endings are read the
  // same way.
  DropLineEndCRs(text);
  // A missing section returns false quietly, even from a save. The warning below is only for a
  // section that exists but fails to load.
  if (!HasObjectListSection(text, kind)) return false;
  if (LoadObjectListText(text, kind, out)) return true;
  // A scenario list that fails returns false without a warning. The caller then ends up with an
  // empty list.
  if (isSave)
    PrintLine("WARNING (LoadMap): The %c list of %s could not be read; using the next source", kind, path.c_str());
  return false;
}
}  // namespace

// Reads game.map, so it must be called after the new map has been made current. An unconfined name
// is reported and then the numbered file is used instead.
std::string ScenarioMapFile(const CGame& game) {
  std::string dir = ScenarioDirName(game.scenarioNumber);
  if (game.map && game.map->hasGameDataFile) {
    if (IsConfinedName(game.map->gameDataFile)) return dir + "\\" + game.map->gameDataFile;
    PrintLine("ERROR (LoadMap): Invalid game data file name: %s", game.map->gameDataFile.c_str());
  }
  return dir + "\\" + MapDataFileName(game.mapNumber);
}

// Any mode other than 2 becomes 1. The player is hidden in the view only when the mode actually
// changes. The function always returns 1.
int SwitchViewMode(CGame& game, int mode) {
  if (mode != 2) mode = 1;
  if (mode != game.viewMode && game.View()) game.View()->ShowPlayer(false, 0);
  game.viewMode = mode;
  if (game.control) game.control->mode = mode == 2 ? FirstPersonPlay : OverheadPlay;
  return 1;
}

int UpdateGroupBuffer(CGame& game) {
  // A pending condition-buffer request is used up here. This one map change then skips all group
  // handling, and currentGroup stays unchanged.
  if (game.arrival.condBufferRequest) {
    game.arrival.condBufferRequest = false;
    return 1;
  }
  uint16_t g = game.mapData.group;
  if (g != game.currentGroup) {
    // Leaving a nonzero group empties the whole memory buffer, not only that group's maps. The
    // group's directory is deleted only when this run created it.
    if (game.currentGroup) {
      DebugPrintLine("Deleting group buffer %d", game.currentGroup);
      game.memoryBuffer.clear();
      if (game.groupCreatedByRun) {
        std::string dir = GroupBufferDir(game.currentGroup);
        if (ADirExists(dir) && !ADeleteDir(dir)) PrintLine("ERROR (DeleteBufferDir): Could not delete %s", dir.c_str());
      }
      game.groupCreatedByRun = false;
    }
    // A file-buffered map in a new group gets a fresh, empty directory. A leftover one is deleted
    // first, so buffers never carry over between runs.
    if (game.mapData.fileBuffer && g) {
      DebugPrintLine("Deleting group buffer %d", g);
      DebugPrintLine("Creating group buffer %d", g);
      std::string dir = GroupBufferDir(g);
      AMakeDir("save");
      if (ADirExists(dir)) ADeleteDir(dir);
      if (!AMakeDir(dir)) PrintLine("ERROR (CreateBufferDir): Could not create %s", dir.c_str());
      game.groupCreatedByRun = true;
    }
    // Updated even to 0 or to a group without file buffering. Example: going from group 3 to group
    // 5 clears memory, removes directory 3 if this run made it, and creates directory 5.
    game.currentGroup = g;
  }
  DebugPrintLine("Group buffer: %d", g);
  return 1;
}

int LoadMap(CGame& game, uint16_t m) {
  // Number 0 belongs to built maps, which have no files or buffer entry.
  if (m == 0) {
    PrintLine("ERROR (LoadMap): Invalid map 0");
    return 0;
  }
  auto buffered = game.memoryBuffer.find(m);
  if (buffered != game.memoryBuffer.end()) {
    DebugPrintLine("Loading from memory buffer map %d", m);
    // The snapshot is taken out of the buffer, so the map is owned by the game again and is no
    // longer buffered.
    std::unique_ptr<MapSnapshot> snap = std::move(buffered->second);
    game.memoryBuffer.erase(buffered);
    // The view mode is switched while the old map is still current, so the old view hides the
    // player.
    SwitchViewMode(game, snap->map->viewMode == ViewModeFirstPerson ? 2 : 1);
    game.map = std::move(snap->map);
    game.mapNumber = m;
    game.mapData = std::move(snap->data);
    game.qmap = std::move(snap->qmap);
    game.overlay = std::move(snap->overlay);
    game.creatures = std::move(snap->creatures);
    game.locations = std::move(snap->locations);
    game.vehicles = std::move(snap->vehicles);
    game.items = std::move(snap->items);
    game.arrival.saveBMap = snap->saveBMap;
    game.encTable = std::move(snap->encTable);
    game.Scripts().MapRestored(*snap);
    // The player goes to the map's start, with negative coordinates raised to 0. In overhead view,
    // KeepFacing resets facing to north (0).
    game.playerX = game.map->startX < 0 ? 0 : game.map->startX;
    game.playerY = game.map->startY < 0 ? 0 : game.map->startY;
    if (game.map->startFacing != KeepFacing) game.facing = game.map->startFacing;
    else if (game.viewMode == 1) game.facing = 0;
    if (CMapView* v = game.View()) {
      v->SetMap(game.map.get());
      // Only nonzero overlay entries are redrawn. The overlay is stored row by row, so cell (x, y)
      // is at y * width + x.
      for (int y = 0; y < game.qmap->Height(); ++y)
        for (int x = 0; x < game.qmap->Width(); ++x)
          if (uint16_t t = game.overlay[size_t(y) * size_t(game.qmap->Width()) + size_t(x)]) v->SetOverlay(x, y, t);
    }
    MapStart(game);
    game.arrival.fromMemory = true;
    return 1;
  }

  DebugPrintLine("Loading map %d", m);
  std::unique_ptr<CMap> next = LoadMapObject(game.scenarioNumber, m);
  if (!next) {
    PrintLine("ERROR (LoadMap): Could not load map %d", m);
    return 0;
  }
  // Must come before ScenarioMapFile, which reads the new map's game data file name.
  SetCurrentMap(game, std::move(next), m);
  game.mapData = MapGameData();
  const std::string savePath = WorkingSaveDir(game.scenarioNumber) + "\\" + MapDataFileName(m);
  const std::string scenPath = ScenarioMapFile(game);
  // The working save's game data wins. The scenario file is read only when the save has none.
  if (!LoadMapGameData(savePath, game.scenarioNumber, game.mapData)) LoadMapGameData(scenPath, game.scenarioNumber, game.mapData);
  // Needs the new map's group from mapData, so it must follow the game data load. bufferPath below
  // uses the currentGroup it sets.
  UpdateGroupBuffer(game);

  const std::string bufferPath = GroupBufferDir(game.currentGroup) + "\\" + MapDataFileName(m);
  // Search order is group buffer file (file-buffered maps in a nonzero group only), then working
  // save, then scenario. Locations ('L') always come from the scenario, since neither saves nor
  // buffers write them.
  auto search = [&](char kind, LoadedObjectList& out) {
    if (kind != 'L') {
      if (game.mapData.fileBuffer && game.currentGroup && ReadListFrom(bufferPath, kind, out, true)) return;
      if (ReadListFrom(savePath, kind, out, true)) return;
    }
    ReadListFrom(scenPath, kind, out, false);
  };
  LoadedObjectList c, l, v, i;
  search('C', c);
  search('L', l);
  search('V', v);
  search('I', i);
  // A kind found in no source becomes an empty list, so all four lists are non-null afterwards.
  game.creatures = c.creatures ? std::move(c.creatures) : std::make_unique<CreatureList>();
  game.locations = l.locations ? std::move(l.locations) : std::make_unique<LocationList>();
  game.vehicles = v.vehicles ? std::move(v.vehicles) : std::make_unique<VehicleList>();
  game.items = i.items ? std::move(i.items) : std::make_unique<ItemList>();
  ApplyLists(game);
  if (!LoadQMapStackOrder(game)) PrintLine("WARNING: Could not load stack order");
  // A one-shot flag that only this file path consumes. A map restored from memory skips the check
  // and keeps the flag.
  if (game.arrival.securityArmed) {
    game.arrival.securityArmed = false;
    ItemListCheckSecurity(game);
  }
  // Cleared on a file load. The memory path restores the snapshot's value instead.
  game.arrival.saveBMap = false;
  if (!LoadRandomEncTable(game)) PrintLine("WARNING: Could not create random encounter table");
  // The survivors of the map's zoom fights come with the map: a faulty file
  // is reported when the game is loaded or the map entered.
  LoadZoomSurvivors(game, m);
  MapStart(game);
  game.arrival.fromMemory = false;
  return 1;
}

void SetCurrentMap(CGame& game, std::unique_ptr<CMap> next, uint16_t m) {
  // Negative start coordinates are corrected in the map object itself, so every later read sees at
  // least 0.
  SwitchViewMode(game, next->viewMode == ViewModeFirstPerson ? 2 : 1);
  if (next->startX < 0) next->startX = 0;
  if (next->startY < 0) next->startY = 0;
  game.map = std::move(next);
  game.mapNumber = m;
  if (CMapView* v = game.View()) v->SetMap(game.map.get());
  game.playerX = game.map->startX;
  game.playerY = game.map->startY;
  if (game.map->startFacing != KeepFacing) game.facing = game.map->startFacing;
  else if (game.viewMode == 1) game.facing = 0;
  // A fresh object stack and an all-zero overlay, both sized to the new map.
  game.qmap = std::make_unique<QMap>(game.map->Width(), game.map->Height());
  game.overlay.assign(size_t(game.map->Width()) * size_t(game.map->Height()), 0);
}

int EnterBuiltMap(CGame& game, std::unique_ptr<CMap> built, MapGameData data) {
  // The cells must hold two-byte elements.
  if (!built || !built->cells.HasData() || built->cells.ElementSize() != 2) {
    PrintLine("ERROR (LoadMap): Invalid map");
    return 0;
  }
  DebugPrintLine("Loading a built map");
  SetCurrentMap(game, std::move(built), 0);
  game.mapData = std::move(data);
  // With save and all buffer flags zeroed, LeaveMap neither saves nor buffers this map.
  // UpdateGroupBuffer is not called, so currentGroup stays as it was.
  game.mapData.save = 0;
  game.mapData.memoryBuffer = game.mapData.fileBuffer = game.mapData.condBuffer = 0;
  game.creatures = std::make_unique<CreatureList>();
  game.locations = std::make_unique<LocationList>();
  game.vehicles = std::make_unique<VehicleList>();
  game.items = std::make_unique<ItemList>();
  game.encTable.reset();
  game.arrival.saveBMap = false;
  MapStart(game);
  game.arrival.fromMemory = false;
  return 1;
}

void MapStart(CGame& game) {
  // The scenario's maps carry no names of their own: the ear hears the map's
  // number on every arrival.
  SpeakNote("Map " + std::to_string(game.mapNumber));
  game.Scripts().MapEntered();
  // -1 marks no target.
  game.targetX = game.targetY = -1;
  int d = game.mapData.dark;
  // Dark when the map has a dark level and there are no light points, or when the level is above 1
  // and light power is below it. Example: level 3, 5 points, power 2 gives dark. Level 1 with any
  // points gives lit.
  game.dark = d != 0 && (game.world.lightPoints <= 0 || (d > 1 && game.world.lightPower < d));
  if (CMapView* v = game.View()) v->SetDark(game.dark);
  // A negative map food rate means the scenario's default.
  game.world.foodRate = game.mapData.food >= 0 ? game.mapData.food : game.scenario.config.foodRate;
  // With wind enabled, the map's wind replaces the current wind only when either one is 0.
  // Example: current 2 and map 4 stay 2; map 0 makes it 0.
  if (game.scenario.config.wind && (game.mapData.wind == 0 || game.currentWind == 0)) game.currentWind = game.mapData.wind;
  // Slot 0 of the exit stack is overwritten with the map's exit.
  if (game.mapData.exitMap) game.world.exits.slots[0] = {game.mapData.exitMap, int16_t(game.mapData.exitX), int16_t(game.mapData.exitY)};
  game.arrival.runTriggersMark = (game.mapData.flags & MapDataDoTriggers) != 0;
  // Reset to 0 here. ChangeMap and BorderStep set their own value after the load returns, so that
  // order matters.
  game.arrival.mapLoadType = 0;
  game.arrival.mark = true;
  ArriveTogether(game);  // a party arrives on a map together
  game.mapData.flags |= MapDataInitDone;
  game.Turns().MapStarted();
}

std::string MapFileText(const CGame& game) {
  // Game data, then creatures, vehicles and items. There is no location list, matching the loader,
  // which reads locations only from the scenario.
  std::string s = FileHeader;
  s += SaveMapGameDataText(game.mapData);
  if (game.creatures) s += SaveCreatureListText(*game.creatures);
  if (game.vehicles) s += SaveVehicleListText(*game.vehicles, game.scenario.defs.items.get());
  if (game.items) s += SaveItemListText(*game.items, game.scenario.defs.items.get());
  return s;
}

int LeaveMap(CGame& game, bool autosave) {
  // Nothing to leave counts as success.
  if (!game.map) return 1;
  // The map's temporary changes to graphics, sounds and definitions go first.
  CGProcessTCRevList(game);
  bool save = true, buffer = true;
  // With a condition buffer, a pending request skips the save (unless autosave) but still buffers.
  // Without a request, only condBuffer 2 buffers. The request is not cleared here; the next
  // UpdateGroupBuffer clears it.
  if (game.mapData.condBuffer) {
    if (game.arrival.condBufferRequest) save = false;
    else buffer = game.mapData.condBuffer == 2;
  }
  if ((autosave || save) && game.mapData.save) {
    // A failed save returns before any buffering, so the map stays current.
    if (!SaveGame(game)) {
      PrintLine("ERROR: Failed to save game");
      return 0;
    }
  }
  // Without a group, neither kind of buffer is written.
  if (!buffer || !game.currentGroup) return 1;
  if (game.mapData.fileBuffer) {
    // A buffered map is one file, replaced whole by a rename. Buffers belong
    // to the run that made them (a new run deletes them before it loads),
    // so the save above never depends on them; a buffer that cannot be
    // written is removed, and the map comes back from the save instead.
    std::string path = GroupBufferDir(game.currentGroup) + "\\" + MapDataFileName(game.mapNumber);
    // The buffer file holds only the creature, vehicle and item lists; the game data is read from
    // the save or scenario.
    std::string text = FileHeader;
    text += SaveCreatureListText(*game.creatures);
    text += SaveVehicleListText(*game.vehicles, game.scenario.defs.items.get());
    text += SaveItemListText(*game.items, game.scenario.defs.items.get());
    if (!AWriteFileAtomic(path, text)) {
      PrintLine("ERROR: Failed to buffer map");
      if (AFileExists(path)) ADeleteFile(path);
    }
  }
  // Moves the map out of the game, leaving game.map null, so a map must be loaded next.
  if (game.mapData.memoryBuffer) BufferInMemory(game);
  return 1;
}

void BufferInMemory(CGame& game) {
  DebugPrintLine("Memory buffering map %d", game.mapNumber);
  auto snap = std::make_unique<MapSnapshot>();
  snap->map = std::move(game.map);
  // mapData is copied, not moved, so game.mapData and game.mapNumber still describe the map just
  // left.
  snap->data = game.mapData;
  snap->qmap = std::move(game.qmap);
  snap->overlay = std::move(game.overlay);
  snap->creatures = std::move(game.creatures);
  snap->locations = std::move(game.locations);
  snap->vehicles = std::move(game.vehicles);
  snap->items = std::move(game.items);
  snap->saveBMap = game.arrival.saveBMap;
  snap->encTable = std::move(game.encTable);
  // Scripts see the snapshot before it is stored. An earlier snapshot under the same number is
  // replaced.
  game.Scripts().MapBuffered(*snap);
  game.memoryBuffer[game.mapNumber] = std::move(snap);
}

int LoadMapOrReturn(CGame& game, uint16_t target, uint16_t from, int fromX, int fromY) {
  if (LoadMap(game, target)) return 1;
  // Falls back only to a different, nonzero map. A memory-buffered map comes back from memory
  // here. Out-of-range coordinates leave the player on that map's start.
  if (from && from != target && LoadMap(game, from)) {
    if (fromX >= 0 && fromX < game.map->Width()) game.playerX = fromX;
    if (fromY >= 0 && fromY < game.map->Height()) game.playerY = fromY;
    if (CMapView* v = game.View()) v->Move(game.playerX, game.playerY, game.facing);
    game.redrawPending = true;
  }
  // Returns 0 even when the fallback worked, so the caller stops the move.
  return 0;
}

int ChangeMap(CGame& game, uint16_t m, int x, int y, bool keepFacing) {
  // Map 0 or the current map only moves the player, with no scripts, leaving or loading.
  if (m != 0 && m != game.mapNumber) {
    // A split party moved by a script goes as one: the members who left
    // earlier come along and the leader from before the split leads again,
    // so that the map's save and the new map see the party together.
    ArriveTogether(game);
    game.RunScript(ScriptExit, game.mapData.exitScript);
    if (!LeaveMap(game, false)) return 0;
    // Armed after leaving and before loading, because LoadMap consumes it.
    if (!(game.mapData.flags & MapDataNoExitMapIsc)) game.arrival.securityArmed = true;
    // Kept across the load, since LoadMap sets the new map's start facing.
    int keptFacing = game.facing;
    if (!LoadMapOrReturn(game, m, game.mapNumber, game.playerX, game.playerY)) return 0;
    if (keepFacing) game.facing = keptFacing;
    // Set after MapStart has reset it to 0.
    game.arrival.mapLoadType = 3;
    // A position beyond the new map's edge arrives at that edge.
    if (x >= 0) game.playerX = std::min(x, game.map->Width() - 1);
    if (y >= 0) game.playerY = std::min(y, game.map->Height() - 1);
    if (CMapView* v = game.View()) v->Move(game.playerX, game.playerY, game.facing);
    game.RunScript(ScriptStart, game.mapData.startScript);
    game.redrawPending = true;
  } else {
    // Without a current map, the position is left unchanged.
    if (x >= 0 && game.map) game.playerX = std::min(x, game.map->Width() - 1);
    if (y >= 0 && game.map) game.playerY = std::min(y, game.map->Height() - 1);
    if (CMapView* v = game.View()) v->Move(game.playerX, game.playerY, game.facing);
    game.redrawPending = true;
  }
  // The player's body follows the final position and facing.
  if (game.pc) {
    game.pc->body.x = int16_t(game.playerX);
    game.pc->body.y = int16_t(game.playerY);
    game.pc->body.facing = uint8_t(game.facing);
  }
  MembersToPlayer(game);
  return 1;
}
