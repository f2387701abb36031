// Pos and PosItem: tests and actions on one cell, processed from left to
// right.
#include "play/scripts/PosCommands.h"

#include <string>

#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/maps/Maps.h"
#include "play/MapEdits.h"
#include "play/scripts/CreatureScripts.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "scripting/ScriptPositions.h"
#include "scripting/ScriptTypes.h"
#include "scripting/Triggers.h"
#include "text/Output.h"

namespace {

// The kind letter of -CHECKMAPOBJ: 0 any, C, V, L, I; -1 another.
int CheckKind(char c) {
  switch (c) {
    case '0': return 0;
    case 'C': return KindCreature;
    case 'V': return KindVehicle;
    case 'L': return KindLocation;
    case 'I': return KindItem;
    default: return -1;
  }
}

uint16_t ObjectDefinition(const CGame& game, int kind, uint16_t id) {
  switch (kind) {
    case KindCreature: return game.creatures->Get(id) ? game.creatures->Get(id)->defId : 0;
    case KindVehicle: return game.vehicles->Get(id) ? game.vehicles->Get(id)->defId : 0;
    case KindLocation: return game.locations->Get(id) ? game.locations->Get(id)->defId : 0;
    case KindItem: return game.items->Get(id) ? game.items->Get(id)->defId : 0;
    default: return 0;
  }
}

// Pos: tests and actions in order. A test that fails ends the options; the
// command jumps to its tag when the last test held (with -NOT, when not).
struct PosRun {
  CGame& game;
  ScriptContext& context;
  ScriptEngine& engine;
  int x = 0, y = 0;
  int32_t tag = 0;
  bool hasTag = false, negate = false, success = false;
  bool ended = false;  // the command ended without its jump

  // The cell must lie on the map for anything that reads or changes it.
  bool OnMap() { return WrapOntoMap(game, &x, &y) || CheckScriptPositionOnMap(context, "Pos", x, y); }
  // The outcome of a test: one that failed ends the options.
  bool Tested(ArgCursor& args, bool held) {
    if (held)
      success = true;
    else
      args.SkipRest();
    return true;
  }
  // Ends the command as incomplete, without its jump.
  bool EndIncomplete(ArgCursor& args) {
    engine.resultState = StateInc;
    ended = true;
    args.SkipRest();
    return true;
  }
};

bool SetPosTag(PosRun& run, ArgCursor& args, const std::string& word) {
  if (!args.NextInt(&run.tag, word.c_str())) return GameFail(run.engine);
  run.hasTag = true;
  return true;
}

bool CheckTile(PosRun& run, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  if (!args.NextInt(&n, word.c_str()) || !run.OnMap()) return GameFail(run.engine);
  return run.Tested(args, run.game.map->Tile(run.x, run.y) == uint16_t(n));
}

bool CheckTerrain(PosRun& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* c = args.Next(word.c_str());
  if (!c || !run.OnMap()) return GameFail(run.engine);
  return run.Tested(args, run.game.CellTerrain(run.x, run.y) == ParseTerrainClass(c->c_str()));
}

bool CheckEmpty(PosRun& run, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  if (!args.NextInt(&n, word.c_str()) || !run.OnMap()) return GameFail(run.engine);
  return run.Tested(args, (TopAt(run.game, run.x, run.y) == nullptr) == (n != 0));
}

bool CheckItemCollision(PosRun& run, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  if (!args.NextInt(&n, word.c_str()) || !run.OnMap()) return GameFail(run.engine);
  return run.Tested(args, ItemBlockedAt(run.game, run.x, run.y) == (n != 0));
}

// -CHECKMAPOBJ kind def: the top object of the cell is of that kind (0 any)
// and, unless def is 0, of that definition.
bool CheckMapObject(PosRun& run, ArgCursor& args, const std::string& word) {
  if (!args.Need(2, word.c_str())) return GameFail(run.engine);
  const ScriptArg& kindWord = *args.Next();
  const uint16_t def = uint16_t(args.Next()->number);
  const int kind = CheckKind(kindWord.text.empty() ? 0 : kindWord.text[0]);
  if (kind < 0) return Fail(run.engine, "Pos -CHECKMAPOBJ", "Invalid type %s", kindWord.c_str());
  if (!run.OnMap()) return GameFail(run.engine);
  const QEntry* top = TopAt(run.game, run.x, run.y);
  if (!top || (kind != 0 && top->kind != kind)) return run.Tested(args, false);
  if (def == 0) return run.Tested(args, true);
  int ox = 0, oy = 0;
  bool off = false;
  if (!MapObjectPlace(run.game, top->kind, top->id, &ox, &oy, &off))
    return Fail(run.engine, "Pos -CHECKMAPOBJ", "Could not get object");
  return run.Tested(args, ObjectDefinition(run.game, top->kind, top->id) == def);
}

// -NB: a cell beyond the map (that does not wrap) ends the command.
bool EndBeyondMap(PosRun& run, ArgCursor& args, const std::string&) {
  if (!WrapOntoMap(run.game, &run.x, &run.y)) return run.EndIncomplete(args);
  return true;
}

// -EMPTY: a cell with an object ends the command.
bool EndUnlessEmpty(PosRun& run, ArgCursor& args, const std::string&) {
  if (!run.OnMap()) return GameFail(run.engine);
  if (TopAt(run.game, run.x, run.y)) return run.EndIncomplete(args);
  return true;
}

bool AlterTile(PosRun& run, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  if (!args.NextInt(&n, word.c_str()) || !run.OnMap()) return GameFail(run.engine);
  AlterTileRect(run.game, uint16_t(n), run.x, run.y, run.x, run.y);
  run.context.needRedraw = true;
  return true;
}

bool MoveParty(PosRun& run, ArgCursor&, const std::string&) {
  if (!run.OnMap()) return GameFail(run.engine);
  CGame& game = run.game;
  if (!ChangeMap(game, 0, run.x, run.y, true) || game.playerX != run.x || game.playerY != run.y)
    return Fail(run.engine, "Pos -MOVEPC", "Could not move to %d %d", run.x, run.y);
  run.context.triggerRecheck = true;
  run.context.needRedraw = true;
  return true;
}

bool SetTargetPosition(PosRun& run, ArgCursor&, const std::string&) {
  run.context.positionX = int16_t(run.x);
  run.context.positionY = int16_t(run.y);
  return true;
}

// -SETTARGETCREATURE: CreatureValue becomes the creature on the cell; with
// -TAG and no creature there the command jumps at once.
bool SetTargetCreature(PosRun& run, ArgCursor& args, const std::string&) {
  if (!run.OnMap()) return GameFail(run.engine);
  const CreatureObject* c = CreatureAt(run.game, run.x, run.y);
  run.context.creatureValue = c ? CreatureRef(run.game, c->id) : ObjectRef();
  if (!c && run.hasTag) {
    run.success = true;
    args.SkipRest();
  }
  return true;
}

const OptionRow<PosRun> posOptions[] = {
    {"-TAG", SetPosTag},
    {"-NOT", SetsFlag<&PosRun::negate>},
    {"-XOS", ReadsOffset<PosRun>},
    {"-YOS", ReadsOffset<PosRun>},
    {"-CHECKTILE", CheckTile},
    {"-CHECKTERRAIN", CheckTerrain},
    {"-CHECKEMPTY", CheckEmpty},
    {"-CHECKITEMCOL", CheckItemCollision},
    {"-CHECKMAPOBJ", CheckMapObject},
    {"-NB", EndBeyondMap},
    {"-EMPTY", EndUnlessEmpty},
    {"-ALTERTILE", AlterTile},
    {"-MOVEPC", MoveParty},
    {"-SETTARGET", SetTargetPosition},
    {"-SETTARGETCREATURE", SetTargetCreature},
};

bool PosCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "Pos");
  PosRun run{ScriptGame(context), context, engine};
  if (!ReadScriptPosition(args, context, &run.x, &run.y)) return GameFail(engine);
  if (!ReadOptions(args, run, posOptions)) return false;
  if (run.ended) return true;
  // -NOT inverts the final decision; without -TAG the jump ends the script.
  if (run.success != run.negate && !JumpNumeric(engine, run.tag, "Pos")) return GameFail(engine);
  return true;
}

// The get script of a map item: its own reference, else its definition's.
uint16_t ItemGetScript(const ItemObject& item) {
  if (item.refId) return item.refId;
  return item.def ? item.def->getScript : 0;
}

// PosItem: an item of the cell and tests on it, in order; the command
// jumps to its tag when a test held. -STOPTRUE ends the tests at the first
// that holds; a test that fails ends them unless -NOSTOPFALSE.
struct PosItemRun {
  CGame& game;
  ScriptContext& context;
  ScriptEngine& engine;
  int x = 0, y = 0;
  int32_t tag = 0;
  bool success = false, stopTrue = false, stopFalse = true;
  // The item worked on, by list ID: a get script may remove it, and a
  // removed item is then simply gone (0) rather than a stale pointer.
  uint16_t itemId = 0;

  ItemObject* Item() {
    ItemObject* i = itemId && game.items ? game.items->Get(itemId) : nullptr;
    return i && !i->off ? i : nullptr;
  }
  bool OnMap() { return WrapOntoMap(game, &x, &y) || CheckScriptPositionOnMap(context, "PosItem", x, y); }
  bool Tested(ArgCursor& args, bool held) {
    if (held) success = true;
    if (held ? stopTrue : stopFalse) args.SkipRest();
    return true;
  }
};

bool GetTopItem(PosItemRun& run, ArgCursor&, const std::string&) {
  if (!run.OnMap()) return GameFail(run.engine);
  const QEntry* top = TopAt(run.game, run.x, run.y);
  run.itemId = top && top->kind == KindItem ? top->id : 0;
  return true;
}

// -GETGI: the first item of the cell that has a get script.
bool GetScriptedItem(PosItemRun& run, ArgCursor&, const std::string&) {
  if (!run.OnMap()) return GameFail(run.engine);
  CGame& game = run.game;
  run.itemId = 0;
  for (const QEntry& e : game.qmap->Stack(run.x, run.y)) {
    const ItemObject* i = e.kind == KindItem && game.items ? game.items->Get(e.id) : nullptr;
    if (i && ItemGetScript(*i)) {
      run.itemId = e.id;
      break;
    }
  }
  return true;
}

bool VerifyItem(PosItemRun& run, ArgCursor& args, const std::string&) {
  return run.Tested(args, run.Item() != nullptr);
}

bool CheckItemDefinition(PosItemRun& run, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  if (!args.NextInt(&n, word.c_str())) return GameFail(run.engine);
  return run.Tested(args, run.Item() && run.Item()->defId == n);
}

bool CheckItemUsed(PosItemRun& run, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  if (!args.NextInt(&n, word.c_str())) return GameFail(run.engine);
  return run.Tested(args, run.Item() && ((run.Item()->flags & ItemUsed) != 0) == (n != 0));
}

// -GSCRIPT: runs the item's get script; a normal end marks it used.
bool RunGetScript(PosItemRun& run, ArgCursor&, const std::string&) {
  ItemObject* i = run.Item();
  const uint16_t script = i ? ItemGetScript(*i) : 0;
  if (!script) return true;
  ScriptContext& context = run.context;
  const uint8_t sflag = context.sflag, redraw = context.redrawMode, type = context.scriptType;
  context.sflag = i->behaviourParam ? i->behaviourParam : i->def ? i->def->behaviourParam : 0;
  const bool ran = RunScriptNumber(context, script, ScriptTypeNone);
  const uint8_t result = context.lastResult;
  context.sflag = sflag;
  context.redrawMode = redraw;
  context.scriptType = type;
  if (!ran) return GameFail(run.engine);
  // The script may have taken the item away (its ID may even hold a
  // new item by now): only the same live item is marked.
  if (result == StateNorm && run.Item() == i) i->flags |= ItemUsed;
  return true;
}

bool KeepOnFailure(PosItemRun& run, ArgCursor&, const std::string&) {
  run.stopFalse = false;
  return true;
}

bool StopOnSuccessOnly(PosItemRun& run, ArgCursor&, const std::string&) {
  run.stopTrue = true;
  run.stopFalse = false;
  return true;
}

// -CHECKMATCH n: ends the tests when whether one held so far is n.
bool CheckMatch(PosItemRun& run, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  if (!args.NextInt(&n, word.c_str())) return GameFail(run.engine);
  if (run.success == (n != 0)) args.SkipRest();
  return true;
}

const OptionRow<PosItemRun> posItemOptions[] = {
    {"-TAG", ReadsNumber<&PosItemRun::tag>},
    {"-XOS", ReadsOffset<PosItemRun>},
    {"-YOS", ReadsOffset<PosItemRun>},
    {"-GET", GetTopItem},
    {"-GETGI", GetScriptedItem},
    {"-VERIFY", VerifyItem},
    {"-CHECKDEF", CheckItemDefinition},
    {"-CHECKUSED", CheckItemUsed},
    {"-GSCRIPT", RunGetScript},
    {"-STOPTRUE", SetsFlag<&PosItemRun::stopTrue>},
    {"-NOSTOPFALSE", KeepOnFailure},
    {"-STOPTRUEONLY", StopOnSuccessOnly},
    {"-CHECKMATCH", CheckMatch},
};

bool PosItemCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "PosItem");
  PosItemRun run{ScriptGame(context), context, engine};
  if (!ReadScriptPosition(args, context, &run.x, &run.y)) return GameFail(engine);
  if (!ReadOptions(args, run, posItemOptions)) return false;
  if (run.success && !JumpNumeric(engine, run.tag, "PosItem")) return GameFail(engine);
  return true;
}

const GameCommandRow rows[] = {
    {cmd::Pos, PosCommand, "TARGET|PC|<x> <y> [options]",
     "tests and changes a cell as the options say, then jumps to the -TAG tag on success"},
    {cmd::PosItem, PosItemCommand, "TARGET|PC|<x> <y> [options]",
     "finds, tests and changes an item on a cell as the options say"},
};
}  // namespace

std::span<const GameCommandRow> PosCommandRows() { return rows; }
