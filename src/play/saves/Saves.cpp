// New games, saving and loading (the working save directory), named saves
// and the start of play.
#include <cmath>

#include "platform/Files.h"
#include "platform/Frame.h"
#include "platform/SaveTransaction.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/maps/Maps.h"
#include "play/vehicles/VehicleRules.h"
#include "play/vehicles/Vehicles.h"
#include "play/TurnCycle.h"
#include "play/items/Inventory.h"
#include "play/items/InventoryList.h"
#include "play/party/CharacterValues.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "scenario/Keywords.h"
#include "text/Output.h"
#include "world/NamedSaves.h"
#include "world/SaveChecks.h"
#include "world/SaveConversion.h"
#include "world/SavePrompts.h"
#include "world/WorldPaths.h"
#include "play/zoom/ZoomSaves.h"

namespace {
bool VerifyCreateBaseDirs() {
  if (ADirExists("save")) return true;
  if (AMakeDir("save")) return true;
  PrintLine("ERROR (VerifyCreateBaseDirs): Could not create save");
  return false;
}

int32_t Trunc(float v) { return int32_t(std::trunc(v)); }
}  // namespace

// A new game's directory (its version and its character or party) is built
// aside and swapped in whole: the previous game stays whole until the
// complete new one takes its place, so a kill while a game is being set up
// never leaves a working save without its characters.
int CGame::PrepNewGame(const std::function<int(SaveTransaction&)>& fill) {
  if (!VerifyCreateBaseDirs()) return 0;
  RecoverSaveLeftovers();
  std::string dir = WorkingSaveDir(scenarioNumber);
  RecoverInterruptedSave(dir);
  const std::string stage = StagedDirFor(dir);
  if (!AMakeDir(stage)) {
    PrintLine("ERROR (PrepNewGame): Could not create %s", dir.c_str());
    return 0;
  }
  bool ok = true;
  {
    SaveTransaction save(stage);
    if (scenario.saveVersion && !save.Put("version.dat", SaveVersionText(&*scenario.saveVersion))) {
      PrintLine("ERROR (SaveVersionFile): Could not open %s", (dir + "\\version.dat").c_str());
      ok = false;
    } else if (!fill(save)) {
      ok = false;
    } else if (!save.Commit()) {
      PrintLine("ERROR (PrepNewGame): Could not create %s", dir.c_str());
      ok = false;
    }
  }
  if (ok && !SwapInDirectory(stage, dir)) {
    PrintLine("ERROR (PrepNewGame): Could not delete %s", dir.c_str());
    ok = false;
  }
  if (!ok) ADeleteDir(stage);
  return ok ? 1 : 0;
}

std::unique_ptr<PCRecord> CGame::LoadPCTemplate() {
  auto rec = std::make_unique<PCRecord>();
  std::string path = ScenarioDirName(scenarioNumber) + "\\pc.dat";
  std::string text;
  const int itemDefs = scenario.defs.items ? scenario.defs.items->Count() : 0;
  if (!AReadFile(path, text) || !LoadPCText(*rec, text, nullptr, itemDefs)) {
    PrintLine("WARNING (LoadPCTemplate): Could not load PC template file; using internal defaults");
    *rec = PCRecord();
    rec->ownCap = CapabilityLand;
    rec->def.terrainCap = CapabilityLand;
  }
  rec->def.state = 9;
  return rec;
}

int CGame::NewGameDChar() {
  std::unique_ptr<PCRecord> rec = LoadPCTemplate();
  if (!rec) {
    PrintLine("ERROR (NewGameDChar): LoadPCTemplate failed");
    return 0;
  }
  const ScenarioConfig& cfg = scenario.config;
  PCRecord& r = *rec;
  int q = cfg.ccPoints / 6;
  for (uint16_t& a : r.attrib) a = uint16_t(a + q);
  r.baseAc += r.attrib[2];
  r.baseAb += Trunc(float(r.attrib[1]) * cfg.ccAbMult);
  r.baseDb += Trunc(float(r.attrib[0]) * cfg.ccDdbMult);
  LimitBaseValues(r);
  r.def.armourClass = uint16_t(r.baseAc);
  r.def.attackBonus = uint16_t(r.baseAb);
  r.def.damageDice = uint16_t(r.baseDice);
  r.def.damageSides = uint16_t(r.baseSides);
  r.def.damageBonus = uint16_t(r.baseDb);
  r.def.saveReflex = uint16_t(r.def.saveReflex + cfg.ccSaveMod + r.attrib[1]);
  r.def.saveFortitude = uint16_t(r.def.saveFortitude + cfg.ccSaveMod + r.attrib[2]);
  r.def.saveWill = uint16_t(r.def.saveWill + cfg.ccSaveMod + r.attrib[4]);
  if (!InitInventoryList(r.inventory, scenario.defs.items.get(), scenario.defs.vehicles.get())) {
    PrintLine("WARNING (NewGameDChar): Failed to initialize inventory");
  } else {
    r.capacity = uint32_t(cfg.ccWeightMult) * (uint32_t(r.attrib[2]) + r.attrib[0]) * 1000u;
    r.weight = TotalWeight(*this, r);
  }
  if (r.body.hp == 0) r.body.hp = int16_t(r.def.maxHp);
  return StartNewGameWith(std::move(rec), "NewGameDChar");
}

void CGame::PlaceAtStart(PCRecord& r) const {
  // A template names no map: the game starts on the scenario's start map.
  if (r.posMap == 0) {
    r.posMap = uint16_t(scenario.config.startMap);
    r.posX = r.posY = -1;
  }
}

int CGame::StartNewGameWith(std::unique_ptr<PCRecord> rec, const char* op) {
  PlaceAtStart(*rec);
  const int prepared = PrepNewGame([&](SaveTransaction& save) {
    if (SavePC(*rec, save, "pc.dat", scenario.defs.items.get())) return 1;
    PrintLine("ERROR (%s): SavePC failed", op);
    return 0;
  });
  if (!prepared) {
    PrintLine("ERROR (%s): PrepNewGame failed", op);
    return 0;
  }
  rec.reset();
  if (!LoadCurrentGame()) {
    PrintLine("ERROR (%s): LoadCurrentGame failed", op);
    return 0;
  }
  mapLoadType = 2;
  return 1;
}

int CGame::NewGameCreated(std::unique_ptr<PCRecord> rec) {
  if (!rec) return 0;
  return StartNewGameWith(std::move(rec), "NewGameCreated");
}

int CGame::NewGameWithParty(std::vector<std::unique_ptr<PCRecord>> members) {
  if (members.empty() || !members.front() || scenario.config.party == 0) return 0;
  // The party is written as the new game's save through the game's own
  // party files, then loaded like any saved party.
  DropParty(*this);
  partySize = std::max<int>(scenario.config.party, int(members.size()));
  partyMembers.clear();
  partyMembers.resize(size_t(partySize));
  // Every member starts where the first one does.
  PlaceAtStart(*members.front());
  const PCRecord& first = *members.front();
  for (size_t i = 1; i < members.size(); ++i)
    if (members[i]) {
      members[i]->posMap = first.posMap;
      members[i]->posX = first.posX;
      members[i]->posY = first.posY;
    }
  for (size_t i = 0; i < members.size(); ++i) partyMembers[i] = std::move(members[i]);
  pc = std::move(partyMembers[0]);
  activeMember = 1;
  const int saved = PrepNewGame([&](SaveTransaction& save) {
    if (SaveParty(save)) return 1;
    PrintLine("ERROR (StartWithParty): SaveParty failed");
    return 0;
  });
  DropParty(*this);
  pc.reset();
  if (!saved) {
    PrintLine("ERROR (StartWithParty): PrepNewGame failed");
    return 0;
  }
  if (!LoadCurrentGame()) {
    PrintLine("ERROR (StartWithParty): LoadCurrentGame failed");
    return 0;
  }
  mapLoadType = 2;
  return 1;
}

std::unique_ptr<PCRecord> CGame::MakePCFromFile(const std::string& path, bool member) {
  auto rec = std::make_unique<PCRecord>();
  std::string text;
  const int itemDefs = scenario.defs.items ? scenario.defs.items->Count() : 0;
  if (!AReadFile(path, text) || !LoadPCText(*rec, text, nullptr, itemDefs)) {
    if (member) PrintLine("WARNING (Create PC): Could not load PC from %s", path.c_str());
    else PrintLine("WARNING (Create PC): Could not load PC");
    *rec = PCRecord();
    rec->ownCap = CapabilityLand;
  }
  if (!BindPCRecord(*rec)) return nullptr;
  return rec;
}

bool CGame::BindPCRecord(PCRecord& rec) {
  rec.def.state = 9;
  if (rec.def.terrainCap == 0) rec.def.terrainCap = rec.ownCap;
  if (rec.cls != 0 && (!scenario.classes || !scenario.classes->Get(rec.cls))) {
    PrintLine("ERROR (LoadCurrentGame): Unknown class %d", rec.cls);
    return false;
  }
  if (!InitInventoryList(rec.inventory, scenario.defs.items.get(), scenario.defs.vehicles.get()))
    PrintLine("WARNING (Create PC): Failed to initialize inventory");
  // The weight follows from what is carried, also when the list needed
  // mending (a stack moved to its own slot still weighs); a character file
  // without INVWEIGHT: (a companion written by hand) gets the capacity its
  // attributes give, as a created character does.
  rec.weight = TotalWeight(*this, rec);
  if (rec.capacity == 0) rec.capacity = CarryingCapacity(*this, rec);
  if (rec.vehicle) {
    rec.vehicle->def = scenario.defs.vehicles ? scenario.defs.vehicles->Find(rec.vehicle->defId) : nullptr;
    if (!rec.vehicle->def) {
      PrintLine("ERROR (LoadCurrentGame): Unknown vehicle definition %d", rec.vehicle->defId);
      return false;
    }
    BindVehicleCargo(*this, *rec.vehicle, "LoadCurrentGame");
  }
  return true;
}

int CGame::ReadPlayerFromSave() {
  auto rec = MakePCFromFile(WorkingSaveDir(scenarioNumber) + "\\pc.dat", false);
  if (!rec) return 0;
  pc = std::move(rec);
  return 1;
}

// The party of a save; 1 with a party, 0 without one (a missing file) or
// when it cannot be read (the whole list is then discarded). A member whose
// file is missing or unusable is left out with an error line; the others
// load.
int CGame::LoadParty() {
  partyMembers.clear();
  activeMember = 0;
  partySize = 0;
  std::string dir = WorkingSaveDir(scenarioNumber);
  std::string text;
  if (!AReadFile(dir + "\\party.dat", text)) return 0;
  PartyFile file;
  if (!LoadPartyText(text, file)) return 0;
  std::vector<std::unique_ptr<PCRecord>> members(size_t(file.size));
  int first = 0;
  for (int k : file.members) {
    const std::string path = dir + "\\" + MemberFileName(k);
    auto rec = AFileExists(path) ? MakePCFromFile(path, true) : nullptr;
    if (!rec) {
      PrintLine("ERROR (LoadParty PC): Failed to load character %d", k);
      continue;
    }
    if (rec->body.hp < 1) rec->gone = true;
    if (!first) first = k;
    members[size_t(k - 1)] = std::move(rec);
  }
  if (!first) return 0;
  const int active = members[size_t(file.active - 1)] ? file.active : first;
  pc = std::move(members[size_t(active - 1)]);
  partyMembers = std::move(members);
  activeMember = active;
  partySize = file.size;
  party.split = 0;
  return 1;
}

int CGame::SaveParty(SaveTransaction& save) {
  PartyFile file;
  file.size = partySize;
  file.active = activeMember;
  for (int k = 1; k <= partySize; ++k) {
    const PCRecord* member = PartyMember(k);
    if (!member) continue;
    file.members.push_back(k);
    if (!SavePC(*member, save, MemberFileName(k), scenario.defs.items.get())) {
      PrintLine("ERROR (SaveParty): Save failed for character %d (%s)", k, save.PathOf(MemberFileName(k)).c_str());
      return 0;
    }
  }
  if (!save.Put("party.dat", SavePartyText(file))) {
    PrintLine("ERROR (SaveParty): Could not open file: %s", save.PathOf("party.dat").c_str());
    return 0;
  }
  return 1;
}

int CGame::LoadCurrentGame() {
  std::string dir = WorkingSaveDir(scenarioNumber);
  // What an interrupted run or save left is finished or undone before
  // anything is read; a damaged save is refused or loaded only on purpose.
  if (!currentGroup) RecoverSaveLeftovers();
  RecoverInterruptedSave(dir);
  if (!CheckSaveForLoad(dir)) return 0;
  std::string text;
  world = GameDatValues();
  world.foodRate = scenario.config.foodRate;
  partyMembers.clear();
  activeMember = partySize = 0;
  ForgetZoomState(*this);
  if (AReadFile(dir + "\\save.dat", text))
    LoadGameDatText(world, text, scenario.defs.items ? scenario.defs.items->Count() : 0);
  if (scenario.config.party > 0 && LoadParty()) {
    // The party's active member plays.
  } else if (!ReadPlayerFromSave()) {
    return 0;
  }
  map.reset();
  if (!LoadMap(*this, pc->posMap)) return 0;
  mapLoadType = 1;
  if (!LoadGameDefaultsLastFile(scenario, nullptr)) PrintLine("ERROR (LoadCurrentGame): Failed to load game defaults");
  if (!CheckGameInvOrders(*this)) PrintLine("ERROR (LoadCurrentGame): CheckInvOrderList failed");
  if (pc->posX >= 0 && pc->posX < map->Width()) playerX = pc->posX;
  if (pc->posY >= 0 && pc->posY < map->Height()) playerY = pc->posY;
  if (pc->posFacing != 255) facing = pc->posFacing & 3;
  pc->body.x = int16_t(playerX);
  pc->body.y = int16_t(playerY);
  pc->body.facing = uint8_t(facing);
  // A party is saved together: every member stands on the active one's cell.
  for (int k = 1; k <= partySize; ++k)
    if (PCRecord* m = PartyMember(k)) {
      m->body.x = int16_t(playerX);
      m->body.y = int16_t(playerY);
      m->waiting = false;
    }
  if (CMapView* v = View()) {
    if (!v->Move(playerX, playerY, facing)) {
      PrintLine("ERROR: Display move failed");
      return 0;
    }
  }
  return 1;
}

// Saving brings the working save directory up to date in one step. Every
// file of the save (the trigger state, the version, save.dat, the characters
// and the party, the map's tiles, objects and stack order, and the files
// other parts add through the `saving` hook) is staged in one SaveTransaction
// and becomes the save with the rename of its manifest
// (platform/SaveTransaction.h): a kill at any instant leaves the complete
// previous save or the complete new one, and the next load finishes or
// undoes what the kill left. Nothing is written into the directory directly.
//
// Every save comes through here, so here a save during a zoom fight is
// refused (the usual refusal line, result 2): the world map waits in memory,
// and a save taken now would come back on the zoom map without it.
int CGame::SaveGame() {
  if (zoom.fight.active) {
    RefuseSaveHere();
    return 2;
  }
  DebugPrintLine("Saving map %d", mapNumber);
  if (!pc || !map) return 0;
  if (!VerifyCreateBaseDirs()) return 0;
  std::string dir = WorkingSaveDir(scenarioNumber);
  if (!ADirExists(dir) && !AMakeDir(dir)) {
    PrintLine("ERROR (SaveGame): Could not create %s", dir.c_str());
    return 0;
  }
  SaveTransaction save(dir);
  if (hooks_.saving && !hooks_.saving(save)) return 0;
  if (scenario.saveVersion && !save.Put("version.dat", SaveVersionText(&*scenario.saveVersion))) {
    PrintLine("ERROR (SaveVersionFile): Could not open %s", save.PathOf("version.dat").c_str());
    return 0;
  }
  pc->posMap = mapNumber;
  pc->posX = int16_t(playerX);
  pc->posY = int16_t(playerY);
  pc->posFacing = uint8_t(facing);
  pc->body.x = int16_t(playerX);
  pc->body.y = int16_t(playerY);
  pc->body.facing = uint8_t(facing);
  if (!save.Put("save.dat", SaveGameDatText(world, scenarioNumber))) {
    PrintLine("ERROR (SaveGameDat): Could not open file: %s", save.PathOf("save.dat").c_str());
    return 0;
  }
  if (HasParty(*this)) {
    if (!SaveParty(save)) return 0;
  } else {
    if (!SavePC(*pc, save, "pc.dat", scenario.defs.items.get())) return 0;
    if (scenario.config.party > 0) {
      // A single character: the files of an earlier party are stale.
      party.flags |= PartyFlagDeleteFiles;
      DeletePartyFiles(*this, save);
    }
  }
  if (!SaveCreaturePCData(*this, save)) return 0;
  if (!SaveZoomSurvivors(*this, save)) return 0;
  if (saveBMap) {
    const std::string tiles = std::to_string(mapNumber) + ".map";
    if (!save.Put(tiles, map->cells.SaveToBytes())) {
      PrintLine("ERROR (SaveMap): Could not save map %s", save.PathOf(tiles).c_str());
      return 0;
    }
  }
  const std::string mapFile = MapDataFileName(mapNumber);
  if (!save.Put(mapFile, MapFileText(*this))) {
    PrintLine("ERROR (SaveObjectList): Could not open file: %s", save.PathOf(mapFile).c_str());
    return 0;
  }
  if (!SaveQMapStackOrder(*this, save)) return 0;
  if (!save.Commit()) {
    PrintLine("%s", LastErrorText());
    return 0;
  }
  PartyFilesSaved(*this);
  return 1;
}

// A zoom map is never saved: the world map it stands on waits in memory,
// and a save taken now would come back on the zoom map without it.
bool CGame::SaveAllowed() const { return mapData.save != 0 && !zoom.fight.active; }

// Saving waits while the party is split or an enemy is near under closest
// targeting: the text of the refusal, or null when saving is allowed.
const char* CGame::SaveRefusal() {
  if (PartySplit(*this)) return "NOT WHEN PARTY SPLIT!";
  if (turn.closestTargeting && DangerNear(*this, 0)) return "NOT WHEN DANGER NEARBY!";
  return nullptr;
}

void CGame::RefuseSaveHere() const {
  if (verbosity == 1) PrintLine("SAVE: ONLY OUTDOORS!");
  else if (verbosity >= 2) PrintLine("SAVE: NOT HERE!");
}

int CGame::OfferSave() {
  if (!SaveAllowed()) {
    RefuseSaveHere();
    return 1;
  }
  if (const char* why = SaveRefusal()) {
    PrintLine("SAVE: %s", why);
    return 1;
  }
  Print("Do you wish to save the game? ");
  if (!AskYesNo()) return 1;
  return SaveGame();
}

int CGame::SaveNamedGame() {
  if (!SaveAllowed()) {
    Refuse(*this, "NOT HERE!");
    return 2;
  }
  if (const char* why = SaveRefusal()) {
    Refuse(*this, why);
    return 2;
  }
  const int result = SaveUnderName();
  CommandPrompt();
  return result;
}

int CGame::SaveUnderName() {
  std::string path;
  if (!PromptSaveName(path, saveName, false)) return 2;
  const bool combined = scenario.config.cfSave != 0;
  path = NamedSaveTarget(path, combined);
  if (ADirExists(path) || AFileExists(path)) {
    Print("Save exists, overwrite? ");
    if (!AskYesNo()) return 2;
  }
  const int saved = SaveGame();
  if (saved == 2) return 2;  // refused here: the old save is not copied
  if (!saved) {
    PrintLine("ERROR (SaveNamedGame): Could not save game");
    return 0;
  }
  const std::string work = WorkingSaveDir(scenarioNumber);
  if (!(combined ? WriteNamedCombinedSave(work, path) : WriteNamedSave(work, path))) return 0;
  if (!loadName) loadName = saveName;
  return 1;
}

int CGame::LoadNamedGame(const std::string& dir) {
  if (!RestoreNamedSave(dir, WorkingSaveDir(scenarioNumber))) return 0;
  return LoadCurrentGame();
}

namespace {
// The end of the start of play, once the map's start script has run: a
// party whose active member is gone goes on with another member; a
// character the script killed (or a party without a living member) dies
// now, announced, and the end menu follows; otherwise the first prompt.
int FirstPrompt(CGame& game) {
  if (HasParty(game) && game.pc && !MemberPresent(*game.pc) && CountPresent(game) > 0) {
    if (!CheckSwitchActiveChar(game)) return 0;
  } else if (game.pc && game.pc->body.hp < 1) {
    CheckDeath(game, true);
    if (!game.playerMayAct) return 1;
  }
  game.CommandPrompt();
  return 1;
}
}  // namespace

int CGame::ReloadGame(const std::string* dir) {
  world = GameDatValues();
  world.foodRate = scenario.config.foodRate;
  memoryBuffer.clear();
  if (currentGroup && groupCreatedByRun) {
    std::string buffer = GroupBufferDir(currentGroup);
    if (ADirExists(buffer) && !ADeleteDir(buffer))
      PrintLine("ERROR (DeleteBufferDir): Could not delete %s", buffer.c_str());
  }
  currentGroup = 0;
  groupCreatedByRun = false;
  DropParty(*this);
  party.flags &= uint8_t(~PartyFlagWriteBack);
  party.formerMembers.clear();
  int ok = dir ? LoadNamedGame(*dir) : LoadCurrentGame();
  if (!ok) return 0;
  if (CMapView* v = View()) v->ShowPlayer(true, PartyTile(*this));
  UpdateMemberTiles(*this);
  DrawPartyDisplay(*this);
  RequestPartyDisplay(*this);
  playerMayAct = true;
  RunScript(ScriptStart, mapData.startScript);
  // The turn script's first lines belong to the start of play, not to the
  // end of the first turn.
  RunScript(ScriptTurn, mapData.turnScript);
  if (!RedrawAll()) return 0;
  if (hooks_.positionTriggers) hooks_.positionTriggers();
  arrivalMark = false;
  if (dark) PrintLine("IT'S DARK!");
  return FirstPrompt(*this);
}

int CGame::CheckSaveVersion(const std::string& dir) {
  return ::CheckSaveVersion(&dir, scenario.saveVersion ? &*scenario.saveVersion : nullptr);
}

int CGame::ConvertOldSave(const std::string& dir) {
  return CheckConvertSave(&dir, scenario.saveVersion ? &*scenario.saveVersion : nullptr, scenarioNumber);
}

int CGame::RestartGame() {
  if (CheckSaveVersion(WorkingSaveDir(scenarioNumber)) == 2) {
    CommandPrompt();
    return 1;
  }
  return ReloadGame(nullptr);
}

int CGame::LoadGameCommand() {
  std::string path;
  int setup = PromptSetupLoad(path, loadName, scenarioNumber);
  if (setup == 0) {
    CommandPrompt();
    return 1;
  }
  // A cancelled load leaves the game and its working save as they were.
  if (CheckSaveVersion(path) == 2) {
    DiscardUnpackedSave(path);
    CommandPrompt();
    return 1;
  }
  int ok = ReloadGame(&path);
  if (ok && !saveName) saveName = loadName;
  return ok;
}

int CGame::StartPlay() {
  if (!displays_.overhead) {
    PrintLine("ERROR: Map display undefined");
    return 0;
  }
  if (!map && !LoadMap(*this, uint16_t(scenario.config.startMap))) return 0;
  if (CMapView* v = View()) {
    v->ShowPlayer(true, PartyTile(*this));
    v->Move(playerX, playerY, facing);
  }
  if (pc) {
    pc->body.x = int16_t(playerX);
    pc->body.y = int16_t(playerY);
    pc->body.facing = uint8_t(facing);
  }
  DrawPartyDisplay(*this);
  RequestPartyDisplay(*this);
  RunScript(ScriptStart, mapData.startScript);
  RunScript(ScriptTurn, mapData.turnScript);
  if (!RedrawAll()) return 0;
  debugMove = false;
  playerMayAct = true;
  if (hooks_.positionTriggers) hooks_.positionTriggers();
  arrivalMark = false;
  if (dark) PrintLine("IT'S DARK!");
  return FirstPrompt(*this);
}
