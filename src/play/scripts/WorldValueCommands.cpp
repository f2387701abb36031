// World values and utilities: Set and Util.
#include "play/scripts/WorldValueCommands.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "play/CreatureTurns.h"
#include "play/Game.h"
#include "play/vehicles/Vehicles.h"
#include "play/encounters/RandomEncounters.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/RuleTables.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "scripting/Triggers.h"
#include "text/Output.h"
#include "play/StatusSidebar.h"

namespace {
// For example, 70000 becomes 65535 and -3 becomes 0.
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
  // After "S" the number is read with atoi, so "S12" uses the cost of spell 12.
  if (!text.empty() && text[0] == 'S') {
    const int spell = std::atoi(text.c_str() + 1);
    if (!game.scenario.cspells) return Fail(engine, "Set PCSP", "No spell list");
    const CSpell* s = game.scenario.cspells->Find(spell);
    if (!s) return Fail(engine, "Set PCSP", "Could not get spell %d", spell);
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
    // Each -MULT multiplies the amount before the sign is applied, so "+S12 -MULT 2" adds twice
    // the spell's cost.
    amount *= args.Next()->number;
  }
  // Without an active character, the options are still checked, but nothing changes.
  if (!game.pc) return true;
  uint16_t& sp = game.pc->sp;
  // The arithmetic is done in long long and then clamped, so sp 10 with "-25" becomes 0, not a
  // wrapped value.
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
  // PCSP reads any options that follow. Every other type ignores the arguments after its value.
  if (type == "PCSP") return SetSpellPoints(game, engine, args, valueArg.text);
  if (type == "PCDELAY") {
    game.turn.wait.delayTurns = uint8_t(std::clamp(v, 0, 255));
  } else if (type == "PCDELAY+") {
    // The sum is clamped into 0 to 255, so a delay of 250 with "PCDELAY+ 10" becomes 255.
    game.turn.wait.delayTurns = uint8_t(std::clamp(game.turn.wait.delayTurns + v, 0, 255));
  } else if (type == "PCDELAYMIN") {
    // This can only raise the delay: a delay of 3 with value 5 becomes 5, and a delay of 7 stays
    // 7.
    game.turn.wait.delayTurns = uint8_t(std::clamp(std::max<int>(game.turn.wait.delayTurns, v), 0, 255));
  } else if (type == "SAVEBMAP") {
    game.arrival.saveBMap = v != 0;
  } else if (type == "ZMENEMIESC+") {
    // The count changes only while it is nonzero.
    if (game.zoom.enemyCount != 0) game.zoom.enemyCount += v;
  } else if (type == "PCHP") {
    if (game.pc) {
      game.pc->body.hp = int16_t(std::clamp(v, 0, 32767));
      UpdateSidebarValue(game, FieldHP, game.pc->body.hp);
    }
  } else if (type == "PCSPM") {
    if (game.pc) {
      const int max = std::max(v, 0);
      // Current points move by the same amount as the maximum. With max 20 and sp 15, a new max of
      // 30 gives sp 25, and a new max of 5 gives 15-15 = 0. A negative value counts as max 0.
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
    // A nonzero value sets the flag bit and zero clears it; other bits are unchanged.
    if (v) data.flags |= MapDataNoExitMapIsc;
    else data.flags &= uint8_t(~MapDataNoExitMapIsc);
  } else {
    return Fail(engine, "Set", "Unknown type: %s", type.c_str());
  }
  return true;
}

// The border of a map edge by its word; -1 for another word.
int BorderWord(const std::string& w) {
  // The indexes 0 to 7 go clockwise from N and are used as the slot in the map's border array.
  static const char* const words[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  for (int i = 0; i < 8; ++i)
    if (w == words[i]) return i;
  return -1;
}

// Util: utilities, one after another.
struct UtilRun {
  CGame& game;
  ScriptContext& context;
  ScriptEngine& engine;
};

// -TRIGGERLIST n: the map's trigger list, loaded when it changes.
bool SetTriggerList(UtilRun& run, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  if (!args.NextInt(&n, word.c_str())) return GameFail(run.engine);
  CGame& game = run.game;
  // The number is stored in both the map data and the context. The list is loaded only when the
  // number changes to a nonzero value; 0 is stored without loading.
  const bool changed = game.mapData.triggerList != uint16_t(n);
  game.mapData.triggerList = uint16_t(n);
  run.context.triggerListNumber = uint16_t(n);
  if (changed && n != 0 && !LoadTriggerList(run.context)) return Fail(run.engine, "Util -TRIGGERLIST", "Create failed");
  return true;
}

// -ENCTABLE n: the map's random encounter table, loaded when it changes.
bool SetEncounterTable(UtilRun& run, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  if (!args.NextInt(&n, word.c_str())) return GameFail(run.engine);
  CGame& game = run.game;
  const bool changed = game.mapData.encTable != uint16_t(n);
  game.mapData.encTable = uint16_t(n);
  // As with the trigger list, the table is reloaded only when the number changes and is nonzero.
  if (changed && n != 0 && !LoadRandomEncTable(game)) return Fail(run.engine, "Util -ENCTABLE", "Create failed");
  return true;
}

bool SetGroupRetreat(UtilRun& run, ArgCursor&, const std::string&) {
  ComputeGroupRetreat(run.game);
  return true;
}

// -SETBORDERTILE side tile: the tile of one edge's border.
bool SetBorderTile(UtilRun& run, ArgCursor& args, const std::string& word) {
  if (!args.Need(2, word.c_str())) return GameFail(run.engine);
  const std::string side = args.Next()->text;
  const uint16_t tile = uint16_t(args.Next()->number);
  CGame& game = run.game;
  const int border = BorderWord(side);
  if (border < 0 || !game.map) return Fail(run.engine, "Util -SETBORDERTILE", "Invalid border: %s", side.c_str());
  // Only this edge changes: a border shared with other edges is copied,
  // and an edge without one gets a blocking border filled with the tile.
  std::shared_ptr<MapBorder>& entry = game.map->borders[border];
  entry = entry ? std::make_shared<MapBorder>(*entry) : std::make_shared<MapBorder>();
  // An existing border whose fill type is none also becomes a fill. Any other fill type stays, and
  // only its tile changes.
  if (entry->fillType == BorderFillNone) entry->fillType = BorderFillFill;
  entry->fillTile = tile;
  game.redrawPending = true;
  run.context.needRedraw = true;
  return true;
}

bool SetAmountValue(UtilRun& run, ArgCursor& args, const std::string& word) {
  // The number goes straight into the context's amountValue; a missing number fails the command.
  return args.NextInt(&run.context.amountValue, word.c_str()) || GameFail(run.engine);
}

bool ExitVehicle(UtilRun& run, ArgCursor&, const std::string&) {
  // Leaving a vehicle belongs to the vehicle rules; on foot nothing happens.
  if (run.game.pc && run.game.pc->vehicle) return Fail(run.engine, "Util -EXITVEHICLE", "Exit failed");
  return true;
}

// -SETDISPPOS PC: the view centred on the party.
bool SetViewPosition(UtilRun& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* where = args.Next(word.c_str());
  if (!where) return GameFail(run.engine);
  if (where->text != "PC") return Fail(run.engine, "Util -SETDISPPOS", "Invalid position arg: %s", where->c_str());
  CGame& game = run.game;
  CMapView* view = game.View();
  // The view is unpinned and then moved to the party's cell and facing. A failure at either step
  // fails the option.
  if (!view || !view->PinView(false, game.playerX, game.playerY) ||
      !view->Move(game.playerX, game.playerY, game.facing)) {
    return Fail(run.engine, "Util -SETDISPPOS", "Could not set to %d %d", game.playerX, game.playerY);
  }
  // Only the game's pending redraw is set here; the context's needRedraw stays as it was.
  game.redrawPending = true;
  return true;
}

const OptionRow<UtilRun> utilOptions[] = {
    {"-TRIGGERLIST", SetTriggerList},      {"-ENCTABLE", SetEncounterTable}, {"-SETGROUPRETREAT", SetGroupRetreat},
    {"-SETBORDERTILE", SetBorderTile},     {"-SETAMOUNT", SetAmountValue},   {"-EXITVEHICLE", ExitVehicle},
    {"-SETDISPPOS", SetViewPosition},
};

bool UtilCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "Util");
  // At least one option is needed.
  if (!args.Need(1)) return GameFail(engine);
  UtilRun run{ScriptGame(context), context, engine};
  // Options run in order, and the first one that fails stops the rest, while changes made by
  // earlier options stay.
  return ReadOptions(args, run, utilOptions);
}

const GameCommandRow rows[] = {
    {cmd::Set, SetCommand, "<type> <value>", "sets a game value (PCDELAY, PCHP, ENCTAB, DRAWPC, ...)"},
    {cmd::Util, UtilCommand, "<option> [value] ...",
     "map and game utilities (-TRIGGERLIST, -ENCTABLE, -SETBORDERTILE, -EXITVEHICLE, ...)"},
};
}  // namespace

// The span covers the static rows table, so it stays valid for the whole run.
std::span<const GameCommandRow> WorldValueCommandRows() { return rows; }
