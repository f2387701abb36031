// Maps at run time: loading (from the memory buffer or from the map's
// files), the map start, group buffers, leaving and changing maps.
#include <algorithm>
#include <cstdio>

#include "platform/Files.h"
#include "play/Game.h"
#include "play/ReverseList.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "play/encounters/RandomEncounters.h"
#include "play/zoom/ZoomSaves.h"
#include "scenario/ScanText.h"
#include "text/Output.h"
#include "world/WorldPaths.h"

namespace {
// Written at the head of every map file text, both in MapFileText and in group buffer files.
constexpr const char* FileHeader = "QUORVELLIAN914 DATA V1\n\n";

// One source of an object list. False when the file has no usable section;
// a saved section that exists but cannot be read is reported, so that a
// damaged save never passes silently for the scenario's original list.
bool ReadListFrom(const std::string& path, char kind, LoadedObjectList& out, bool isSave) {
  std::string text;
  // A missing or unreadable file counts as having no section and is noted only in the debug
  // output.
  if (!AReadFile(path, text)) {
    DebugPrintLine("LoadObjectList: Could not open file: %s", path.c_str());
    return false;
  }
  // Carriage returns are removed before the section scan, so CRLF files read like LF ones.
  DropLineEndCRs(text);
  if (!HasObjectListSection(text, kind)) return false;
  if (LoadObjectListText(text, kind, out)) return true;
  // A bad section in the scenario's own file fails without a warning; only save and buffer sources
  // are reported.
  if (isSave)
    PrintLine("WARNING (LoadMap): The %c list of %s could not be read; using the next source", kind, path.c_str());
  return false;
}
}  // namespace

std::string CGame::ScenarioMapFile() const {
  std::string dir = ScenarioDirName(scenarioNumber);
  // The map's own game data file is used when it names one and the name passes IsConfinedName; an
  // invalid name is reported and the default file for mapNumber is used instead.
  if (map && map->hasGameDataFile) {
    if (IsConfinedName(map->gameDataFile)) return dir + "\\" + map->gameDataFile;
    PrintLine("ERROR (LoadMap): Invalid game data file name: %s", map->gameDataFile.c_str());
  }
  return dir + "\\" + MapDataFileName(mapNumber);
}

int CGame::SwitchViewMode(int mode) {
  // Any mode other than 2 means overhead (1).
  if (mode != 2) mode = 1;
  // The player is hidden on the old view only when the mode really changes, before viewMode points
  // to the new one.
  if (mode != viewMode && View()) View()->ShowPlayer(false, 0);
  viewMode = mode;
  if (control) control->mode = mode == 2 ? FirstPersonPlay : OverheadPlay;
  return 1;
}

int CGame::UpdateGroupBuffer() {
  // A pending conditional-buffer request skips exactly one update and is consumed by it.
  if (condBufferRequest) {
    condBufferRequest = false;
    return 1;
  }
  uint16_t g = mapData.group;
  // On a change of group, such as 3 to 5, the old group's buffers go and a fresh directory is made
  // for the new one when the map uses file buffering.
  if (g != currentGroup) {
    if (currentGroup) {
      DebugPrintLine("Deleting group buffer %d", currentGroup);
      // This drops every map held in memory, not only those of the old group.
      memoryBuffer.clear();
      // The old group's directory is deleted only if this run created it.
      if (groupCreatedByRun) {
        std::string dir = GroupBufferDir(currentGroup);
        if (ADirExists(dir) && !ADeleteDir(dir)) PrintLine("ERROR (DeleteBufferDir): Could not delete %s", dir.c_str());
      }
      groupCreatedByRun = false;
    }
    if (mapData.fileBuffer && g) {
      DebugPrintLine("Deleting group buffer %d", g);
      DebugPrintLine("Creating group buffer %d", g);
      std::string dir = GroupBufferDir(g);
      AMakeDir("save");
      // An existing directory is deleted first, so buffer files from an earlier run are never
      // loaded.
      if (ADirExists(dir)) ADeleteDir(dir);
      if (!AMakeDir(dir)) PrintLine("ERROR (CreateBufferDir): Could not create %s", dir.c_str());
      groupCreatedByRun = true;
    }
    currentGroup = g;
  }
  DebugPrintLine("Group buffer: %d", g);
  return 1;
}

int CGame::LoadMap(uint16_t m) {
  if (m == 0) {
    PrintLine("ERROR (LoadMap): Invalid map 0");
    return 0;
  }
  auto buffered = memoryBuffer.find(m);
  if (buffered != memoryBuffer.end()) {
    DebugPrintLine("Loading from memory buffer map %d", m);
    // The snapshot is taken out of the buffer, so each buffered map is restored only once.
    std::unique_ptr<MapSnapshot> snap = std::move(buffered->second);
    memoryBuffer.erase(buffered);
    SwitchViewMode(snap->map->viewMode == ViewModeFirstPerson ? 2 : 1);
    map = std::move(snap->map);
    mapNumber = m;
    mapData = std::move(snap->data);
    qmap = std::move(snap->qmap);
    overlay = std::move(snap->overlay);
    creatures = std::move(snap->creatures);
    locations = std::move(snap->locations);
    vehicles = std::move(snap->vehicles);
    items = std::move(snap->items);
    saveBMap = snap->saveBMap;
    encTable = std::move(snap->encTable);
    Scripts().MapRestored(*snap);
    // Negative start positions arrive at 0, as SetCurrentMap does for loaded maps.
    playerX = map->startX < 0 ? 0 : map->startX;
    playerY = map->startY < 0 ? 0 : map->startY;
    // KeepFacing keeps the old facing in first person; in overhead mode it resets facing to 0.
    if (map->startFacing != KeepFacing) facing = map->startFacing;
    else if (viewMode == 1) facing = 0;
    if (CMapView* v = View()) {
      v->SetMap(map.get());
      // The overlay is row-major with the qmap's width, index y * width + x; only nonzero entries
      // are replayed into the view.
      for (int y = 0; y < qmap->Height(); ++y)
        for (int x = 0; x < qmap->Width(); ++x)
          if (uint16_t t = overlay[size_t(y) * size_t(qmap->Width()) + size_t(x)]) v->SetOverlay(x, y, t);
    }
    MapStart();
    // The flag is set after MapStart, so MapStart still sees the value from the previous map.
    fromMemory = true;
    return 1;
  }

  DebugPrintLine("Loading map %d", m);
  std::unique_ptr<CMap> next = LoadMapObject(scenarioNumber, m);
  if (!next) {
    PrintLine("ERROR (LoadMap): Could not load map %d", m);
    return 0;
  }
  SetCurrentMap(std::move(next), m);
  mapData = MapGameData();
  const std::string savePath = WorkingSaveDir(scenarioNumber) + "\\" + MapDataFileName(m);
  const std::string scenPath = ScenarioMapFile();
  // The save's game data wins; the scenario's file is read only when the save has none.
  if (!LoadMapGameData(savePath, scenarioNumber, mapData)) LoadMapGameData(scenPath, scenarioNumber, mapData);
  // The group buffer is updated before bufferPath is built, so the lists are searched in the new
  // group's directory.
  UpdateGroupBuffer();

  const std::string bufferPath = GroupBufferDir(currentGroup) + "\\" + MapDataFileName(m);
  // Search order: group buffer file (only with file buffering and a group), then save, then
  // scenario; location lists ('L') are always read from the scenario.
  auto search = [&](char kind, LoadedObjectList& out) {
    if (kind != 'L') {
      if (mapData.fileBuffer && currentGroup && ReadListFrom(bufferPath, kind, out, true)) return;
      if (ReadListFrom(savePath, kind, out, true)) return;
    }
    ReadListFrom(scenPath, kind, out, false);
  };
  LoadedObjectList c, l, v, i;
  search('C', c);
  search('L', l);
  search('V', v);
  search('I', i);
  // A list with no source becomes an empty one, so these pointers are never null after a file
  // load.
  creatures = c.creatures ? std::move(c.creatures) : std::make_unique<CreatureList>();
  locations = l.locations ? std::move(l.locations) : std::make_unique<LocationList>();
  vehicles = v.vehicles ? std::move(v.vehicles) : std::make_unique<VehicleList>();
  items = i.items ? std::move(i.items) : std::make_unique<ItemList>();
  ApplyLists();
  if (!LoadQMapStackOrder()) PrintLine("WARNING: Could not load stack order");
  // Armed by ChangeMap; the security check runs once, after the new lists are in place.
  if (securityArmed) {
    securityArmed = false;
    ItemListCheckSecurity();
  }
  saveBMap = false;
  if (!LoadRandomEncTable(*this)) PrintLine("WARNING: Could not create random encounter table");
  // The survivors of the map's zoom fights come with the map: a faulty file
  // is reported when the game is loaded or the map entered.
  LoadZoomSurvivors(*this, m);
  MapStart();
  fromMemory = false;
  return 1;
}

void CGame::SetCurrentMap(std::unique_ptr<CMap> next, uint16_t m) {
  // The view mode is switched first, so the map is handed to the view of its own mode.
  SwitchViewMode(next->viewMode == ViewModeFirstPerson ? 2 : 1);
  // Negative start positions are clamped on the map object itself, before the player is placed.
  if (next->startX < 0) next->startX = 0;
  if (next->startY < 0) next->startY = 0;
  map = std::move(next);
  mapNumber = m;
  if (CMapView* v = View()) v->SetMap(map.get());
  playerX = map->startX;
  playerY = map->startY;
  if (map->startFacing != KeepFacing) facing = map->startFacing;
  else if (viewMode == 1) facing = 0;
  // The stack map and overlay are made fresh at the map's size, the overlay all zeros with one
  // entry per cell.
  qmap = std::make_unique<QMap>(map->Width(), map->Height());
  overlay.assign(size_t(map->Width()) * size_t(map->Height()), 0);
}

int CGame::EnterBuiltMap(std::unique_ptr<CMap> built, MapGameData data) {
  // Only a map with cell data of 2-byte elements is accepted.
  if (!built || !built->cells.HasData() || built->cells.ElementSize() != 2) {
    PrintLine("ERROR (LoadMap): Invalid map");
    return 0;
  }
  DebugPrintLine("Loading a built map");
  SetCurrentMap(std::move(built), 0);
  mapData = std::move(data);
  // Saving and every kind of buffering are switched off, so a built map (number 0) is never
  // written out or buffered.
  mapData.save = 0;
  mapData.memoryBuffer = mapData.fileBuffer = mapData.condBuffer = 0;
  creatures = std::make_unique<CreatureList>();
  locations = std::make_unique<LocationList>();
  vehicles = std::make_unique<VehicleList>();
  items = std::make_unique<ItemList>();
  encTable.reset();
  saveBMap = false;
  MapStart();
  fromMemory = false;
  return 1;
}

void CGame::MapStart() {
  // The scripts hear of the map before the rest of the start runs.
  Scripts().MapEntered();
  targetX = targetY = -1;
  int d = mapData.dark;
  // Dark 0 is never dark; dark 1 needs no light points; above 1 a weaker light also fails. For
  // example, dark 3 with 5 light points and light power 2 is dark.
  dark = d != 0 && (world.lightPoints <= 0 || (d > 1 && world.lightPower < d));
  if (CMapView* v = View()) v->SetDark(dark);
  // A negative map food rate means the scenario's rate.
  world.foodRate = mapData.food >= 0 ? mapData.food : scenario.config.foodRate;
  // With wind on, a map wind of 0 calms it and a nonzero one is taken only while the current wind
  // is 0, so a running wind carries over between windy maps.
  if (scenario.config.wind && (mapData.wind == 0 || currentWind == 0)) currentWind = mapData.wind;
  // A map with an exit map sets slot 0 of the exit stack to it.
  if (mapData.exitMap) world.exits.slots[0] = {mapData.exitMap, int16_t(mapData.exitX), int16_t(mapData.exitY)};
  runTriggersMark = (mapData.flags & MapDataDoTriggers) != 0;
  mapLoadType = 0;
  arrivalMark = true;
  ArriveTogether(*this);  // a party arrives on a map together
  // The init-done flag is set before the turn cycle hears of the map.
  mapData.flags |= MapDataInitDone;
  Turns().MapStarted();
}

std::string CGame::MapFileText() const {
  // The text holds the header, the map's game data and the creature, vehicle and item lists;
  // locations are not written.
  std::string s = FileHeader;
  s += SaveMapGameDataText(mapData);
  if (creatures) s += SaveCreatureListText(*creatures);
  if (vehicles) s += SaveVehicleListText(*vehicles, scenario.defs.items.get());
  if (items) s += SaveItemListText(*items, scenario.defs.items.get());
  return s;
}

int CGame::LeaveMap(bool autosave) {
  // With no current map there is nothing to leave, and the call succeeds.
  if (!map) return 1;
  // The map's temporary changes to graphics, sounds and definitions go first.
  CGProcessTCRevList(*this);
  bool save = true, buffer = true;
  // For a conditional buffer, a pending request skips the save but keeps buffering; without a
  // request the save stays on and buffering happens only for condBuffer 2.
  if (mapData.condBuffer) {
    if (condBufferRequest) save = false;
    else buffer = mapData.condBuffer == 2;
  }
  // An autosave saves even when the request skipped it, but only on a map whose save flag is set.
  if ((autosave || save) && mapData.save) {
    if (!SaveGame()) {
      PrintLine("ERROR: Failed to save game");
      return 0;
    }
  }
  // Without a group there is nowhere to buffer, so the map is only saved.
  if (!buffer || !currentGroup) return 1;
  if (mapData.fileBuffer) {
    // A buffered map is one file, replaced whole by a rename. Buffers belong
    // to the run that made them (a new run deletes them before it loads),
    // so the save above never depends on them; a buffer that cannot be
    // written is removed, and the map comes back from the save instead.
    std::string path = GroupBufferDir(currentGroup) + "\\" + MapDataFileName(mapNumber);
    // The buffer file holds creatures, vehicles and items but no game data or locations, matching
    // what LoadMap reads from buffers.
    std::string text = FileHeader;
    text += SaveCreatureListText(*creatures);
    text += SaveVehicleListText(*vehicles, scenario.defs.items.get());
    text += SaveItemListText(*items, scenario.defs.items.get());
    if (!AWriteFileAtomic(path, text)) {
      PrintLine("ERROR: Failed to buffer map");
      if (AFileExists(path)) ADeleteFile(path);
    }
  }
  // Memory buffering moves the map out, so map and its lists are null afterwards.
  if (mapData.memoryBuffer) BufferInMemory();
  return 1;
}

void CGame::BufferInMemory() {
  DebugPrintLine("Memory buffering map %d", mapNumber);
  auto snap = std::make_unique<MapSnapshot>();
  snap->map = std::move(map);
  // The game data is copied while everything else is moved; any snapshot already held under this
  // map number is replaced.
  snap->data = mapData;
  snap->qmap = std::move(qmap);
  snap->overlay = std::move(overlay);
  snap->creatures = std::move(creatures);
  snap->locations = std::move(locations);
  snap->vehicles = std::move(vehicles);
  snap->items = std::move(items);
  snap->saveBMap = saveBMap;
  snap->encTable = std::move(encTable);
  Scripts().MapBuffered(*snap);
  memoryBuffer[mapNumber] = std::move(snap);
}

int CGame::LoadMapOrReturn(uint16_t target, uint16_t from, int fromX, int fromY) {
  // If the target fails, the map left is loaded again and the old position restored where it fits;
  // the result is 0 even when that return works.
  if (LoadMap(target)) return 1;
  // Both arguments are tried with LoadMap, so either may come from the memory buffer.
  if (from && from != target && LoadMap(from)) {
    if (fromX >= 0 && fromX < map->Width()) playerX = fromX;
    if (fromY >= 0 && fromY < map->Height()) playerY = fromY;
    if (CMapView* v = View()) v->Move(playerX, playerY, facing);
    redrawPending = true;
  }
  return 0;
}

int CGame::ChangeMap(uint16_t m, int x, int y, bool keepFacing) {
  if (m != 0 && m != mapNumber) {
    // A split party moved by a script goes as one: the members who left
    // earlier come along and the leader from before the split leads again,
    // so that the map's save and the new map see the party together.
    ArriveTogether(*this);
    RunScript(ScriptExit, mapData.exitScript);
    if (!LeaveMap(false)) return 0;
    // Security is armed unless the old map's flags forbid it; LoadMap runs the check.
    if (!(mapData.flags & MapDataNoExitMapIsc)) securityArmed = true;
    int keptFacing = facing;
    if (!LoadMapOrReturn(m, mapNumber, playerX, playerY)) return 0;
    // The old facing is put back after the load, which may have set the map's start facing.
    if (keepFacing) facing = keptFacing;
    mapLoadType = 3;
    // A position beyond the new map's edge arrives at that edge.
    if (x >= 0) playerX = std::min(x, map->Width() - 1);
    if (y >= 0) playerY = std::min(y, map->Height() - 1);
    if (CMapView* v = View()) v->Move(playerX, playerY, facing);
    RunScript(ScriptStart, mapData.startScript);
    redrawPending = true;
  } else {
    if (x >= 0 && map) playerX = std::min(x, map->Width() - 1);
    if (y >= 0 && map) playerY = std::min(y, map->Height() - 1);
    if (CMapView* v = View()) v->Move(playerX, playerY, facing);
    redrawPending = true;
  }
  if (pc) {
    // The active character's body follows the final position and facing.
    pc->body.x = int16_t(playerX);
    pc->body.y = int16_t(playerY);
    pc->body.facing = uint8_t(facing);
  }
  // The other party members are moved after the active character's position is final.
  MembersToPlayer(*this);
  return 1;
}
