// The trigger commands: CheckTriggerDone, RemoveTrigger, SetTrigger,
// CheckTriggers, PlaceTriggers and Trigger, on the current map's triggers.
#include "scripting/TriggerCommands.h"

#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptPositions.h"
#include "scripting/Triggers.h"
#include "text/Output.h"

namespace {
// The result is ignored, so callers keep their 0,0 when the world gives no party position.
bool PartyPos(ScriptContext& game, int* x, int* y) { return game.World().PartyPosition(x, y); }

bool ListDefined(ScriptContext& game, ScriptEngine& engine, const char* command) {
  // Each command except CheckTriggers needs a loaded trigger list before it reads its arguments.
  if (game.triggers) return true;
  return Fail(engine, command, "Trigger list undefined");
}

bool CheckTriggerDoneCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  const char* name = "CheckTriggerDone";
  ArgCursor args(line, name);
  if (!ListDefined(game, engine, name)) return false;
  if (!args.Need(2)) return GameFail(engine);
  // IDs are cut to 16 bits, the width of the list's IDs.
  const uint16_t id = static_cast<uint16_t>(args.Next()->number);
  const int32_t tag = args.Next()->number;
  const TriggerEntry* e = game.triggers->Find(id);
  // Jumps to the tag when the ID is unknown or its Done bit is set; a failed jump fails the
  // command.
  if ((!e || (e->flags & trigger::Done)) && !JumpNumeric(engine, tag, name)) return GameFail(engine);
  return true;
}

bool RemoveTriggerCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  const char* name = "RemoveTrigger";
  ArgCursor args(line, name);
  ScriptWorld& world = game.World();
  if (!ListDefined(game, engine, name)) return false;
  int x = 0, y = 0;
  if (!ReadScriptPosition(args, game, &x, &y)) return GameFail(engine);
  TriggerCells* cells = world.TriggerCellMap();
  // When the cell is on the map but has no trigger cell, the command gives its own message; off
  // the map, the range check has already printed its error.
  if (!cells || !cells->Inside(x, y)) {
    if (CheckScriptPositionOnMap(game, name, x, y)) return Fail(engine, name, "No trigger cells at %d %d", x, y);
    return GameFail(engine);
  }
  // Only a cell that held a trigger lowers the encounter count, so clearing the same cell twice
  // lowers it once.
  if (cells->Get(x, y) != 0) {
    cells->Set(x, y, 0);
    world.LowerEncounterCount(false);
  }
  return true;
}

bool SetTriggerCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  const char* name = "SetTrigger";
  ArgCursor args(line, name);
  if (!ListDefined(game, engine, name)) return false;
  if (!args.Need(3)) return GameFail(engine);
  const uint16_t id = static_cast<uint16_t>(args.Next()->number);
  const ScriptArg& type = *args.Next();
  const int32_t value = args.Next()->number;
  // DONE is the only type this command knows.
  if (type.text != "DONE") return Fail(engine, name, "Unknown type: %s", type.c_str());
  TriggerEntry* e = game.triggers->Find(id);
  if (!e) return Fail(engine, name, "Invalid trigger");
  // Any value other than 0 sets Done; 0 arms the trigger again.
  if (value != 0)
    e->flags |= trigger::Done;
  else
    e->flags &= static_cast<uint8_t>(~trigger::Done);
  return true;
}

bool CheckTriggersCommand(ScriptContext& game, ScriptEngine&, ScriptLine&) {
  ScriptWorld& world = game.World();
  // A map-load type of 3 becomes 4 before the triggers are checked.
  if (world.MapLoadType() == 3) world.SetMapLoadType(4);
  int x = 0, y = 0;
  PartyPos(game, &x, &y);
  CheckTriggers(game, x, y);
  return true;
}

bool PlaceTriggersCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  const char* name = "PlaceTriggers";
  ArgCursor args(line, name);
  if (!ListDefined(game, engine, name)) return false;
  const int n = args.Remaining();
  // The command takes 3 arguments for one cell or 5 for a rectangle; 4 leaves the second corner
  // half given, and arguments after the fifth are not read.
  if (n < 3 || n == 4) {
    PrintUnderrun(name, nullptr);
    return GameFail(engine);
  }
  const uint16_t id = static_cast<uint16_t>(args.Next()->number);
  const int x1 = args.Next()->number, y1 = args.Next()->number;
  int x2 = x1, y2 = y1;
  if (n >= 5) {
    x2 = args.Next()->number;
    y2 = args.Next()->number;
  }
  TriggerCells* cells = game.World().TriggerCellMap();
  // Both corners must lie inside the cell map. The loops run from the first corner to the second,
  // so a second corner left of or above the first writes no cell.
  if (!cells || !cells->Inside(x1, y1) || !cells->Inside(x2, y2))
    return Fail(engine, name, "Setting ID %d onto qualities map failed (%d %d %d %d)", id, x1, y1, x2, y2);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) cells->Set(x, y, id);
  return true;
}

bool TriggerCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  const char* name = "Trigger";
  ArgCursor args(line, name);
  if (!ListDefined(game, engine, name)) return false;
  const ScriptArg* a = args.Next();
  if (!a) return GameFail(engine);
  const uint16_t id = static_cast<uint16_t>(a->number);
  int x = 0, y = 0;
  PartyPos(game, &x, &y);
  // CheckPosTriggers answers 0 for a run that failed and 2 for an unknown trigger; any other value
  // counts as success.
  const int r = CheckPosTriggers(game, x, y, id);
  if (r == 0) return Fail(engine, name, "Trigger %d failed to run normally", id);
  if (r == 2) return Fail(engine, name, "Invalid trigger %d", id);
  return true;
}

// Each row gives the command code, its handler, the form of its arguments and a description;
// TriggerCommandRows hands the rows to whatever registers them in the command table.
const GameCommandRow rows[] = {
    {cmd::CheckTriggerDone, CheckTriggerDoneCommand, "<id> <tag>",
     "jumps when the trigger is done or does not exist"},
    {cmd::RemoveTrigger, RemoveTriggerCommand, "<x> <y>|PC",
     "clears the trigger of a cell (PC: the party's)"},
    {cmd::SetTrigger, SetTriggerCommand, "<id> DONE <value>",
     "marks a trigger done (value not 0) or armed again"},
    {cmd::CheckTriggers, CheckTriggersCommand, kNoArgs, "runs the triggers at the party's position"},
    {cmd::PlaceTriggers, PlaceTriggersCommand, "<id> <x1> <y1> [<x2> <y2>]",
     "writes the trigger ID (0 clears) into a cell or a rectangle of cells"},
    {cmd::Trigger, TriggerCommand, "<id>", "runs the trigger at the party's position"},
};
}  // namespace

std::span<const GameCommandRow> TriggerCommandRows() { return rows; }
