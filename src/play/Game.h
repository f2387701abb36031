#pragma once
// CGame: the one game object of a running game. It holds the loaded
// scenario, the current map with its object lists, stack map, overlay,
// buffers and exit stack, the player character, the save directory state,
// and runs the player's commands.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "graphics/MapSet.h"
#include "play/GameOptions.h"
#include "play/MapView.h"
#include "play/maps/MapArrival.h"
#include "play/TurnState.h"
#include "play/zoom/ZoomState.h"
#include "play/encounters/RandomEncounters.h"
#include "play/party/PartyState.h"
#include "play/trade/TradeTables.h"
#include "scenario/Scenario.h"
#include "scripting/Triggers.h"
#include "play/GameUIControl.h"
#include "play/IGameController.h"
#include "play/IGameScripts.h"
#include "play/ITurnCycle.h"
#include "world/CharacterFile.h"
#include "world/GameDat.h"
#include "world/MapFile.h"
#include "world/QMap.h"
#include "world/StackOrder.h"

class CBArraySet;
class CMDisplay;
class CMVDisplay;
struct CTCRevList;
class VFrame;
struct VTile;
template <typename T>
class VSet;
class CSoundSet;
class CTileSet;
class CPlugInManager;
class SaveTransaction;
class ScriptContext;


// The displays and graphics the controller hands to the game (any may be
// null; a game without an overhead display cannot start play).
struct GameDisplays {
  CMapView* overhead = nullptr;
  CMapView* firstPerson = nullptr;
  CTileSet* tiles = nullptr;        // overhead tiles: terrain of cells and objects
  CTileSet* vectorTiles = nullptr;  // first-person tiles; the overhead ones when null
  // The displays themselves, for tile and screen effects (marks, missiles,
  // flashes); none draws no effect.
  CMDisplay* overheadDisplay = nullptr;
  CMVDisplay* firstPersonDisplay = nullptr;
  // The graphics sets that run-time changes (and their reversal) work on.
  CBArraySet* frames = nullptr;
  VSet<VFrame>* vectorFrames = nullptr;
  VSet<VTile>* vectorTileSet = nullptr;
};

// Script types handed to the scripts (IGameScripts).
enum GameScriptType {
  ScriptNone = 0, ScriptStart = 1, ScriptExit = 2, ScriptTurn = 3, ScriptLocation = 4, ScriptEnter = 5,
  ScriptConversation = 6, ScriptRenc = 7, ScriptItemUse = 8,
  ScriptTrigger = 9, ScriptPower = 10
};

// The item a script of an item runs for: a stack of the active character
// (its definition ID) or an item of the map (its list ID), with the cell it
// is used at and the parameter handed to the script as its SFLAG.
struct ItemScriptTarget {
  bool inventory = false;
  uint16_t id = 0;
  int x = 0, y = 0;
  uint8_t param = 0;
};

struct MapSnapshot;
class ScriptList;

// A whole map kept in the memory buffer while the player is elsewhere.
struct MapSnapshot {
  std::unique_ptr<CMap> map;
  MapGameData data;
  std::unique_ptr<QMap> qmap;
  std::vector<uint16_t> overlay;
  std::unique_ptr<CreatureList> creatures;
  std::unique_ptr<LocationList> locations;
  std::unique_ptr<VehicleList> vehicles;
  std::unique_ptr<ItemList> items;
  bool saveBMap = false;
  // The map's triggers while it waits in the buffer.
  std::unique_ptr<TriggerList> triggers;
  std::unique_ptr<ZoneList> zones;
  std::unique_ptr<RandomEncTable> encTable;
};

class CGame {
 public:
  CGame();
  ~CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // Loads scenario `scenario` (its rules and definitions) and keeps the
  // control record and displays. Returns 1, or 0 when the scenario cannot
  // be used.
  int Initialize(CGameUIControl* control, int scenario, const GameDisplays& displays);
  // The components the game asks: its scripts, its turn cycle and the
  // controller. They must be connected before the game is used; each
  // accessor stops the program with an error line when its component is
  // missing, and StartPlay refuses to start without them.
  void Connect(IGameScripts& scripts, ITurnCycle& turns, IGameController& controller);
  bool Connected() const { return scripts_ && turns_ && controller_; }
  IGameScripts& Scripts() const {
    if (!scripts_) NotConnected("scripts");
    return *scripts_;
  }
  ITurnCycle& Turns() const {
    if (!turns_) NotConnected("turn cycle");
    return *turns_;
  }
  IGameController& Controller() const {
    if (!controller_) NotConnected("controller");
    return *controller_;
  }
  // New displays; without tiles of their own the game keeps its own.
  void SetDisplays(const GameDisplays& displays);

  // Start of play after a new game or a load.
  int StartPlay();
  void CommandPrompt();
  // A command that took time: the world's turn, then the next prompt.
  int EndTurn();
  int RedrawAll();
  // Plays a sound of the scenario's set in a play mode (ui/SoundSet.h);
  // with the sound toggle off it succeeds without sound.
  int PlayGameSound(int id, int mode);

  // State (public for the rules of other parts and for tests).
  CGameUIControl* control = nullptr;
  ScenarioData scenario;
  TradeTables trade;  // treasure tables and stores
  GameDisplays displays_;
  int scenarioNumber = 0;

  std::unique_ptr<CMap> map;
  uint16_t mapNumber = 0;
  MapGameData mapData;
  std::unique_ptr<QMap> qmap;
  std::vector<uint16_t> overlay;
  std::unique_ptr<CreatureList> creatures;
  std::unique_ptr<LocationList> locations;
  std::unique_ptr<VehicleList> vehicles;
  std::unique_ptr<ItemList> items;
  std::unique_ptr<RandomEncTable> encTable;  // the map's random encounters; none without
  std::map<uint16_t, std::unique_ptr<MapSnapshot>> memoryBuffer;
  uint16_t currentGroup = 0;
  bool groupCreatedByRun = false;
  int viewMode = 1;  // 1 overhead, 2 first person

  std::unique_ptr<PCRecord> pc;  // the active character
  PartyState party;  // the other members, the active position, split state, flags, display
  // The party member at position k (1-based), the active one included; null
  // for an empty or invalid position.
  PCRecord* PartyMember(int k) const {
    if (k < 1 || k > party.size) return nullptr;
    if (k == party.active) return pc.get();
    return size_t(k - 1) < party.members.size() ? party.members[size_t(k - 1)].get() : nullptr;
  }
  int playerX = 0, playerY = 0;
  int facing = 0;
  GameDatValues world;  // save.dat values; world.exits is the exit stack
  MapArrival arrival;  // how the party came onto the map, what the map change does
  bool playerMayAct = false;
  bool debugMove = false;
  bool redrawPending = false;
  bool dark = false;
  bool creaturesFirstTurn = false;
  uint8_t currentWind = 0;
  int extraDelay = 0;
  TurnState turn;  // turn cycle, creature and combat state
  bool drawParty = true;     // the party is drawn on the map (Set DRAWPC)
  ZoomState zoom;            // zoom fights: the running one, its enemy count, the survivors of each world map
  uint8_t verbosity = 2;
  GameOptions options;
  std::unique_ptr<CSoundSet> soundSet;  // the scenario's sounds; null when it has none
  std::set<uint16_t> unplayableSounds;   // sounds reported as unplayable (once each in a game)
  // The cell chosen by the last target selection; (-1, -1) none. Reset at
  // every map start.
  int16_t targetX = -1, targetY = -1;
  // The current map's temporary changes, undone when it is left.
  std::unique_ptr<CTCRevList> revList;

  std::optional<std::string> saveName, loadName;
  // The scenario's plug-ins (PLUGIN lines); none until the first one.
  std::unique_ptr<CPlugInManager> plugIns;

  // The display of the current view mode, its tile set, the active
  // member's (or vehicle's) terrain capability, the terrain of a cell's
  // tile (-1 no tile).
  CMapView* View() const;
  const CTileSet* TileSetForView() const;
  int Capability() const;
  int CellTerrain(int x, int y) const;

  int RunScript(int type, uint16_t script);
  void PlaySound(int sound) { PlayGameSound(sound, 1); }

 private:
  // Prints that the component is not connected and stops the program.
  [[noreturn]] static void NotConnected(const char* what);

  IGameScripts* scripts_ = nullptr;
  ITurnCycle* turns_ = nullptr;
  IGameController* controller_ = nullptr;
  std::unique_ptr<CTileSet> ownTiles_;
};

// Fields a creature takes from its definition when it is placed or made:
// the definition, full hit points, the initial state, the defender flag,
// the home cell and, in a hostile state, the party as its target.
void DeriveCreature(CreatureObject& o, const CreatureDef& def);
