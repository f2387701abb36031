// Map objects: PlaceMapObj, PlaceMapItem, RemoveMapObj, MakeMapObj,
// MoveMapObj and SwapCreatureID.
#include "play/scripts/MapObjectCommands.h"

#include <string>
#include <vector>

#include "play/ActionCommands.h"
#include "play/Combat.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/MapEdits.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "scripting/ScriptPositions.h"
#include "text/Output.h"

namespace {
// "id" or "first-last" (at most 65535 IDs).
ValueRange IdRange(const ScriptArg& a) {
  // The range is clamped to the 16-bit ID space. For example, "10-70000" becomes 10 to 65535. A
  // range lying wholly above 65535 ends with lo above hi, so the loops that use it do nothing.
  ValueRange r = ParseRange(a.c_str());
  if (r.lo < 0) r.lo = 0;
  if (r.hi > 65535) r.hi = 65535;
  return r;
}

// The kind word of a command; none after the command's message.
int KindArg(const ScriptArg& a, const char* command) {
  // 0 means the word names no kind. Callers treat 0 as failure.
  const int kind = MapObjectKindWord(a.c_str());
  if (!kind) PrintLine("SCRIPT ERROR (%s): Invalid type \"%s\"", command, a.c_str());
  return kind;
}

bool PlaceMapObjCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "PlaceMapObj");
  if (!args.Need(2)) return GameFail(engine);
  const int kind = KindArg(*args.Next(), "PlaceMapObj");
  if (!kind) return GameFail(engine);
  const ValueRange ids = IdRange(*args.Next());
  for (int id = ids.lo; id <= ids.hi; ++id) {
    int x = 0, y = 0;
    bool off = false;
    // MapObjectPlace reports whether the ID exists, where it is, and whether it is off the map.
    const bool exists = MapObjectPlace(game, kind, uint16_t(id), &x, &y, &off);
    // An object already on the map stays where it is.
    if (exists && !off) continue;
    // A missing ID or a failed restore stops the whole command. IDs earlier in the range stay
    // placed.
    if (!exists || !RestoreObject(game, kind, uint16_t(id))) return Fail(engine, "PlaceMapObj", "Placement failed");
  }
  // The redraw flags are set only after every ID in the range succeeded.
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

bool PlaceMapItemCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "PlaceMapItem");
  const ScriptArg* idArg = args.Next();
  if (!idArg) return GameFail(engine);
  // One "-POS x y" per item, in order; a negative value keeps the item's own.
  std::vector<std::pair<int, int>> places;
  // Only -POS options are accepted, and each must bring two numbers.
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w != "-POS") return FailInvalidOption(engine, "PlaceMapItem", w.c_str());
    if (!args.Need(2, "-POS")) return GameFail(engine);
    const int x = args.Next()->number, y = args.Next()->number;
    places.emplace_back(x, y);
  }
  const ValueRange ids = IdRange(*idArg);
  size_t next = 0;
  for (int id = ids.lo; id <= ids.hi; ++id) {
    ItemObject* item = game.items ? game.items->Get(id) : nullptr;
    if (!item) return Fail(engine, "PlaceMapItem", "Could not get item object %d", id);
    int x = item->x, y = item->y;
    // The -POS pairs are used in order, one per ID. IDs beyond the list keep their own place. For
    // example, "3-5 -POS 10 -1" puts item 3 at x 10 with its own y, and leaves items 4 and 5 where
    // their records say.
    if (next < places.size()) {
      if (places[next].first >= 0) x = places[next].first;
      if (places[next].second >= 0) y = places[next].second;
      ++next;
    }
    // The final cell, after any substitution, must lie on the map.
    if (!CheckScriptPositionOnMap(context, "PlaceMapItem", x, y)) return GameFail(engine);
    bool placed = false;
    // An item off the map gets its coordinates written before RestoreObject puts it back. An item
    // already on the map is moved instead.
    if (item->off) {
      item->x = int16_t(x);
      item->y = int16_t(y);
      placed = RestoreObject(game, KindItem, uint16_t(id)) != 0;
    } else {
      placed = MoveMapObject(game, KindItem, uint16_t(id), x, y) == MoveObjectResult::Moved;
    }
    if (!placed) return Fail(engine, "PlaceMapItem", "Could not push item %d to map", id);
  }
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

bool RemoveMapObjCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "RemoveMapObj");
  if (!args.Need(2)) return GameFail(engine);
  const ScriptArg& kindArg = *args.Next();
  const int kind = KindArg(kindArg, "RemoveMapObj");
  if (!kind) return GameFail(engine);
  const ScriptArg& which = *args.Next();
  bool permanent = false, failOk = false;
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w == "-DELETE") permanent = true;
    else if (w == "-FAILOK") failOk = true;
    else return FailInvalidOption(engine, "RemoveMapObj", w.c_str());
  }
  // A removal that failed: its message, or success with -FAILOK.
  auto failed = [&](const std::string& message) {
    if (failOk) return true;
    return Fail(engine, "RemoveMapObj", "%s", message.c_str());
  };
  // CPOS means the object on the party's cell, which only works for creatures and items.
  if (which.text == "CPOS") {
    if (kind != KindCreature && kind != KindItem) {
      return Fail(engine, "RemoveMapObj", "Removal of current object unsupported for type %s", kindArg.c_str());
    }
    uint16_t id = 0;
    std::string name;
    if (kind == KindCreature) {
      if (const CreatureObject* c = CreatureAt(game, game.playerX, game.playerY)) {
        id = c->id;
        name = CreatureName(*c);
      }
    } else if (const ItemObject* i = ItemAt(game, game.playerX, game.playerY)) {
      id = i->id;
      name = i->def && i->def->name ? i->def->name->c_str() : "";
    }
    // An ID of 0 stands for no object found on the party's cell.
    if (!id) return failed("Could not remove current pos object for type " + kindArg.text);
    if (!RemoveObject(game, kind, id, permanent))
      return failed(kind == KindCreature ? "Could not remove current creature object (" + name + ")"
                                         : "Could not remove current item object from map (" + name + ")");
  } else {
    const ValueRange ids = IdRange(which);
    for (int id = ids.lo; id <= ids.hi; ++id) {
      int x = 0, y = 0;
      bool off = false;
      const bool exists = MapObjectPlace(game, kind, uint16_t(id), &x, &y, &off);
      // A temporary removal of an object already off the map has nothing to do.
      if (exists && off && !permanent) continue;
      if (!exists || !RemoveObject(game, kind, uint16_t(id), permanent))
        if (!failed("Could not remove object " + std::to_string(id))) return false;
    }
  }
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

// The cell of MakeMapObj: a coordinate that starts with "T" takes PositionValue.
int Coordinate(const ScriptArg& a, int target) { return !a.text.empty() && a.text[0] == 'T' ? target : a.number; }

bool MakeCreature(ScriptContext& context, ScriptEngine& engine, ArgCursor& args, uint16_t def, int x, int y) {
  CGame& game = ScriptGame(context);
  bool defender = false, enemy = false;
  // -1 leaves the creature's delay untouched. A listId of 0 means no list slot was asked for.
  int32_t delay = -1, listId = 0;
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w == "-D") defender = true;
    else if (w == "-ENEMY") enemy = true;
    else if (w == "-DELAY") {
      if (!args.NextInt(&delay, "-DELAY")) return GameFail(engine);
    } else if (w == "-ID") {
      if (!args.NextInt(&listId, "-ID")) return GameFail(engine);
    } else {
      return FailInvalidOption(engine, "MakeMapObj Creature", w.c_str());
    }
  }
  // The slot must be 1 to 65535 and empty. A slot past the end grows the list by the difference.
  // With 10 entries, -ID 15 grows it by 5.
  if (listId != 0) {
    // The slot must be free; a slot beyond the list grows it.
    if (listId < 1 || listId > 65535 || (game.creatures && game.creatures->Get(listId))) {
      return Fail(engine, "MakeMapObj Creature", "Could not add to list at %d", listId);
    }
    if (game.creatures && listId > game.creatures->Size()) game.creatures->Grow(listId - game.creatures->Size());
  }
  // The creature is created in whatever slot CreateApplyCreature picks, then swapped into the
  // requested one.
  int id = CreateApplyCreature(game, def, x, y, 0);
  if (!id) return Fail(engine, "MakeMapObj Creature", "Failed to create object");
  if (listId != 0 && id != listId) {
    SwapCreatureIds(game, uint16_t(id), uint16_t(listId));
    id = listId;
  }
  CreatureObject* c = game.creatures->Get(id);
  if (defender) c->behaviour |= 1;
  // The delay is cut to 8 bits, so 300 is stored as 44.
  if (delay >= 0) c->delay = uint8_t(delay);
  if (enemy) {
    c->state = StateHostile;
    c->attackTarget |= 2;
  }
  return true;
}

// MakeMapObj Item: what the new item is given.
struct MakeItemRun {
  ScriptEngine& engine;
  // -1 in any of these fields leaves that property as CreateApplyItem made it.
  int32_t quantity = 1, ref = -1, bparam = -1, trap = -1, conscript = -1;
  std::vector<std::string> table = {};  // -TRTAB: the item's own treasure table
};

// -TRTAB size [TYPE type] [A id amount]...: a treasure table of the item's own.
bool ReadTreasureTable(MakeItemRun& run, ArgCursor& args, const std::string&) {
  int32_t size = 0;
  if (!args.NextInt(&size, "-TRTAB")) return GameFail(run.engine);
  // The size must be 1 or more.
  if (size < 1) return Fail(run.engine, "MakeMapObj Item TRTAB", "Invalid size %d", size);
  std::string type = "IND";
  std::vector<std::string> entries;
  // Words are read up to the next dash option. Only TYPE and A are allowed there.
  while (ValueFollows(args, OptionForm::DashLetter)) {
    const std::string e = args.Next()->text;
    if (e == "TYPE") {
      const ScriptArg* t = args.Next("-TRTAB TYPE");
      if (!t) return GameFail(run.engine);
      type = t->text;
    } else if (e == "A") {
      if (!args.Need(2, "-TRTAB A")) return GameFail(run.engine);
      const int id = args.Next()->number, amount = args.Next()->number;
      entries.push_back("A: " + std::to_string(id) + " " + std::to_string(amount));
    } else {
      return FailInvalidOption(run.engine, "MakeMapObj Item TRTAB", e.c_str());
    }
  }
  // For example, "-TRTAB 2 A 7 3" gives the lines "2 IND", "A: 7 3" and "END".
  run.table = {std::to_string(size) + " " + type};
  run.table.insert(run.table.end(), entries.begin(), entries.end());
  run.table.push_back("END");
  return true;
}

bool InvalidItemOption(MakeItemRun& run, ArgCursor&, const std::string& word) {
  return FailInvalidOption(run.engine, "MakeMapObj Item", word.c_str());
}

const OptionRow<MakeItemRun> makeItemOptions[] = {
    {"-Q", ReadsNumber<&MakeItemRun::quantity>},       {"-REF", ReadsNumber<&MakeItemRun::ref>},
    {"-BPARAM", ReadsNumber<&MakeItemRun::bparam>},    {"-TRAP", ReadsNumber<&MakeItemRun::trap>},
    {"-CONSCRIPT", ReadsNumber<&MakeItemRun::conscript>}, {"-TRTAB", ReadTreasureTable},
};

bool MakeItem(ScriptContext& context, ScriptEngine& engine, ArgCursor& args, uint16_t def, int x, int y) {
  CGame& game = ScriptGame(context);
  MakeItemRun run{engine};
  if (!ReadOptions(args, run, makeItemOptions, InvalidItemOption)) return false;
  // The quantity defaults to 1.
  const int id = CreateApplyItem(game, def, x, y, run.quantity);
  if (!id) return Fail(engine, "MakeMapObj Item", "Failed to apply item to map");
  ItemObject* item = game.items->Get(id);
  if (run.ref >= 0) item->refId = uint16_t(run.ref);
  if (run.bparam >= 0) item->behaviourParam = uint8_t(run.bparam);
  // -TRAP and -CONSCRIPT both write refType and refId2. When both are given, -CONSCRIPT is applied
  // last and its values stay.
  if (run.trap >= 0) item->refType = 1, item->refId2 = uint16_t(run.trap);
  if (run.conscript >= 0) item->refType = 3, item->refId2 = uint16_t(run.conscript);
  if (!run.table.empty()) {
    // An item may have its own treasure table only when it has no attachment yet.
    if (item->HasAttachment()) return Fail(engine, "MakeMapObj Item TRTAB", "Object reference already in use");
    item->treasureTable = std::move(run.table);
  }
  return true;
}

bool MakeMapObjCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "MakeMapObj");
  // Four fixed arguments come first: the kind, the definition, x and y. Options follow them.
  if (!args.Need(4)) return GameFail(engine);
  const ScriptArg& kindArg = *args.Next();
  const int kind = MapObjectKindWord(kindArg.c_str());
  if (!kind) return Fail(engine, "MakeMapObj", "Invalid type: %s", kindArg.c_str());
  const uint16_t def = uint16_t(args.Next()->number);
  const int x = Coordinate(*args.Next(), context.positionX);
  const int y = Coordinate(*args.Next(), context.positionY);
  if (!CheckScriptPositionOnMap(context, "MakeMapObj", x, y)) return GameFail(engine);
  // On an occupied cell the command succeeds without creating anything and without reading the
  // remaining options. Only a debug line records this.
  if (TopAt(game, x, y)) {
    DebugPrintLine("DBG (MakeMapObj %s): Could not complete operation, %d %d not empty", MapObjectKindName(kind), x, y);
    return true;
  }
  // The redraw flags are set before the options are read, so they stay set even when an option
  // fails.
  context.needRedraw = true;
  game.redrawPending = true;
  switch (kind) {
    case KindCreature: return MakeCreature(context, engine, args, def, x, y);
    case KindItem: return MakeItem(context, engine, args, def, x, y);
    // A vehicle takes no options or values.
    case KindVehicle:
      if (args.More()) return FailInvalidOption(engine, "MakeMapObj Vehicle", args.Next()->c_str());
      if (!CreateApplyVehicle(game, def, x, y)) {
        return Fail(engine, "MakeMapObj Vehicle", "Failed to apply vehicle to map");
      }
      return true;
    default: {
      // A location takes its destination: map, x, y.
      int32_t dest[3] = {0, -1, -1};
      for (int32_t& v : dest)
        if (ValueFollows(args, OptionForm::DashLetter)) v = args.Next()->number;
      if (args.More()) return FailInvalidOption(engine, "MakeMapObj Location", args.Next()->c_str());
      const int id = CreateApplyLocation(game, def, x, y);
      if (!id) return Fail(engine, "MakeMapObj Location", "Failed to apply location to map");
      LocationObject* loc = game.locations->Get(id);
      loc->destMap = uint16_t(dest[0]);
      loc->destX = int16_t(dest[1]);
      loc->destY = int16_t(dest[2]);
      return true;
    }
  }
}

bool MoveMapObjCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "MoveMapObj");
  if (!args.Need(4)) return GameFail(engine);
  const int kind = KindArg(*args.Next(), "MoveMapObj");
  if (!kind) return GameFail(engine);
  const uint16_t id = uint16_t(args.Next()->number);
  const int x = args.Next()->number, y = args.Next()->number;
  int ox = 0, oy = 0;
  bool off = false;
  // The object must exist before the position is checked. Its old cell is only used in the message
  // for a failed removal.
  if (!MapObjectPlace(game, kind, id, &ox, &oy, &off)) return Fail(engine, "MoveMapObj", "Could not get object %d", id);
  if (!CheckScriptPositionOnMap(context, "MoveMapObj", x, y)) return GameFail(engine);
  switch (MoveMapObject(game, kind, id, x, y)) {
    case MoveObjectResult::Moved:
      context.needRedraw = true;
      return true;
    case MoveObjectResult::NotRemoved:
      return Fail(engine, "MoveMapObj", "Could not remove object from %d %d", ox, oy);
    case MoveObjectResult::NotPlaced:
      return Fail(engine, "MoveMapObj", "Could not place object at %d %d", x, y);
    case MoveObjectResult::NoObject:
      return Fail(engine, "MoveMapObj", "Could not get object %d", id);
  }
  // Reached only for a result not listed above.
  return GameFail(engine);
}

bool SwapCreatureIDCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "SwapCreatureID");
  if (!args.Need(2)) return GameFail(engine);
  const uint16_t a = uint16_t(args.Next()->number), b = uint16_t(args.Next()->number);
  // The result is a bit mask, and each set bit prints its own line.
  const int failed = SwapCreatureIds(ScriptGame(context), a, b);
  if (failed & 1) PrintLine("SCRIPT ERROR (SwapCreatureID): Could not set creature 1 to %d", b);
  if (failed & 2) PrintLine("SCRIPT ERROR (SwapCreatureID): Could not set creature 2 to %d", a);
  if (failed & 4) PrintLine("SCRIPT ERROR (SwapCreatureID): Could not change position of creature 1");
  if (failed & 8) PrintLine("SCRIPT ERROR (SwapCreatureID): Could not change position of creature 2");
  // The redraw is asked for even when the swap failed.
  context.needRedraw = true;
  return failed ? GameFail(engine) : true;
}

const GameCommandRow rows[] = {
    {cmd::PlaceMapObj, PlaceMapObjCommand, "<kind> <id>|<first>-<last>",
     "puts objects of the map's object list on the map"},
    {cmd::PlaceMapItem, PlaceMapItemCommand, "<id>|<first>-<last> [-POS x y ...]",
     "puts items of the map's item list back on the map"},
    {cmd::RemoveMapObj, RemoveMapObjCommand, "<kind> <id>|<first>-<last>|CPOS [-DELETE] [-FAILOK]",
     "takes objects off the map (CPOS: the one on the party's cell)"},
    {cmd::MakeMapObj, MakeMapObjCommand, "<kind> <definition> <x> <y> [values] [options]",
     "creates a new map object of the definition at the cell"},
    {cmd::MoveMapObj, MoveMapObjCommand, "<kind> <id> <x> <y>", "moves a map object to the cell"},
    {cmd::SwapCreatureID, SwapCreatureIDCommand, "<a> <b>", "two creatures exchange their list IDs"},
};
}  // namespace

std::span<const GameCommandRow> MapObjectCommandRows() { return rows; }
