#pragma once
// The script interpreter bound to a running game: the game answers what the
// scripts ask of the world (flags, map, party), and the interpreter runs the
// map's start and turn scripts, its triggers and the scripts of objects.
#include <memory>

#include "play/IGameScripts.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptWorld.h"
#include "scripting/Triggers.h"

struct CreatureObject;
struct MapSnapshot;
struct PCRecord;

class CGame;
struct ItemScriptTarget;

// The game's answers to what the scripts ask. Every operation is answered
// here from the game's current state; the few that need rules not built
// yet are gathered at the end of GameScripts.cpp.
class CGameScriptWorld : public ScriptWorld {
 public:
  explicit CGameScriptWorld(CGame& game) : game_(game) {}
  CGame& Game() { return game_; }

  bool GetFlag(int flag, uint8_t* value) override;
  bool SetFlag(int flag, uint8_t value) override;
  bool Redraw() override;
  uint16_t CurrentMapId() override;
  bool MapSize(int* width, int* height) override;
  bool PartyPosition(int* x, int* y) override;
  int PartyFacing() override;
  bool HasParty() override;
  bool DarkAtParty() override;
  bool PartyIncapacitated() override;
  int LastMoveAction() override;
  bool ArrivalMark() override;
  bool ExtraTurn() override;
  uint8_t MapLoadType() override;
  void SetMapLoadType(uint8_t type) override;
  TriggerCells* TriggerCellMap() override;
  bool FindBufferedTriggerMap(uint16_t mapId, BufferedTriggerMap* out) override;
  void LowerEncounterCount(bool bufferedMap) override;
  bool CheckBMapTriggers(int x, int y) override;
  bool CheckObjectTriggers(int x, int y) override;
  std::string ActiveCharName() override;
  int CurrencyCount() override;
  void PriceAttributes(int* intelligence, int* charisma, int* attribMod) override;
  bool ObjectName(const ObjectRef& ref, std::string* out) override;
  bool ObjectCredit(const ObjectRef& ref, int* out) override;
  bool SpellName(int spell, std::string* out) override;
  bool SpellCost(int spell, int* out) override;
  int ItemCount(int definition) override;
  int ItemRefCount(const ObjectRef& item) override;
  ObjectRef ActiveCharacter() override;
  bool SetActiveCharacter(const ObjectRef& member) override;
  bool GetArrayRef(const ObjectRef& ref, int index, ObjectRef* out) override;
  bool CreaturePosition(const ObjectRef& creature, int* x, int* y) override;
  bool SetCreaturePosition(const ObjectRef& creature, int x, int y) override;

 private:
  CreatureObject* ResolveCreature(const ObjectRef& ref);
  PCRecord* ResolveMember(const ObjectRef& ref);
  MapSnapshot* BufferedExitMap();

  CGame& game_;
  std::unique_ptr<TriggerCells> cells_;
  const void* cellsFor_ = nullptr;  // the stack map the cell view was made for
  std::unique_ptr<TriggerCells> bufferedCells_;
};

// The game's scripts: the interpreter with the play commands, bound to the
// game through CGameScriptWorld.
class CGameScripts final : public IGameScripts {
 public:
  CGameScripts(CGame& game, uint16_t scenario);
  ScriptContext& Context() { return context_; }

  int RunScript(int type, uint16_t script) override;
  // A script of an item: the item in TargetValue, its cell in the position
  // register, its parameter as the SFLAG (0 again afterwards).
  int RunItemScript(int type, uint16_t script, const ItemScriptTarget& item) override;
  int RunCreatureScript(int type, uint16_t script, CreatureObject& creature) override;
  int RunScriptList(ScriptList& script, int type, CreatureObject* target, uint8_t sflag) override;
  bool RunScriptFile(const std::string& name) override;
  int RunScriptFileState(const std::string& name) override;
  void PositionTriggers() override;
  int RunTrigger(int x, int y, uint16_t trigger) override;
  void MapEntered() override;
  void MapBuffered(MapSnapshot& snapshot) override;
  void MapRestored(MapSnapshot& snapshot) override;
  void CreatureRemoved(uint16_t id) override;
  TriggerList* MapTriggers() override { return context_.triggers.get(); }
  int Saving(SaveTransaction& save) override;
  ScriptContext* Interpreter() override { return &context_; }

 private:
  ObjectRef BodyRef(CreatureObject* body);

  CGame& game_;
  CGameScriptWorld world_;
  ScriptContext context_;
  // The current map came back from the memory buffer with its triggers.
  bool triggersRestored_ = false;
};
