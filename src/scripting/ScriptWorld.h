#pragma once
// What the scripts need from the running game. The game object implements
// this interface; the interpreter, the triggers and the script commands
// reach the world only through it. Every operation is pure: the game answers
// each one itself, and tests and tools use NeutralScriptWorld
// (scripting/NeutralScriptWorld.h), an empty world with no flags, no party
// and a map of size 0.
//
// How the game drives the scripts (scripting/ScriptContext.h, Triggers.h):
//   - it owns one ScriptContext(world, scenario) for the running game;
//   - map entry: set context.triggerListNumber (the map-load type is always
//     read from the world, never copied), call
//     LoadTriggerList(context), SetTurnScript(context, turn script number),
//     RunScriptNumber(context, start script, ScriptTypeStart), then
//     CheckTriggersAtParty(context);
//   - after every move of the party: CheckTriggersAtParty(context); once per
//     player turn: CheckRunTurnScript(context);
//   - talking, looking, using: RunScriptNumber with ScriptTypeConv, Look, Use;
//   - saving: SaveGameTriggers(context, save) with the save being made;
//     leaving a map that is buffered:
//     move context.triggers into the buffered map and answer
//     FindBufferedTriggerMap for it;
//   - game commands of the other families: rows added to context.commands
//     (scripting/CommandTable.h).
#include <cstdint>
#include <string>

#include "scripting/ScriptRegisters.h"

class TriggerCells;
class TriggerList;

// The trigger data of a map kept in the memory buffer, for the work that a
// trigger's run leaves when its script moved the party to another map.
struct BufferedTriggerMap {
  TriggerList* list = nullptr;   // that map's trigger list (may be none)
  TriggerCells* cells = nullptr; // that map's cell trigger IDs (may be none)
  int exitX = -1;                // the party's cell there (the exit stack's deepest slot)
  int exitY = -1;
};

class ScriptWorld {
 public:
  virtual ~ScriptWorld() = default;

  // ---- the active character's flags, numbered from 1
  virtual bool GetFlag(int flag, uint8_t* value) = 0;
  virtual bool SetFlag(int flag, uint8_t value) = 0;

  // ---- display
  // Redraws the game display; false when the redraw failed.
  virtual bool Redraw() = 0;

  // ---- the current map and the party
  virtual uint16_t CurrentMapId() = 0;
  virtual bool MapSize(int* width, int* height) = 0;
  virtual bool PartyPosition(int* x, int* y) = 0;
  // 0 north, 1 east, 2 south, 3 west.
  virtual int PartyFacing() = 0;
  virtual bool HasParty() = 0;
  // The view shows darkness at the party's position.
  virtual bool DarkAtParty() = 0;
  // The party has delay turns left or the active character's body sleeps.
  virtual bool PartyIncapacitated() = 0;
  // How the player got onto the current cell: the step direction + 1 after
  // a step; 0 after a pass or when the party has not moved since the map
  // was entered.
  virtual int LastMoveAction() = 0;
  // The arrival mark of the turn cycle is set.
  virtual bool ArrivalMark() = 0;
  // Whether the party is taking an extra turn (the turn script then waits).
  virtual bool ExtraTurn() = 0;
  // How the current map was reached (MapLoadTypeValue: 1 a load, 2 a new
  // game, 3/4 a map change); always the game's current value.
  virtual uint8_t MapLoadType() = 0;
  virtual void SetMapLoadType(uint8_t type) = 0;

  // ---- triggers
  // The current map's cell trigger IDs (its quality map); none without a map.
  virtual TriggerCells* TriggerCellMap() = 0;
  // The trigger data of the map `mapId` when it is the map kept in the memory
  // buffer (the exit stack's deepest filled slot names it); false otherwise.
  virtual bool FindBufferedTriggerMap(uint16_t mapId, BufferedTriggerMap* out) = 0;
  // Lowers the remaining encounter count of the current map, or of the map
  // kept in the memory buffer, when it is above 0.
  virtual void LowerEncounterCount(bool bufferedMap) = 0;
  // The first two trigger checks at the party's cell: the terrain effect of
  // the cell and the triggering object on top of it. False when one failed.
  virtual bool CheckBMapTriggers(int x, int y) = 0;
  virtual bool CheckObjectTriggers(int x, int y) = 0;

  // ---- values for messages
  virtual std::string ActiveCharName() = 0;
  // Count of the active character's currency item, 0 without one.
  virtual int CurrencyCount() = 0;
  // Intelligence, charisma and the scenario's PCATTRIBMOD for the price factor.
  virtual void PriceAttributes(int* intelligence, int* charisma, int* attribMod) = 0;
  virtual bool ObjectName(const ObjectRef& ref, std::string* out) = 0;
  virtual bool ObjectCredit(const ObjectRef& ref, int* out) = 0;
  virtual bool SpellName(int spell, std::string* out) = 0;
  virtual bool SpellCost(int spell, int* out) = 0;
  // Count of items of a definition in the active character's inventory.
  virtual int ItemCount(int definition) = 0;
  // Count of the item an item reference names; 0 when it is gone.
  virtual int ItemRefCount(const ObjectRef& item) = 0;

  // ---- object references for ScriptVal
  virtual ObjectRef ActiveCharacter() = 0;
  // False when the reference is not a live party member.
  virtual bool SetActiveCharacter(const ObjectRef& member) = 0;
  // The i-th reference held by the record a reference names.
  virtual bool GetArrayRef(const ObjectRef& ref, int index, ObjectRef* out) = 0;
  virtual bool CreaturePosition(const ObjectRef& creature, int* x, int* y) = 0;
  // Changes only the creature's own recorded position.
  virtual bool SetCreaturePosition(const ObjectRef& creature, int x, int y) = 0;
};
