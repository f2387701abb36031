// New games, saving and loading (the working save directory), named saves
// and the start of play.
#include <cmath>

#include "platform/Files.h"
#include "platform/Frame.h"
#include "platform/SaveTransaction.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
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
int PrepNewGame(CGame& game, const std::function<int(SaveTransaction&)>& fill) {
  if (!VerifyCreateBaseDirs()) return 0;
  RecoverSaveLeftovers();
  std::string dir = WorkingSaveDir(game.scenarioNumber);
  RecoverInterruptedSave(dir);
  const std::string stage = StagedDirFor(dir);
  if (!AMakeDir(stage)) {
    PrintLine("ERROR (PrepNewGame): Could not create %s", dir.c_str());
    return 0;
  }
  bool ok = true;
  {
    SaveTransaction save(stage);
    if (game.scenario.saveVersion && !save.Put("version.dat", SaveVersionText(&*game.scenario.saveVersion))) {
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

std::unique_ptr<PCRecord> LoadPCTemplate(CGame& game) {
  auto rec = std::make_unique<PCRecord>();
  std::string path = ScenarioDirName(game.scenarioNumber) + "\\pc.dat";
  std::string text;
  const int itemDefs = game.scenario.defs.items ? game.scenario.defs.items->Count() : 0;
  if (!AReadFile(path, text) || !LoadPCText(*rec, text, nullptr, itemDefs)) {
    PrintLine("WARNING (LoadPCTemplate): Could not load PC template file; using internal defaults");
    *rec = PCRecord();
    rec->ownCap = CapabilityLand;
    rec->def.terrainCap = CapabilityLand;
  }
  rec->def.state = 9;
  return rec;
}

int NewGameDChar(CGame& game) {
  std::unique_ptr<PCRecord> rec = LoadPCTemplate(game);
  if (!rec) {
    PrintLine("ERROR (NewGameDChar): LoadPCTemplate failed");
    return 0;
  }
  const ScenarioConfig& cfg = game.scenario.config;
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
  if (!InitInventoryList(r.inventory, game.scenario.defs.items.get(), game.scenario.defs.vehicles.get())) {
    PrintLine("WARNING (NewGameDChar): Failed to initialize inventory");
  } else {
    r.capacity = uint32_t(cfg.ccWeightMult) * (uint32_t(r.attrib[2]) + r.attrib[0]) * 1000u;
    r.weight = TotalWeight(game, r);
  }
  if (r.body.hp == 0) r.body.hp = int16_t(r.def.maxHp);
  return StartNewGameWith(game, std::move(rec), "NewGameDChar");
}

void PlaceAtStart(const CGame& game, PCRecord& r) {
  // A template names no map: the game starts on the scenario's start map.
  if (r.posMap == 0) {
    r.posMap = uint16_t(game.scenario.config.startMap);
    r.posX = r.posY = -1;
  }
}

int StartNewGameWith(CGame& game, std::unique_ptr<PCRecord> rec, const char* op) {
  PlaceAtStart(game, *rec);
  const int prepared = PrepNewGame(game, [&](SaveTransaction& save) {
    if (SavePC(*rec, save, "pc.dat", game.scenario.defs.items.get())) return 1;
    PrintLine("ERROR (%s): SavePC failed", op);
    return 0;
  });
  if (!prepared) {
    PrintLine("ERROR (%s): PrepNewGame failed", op);
    return 0;
  }
  rec.reset();
  if (!LoadCurrentGame(game)) {
    PrintLine("ERROR (%s): LoadCurrentGame failed", op);
    return 0;
  }
  game.arrival.mapLoadType = 2;
  return 1;
}

int NewGameCreated(CGame& game, std::unique_ptr<PCRecord> rec) {
  if (!rec) return 0;
  return StartNewGameWith(game, std::move(rec), "NewGameCreated");
}

int NewGameWithParty(CGame& game, std::vector<std::unique_ptr<PCRecord>> members) {
  if (members.empty() || !members.front() || game.scenario.config.party == 0) return 0;
  // The party is written as the new game's save through the game's own
  // party files, then loaded like any saved party.
  DropParty(game);
  game.party.size = std::max<int>(game.scenario.config.party, int(members.size()));
  game.party.members.clear();
  game.party.members.resize(size_t(game.party.size));
  // Every member starts where the first one does.
  PlaceAtStart(game, *members.front());
  const PCRecord& first = *members.front();
  for (size_t i = 1; i < members.size(); ++i)
    if (members[i]) {
      members[i]->posMap = first.posMap;
      members[i]->posX = first.posX;
      members[i]->posY = first.posY;
    }
  for (size_t i = 0; i < members.size(); ++i) game.party.members[i] = std::move(members[i]);
  game.pc = std::move(game.party.members[0]);
  game.party.active = 1;
  const int saved = PrepNewGame(game, [&](SaveTransaction& save) {
    if (SaveParty(game, save)) return 1;
    PrintLine("ERROR (StartWithParty): SaveParty failed");
    return 0;
  });
  DropParty(game);
  game.pc.reset();
  if (!saved) {
    PrintLine("ERROR (StartWithParty): PrepNewGame failed");
    return 0;
  }
  if (!LoadCurrentGame(game)) {
    PrintLine("ERROR (StartWithParty): LoadCurrentGame failed");
    return 0;
  }
  game.arrival.mapLoadType = 2;
  return 1;
}

std::unique_ptr<PCRecord> MakePCFromFile(CGame& game, const std::string& path, bool member) {
  auto rec = std::make_unique<PCRecord>();
  std::string text;
  const int itemDefs = game.scenario.defs.items ? game.scenario.defs.items->Count() : 0;
  if (!AReadFile(path, text) || !LoadPCText(*rec, text, nullptr, itemDefs)) {
    if (member) PrintLine("WARNING (Create PC): Could not load PC from %s", path.c_str());
    else PrintLine("WARNING (Create PC): Could not load PC");
    *rec = PCRecord();
    rec->ownCap = CapabilityLand;
  }
  if (!BindPCRecord(game, *rec)) return nullptr;
  return rec;
}

bool BindPCRecord(CGame& game, PCRecord& rec) {
  rec.def.state = 9;
  if (rec.def.terrainCap == 0) rec.def.terrainCap = rec.ownCap;
  if (rec.cls != 0 && (!game.scenario.classes || !game.scenario.classes->Get(rec.cls))) {
    PrintLine("ERROR (LoadCurrentGame): Unknown class %d", rec.cls);
    return false;
  }
  if (!InitInventoryList(rec.inventory, game.scenario.defs.items.get(), game.scenario.defs.vehicles.get()))
    PrintLine("WARNING (Create PC): Failed to initialize inventory");
  // The weight follows from what is carried, also when the list needed
  // mending (a stack moved to its own slot still weighs); a character file
  // without INVWEIGHT: (a companion written by hand) gets the capacity its
  // attributes give, as a created character does.
  rec.weight = TotalWeight(game, rec);
  if (rec.capacity == 0) rec.capacity = CarryingCapacity(game, rec);
  if (rec.vehicle) {
    rec.vehicle->def = game.scenario.defs.vehicles ? game.scenario.defs.vehicles->Find(rec.vehicle->defId) : nullptr;
    if (!rec.vehicle->def) {
      PrintLine("ERROR (LoadCurrentGame): Unknown vehicle definition %d", rec.vehicle->defId);
      return false;
    }
    BindVehicleCargo(game, *rec.vehicle, "LoadCurrentGame");
  }
  return true;
}

int ReadPlayerFromSave(CGame& game) {
  auto rec = MakePCFromFile(game, WorkingSaveDir(game.scenarioNumber) + "\\pc.dat", false);
  if (!rec) return 0;
  game.pc = std::move(rec);
  return 1;
}

// The party of a save; 1 with a party, 0 without one (a missing file) or
// when it cannot be read (the whole list is then discarded). A member whose
// file is missing or unusable is left out with an error line; the others
// load.
int LoadParty(CGame& game) {
  game.party.members.clear();
  game.party.active = 0;
  game.party.size = 0;
  std::string dir = WorkingSaveDir(game.scenarioNumber);
  std::string text;
  if (!AReadFile(dir + "\\party.dat", text)) return 0;
  PartyFile file;
  if (!LoadPartyText(text, file)) return 0;
  std::vector<std::unique_ptr<PCRecord>> members(size_t(file.size));
  int first = 0;
  for (int k : file.members) {
    const std::string path = dir + "\\" + MemberFileName(k);
    auto rec = AFileExists(path) ? MakePCFromFile(game, path, true) : nullptr;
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
  game.pc = std::move(members[size_t(active - 1)]);
  game.party.members = std::move(members);
  game.party.active = active;
  game.party.size = file.size;
  game.party.split = 0;
  return 1;
}

int SaveParty(CGame& game, SaveTransaction& save) {
  PartyFile file;
  file.size = game.party.size;
  file.active = game.party.active;
  for (int k = 1; k <= game.party.size; ++k) {
    const PCRecord* member = game.PartyMember(k);
    if (!member) continue;
    file.members.push_back(k);
    if (!SavePC(*member, save, MemberFileName(k), game.scenario.defs.items.get())) {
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

int LoadCurrentGame(CGame& game) {
  std::string dir = WorkingSaveDir(game.scenarioNumber);
  // What an interrupted run or save left is finished or undone before
  // anything is read; a damaged save is refused or loaded only on purpose.
  if (!game.currentGroup) RecoverSaveLeftovers();
  RecoverInterruptedSave(dir);
  if (!CheckSaveForLoad(dir)) return 0;
  std::string text;
  game.world = GameDatValues();
  game.world.foodRate = game.scenario.config.foodRate;
  game.party.members.clear();
  game.party.active = game.party.size = 0;
  ForgetZoomState(game);
  if (AReadFile(dir + "\\save.dat", text))
    LoadGameDatText(game.world, text, game.scenario.defs.items ? game.scenario.defs.items->Count() : 0);
  if (game.scenario.config.party > 0 && LoadParty(game)) {
    // The party's active member plays.
  } else if (!ReadPlayerFromSave(game)) {
    return 0;
  }
  game.map.reset();
  if (!LoadMap(game, game.pc->posMap)) return 0;
  game.arrival.mapLoadType = 1;
  if (!LoadGameDefaultsLastFile(game.scenario, nullptr)) PrintLine("ERROR (LoadCurrentGame): Failed to load game defaults");
  if (!CheckGameInvOrders(game)) PrintLine("ERROR (LoadCurrentGame): CheckInvOrderList failed");
  if (game.pc->posX >= 0 && game.pc->posX < game.map->Width()) game.playerX = game.pc->posX;
  if (game.pc->posY >= 0 && game.pc->posY < game.map->Height()) game.playerY = game.pc->posY;
  if (game.pc->posFacing != 255) game.facing = game.pc->posFacing & 3;
  game.pc->body.x = int16_t(game.playerX);
  game.pc->body.y = int16_t(game.playerY);
  game.pc->body.facing = uint8_t(game.facing);
  // A party is saved together: every member stands on the active one's cell.
  for (int k = 1; k <= game.party.size; ++k)
    if (PCRecord* m = game.PartyMember(k)) {
      m->body.x = int16_t(game.playerX);
      m->body.y = int16_t(game.playerY);
      m->waiting = false;
    }
  if (CMapView* v = game.View()) {
    if (!v->Move(game.playerX, game.playerY, game.facing)) {
      PrintLine("ERROR: Display move failed");
      return 0;
    }
  }
  return 1;
}

// Saving brings the working save directory up to date in one step. Every
// file of the save (the trigger state, the version, save.dat, the characters
// and the party, the map's tiles, objects and stack order, and the files
// other parts add through the scripts' Saving) is staged in one SaveTransaction
// and becomes the save with the rename of its manifest
// (platform/SaveTransaction.h): a kill at any instant leaves the complete
// previous save or the complete new one, and the next load finishes or
// undoes what the kill left. Nothing is written into the directory directly.
//
// Every save comes through here, so here a save during a zoom fight is
// refused (the usual refusal line, result 2): the world map waits in memory,
// and a save taken now would come back on the zoom map without it.
int SaveGame(CGame& game) {
  if (game.zoom.fight.active) {
    RefuseSaveHere(game);
    return 2;
  }
  DebugPrintLine("Saving map %d", game.mapNumber);
  if (!game.pc || !game.map) return 0;
  if (!VerifyCreateBaseDirs()) return 0;
  std::string dir = WorkingSaveDir(game.scenarioNumber);
  if (!ADirExists(dir) && !AMakeDir(dir)) {
    PrintLine("ERROR (SaveGame): Could not create %s", dir.c_str());
    return 0;
  }
  SaveTransaction save(dir);
  if (!game.Scripts().Saving(save)) return 0;
  if (game.scenario.saveVersion && !save.Put("version.dat", SaveVersionText(&*game.scenario.saveVersion))) {
    PrintLine("ERROR (SaveVersionFile): Could not open %s", save.PathOf("version.dat").c_str());
    return 0;
  }
  game.pc->posMap = game.mapNumber;
  game.pc->posX = int16_t(game.playerX);
  game.pc->posY = int16_t(game.playerY);
  game.pc->posFacing = uint8_t(game.facing);
  game.pc->body.x = int16_t(game.playerX);
  game.pc->body.y = int16_t(game.playerY);
  game.pc->body.facing = uint8_t(game.facing);
  if (!save.Put("save.dat", SaveGameDatText(game.world, game.scenarioNumber))) {
    PrintLine("ERROR (SaveGameDat): Could not open file: %s", save.PathOf("save.dat").c_str());
    return 0;
  }
  if (HasParty(game)) {
    if (!SaveParty(game, save)) return 0;
  } else {
    if (!SavePC(*game.pc, save, "pc.dat", game.scenario.defs.items.get())) return 0;
    if (game.scenario.config.party > 0) {
      // A single character: the files of an earlier party are stale.
      game.party.flags |= PartyFlagDeleteFiles;
      DeletePartyFiles(game, save);
    }
  }
  if (!SaveCreaturePCData(game, save)) return 0;
  if (!SaveZoomSurvivors(game, save)) return 0;
  if (game.arrival.saveBMap) {
    const std::string tiles = std::to_string(game.mapNumber) + ".map";
    if (!save.Put(tiles, game.map->cells.SaveToBytes())) {
      PrintLine("ERROR (SaveMap): Could not save map %s", save.PathOf(tiles).c_str());
      return 0;
    }
  }
  const std::string mapFile = MapDataFileName(game.mapNumber);
  if (!save.Put(mapFile, MapFileText(game))) {
    PrintLine("ERROR (SaveObjectList): Could not open file: %s", save.PathOf(mapFile).c_str());
    return 0;
  }
  if (!SaveQMapStackOrder(game, save)) return 0;
  if (!save.Commit()) {
    PrintLine("%s", LastErrorText());
    return 0;
  }
  PartyFilesSaved(game);
  return 1;
}

// A zoom map is never saved: the world map it stands on waits in memory,
// and a save taken now would come back on the zoom map without it.
bool SaveAllowed(const CGame& game) { return game.mapData.save != 0 && !game.zoom.fight.active; }

// Saving waits while the party is split or an enemy is near under closest
// targeting: the text of the refusal, or null when saving is allowed.
const char* SaveRefusal(CGame& game) {
  if (PartySplit(game)) return "NOT WHEN PARTY SPLIT!";
  if (game.turn.ai.closestTargeting && DangerNear(game, 0)) return "NOT WHEN DANGER NEARBY!";
  return nullptr;
}

void RefuseSaveHere(const CGame& game) {
  if (game.verbosity == 1) PrintLine("SAVE: ONLY OUTDOORS!");
  else if (game.verbosity >= 2) PrintLine("SAVE: NOT HERE!");
}

int OfferSave(CGame& game) {
  if (!SaveAllowed(game)) {
    RefuseSaveHere(game);
    return 1;
  }
  if (const char* why = SaveRefusal(game)) {
    PrintLine("SAVE: %s", why);
    return 1;
  }
  Print("Do you wish to save the game? ");
  if (!AskYesNo()) return 1;
  return SaveGame(game);
}

int SaveNamedGame(CGame& game) {
  if (!SaveAllowed(game)) {
    PrintLine("NOT HERE!");
    return 2;
  }
  if (const char* why = SaveRefusal(game)) {
    PrintLine("%s", why);
    return 2;
  }
  return SaveUnderName(game);
}

CommandResult SaveGameCommand(CGame& game, IScreens& ui) {
  PrintLine("Save Game");
  const int result = SaveNamedGame(game);
  // The prompt (and the position triggers it runs) comes before the
  // controller keeps the state of the saved game.
  FinishCommand(game, CommandResult::NoTurn);
  if (result == 1) ui.SaveGameState();
  return result == 0 ? CommandResult::Failed : CommandResult::Done;
}

int SaveUnderName(CGame& game) {
  std::string path;
  if (!PromptSaveName(path, game.saveName, false)) return 2;
  const bool combined = game.scenario.config.cfSave != 0;
  path = NamedSaveTarget(path, combined);
  if (ADirExists(path) || AFileExists(path)) {
    Print("Save exists, overwrite? ");
    if (!AskYesNo()) return 2;
  }
  const int saved = SaveGame(game);
  if (saved == 2) return 2;  // refused here: the old save is not copied
  if (!saved) {
    PrintLine("ERROR (SaveNamedGame): Could not save game");
    return 0;
  }
  const std::string work = WorkingSaveDir(game.scenarioNumber);
  if (!(combined ? WriteNamedCombinedSave(work, path) : WriteNamedSave(work, path))) return 0;
  if (!game.loadName) game.loadName = game.saveName;
  return 1;
}

int LoadNamedGame(CGame& game, const std::string& dir) {
  if (!RestoreNamedSave(dir, WorkingSaveDir(game.scenarioNumber))) return 0;
  return LoadCurrentGame(game);
}

namespace {
// The end of the start of play, once the map's start script has run: a
// party whose active member is gone goes on with another member; a
// character the script killed (or a party without a living member) dies
// now, announced, and the end menu follows; otherwise the first prompt.
CommandResult FirstPrompt(CGame& game) {
  if (HasParty(game) && game.pc && !MemberPresent(*game.pc) && CountPresent(game) > 0) {
    if (!CheckSwitchActiveChar(game)) return CommandResult::Failed;
  } else if (game.pc && game.pc->body.hp < 1) {
    CheckDeath(game, true);
    if (!game.playerMayAct) return CommandResult::Done;
  }
  return CommandResult::NoTurn;
}

// The reload up to the first prompt, which is left to the caller.
CommandResult Reload(CGame& game, const std::string* dir) {
  game.world = GameDatValues();
  game.world.foodRate = game.scenario.config.foodRate;
  game.memoryBuffer.clear();
  if (game.currentGroup && game.groupCreatedByRun) {
    std::string buffer = GroupBufferDir(game.currentGroup);
    if (ADirExists(buffer) && !ADeleteDir(buffer))
      PrintLine("ERROR (DeleteBufferDir): Could not delete %s", buffer.c_str());
  }
  game.currentGroup = 0;
  game.groupCreatedByRun = false;
  DropParty(game);
  game.party.flags &= uint8_t(~PartyFlagWriteBack);
  game.party.formerMembers.clear();
  int ok = dir ? LoadNamedGame(game, *dir) : LoadCurrentGame(game);
  if (!ok) return CommandResult::Failed;
  if (CMapView* v = game.View()) v->ShowPlayer(true, PartyTile(game));
  UpdateMemberTiles(game);
  DrawPartyDisplay(game);
  RequestPartyDisplay(game);
  game.playerMayAct = true;
  game.RunScript(ScriptStart, game.mapData.startScript);
  // The turn script's first lines belong to the start of play, not to the
  // end of the first turn.
  game.RunScript(ScriptTurn, game.mapData.turnScript);
  if (!game.RedrawAll()) return CommandResult::Failed;
  game.Scripts().PositionTriggers();
  game.arrival.mark = false;
  if (game.dark) PrintLine("IT'S DARK!");
  return FirstPrompt(game);
}
}  // namespace

int ReloadGame(CGame& game, const std::string* dir) { return FinishCommand(game, Reload(game, dir)); }

int CheckSaveVersion(CGame& game, const std::string& dir) {
  return ::CheckSaveVersion(&dir, game.scenario.saveVersion ? &*game.scenario.saveVersion : nullptr);
}

int ConvertOldSave(CGame& game, const std::string& dir) {
  return CheckConvertSave(&dir, game.scenario.saveVersion ? &*game.scenario.saveVersion : nullptr, game.scenarioNumber);
}

CommandResult RestartGame(CGame& game) {
  if (CheckSaveVersion(game, WorkingSaveDir(game.scenarioNumber)) == 2) return CommandResult::NoTurn;
  return Reload(game, nullptr);
}

CommandResult LoadGameCommand(CGame& game) {
  std::string path;
  int setup = PromptSetupLoad(path, game.loadName, game.scenarioNumber);
  if (setup == 0) return CommandResult::NoTurn;
  // A cancelled load leaves the game and its working save as they were.
  if (CheckSaveVersion(game, path) == 2) {
    DiscardUnpackedSave(path);
    return CommandResult::NoTurn;
  }
  const CommandResult result = Reload(game, &path);
  if (result != CommandResult::Failed && !game.saveName) game.saveName = game.loadName;
  return result;
}

int CGame::StartPlay() {
  if (!Connected()) {
    PrintLine("ERROR (StartPlay): The game's scripts, turn cycle or controller are not connected");
    return 0;
  }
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
  Scripts().PositionTriggers();
  arrival.mark = false;
  if (dark) PrintLine("IT'S DARK!");
  return FinishCommand(*this, FirstPrompt(*this));
}
