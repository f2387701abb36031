// Light, darkness, visibility, wind, the view, redrawing and turn results:
// SetLightSource, SetDarkness, CheckDarkness, CheckVis, SetWind,
// SetWindCount, SetView, SetRedraw, NeedRedraw, TurnResults.
#include "play/scripts/WorldSettingCommands.h"

#include <cctype>
#include <string>

#include "play/Game.h"
#include "play/StatusSidebar.h"
#include "play/TurnCycle.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "scripting/ScriptPositions.h"
#include "text/Output.h"

namespace {
bool SetLightSourceCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "SetLightSource");
  int32_t points = 0;
  if (!args.NextInt(&points)) return GameFail(engine);
  const int before = game.world.lightPoints;
  // The same light, or a light too weak for a map darker than 1: nothing.
  if (points == before || (points > 0 && game.mapData.dark > 1)) {
    engine.resultState = StateInc;
    return true;
  }
  game.world.lightPoints = int16_t(points);
  // Any new light value starts its power and timer again from 0.
  game.world.lightPower = 0;
  game.world.lightTimer = 0;
  // Darkness is refreshed only when a map with dark 1 goes from no light (below 1) to a positive
  // light. Switching the light off leaves the refresh for later.
  if (game.mapData.dark == 1 && points > 0 && before < 1) {
    UpdateDarkness(game);
    game.redrawPending = true;
    context.needRedraw = true;
  }
  return true;
}

bool SetDarknessCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "SetDarkness");
  const ScriptArg* type = args.Next();
  if (!type) return GameFail(engine);
  if (type->text == "DARK") {
    // Asking for the state the map already has returns at once, with no darkness update or redraw.
    // A dark value above 1 is left unchanged by DARK.
    if (game.mapData.dark != 0) return true;
    game.mapData.dark = 1;
  } else if (type->text == "LIGHT") {
    if (game.mapData.dark == 0) return true;
    game.mapData.dark = 0;
  } else {
    return Fail(engine, "SetDarkness", "Invalid type \"%s\"", type->c_str());
  }
  UpdateDarkness(game);
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

bool CheckDarknessCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "CheckDarkness");
  int32_t tag = 0;
  if (!args.NextInt(&tag)) return GameFail(engine);
  bool negate = false;
  while (args.More()) {
    const std::string w = args.Next()->text;
    // -NOT may be repeated, but any other word fails the command.
    if (w != "-NOT") return FailInvalidOption(engine, "CheckDarkness", w.c_str());
    negate = true;
  }
  // Any nonzero dark value, including those above 1, counts as dark.
  const bool darkMap = ScriptGame(context).mapData.dark != 0;
  if (darkMap != negate && !JumpNumeric(engine, tag, "CheckDarkness")) return GameFail(engine);
  return true;
}

// A facing by letter (N, E, S, W) or number (0 to 3); -1 for another word.
int FacingWord(const std::string& w) {
  // Only the whole word matches, unlike FacingLetter, so "NORTH" gives -1 here.
  if (w == "N" || w == "0") return 0;
  if (w == "E" || w == "1") return 1;
  if (w == "S" || w == "2") return 2;
  if (w == "W" || w == "3") return 3;
  return -1;
}

// CheckVis: conditions on the party's sight, all of which must hold for the
// jump (with -NOT, not all).
struct SightTest {
  CGame& game;
  ScriptEngine& engine;
  // all starts true and each test ANDs into it, so CheckVis with no options jumps, or never jumps
  // with -NOT alone.
  bool all = true, negate = false;
};

bool NotDark(SightTest& t, ArgCursor&, const std::string&) {
  // These tests read the game's own dark flag, not mapData.dark.
  t.all &= !t.game.dark;
  return true;
}

bool Dark(SightTest& t, ArgCursor&, const std::string&) {
  t.all &= t.game.dark;
  return true;
}

// -POS x y: the party stands there; -DIRPOS x y: it faces that cell (or
// stands on it).
bool PartyPosition(SightTest& t, ArgCursor& args, const std::string& word) {
  if (!args.Need(2, word.c_str())) return GameFail(t.engine);
  const int x = args.Next()->number, y = args.Next()->number;
  const CGame& game = t.game;
  if (word == "-POS") {
    t.all &= x == game.playerX && y == game.playerY;
  } else if (x != game.playerX || y != game.playerY) {
    // The direction of y wins over x: a cell 3 along x and 1 lower in y gives 0. The numbers 0 to
    // 3 match N, E, S and W in FacingWord. Standing on the cell adds no condition.
    const int toward = y < game.playerY ? 0 : y > game.playerY ? 2 : x > game.playerX ? 1 : 3;
    t.all &= game.facing == toward;
  }
  return true;
}

// -DIR d...: the party faces one of the directions.
bool PartyFacing(SightTest& t, ArgCursor& args, const std::string&) {
  bool any = false, given = false;
  // The directions are ORed, and reading stops at the first word that is not a value.
  while (ValueFollows(args)) {
    const std::string d = args.Next()->text;
    const int facing = FacingWord(d);
    if (facing < 0) return Fail(t.engine, "CheckVis -DIR", "Invalid direction %s", d.c_str());
    given = true;
    any |= facing == t.game.facing;
  }
  if (!given) {
    PrintUnderrun("CheckVis", "-DIR");
    return GameFail(t.engine);
  }
  t.all &= any;
  return true;
}

const OptionRow<SightTest> sightTests[] = {
    {"-NODARK", NotDark},       {"-DARK", Dark},       {"-POS", PartyPosition},
    {"-DIRPOS", PartyPosition}, {"-DIR", PartyFacing}, {"-NOT", SetsFlag<&SightTest::negate>},
};

bool CheckVisCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "CheckVis");
  int32_t tag = 0;
  if (!args.NextInt(&tag)) return GameFail(engine);
  SightTest test{ScriptGame(context), engine};
  if (!ReadOptions(args, test, sightTests)) return false;
  if (test.all != test.negate && !JumpNumeric(engine, tag, "CheckVis")) return GameFail(engine);
  return true;
}

bool SetWindCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "SetWind");
  const ScriptArg* dir = args.Next();
  if (!dir) return GameFail(engine);
  // The direction is read before the wind setting is checked, so a missing argument still fails
  // when wind is off.
  if (!game.scenario.config.wind) {
    DebugPrintLine("DBG (SetWind): Skipping command (wind off)");
    return true;
  }
  static const char* const words[] = {"N", "E", "S", "W", "CALM"};
  int wind = -1;
  for (int i = 0; i < 5; ++i)
    if (dir->text == words[i]) wind = i + 1;
  if (wind > 0) {
    game.currentWind = uint8_t(wind);
  } else if (dir->text == "NONE") {
    // The wind blowing now becomes the map's own.
    game.mapData.wind = game.currentWind;
  } else if (dir->text == "MAP") {
    // MAP brings back the wind stored for the map, which NONE may have replaced earlier.
    game.currentWind = game.mapData.wind;
  } else {
    return Fail(engine, "SetWind", "Invalid dir \"%s\"", dir->c_str());
  }
  // The sidebar is updated after any of the three kinds of change, including NONE, where
  // currentWind itself is unchanged.
  UpdateSidebarValue(game, FieldWind, game.currentWind);
  return true;
}

bool SetWindCountCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "SetWindCount");
  int32_t n = 0;
  if (!args.NextInt(&n)) return GameFail(engine);
  if (!game.scenario.config.wind) {
    DebugPrintLine("DBG (SetWindCount): Skipping command (wind off)");
    return true;
  }
  // The count is clamped into a byte: 300 becomes 255 and -4 becomes 0.
  game.turn.pacing.windCountdown = uint8_t(n < 0 ? 0 : n > 255 ? 255 : n);
  return true;
}

bool SetViewCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "SetView");
  const ScriptArg* first = args.Peek();
  if (!first) {
    PrintUnderrun("SetView", nullptr);
    return GameFail(engine);
  }
  CMapView* view = game.View();
  // An earlier pin of the view goes first.
  if (view) view->PinView(false, 0, 0);
  if (first->text == "PC") {
    args.Next();
  } else {
    int x = 0, y = 0;
    if (!ReadScriptPosition(args, context, &x, &y)) return GameFail(engine);
    // The command fails when the cell is off the map, when there is no view, or when PinView
    // refuses.
    if (!CheckScriptPositionOnMap(context, "SetView", x, y) || !view || !view->PinView(true, x, y)) {
      return Fail(engine, "SetView", "Failed to change view position to %d %d", x, y);
    }
  }
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

bool SetRedrawCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "SetRedraw");
  int32_t mode = 0;
  if (!args.NextInt(&mode)) return GameFail(engine);
  context.redrawMode = uint8_t(mode);
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w != "-SETNEED") return FailInvalidOption(engine, "SetRedraw", w.c_str());
    // needRedraw is changed only when -SETNEED is given, and follows whether the mode is nonzero.
    context.needRedraw = mode != 0;
  }
  return true;
}

bool NeedRedrawCommand(ScriptContext& context, ScriptEngine&, ScriptLine& line) {
  // With no arguments the flag is set. Otherwise only the first number counts, and 0 clears it.
  context.needRedraw = line.ArgCount() == 0 || line.args[0].number != 0;
  return true;
}

bool TurnResultsCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "TurnResults");
  bool win = false, death = false;
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w == "-WIN") win = true;
    else if (w == "-DEATH") death = true;
    else return FailInvalidOption(engine, "TurnResults", w.c_str());
  }
  // Every word is parsed before either check runs, so an invalid word stops both. The win check
  // always runs before the death check.
  if (win) CheckWin(game);
  if (death) CheckDeath(game);
  return true;
}

const GameCommandRow rows[] = {
    {cmd::SetLightSource, SetLightSourceCommand, "<points>", "sets the party's light"},
    {cmd::SetDarkness, SetDarknessCommand, "DARK|LIGHT", "makes the map dark or light"},
    {cmd::CheckDarkness, CheckDarknessCommand, "<tag> [-NOT]",
     "jumps when the map is dark (-NOT: when it is not)"},
    {cmd::CheckVis, CheckVisCommand, "<tag> [options]", "jumps when every visibility condition holds"},
    {cmd::SetWind, SetWindCommand, "N|E|S|W|CALM|NONE|MAP",
     "sets the wind (only while the scenario has wind)"},
    {cmd::SetWindCount, SetWindCountCommand, "<turns>", "sets the turns until the wind may change"},
    {cmd::SetView, SetViewCommand, "<x> <y>|PC", "centres the map view on the cell (PC: back on the party)"},
    {cmd::SetRedraw, SetRedrawCommand, "<mode> [-SETNEED]",
     "whether the display is redrawn after each command"},
    {cmd::NeedRedraw, NeedRedrawCommand, "[value]", "marks the display for redrawing (1 when no value)"},
    {cmd::TurnResults, TurnResultsCommand, "-WIN|-DEATH ...",
     "runs the end-of-turn checks for winning and for the party's death at once"},
};
}  // namespace

std::span<const GameCommandRow> WorldSettingCommandRows() { return rows; }
