// Pos and PosItem: tests and actions on one cell, processed from left to
// right.
#include "play/scripts/PosCommands.h"

#include <string>

#include "play/Game.h"
#include "play/MapEdits.h"
#include "play/scripts/CreatureScripts.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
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

bool PosCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "Pos");
  int x = 0, y = 0;
  if (!ReadScriptPosition(args, context, &x, &y)) return GameFail(engine);
  int32_t tag = 0;
  bool hasTag = false, negate = false, success = false;
  // The cell must lie on the map for anything that reads or changes it.
  auto onMap = [&]() { return WrapOntoMap(game, &x, &y) || CheckScriptPositionOnMap(context, "Pos", x, y); };
  while (args.More()) {
    const std::string w = args.Next()->text;
    const char* o = w.c_str();
    int32_t n = 0;
    bool failed = false;  // a test that came out false ends the processing
    if (w == "-TAG") {
      if (!args.NextInt(&tag, o)) return GameFail(engine);
      hasTag = true;
    } else if (w == "-NOT") {
      negate = true;
    } else if (w == "-XOS" || w == "-YOS") {
      if (!args.NextInt(&n, o)) return GameFail(engine);
      (w == "-XOS" ? x : y) += n;
    } else if (w == "-CHECKTILE") {
      if (!args.NextInt(&n, o) || !onMap()) return GameFail(engine);
      failed = game.map->Tile(x, y) != uint16_t(n);
    } else if (w == "-CHECKTERRAIN") {
      const ScriptArg* c = args.Next(o);
      if (!c || !onMap()) return GameFail(engine);
      failed = game.CellTerrain(x, y) != ParseTerrainClass(c->c_str());
    } else if (w == "-CHECKEMPTY") {
      if (!args.NextInt(&n, o) || !onMap()) return GameFail(engine);
      failed = (game.TopAt(x, y) == nullptr) != (n != 0);
    } else if (w == "-CHECKITEMCOL") {
      if (!args.NextInt(&n, o) || !onMap()) return GameFail(engine);
      failed = ItemBlockedAt(game, x, y) != (n != 0);
    } else if (w == "-CHECKMAPOBJ") {
      if (!args.Need(2, o)) return GameFail(engine);
      const ScriptArg& kindWord = *args.Next();
      const uint16_t def = uint16_t(args.Next()->number);
      const int kind = CheckKind(kindWord.text.empty() ? 0 : kindWord.text[0]);
      if (kind < 0) return Fail(engine, "Pos -CHECKMAPOBJ", "Invalid type %s", kindWord.c_str());
      if (!onMap()) return GameFail(engine);
      const QEntry* top = game.TopAt(x, y);
      failed = !top || (kind != 0 && top->kind != kind);
      if (!failed && def != 0) {
        int ox = 0, oy = 0;
        bool off = false;
        if (!MapObjectPlace(game, top->kind, top->id, &ox, &oy, &off)) {
          return Fail(engine, "Pos -CHECKMAPOBJ", "Could not get object");
        }
        failed = ObjectDefinition(game, top->kind, top->id) != def;
      }
    } else if (w == "-NB") {
      if (!WrapOntoMap(game, &x, &y)) {
        engine.resultState = StateInc;
        return true;
      }
    } else if (w == "-EMPTY") {
      if (!onMap()) return GameFail(engine);
      if (game.TopAt(x, y)) {
        engine.resultState = StateInc;
        return true;
      }
    } else if (w == "-ALTERTILE") {
      if (!args.NextInt(&n, o) || !onMap()) return GameFail(engine);
      AlterTileRect(game, uint16_t(n), x, y, x, y);
      context.needRedraw = true;
    } else if (w == "-MOVEPC") {
      if (!onMap()) return GameFail(engine);
      if (!game.ChangeMap(0, x, y, true) || game.playerX != x || game.playerY != y) {
        return Fail(engine, "Pos -MOVEPC", "Could not move to %d %d", x, y);
      }
      context.triggerRecheck = true;
      context.needRedraw = true;
    } else if (w == "-SETTARGET") {
      context.positionX = int16_t(x);
      context.positionY = int16_t(y);
    } else if (w == "-SETTARGETCREATURE") {
      if (!onMap()) return GameFail(engine);
      const CreatureObject* c = game.CreatureAt(x, y);
      context.creatureValue = c ? CreatureRef(game, c->id) : ObjectRef();
      if (!c && hasTag) {
        success = true;
        break;
      }
    } else {
      return FailInvalidOption(engine, "Pos", o);
    }
    if (failed) break;
    if (w.rfind("-CHECK", 0) == 0) success = true;
  }
  // -NOT inverts the final decision; without -TAG the jump ends the script.
  if (success != negate && !JumpNumeric(engine, tag, "Pos")) return GameFail(engine);
  return true;
}

// The get script of a map item: its own reference, else its definition's.
uint16_t ItemGetScript(const ItemObject& item) {
  if (item.refId) return item.refId;
  return item.def ? item.def->getScript : 0;
}

bool PosItemCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "PosItem");
  int x = 0, y = 0;
  if (!ReadScriptPosition(args, context, &x, &y)) return GameFail(engine);
  int32_t tag = 0;
  bool success = false, stopTrue = false, stopFalse = true;
  // The item worked on, by list ID: a get script may remove it, and a
  // removed item is then simply gone (0) rather than a stale pointer.
  uint16_t itemId = 0;
  auto item = [&]() -> ItemObject* {
    ItemObject* i = itemId && game.items ? game.items->Get(itemId) : nullptr;
    return i && !i->off ? i : nullptr;
  };
  auto onMap = [&]() { return WrapOntoMap(game, &x, &y) || CheckScriptPositionOnMap(context, "PosItem", x, y); };
  while (args.More()) {
    const std::string w = args.Next()->text;
    const char* o = w.c_str();
    int32_t n = 0;
    int test = -1;  // -1 no test, else its outcome
    if (w == "-TAG") {
      if (!args.NextInt(&tag, o)) return GameFail(engine);
    } else if (w == "-XOS" || w == "-YOS") {
      if (!args.NextInt(&n, o)) return GameFail(engine);
      (w == "-XOS" ? x : y) += n;
    } else if (w == "-GET") {
      if (!onMap()) return GameFail(engine);
      const QEntry* top = game.TopAt(x, y);
      itemId = top && top->kind == KindItem ? top->id : 0;
    } else if (w == "-GETGI") {
      if (!onMap()) return GameFail(engine);
      itemId = 0;
      for (const QEntry& e : game.qmap->Stack(x, y)) {
        const ItemObject* i = e.kind == KindItem && game.items ? game.items->Get(e.id) : nullptr;
        if (i && ItemGetScript(*i)) {
          itemId = e.id;
          break;
        }
      }
    } else if (w == "-VERIFY") {
      test = item() != nullptr;
    } else if (w == "-CHECKDEF") {
      if (!args.NextInt(&n, o)) return GameFail(engine);
      test = item() && item()->defId == n;
    } else if (w == "-CHECKUSED") {
      if (!args.NextInt(&n, o)) return GameFail(engine);
      test = item() && ((item()->flags & ItemUsed) != 0) == (n != 0);
    } else if (w == "-GSCRIPT") {
      ItemObject* i = item();
      const uint16_t script = i ? ItemGetScript(*i) : 0;
      if (script) {
        const uint8_t sflag = context.sflag, redraw = context.redrawMode, type = context.scriptType;
        context.sflag = i->behaviourParam ? i->behaviourParam : i->def ? i->def->behaviourParam : 0;
        const bool ran = RunScriptNumber(context, script, ScriptTypeNone);
        const uint8_t result = context.lastResult;
        context.sflag = sflag;
        context.redrawMode = redraw;
        context.scriptType = type;
        if (!ran) return GameFail(engine);
        // The script may have taken the item away (its ID may even hold a
        // new item by now): only the same live item is marked.
        if (result == StateNorm && item() == i) i->flags |= ItemUsed;
      }
    } else if (w == "-STOPTRUE") {
      stopTrue = true;
    } else if (w == "-NOSTOPFALSE") {
      stopFalse = false;
    } else if (w == "-STOPTRUEONLY") {
      stopTrue = true;
      stopFalse = false;
    } else if (w == "-CHECKMATCH") {
      if (!args.NextInt(&n, o)) return GameFail(engine);
      if (success == (n != 0)) break;
    } else {
      return FailInvalidOption(engine, "PosItem", o);
    }
    if (test == 1) {
      success = true;
      if (stopTrue) break;
    } else if (test == 0 && stopFalse) {
      break;
    }
  }
  if (success && !JumpNumeric(engine, tag, "PosItem")) return GameFail(engine);
  return true;
}

const GameCommandRow rows[] = {
    {cmd::Pos, PosCommand},
    {cmd::PosItem, PosItemCommand},
};
}  // namespace

std::span<const GameCommandRow> PosCommandRows() { return rows; }
