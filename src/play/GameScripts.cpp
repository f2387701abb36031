#include "play/GameScripts.h"

#include <algorithm>

#include "play/ActionCommands.h"
#include "play/Game.h"
#include "play/ObjectTriggers.h"
#include "play/items/Inventory.h"
#include "play/items/ItemRefs.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "play/powers/Powers.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scenario/RuleTables.h"
#include "scripting/ScriptList.h"
#include "scripting/ScriptTypes.h"
#include "world/QMap.h"

namespace {
// The trigger numbers of a map's cells, kept in its stack map.
class StackMapTriggerCells : public TriggerCells {
 public:
  explicit StackMapTriggerCells(QMap& qmap) : qmap_(qmap) {}
  int Width() const override { return qmap_.Width(); }
  int Height() const override { return qmap_.Height(); }
  uint16_t Get(int x, int y) const override { return qmap_.Trigger(x, y); }
  void Set(int x, int y, uint16_t id) override { qmap_.SetTriggerRect(x, y, x, y, id); }

 private:
  QMap& qmap_;
};

uint8_t InterpreterScriptType(int type) {
  if (type == ScriptPower) return ScriptTypePower;
  switch (type) {
    case ScriptStart: return ScriptTypeStart;
    case ScriptExit: return ScriptTypeExit;
    case ScriptLocation:
    case ScriptEnter:
    case ScriptItemUse: return ScriptTypeUse;
    case ScriptConversation: return ScriptTypeConv;
    case ScriptTrigger: return ScriptTypeTrigger;
    case ScriptRenc: return ScriptTypeRenc;
    default: return ScriptTypeNone;
  }
}
}  // namespace

// The script reference of a map object: a party member's body names the
// member, anything else the creature of the current map.
ObjectRef CGameScripts::BodyRef(CreatureObject* body) {
  ObjectRef ref;
  if (!body) return ref;
  if (PCRecord* m = MemberOfBody(game_, body)) {
    ref.kind = ScriptObjectKind::PartyMember;
    int k = 0;
    for (int i = 1; i <= game_.party.size; ++i)
      if (game_.PartyMember(i) == m) k = i;
    ref.key1 = static_cast<uint64_t>(k);
    ref.key2 = m->recordId;
    return ref;
  }
  ref.kind = ScriptObjectKind::Creature;
  ref.key1 = game_.mapNumber;
  ref.key2 = body->id;
  return ref;
}

bool CGameScriptWorld::GetFlag(int flag, uint8_t* value) { return game_.pc && GetCharFlag(*game_.pc, flag, value); }

bool CGameScriptWorld::SetFlag(int flag, uint8_t value) { return game_.pc && SetCharFlag(*game_.pc, flag, value); }

bool CGameScriptWorld::Redraw() { return game_.RedrawAll() == 1; }

uint16_t CGameScriptWorld::CurrentMapId() { return game_.mapNumber; }

bool CGameScriptWorld::MapSize(int* width, int* height) {
  if (!game_.map) {
    *width = *height = 0;
    return false;
  }
  *width = game_.map->Width();
  *height = game_.map->Height();
  return true;
}

bool CGameScriptWorld::PartyPosition(int* x, int* y) {
  *x = game_.playerX;
  *y = game_.playerY;
  return game_.map != nullptr;
}

int CGameScriptWorld::PartyFacing() { return game_.facing; }

bool CGameScriptWorld::HasParty() { return ::HasParty(game_); }

bool CGameScriptWorld::DarkAtParty() { return game_.dark; }

bool CGameScriptWorld::PartyIncapacitated() {
  return game_.turn.wait.delayTurns > 0 || (game_.pc && game_.pc->body.sleepEffect != 0);
}

int CGameScriptWorld::LastMoveAction() { return game_.arrival.howArrived; }

bool CGameScriptWorld::ArrivalMark() { return game_.arrival.mark; }

// While time stands still only the party acts: the turn script waits.
bool CGameScriptWorld::ExtraTurn() { return game_.world.frozenTurns != 0; }

uint8_t CGameScriptWorld::MapLoadType() { return game_.arrival.mapLoadType; }

void CGameScriptWorld::SetMapLoadType(uint8_t type) { game_.arrival.mapLoadType = type; }

TriggerCells* CGameScriptWorld::TriggerCellMap() {
  if (!game_.qmap) return nullptr;
  if (cellsFor_ != game_.qmap.get()) {
    cells_ = std::make_unique<StackMapTriggerCells>(*game_.qmap);
    cellsFor_ = game_.qmap.get();
  }
  return cells_.get();
}

// The map named by the exit stack's deepest filled slot, when it waits in
// the memory buffer.
MapSnapshot* CGameScriptWorld::BufferedExitMap() {
  const ExitSlot* exit = game_.world.exits.Peek();
  if (!exit) return nullptr;
  auto it = game_.memoryBuffer.find(exit->map);
  return it != game_.memoryBuffer.end() ? it->second.get() : nullptr;
}

bool CGameScriptWorld::FindBufferedTriggerMap(uint16_t mapId, BufferedTriggerMap* out) {
  const ExitSlot* exit = game_.world.exits.Peek();
  MapSnapshot* snap = BufferedExitMap();
  if (!exit || !snap || exit->map != mapId || !snap->qmap) return false;
  bufferedCells_ = std::make_unique<StackMapTriggerCells>(*snap->qmap);
  out->list = snap->triggers.get();
  out->cells = bufferedCells_.get();
  out->exitX = exit->x;
  out->exitY = exit->y;
  return true;
}

void CGameScriptWorld::LowerEncounterCount(bool bufferedMap) {
  MapSnapshot* snap = bufferedMap ? BufferedExitMap() : nullptr;
  if (bufferedMap && !snap) return;
  int32_t& count = snap ? snap->data.encCount : game_.mapData.encCount;
  if (count > 0) --count;
}

std::string CGameScriptWorld::ActiveCharName() {
  if (!game_.pc || !game_.pc->def.name) return std::string();
  return *game_.pc->def.name;
}

// The price factor reads intelligence and charisma of the active character.
void CGameScriptWorld::PriceAttributes(int* intelligence, int* charisma, int* attribMod) {
  *intelligence = game_.pc ? game_.pc->attrib[3] : 0;
  *charisma = game_.pc ? game_.pc->attrib[5] : 0;
  *attribMod = game_.scenario.config.pcAttribMod;
}

// The first stack of the currency item type, as the sidebar's GOLD counts.
int CGameScriptWorld::CurrencyCount() {
  const InvEntry* gold = game_.pc ? FirstOfKind(game_, *game_.pc, ItemTypeCurrency) : nullptr;
  return gold && gold->quantity > 0 ? gold->quantity : 0;
}

int CGameScriptWorld::ItemCount(int definition) {
  if (!game_.pc) return 0;
  const int32_t n = game_.pc->inventory.Quantity(definition);
  return n > 0 ? n : 0;
}

// Creatures are named by the map they are on and their list ID; a creature
// of another map, or one that is gone, resolves to nothing.
CreatureObject* CGameScriptWorld::ResolveCreature(const ObjectRef& ref) {
  if (!ref.Is(ScriptObjectKind::Creature) || ref.key1 != game_.mapNumber || !game_.creatures) return nullptr;
  return ref.key2 <= 0xFFFF ? game_.creatures->Get(static_cast<int>(ref.key2)) : nullptr;
}

// Party members are named by their party position (0 for a character
// without a party) and their record ID.
PCRecord* CGameScriptWorld::ResolveMember(const ObjectRef& ref) {
  if (!ref.Is(ScriptObjectKind::PartyMember)) return nullptr;
  return MemberByRef(game_, ref.key1, ref.key2);
}

bool CGameScriptWorld::ObjectName(const ObjectRef& ref, std::string* out) {
  if (const CreatureObject* c = ResolveCreature(ref)) {
    *out = CreatureName(*c);
    return true;
  }
  if (const PCRecord* m = ResolveMember(ref)) {
    *out = m->def.name ? *m->def.name : std::string();
    return true;
  }
  const ResolvedItem item = ResolveItemRef(game_, ref);
  if (item.Found()) {
    const ItemDef* def = ItemDefOf(game_, item.stack ? item.stack->defId : item.mapItem->defId);
    *out = def && def->name ? *def->name : std::string();
    return true;
  }
  return false;
}

int CGameScriptWorld::ItemRefCount(const ObjectRef& ref) {
  const ResolvedItem item = ResolveItemRef(game_, ref);
  const int32_t n = item.stack ? item.stack->quantity : item.mapItem ? item.mapItem->quantity : 0;
  return n > 0 ? n : 0;
}

// A member of the party becomes the active one (a split party hands the
// turn over to it).
bool CGameScriptWorld::SetActiveCharacter(const ObjectRef& member) {
  const PCRecord* m = ResolveMember(member);
  if (!m) return false;
  if (m == game_.pc.get()) return true;
  const int k = static_cast<int>(member.key1);
  if (PartySplit(game_)) HandOverTurn(game_, k);
  else MakeActive(game_, k, true);
  ShowActiveMember(game_);
  return true;
}

bool CGameScriptWorld::ObjectCredit(const ObjectRef& ref, int* out) {
  const CreatureObject* c = ResolveCreature(ref);
  if (!c) return false;
  *out = c->credit;
  return true;
}

ObjectRef CGameScriptWorld::ActiveCharacter() {
  ObjectRef ref;
  if (!game_.pc) return ref;
  ref.kind = ScriptObjectKind::PartyMember;
  ref.key1 = static_cast<uint64_t>(game_.party.size > 0 ? game_.party.active : 0);
  ref.key2 = game_.pc->recordId;
  return ref;
}

bool CGameScriptWorld::CreaturePosition(const ObjectRef& creature, int* x, int* y) {
  const CreatureObject* c = ResolveCreature(creature);
  if (!c) return false;
  *x = c->x;
  *y = c->y;
  return true;
}

bool CGameScriptWorld::SetCreaturePosition(const ObjectRef& creature, int x, int y) {
  CreatureObject* c = ResolveCreature(creature);
  if (!c) return false;
  c->x = static_cast<int16_t>(x);
  c->y = static_cast<int16_t>(y);
  return true;
}

bool CGameScriptWorld::CheckObjectTriggers(int x, int y) { return CheckObjectTriggersAt(game_, x, y); }

// The scenario's spells (cspells.dat) by number.
bool CGameScriptWorld::SpellName(int spell, std::string* out) {
  const CSpell* s = game_.scenario.cspells ? game_.scenario.cspells->Find(spell) : nullptr;
  if (!s) return false;
  *out = s->name ? *s->name : std::string();
  return true;
}

bool CGameScriptWorld::SpellCost(int spell, int* out) {
  const CSpell* s = game_.scenario.cspells ? game_.scenario.cspells->Find(spell) : nullptr;
  if (!s) return false;
  *out = s->cost;
  return true;
}

// The references a record offers by position: a party member gives the
// members of the party by their positions (1 to the party size); a script
// line gives the reference written in its argument i (a Def line holding a
// list of references); a creature holds none.
bool CGameScriptWorld::GetArrayRef(const ObjectRef& ref, int index, ObjectRef* out) {
  if (ResolveMember(ref)) {
    const PCRecord* m = game_.party.size > 0 ? game_.PartyMember(index) : (index == 1 ? game_.pc.get() : nullptr);
    if (!m || m->gone) return false;
    out->kind = ScriptObjectKind::PartyMember;
    out->key1 = uint64_t(game_.party.size > 0 ? index : 0);
    out->key2 = m->recordId;
    out->owned.reset();
    return true;
  }
  if (const ScriptLine* line = ResolveScriptLine(ref)) {
    return index >= 0 && index < line->ArgCount() && ParseObjectRefText(line->args[size_t(index)].text, out);
  }
  return false;
}

// The cell's terrain effect, paid at each position check.
bool CGameScriptWorld::CheckBMapTriggers(int x, int y) {
  // A game just loaded does not pay its cell's effect again.
  if (game_.arrival.mark && game_.arrival.mapLoadType == MapLoadLoadGame) return true;
  return CheckTerrainEffect(game_, x, y) != 0;
}

CGameScripts::CGameScripts(CGame& game, uint16_t scenario)
    : game_(game), world_(game), context_(&world_, scenario) {
  AddPlayCommands(context_.commands);
}

int CGameScripts::RunCreatureScript(int type, uint16_t script, CreatureObject& creature) {
  context_.creatureValue = BodyRef(&creature);
  const int state = RunScript(type, script);
  context_.creatureValue = ObjectRef();
  return state;
}

bool CGameScripts::RunScriptFile(const std::string& name) { return ::RunScriptFile(context_, name, true); }
int CGameScripts::RunScriptFileState(const std::string& name) { return ::RunScriptFileState(context_, name); }

// A script list of a rules family (a power's, a spell's): TargetValue names
// its target and the SFLAG its value during the run.
int CGameScripts::RunScriptList(ScriptList& script, int type, CreatureObject* target, uint8_t sflag) {
  const ObjectRef saved = context_.targetValue;
  if (target) context_.targetValue = BodyRef(target);
  context_.sflag = sflag;
  const bool ok = RunScriptWithType(context_, &script, InterpreterScriptType(type), false);
  context_.sflag = 0;
  if (target) context_.targetValue = saved;
  return ok ? context_.lastResult : 1;
}

void CGameScripts::PositionTriggers() { CheckTriggersAtParty(context_); }

int CGameScripts::RunTrigger(int x, int y, uint16_t trigger) { return CheckPosTriggers(context_, x, y, trigger); }

int CGameScripts::Saving(SaveTransaction& save) { return SaveGameTriggers(context_, save) ? 1 : 0; }

// A buffered map keeps its triggers (done marks, running scripts) with it.
void CGameScripts::MapBuffered(MapSnapshot& snap) {
  snap.triggers = std::move(context_.triggers);
  snap.zones = std::move(context_.zones);
}

void CGameScripts::MapRestored(MapSnapshot& snap) {
  triggersRestored_ = snap.triggers != nullptr;
  context_.triggers = std::move(snap.triggers);
  context_.zones = std::move(snap.zones);
}

// A reference to a creature that left the map names nothing any more.
void CGameScripts::CreatureRemoved(uint16_t id) {
  ObjectRef& ref = context_.creatureValue;
  if (ref.Is(ScriptObjectKind::Creature) && ref.key1 == game_.mapNumber && ref.key2 == id) ref = ObjectRef();
}

void CGameScripts::MapEntered() {
  context_.triggerListNumber = game_.mapData.triggerList;
  if (!triggersRestored_) LoadTriggerList(context_);
  triggersRestored_ = false;
  SetTurnScript(context_, game_.mapData.turnScript);
}

int CGameScripts::RunItemScript(int type, uint16_t script, const ItemScriptTarget& item) {
  context_.targetValue = item.inventory && game_.pc ? InventoryItemRef(game_, *game_.pc, item.id)
                                                    : MapItemRef(game_, item.id);
  context_.positionX = static_cast<int16_t>(item.x);
  context_.positionY = static_cast<int16_t>(item.y);
  context_.sflag = item.param;
  const int state = RunScript(type, script);
  context_.sflag = 0;
  return state;
}

int CGameScripts::RunScript(int type, uint16_t script) {
  // The turn script keeps its place from turn to turn in its own engine.
  if (type == ScriptTurn) return CheckRunTurnScript(context_) ? 0 : 1;
  if (const ZoomFight& f = game_.zoom.fight; f.startScripts) {
    context_.targetValue = ObjectRef();
    context_.targetValue.kind = ScriptObjectKind::ZoomStart;
    context_.targetValue.key1 = uint64_t(f.partyTile) | uint64_t(f.partyTerrain) << 16 | uint64_t(f.targetTile) << 32;
  }
  if (!RunScriptNumber(context_, script, InterpreterScriptType(type))) return 1;
  return context_.lastResult;
}
