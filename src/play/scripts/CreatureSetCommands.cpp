// Changes to creatures and items made by scripts: SetCreature,
// SetMapCreatures and SetItem.
#include "play/scripts/CreatureSetCommands.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "play/Combat.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/MapEdits.h"
#include "play/items/Inventory.h"
#include "play/items/ItemRefs.h"
#include "play/scripts/CreatureScripts.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "scripting/ScriptPositions.h"
#include "text/Output.h"

namespace {
// These are the words -BEHAVIOR accepts, matched exactly, with the creature state each one sets.
const struct {
  const char* word;
  uint8_t state;
} kBehaviours[] = {{"STATIC", StateStatic},   {"FOLLOW", StateFollow},   {"WANDER", StateWander},
                   {"ATTACK", StateAttack},   {"HOSTILE", StateHostile}, {"RETREAT", StateRetreat},
                   {"MERCHANT", StateMerchant}, {"TEST", StateTest}};

// Whom the creature attacks and whose side it is on.
bool SetTarget(CreatureObject& c, const std::string& w) {
  uint8_t& t = c.attackTarget;
  if (w == "PC") t |= TargetPCs;
  else if (w == "NOTPC") t &= uint8_t(~TargetPCs);
  else if (w == "PCENEMIES") t |= TargetPCEnemies;
  else if (w == "NOTPCENEMIES") t &= uint8_t(~TargetPCEnemies);
  else if (w == "SETALLY") t = uint8_t((t & ~TargetPCs) | TargetPCEnemies | TargetExplicit);
  else if (w == "SETENEMY") t = uint8_t((t | TargetPCs) & ~TargetPCEnemies);
  else return false;
  return true;
}

// "+n" adds n to the value, any other number sets it.
int64_t AddOrSet(const std::string& w, int64_t value) {
  // Only a leading '+' adds. "-5" is a plain number, so it sets -5, and text that is not a number
  // sets 0. For example, "+5" on 10 gives 15.
  if (!w.empty() && w[0] == '+') return value + std::atoi(w.c_str() + 1);
  return std::atoi(w.c_str());
}

// SetCreature: the creature the options change, in order.
struct CreatureChange {
  // engine is used for messages, and c is the creature every option of one SetCreature line
  // changes.
  ScriptEngine& engine;
  CreatureObject& c;
};

// -MET takes no value and only sets the flag.
bool MarkMet(CreatureChange& run, ArgCursor&, const std::string&) {
  run.c.flags |= CreatureMet;
  return true;
}

bool SetBehaviour(CreatureChange& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* v = args.Next(word.c_str());
  if (!v) return GameFail(run.engine);
  const std::string& w = v->text;
  const auto* b = std::find_if(std::begin(kBehaviours), std::end(kBehaviours), [&](auto& e) { return w == e.word; });
  if (b == std::end(kBehaviours)) return Fail(run.engine, "SetCreature -BEHAVIOR", "Invalid value: %s", w.c_str());
  run.c.state = b->state;
  return true;
}

bool SetCreatureTarget(CreatureChange& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* v = args.Next(word.c_str());
  if (!v) return GameFail(run.engine);
  if (!SetTarget(run.c, v->text)) return Fail(run.engine, "SetCreature -TARGET", "Invalid value: %s", v->c_str());
  return true;
}

// -GROUP and -TGROUP: the creature's group and the group it attacks.
bool SetGroup(CreatureChange& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* v = args.Next(word.c_str());
  if (!v) return GameFail(run.engine);
  (word == "-GROUP" ? run.c.groupId : run.c.targetGroup) = uint8_t(v->number);
  return true;
}

// -DELAY: a number, "+n" or "-n", or "MIN n" (or "MINn") for at least n turns.
bool SetDelay(CreatureChange& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* v = args.Next(word.c_str());
  if (!v) return GameFail(run.engine);
  const std::string& w = v->text;
  int64_t d = run.c.delay;
  // This is a prefix test. "MIN5" reads 5 from the word itself, while a bare "MIN" takes the next
  // argument. The delay can only rise: with delay 2, "MIN 5" gives 5, but with delay 9 it stays 9.
  if (w.rfind("MIN", 0) == 0) {
    int64_t least = 0;
    if (w.size() > 3) least = std::atoi(w.c_str() + 3);
    else if (const ScriptArg* n = args.Next("-DELAY")) least = n->number;
    else return GameFail(run.engine);
    d = std::max(d, least);
  } else {
    d = AddOrSet(w, d);
  }
  // The value is clamped before narrowing. "-3" gives 0, and "+300" on 10 gives 255.
  run.c.delay = uint8_t(std::clamp<int64_t>(d, 0, 255));
  return true;
}

bool SetHitPoints(CreatureChange& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* v = args.Next(word.c_str());
  if (!v) return GameFail(run.engine);
  // The sum or new value is clamped to the 16-bit range of hp before storing.
  run.c.hp = int16_t(std::clamp<int64_t>(AddOrSet(v->text, run.c.hp), INT16_MIN, INT16_MAX));
  return true;
}

const OptionRow<CreatureChange> creatureChanges[] = {
    {"-MET", MarkMet},    {"-BEHAVIOR", SetBehaviour}, {"-TARGET", SetCreatureTarget}, {"-GROUP", SetGroup},
    {"-TGROUP", SetGroup}, {"-DELAY", SetDelay},       {"-HP", SetHitPoints},
};

// ID 0 names the creature CreatureValue refers to. The options apply in order, so changes made
// before a failing option stay.
bool SetCreatureCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "SetCreature");
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  CreatureObject* c = ScriptCreature(game, context, id);
  if (!c) return Fail(engine, "SetCreature", "Could not get creature %d", id);
  CreatureChange run{engine, *c};
  if (!ReadOptions(args, run, creatureChanges)) return false;
  context.needRedraw = true;
  return true;
}

bool SetMapCreaturesCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  const char* command = "SetMapCreatures";
  ArgCursor args(line, command);
  // The mode comes first. Only SHIFTPOS takes values (dx and dy); the other three modes take none.
  const ScriptArg* modeArg = args.Next();
  if (!modeArg) return GameFail(engine);
  const std::string mode = modeArg->text;
  int dx = 0, dy = 0;
  if (mode == "SHIFTPOS") {
    if (!args.Need(2, "SHIFTPOS")) return GameFail(engine);
    dx = args.Next()->number;
    dy = args.Next()->number;
  } else if (mode != "BEHAVIOR-STATIC" && mode != "BEHAVIOR-WANDER" && mode != "RESETPOS") {
    return FailInvalidOption(engine, command, mode.c_str());
  }
  int width = 0, height = 0;
  context.World().MapSize(&width, &height);
  // With no positions the rectangle is the whole map. A single position sets only the top-left
  // corner.
  int x1 = 0, y1 = 0, x2 = width - 1, y2 = height - 1;
  if (args.More() && !ReadScriptPosition(args, context, &x1, &y1)) return GameFail(engine);
  if (args.More() && !ReadScriptPosition(args, context, &x2, &y2)) return GameFail(engine);
  if (!CheckScriptRectOnMap(context, command, x1, y1, x2, y2)) return GameFail(engine);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      CreatureObject* c = CreatureAt(game, x, y);
      if (!c) continue;
      // Behaviour modes only set the state and never move anything.
      if (mode == "BEHAVIOR-STATIC" || mode == "BEHAVIOR-WANDER") {
        c->state = mode == "BEHAVIOR-STATIC" ? StateStatic : StateWander;
        continue;
      }
      // RESETPOS sends each creature to its home cell, and SHIFTPOS offsets it by dx, dy.
      const int nx = mode == "RESETPOS" ? c->homeX : x + dx, ny = mode == "RESETPOS" ? c->homeY : y + dy;
      // A creature is skipped if it would not move, if there is no map, if the target is off the
      // map, or if something is already there.
      if ((nx == x && ny == y) || !game.qmap || !game.qmap->Inside(nx, ny) || TopAt(game, nx, ny)) continue;
      // The first failed move ends the command, and creatures moved before it stay moved.
      switch (MoveMapObject(game, KindCreature, c->id, nx, ny)) {
        case MoveObjectResult::Moved: break;
        case MoveObjectResult::NotRemoved:
          return Fail(engine, "SetMapCreatures", "Could not remove object from %d %d", x, y);
        case MoveObjectResult::NotPlaced:
          return Fail(engine, "SetMapCreatures", "Could not place object at %d %d", nx, ny);
        case MoveObjectResult::NoObject:
          return Fail(engine, "SetMapCreatures", "Could not move object from %d %d to %d %d", x, y, nx, ny);
      }
    }
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

bool SetItemCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "SetItem");
  const ScriptArg* which = args.Next();
  if (!which) return GameFail(engine);
  InvEntry* stack = nullptr;
  ItemObject* mapItem = nullptr;
  // The member whose weight and limits change defaults to the active character. A TARGET item
  // carried by another member replaces it.
  PCRecord* member = game.pc.get();
  if (which->text == "TARGET") {
    const ResolvedItem r = ResolveItemRef(game, context.targetValue);
    stack = r.stack;
    mapItem = r.mapItem;
    if (r.member) member = r.member;
    if (!r.Found()) return Fail(engine, "SetItem TARGET", "Could not get item from script target object");
  } else if (which->text == "INV") {
    const ScriptArg* item = args.Next("INV");
    if (!item) return GameFail(engine);
    // INV looks the item up by number in the active character's inventory and needs at least one
    // of it.
    stack = game.pc ? game.pc->inventory.Find(item->number) : nullptr;
    if (!stack || stack->quantity < 1) return Fail(engine, "SetItem INV", "Could not get item %s", item->c_str());
  } else {
    return Fail(engine, "SetItem", "Invalid item option: %s", which->c_str());
  }
  // The definition is only needed for "-CHARGES MAX".
  const ItemDef* def = stack ? game.scenario.defs.items->Find(stack->defId) : mapItem->def;
  while (args.More()) {
    const std::string o = args.Next()->text;
    if (o != "-CHARGES" && o != "-QUANTITY") return FailInvalidOption(engine, "SetItem", o.c_str());
    const ScriptArg* v = args.Next(o.c_str());
    if (!v) return GameFail(engine);
    if (o == "-CHARGES") {
      // A negative count becomes 0. A map item's charges are also capped at 65535.
      const int32_t charges = v->text == "MAX" ? (def ? def->charges : 0) : std::max(0, v->number);
      if (stack) stack->charges = charges;
      else mapItem->charges = uint16_t(std::min(charges, 65535));
    } else if (mapItem) {
      // A map item's quantity is set directly, with negatives made 0.
      mapItem->quantity = std::max(0, v->number);
    } else {
      // An inventory stack keeps the carried weight and the limits right.
      const int32_t delta = v->number - stack->quantity;
      // With quantity 5, a value of 8 adds 3 and a value of 2 removes 3. A value of -1 gives delta
      // -6, which is capped to remove all 5.
      if (delta > 0) ApplyIncInvItem(game, *member, stack, delta, 0);
      else if (delta < 0) RemoveInvItem(game, *member, stack, std::min(-delta, stack->quantity));
    }
  }
  return true;
}

const GameCommandRow rows[] = {
    {cmd::SetCreature, SetCreatureCommand, "<id> [options]",
     "changes a creature's behaviour, attitude and values as the options say"},
    {cmd::SetMapCreatures, SetMapCreaturesCommand, "<mode> [<x1> <y1>|TARGET [<x2> <y2>|TARGET]]",
     "changes every creature in the rectangle as the mode says"},
    {cmd::SetItem, SetItemCommand, "TARGET|INV <item> [options]",
     "changes an item (the script target or one of the inventory) as the options say"},
};
}  // namespace

// The rows are a namespace-level array, so the span stays valid for the whole program.
std::span<const GameCommandRow> CreatureSetCommandRows() { return rows; }
