// World values and utilities: Set and Util.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "play/CreatureTurns.h"
#include "play/Game.h"
#include "play/vehicles/Vehicles.h"
#include "play/encounters/RandomEncounters.h"
#include "play/scripts/PlayCommands.h"
#include "play/scripts/WorldValueCommands.h"
#include "scenario/RuleTables.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/Triggers.h"
#include "text/Output.h"
#include "play/StatusSidebar.h"

namespace {
uint16_t Clamp16(long long v) { return uint16_t(std::clamp<long long>(v, 0, 65535)); }

// Set PCSP: a number or "S<spell>" (that spell's cost), "+" or "-" in front
// to add or subtract, then any number of "-MULT m".
bool SetSpellPoints(CGame& game, ScriptEngine& engine, ArgCursor& args, const std::string& value) {
  char sign = 0;
  std::string text = value;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    sign = text[0];
    text.erase(0, 1);
  }
  long long amount = 0;
  if (!text.empty() && text[0] == 'S') {
    const int spell = std::atoi(text.c_str() + 1);
    if (!game.scenario.cspells) {
      PrintLine("SCRIPT ERROR (Set PCSP): No spell list");
      return GameFail(engine);
    }
    const CSpell* s = game.scenario.cspells->Find(spell);
    if (!s) {
      PrintLine("SCRIPT ERROR (Set PCSP): Could not get spell %d", spell);
      return GameFail(engine);
    }
    amount = s->cost;
  } else {
    amount = std::atoll(text.c_str());
  }
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w != "-MULT") return FailInvalidOption(engine, "Set PCSP", w.c_str());
    if (!args.More()) {
      PrintUnderrun("Set PCSP", "-MULT");
      return GameFail(engine);
    }
    amount *= args.Next()->number;
  }
  if (!game.pc) return true;
  uint16_t& sp = game.pc->sp;
  sp = sign == '+' ? Clamp16(sp + amount) : sign == '-' ? Clamp16(sp - amount) : Clamp16(amount);
  UpdateSidebarValue(game, FieldSP, sp);
  return true;
}

bool SetCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "Set");
  if (!args.Need(2)) return GameFail(engine);
  const std::string type = args.Next()->text;
  const ScriptArg& valueArg = *args.Next();
  const int32_t v = valueArg.number;
  MapGameData& data = game.mapData;
  if (type == "PCSP") return SetSpellPoints(game, engine, args, valueArg.text);
  if (type == "PCDELAY") {
    game.turn.delayTurns = uint8_t(std::clamp(v, 0, 255));
  } else if (type == "PCDELAY+") {
    game.turn.delayTurns = uint8_t(std::clamp(game.turn.delayTurns + v, 0, 255));
  } else if (type == "PCDELAYMIN") {
    game.turn.delayTurns = uint8_t(std::clamp(std::max<int>(game.turn.delayTurns, v), 0, 255));
  } else if (type == "SAVEBMAP") {
    game.saveBMap = v != 0;
  } else if (type == "ZMENEMIESC+") {
    if (game.zoomEnemyCount != 0) game.zoomEnemyCount += v;
  } else if (type == "PCHP") {
    if (game.pc) {
      game.pc->body.hp = int16_t(std::clamp(v, 0, 32767));
      UpdateSidebarValue(game, FieldHP, game.pc->body.hp);
    }
  } else if (type == "PCSPM") {
    if (game.pc) {
      const int max = std::max(v, 0);
      const int change = max - game.pc->spMax;
      game.pc->spMax = Clamp16(max);
      game.pc->sp = Clamp16(game.pc->sp + change);
      UpdateSidebarValue(game, FieldSP, game.pc->sp);
    }
  } else if (type == "SAVE") {
    data.save = uint8_t(v);
  } else if (type == "ENCTAB") {
    data.encTable = uint16_t(v);
  } else if (type == "EGTABLE") {
    data.egTable = uint8_t(v);
  } else if (type == "ZMSTARTSCRIPT") {
    data.zmStartScript = uint16_t(v);
  } else if (type == "DRAWPC") {
    game.drawParty = v != 0;
    if (CMapView* view = game.View()) view->ShowPlayer(game.drawParty, PartyTile(game));
    game.redrawPending = true;
    context.needRedraw = true;
  } else if (type == "NOEXITMAPISC") {
    if (v) data.flags |= MapDataNoExitMapIsc;
    else data.flags &= uint8_t(~MapDataNoExitMapIsc);
  } else {
    PrintLine("SCRIPT ERROR (Set): Unknown type: %s", type.c_str());
    return GameFail(engine);
  }
  return true;
}

// The border of a map edge by its word; -1 for another word.
int BorderWord(const std::string& w) {
  static const char* const words[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  for (int i = 0; i < 8; ++i)
    if (w == words[i]) return i;
  return -1;
}

bool UtilCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "Util");
  if (!args.More()) {
    PrintUnderrun("Util", nullptr);
    return GameFail(engine);
  }
  while (args.More()) {
    const std::string w = args.Next()->text;
    const char* o = w.c_str();
    int32_t n = 0;
    if (w == "-TRIGGERLIST") {
      if (!args.NextInt(&n, o)) return GameFail(engine);
      const bool changed = game.mapData.triggerList != uint16_t(n);
      game.mapData.triggerList = uint16_t(n);
      context.triggerListNumber = uint16_t(n);
      if (changed && n != 0 && !LoadTriggerList(context)) {
        PrintLine("SCRIPT ERROR (Util -TRIGGERLIST): Create failed");
        return GameFail(engine);
      }
    } else if (w == "-ENCTABLE") {
      if (!args.NextInt(&n, o)) return GameFail(engine);
      const bool changed = game.mapData.encTable != uint16_t(n);
      game.mapData.encTable = uint16_t(n);
      if (changed && n != 0 && !LoadRandomEncTable(game)) {
        PrintLine("SCRIPT ERROR (Util -ENCTABLE): Create failed");
        return GameFail(engine);
      }
    } else if (w == "-SETGROUPRETREAT") {
      ComputeGroupRetreat(game);
    } else if (w == "-SETBORDERTILE") {
      if (!args.Need(2, o)) return GameFail(engine);
      const std::string side = args.Next()->text;
      const uint16_t tile = uint16_t(args.Next()->number);
      const int border = BorderWord(side);
      if (border < 0 || !game.map) {
        PrintLine("SCRIPT ERROR (Util -SETBORDERTILE): Invalid border: %s", side.c_str());
        return GameFail(engine);
      }
      // Only this edge changes: a border shared with other edges is copied,
      // and an edge without one gets a blocking border filled with the tile.
      std::shared_ptr<MapBorder>& entry = game.map->borders[border];
      entry = entry ? std::make_shared<MapBorder>(*entry) : std::make_shared<MapBorder>();
      if (entry->fillType == BorderFillNone) entry->fillType = BorderFillFill;
      entry->fillTile = tile;
      game.redrawPending = true;
      context.needRedraw = true;
    } else if (w == "-SETAMOUNT") {
      if (!args.NextInt(&n, o)) return GameFail(engine);
      context.amountValue = n;
    } else if (w == "-EXITVEHICLE") {
      // Leaving a vehicle belongs to the vehicle rules; on foot nothing happens.
      if (game.pc && game.pc->vehicle) {
        PrintLine("SCRIPT ERROR (Util -EXITVEHICLE): Exit failed");
        return GameFail(engine);
      }
    } else if (w == "-SETDISPPOS") {
      const ScriptArg* where = args.Next(o);
      if (!where) return GameFail(engine);
      if (where->text != "PC") {
        PrintLine("SCRIPT ERROR (Util -SETDISPPOS): Invalid position arg: %s", where->c_str());
        return GameFail(engine);
      }
      CMapView* view = game.View();
      if (!view || !view->PinView(false, game.playerX, game.playerY) ||
          !view->Move(game.playerX, game.playerY, game.facing)) {
        PrintLine("SCRIPT ERROR (Util -SETDISPPOS): Could not set to %d %d", game.playerX, game.playerY);
        return GameFail(engine);
      }
      game.redrawPending = true;
    } else {
      return FailInvalidOption(engine, "Util", o);
    }
  }
  return true;
}

const GameCommandRow rows[] = {
    {cmd::Set, SetCommand},
    {cmd::Util, UtilCommand},
};
}  // namespace

std::span<const GameCommandRow> WorldValueCommandRows() { return rows; }
