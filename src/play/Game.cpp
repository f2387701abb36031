// The game object: set-up, the displays, terrain and overlay look-ups, the
// command prompt and the end of a turn.
#include "play/Game.h"

#include <cstdlib>
#include "play/party/Party.h"
#include "play/encounters/RandomEncounters.h"

#include "graphics/TileSet.h"
#include "play/ReverseList.h"
#include "play/plugins/PlugInApi.h"
#include "play/plugins/PlugInManager.h"
#include "scenario/Keywords.h"
#include "scenario/SoundSet.h"
#include "text/Output.h"
#include "world/WorldPaths.h"

CGame::CGame() = default;
// The exported functions of the plug-ins no longer reach this game.
CGame::~CGame() { ReleaseAPIGame(this); }

void CGame::Connect(IGameScripts& scripts, ITurnCycle& turns, IGameController& controller) {
  scripts_ = &scripts;
  turns_ = &turns;
  controller_ = &controller;
}

void CGame::NotConnected(const char* what) {
  PrintLine("ERROR (CGame): The game's %s is not connected", what);
  std::abort();
}

int CGame::Initialize(CGameUIControl* ctl, int number, const GameDisplays& displays) {
  if (number < 1 || number > 65535) {
    PrintLine("ERROR (CGame): Invalid scenario %d", number);
    return 0;
  }
  control = ctl;
  scenarioNumber = number;
  displays_ = displays;
  ScenarioLoadHooks loadHooks;
  loadHooks.plugIns = ScenarioPlugInHooks(plugIns, this);
  loadHooks.loadSoundSet = [this](int n) { soundSet = LoadScenarioSoundSet(n); };
  SetTradeLoadHooks(loadHooks, trade);
  LoadScenario(scenario, number, &loadHooks);
  verbosity = scenario.config.verbosity;
  world.foodRate = scenario.config.foodRate;
  if (!displays_.tiles) {
    // Without the controller's tiles the game reads its own, for terrain.
    ownTiles_ = LoadCreateTS(number, "");
    displays_.tiles = ownTiles_.get();
  }
  return 1;
}

void CGame::SetDisplays(const GameDisplays& displays) {
  CTileSet* tiles = displays_.tiles;
  displays_ = displays;
  if (!displays_.tiles) displays_.tiles = tiles;
}

CMapView* CGame::View() const { return viewMode == 2 ? displays_.firstPerson : displays_.overhead; }

const CTileSet* CGame::TileSetForView() const {
  if (viewMode == 2 && displays_.vectorTiles) return displays_.vectorTiles;
  return displays_.tiles;
}

int CGame::Capability() const {
  if (!pc) return CapabilityLand;
  if (pc->vehicle && scenario.defs.vehicles) {
    const VehicleDef* v = scenario.defs.vehicles->Find(pc->vehicle->defId);
    if (v) return v->terrainCap;
  }
  return pc->def.terrainCap;
}

int CGame::CellTerrain(int x, int y) const {
  if (!map || x < 0 || y < 0 || x >= map->Width() || y >= map->Height()) return -1;
  uint16_t id = map->Tile(x, y);
  const CTileSet* tiles = TileSetForView();
  if (id == 0 || !tiles) return -1;
  const CTile* t = const_cast<CTileSet*>(tiles)->Find(id);
  return t ? t->terrain : -1;
}

int CGame::RunScript(int type, uint16_t script) {
  if (!script) return 0;
  return Scripts().RunScript(type, script);
}

int CGame::RedrawAll() {
  redrawPending = false;
  if (options.redrawDebug) PrintLine("RedrawAll");
  CMapView* v = View();
  if (!v) return 1;
  if (!v->Redraw()) {
    PrintLine("ERROR: Could not redraw");
    return 0;
  }
  return 1;
}

void CGame::CommandPrompt() {
  Turns().BeforePrompt();
  if (arrival.runTriggersMark) {
    Scripts().PositionTriggers();
    arrival.runTriggersMark = false;
    mapData.flags &= uint8_t(~MapDataDoTriggers);
  }
  Print("CMD: ");
}

// A command that took time: the world's turn, then the next prompt.
int CGame::EndTurn() {
  // A split party's turn rotation shows the next prompt itself.
  if (party.split) return Turns().WorldTurn() ? 1 : 0;
  if (!Turns().WorldTurn()) return 0;
  arrival.mark = false;
  if (redrawPending && !RedrawAll()) return 0;
  // A turn that ended the game (a win, a death) runs no turn script.
  if (playerMayAct && mapData.turnScript) RunScript(ScriptTurn, mapData.turnScript);
  if (playerMayAct) CommandPrompt();
  return 1;
}

int CGame::PlayGameSound(int id, int mode) {
  if (!options.soundOn) return 1;
  return PlaySoundID(soundSet.get(), id, mode);
}
