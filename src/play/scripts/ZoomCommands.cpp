// Zoom fights from scripts: CheckZoom, CheckZM, InitZMEnemies, ExitZM,
// CreateZMEnemies, VerifyRE, CheckExitMapBuffer, EnterZM and SetZMRetreat.
#include "play/scripts/ZoomCommands.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "play/Combat.h"
#include "play/CreatureTurns.h"
#include "play/Game.h"
#include "play/StatusSidebar.h"
#include "play/encounters/RandomEncounters.h"
#include "play/scripts/PlayCommands.h"
#include "play/zoom/DynamicZoomFight.h"
#include "play/zoom/EnemyCount.h"
#include "scenario/Keywords.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"

namespace {
// The map the party came from, kept in the memory buffer: the exit stack's
// deepest slot (a zoom fight pushes its world map there).
MapSnapshot* BufferedExitMap(CGame& game) {
  // Peek returns the exit slot whose map number keys the memory buffer; with no slot, or no
  // snapshot stored under that number, every caller gets null and reports its own failure.
  const ExitSlot* exit = game.world.exits.Peek();
  if (!exit) return nullptr;
  auto it = game.memoryBuffer.find(exit->map);
  // The snapshot stays owned by the buffer; callers only borrow the pointer.
  return it != game.memoryBuffer.end() ? it->second.get() : nullptr;
}

bool CheckZoomCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckZoom");
  if (!args.Need(2)) return GameFail(engine);
  std::string type = args.Next()->text;
  const int32_t tag = args.Next()->number;
  // A leading '!' inverts the test: "!ACTIVE" with an enemy count of 0 gives holds false and
  // negate true, so it jumps.
  const bool negate = !type.empty() && type[0] == '!';
  if (negate) type.erase(0, 1);
  bool holds = false;
  if (type == "ATTACKTYPE") holds = ZoomAttackType(game);
  else if (type == "ACTIVE") holds = game.zoom.enemyCount != 0;
  else {
    return Fail(engine, "CheckZoom", "Invalid type \"%s\"", type.c_str());
  }
  // Jumps when holds and negate differ; a jump to a missing tag turns into GameFail.
  if (holds != negate && !JumpNumeric(engine, tag, "CheckZoom")) return GameFail(engine);
  return true;
}

bool CheckZMCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "CheckZM");
  if (!args.Need(3)) return GameFail(engine);
  const std::string type = args.Next()->text;
  const int32_t value = args.Next()->number;
  const int32_t tag = args.Next()->number;
  const ObjectRef& t = context.targetValue;
  // The target must be a zoom-start record; any other object kind fails before the type word is
  // checked.
  if (!t.Is(ScriptObjectKind::ZoomStart)) return Fail(engine, "CheckZM", "Script target object undefined");
  // The record's three values in the order the zoom start fills them: the
  // party's tile, the terrain under the party and the target tile.
  int shift = 0;
  if (type == "PTerrain") shift = 0;
  else if (type == "ETerrain") shift = 16;
  else if (type == "TTile") shift = 32;
  else {
    return Fail(engine, "CheckZM", "Invalid type \"%s\"", type.c_str());
  }
  // key1 packs three 16-bit values; shift 0, 16 or 32 picks one. With key1 0x000300020001, TTile
  // reads 3 and ETerrain reads 2. A mismatch returns true so the script goes on with its next
  // line.
  if (int32_t((t.key1 >> shift) & 0xFFFF) != value) return true;
  // A match jumps; if the tag cannot be found, GameFail's result is returned.
  return JumpNumeric(engine, tag, "CheckZM") || GameFail(engine);
}

bool InitZMEnemiesCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "InitZMEnemies");
  if (!args.Need(1)) return GameFail(engine);
  const ScriptArg& first = *args.Next();
  // The number of the first argument is the count, unless COUNT replaces it below.
  int32_t n = first.number;
  std::vector<uint16_t> held;  // a bare number names no creatures
  // COUNT counts the creatures that are not off and not allies, and keeps their ids. Indices run
  // from 1 to Size inclusive. With no creature list, held stays empty and n becomes 0.
  if (first.text == "COUNT") {
    for (int i = 1; game.creatures && i <= game.creatures->Size(); ++i)
      if (const CreatureObject* c = game.creatures->Get(i); c && !c->off && !IsAlly(*c)) held.push_back(c->id);
    n = int32_t(held.size());
  }
  int types = 1;
  while (args.More()) {
    const std::string w = args.Next()->text;
    int32_t v = 0;
    if (w == "-CREATURE") {
      if (!args.NextInt(&v, "-CREATURE")) return GameFail(engine);
      // -CREATURE only stores its value in the context's number value; SetZMRetreat -CREATURE
      // TARGET reads it back.
      context.numberValue = v;
    } else if (w == "-TYPECOUNT") {
      if (!args.NextInt(&v, "-TYPECOUNT")) return GameFail(engine);
      types = v;
    } else {
      return FailInvalidOption(engine, "InitZMEnemies", w.c_str());
    }
  }
  // The count is started before enemyTypes is set, so the -TYPECOUNT value (default 1) overwrites
  // whatever the count start left there.
  StartZoomEnemyCount(game, n, std::move(held));
  game.zoom.enemyTypes = types;
  return true;
}

bool ExitZMCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine&) {
  CGame& game = ScriptGame(context);
  if (!ZoomMapExit(game)) return Fail(engine, "ExitZM", "ZoomMapExit failed");
  DrawSidebar(game);
  // The map's start script may change the redraw mode. The mode is saved first and restored after
  // the script, and then a full redraw is requested.
  const uint8_t redraw = context.redrawMode;
  // mapData now holds the map ZoomMapExit returned to, so its start script runs.
  if (game.mapData.startScript) game.Scripts().RunScript(ScriptStart, game.mapData.startScript);
  context.redrawMode = redraw;
  context.needRedraw = true;
  return true;
}

// CreateZMEnemies: which creatures, from which tables, placed where.
struct EnemyGroupRun {
  CGame& game;
  ScriptEngine& engine;
  // 0 means no type yet. -ETAB refuses to draw once a type is set, -CTYPE is ignored once one is
  // set, and -NOCDFTYPE can clear it back to 0.
  uint16_t k = 0;  // the creature type drawn or given
  // egFile starts as the current map's group file, set by the command. side is 0 to 3 for N, E, S
  // and W.
  int egFile = 0, terrain = 0, side = 0;
  bool havePositions = false;
  std::vector<ZoomCell> cells = {};
};

// -EGTAB: the encounter group file, or OMAP for that of the map in the buffer.
bool SetGroupFile(EnemyGroupRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* a = args.Next("-EGTAB");
  if (!a) return GameFail(run.engine);
  if (a->text != "OMAP") {
    // Any word other than OMAP is taken by its number.
    run.egFile = a->number;
    return true;
  }
  const MapSnapshot* snap = BufferedExitMap(run.game);
  if (!snap) return Fail(run.engine, "CreateZMEnemies -EGTAB OMAP", "Could not get map from buffer");
  run.egFile = snap->data.egTable;
  return true;
}

bool SetDrawTerrain(EnemyGroupRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* a = args.Next("-TERRAIN");
  if (!a) return GameFail(run.engine);
  // The terrain only affects a draw that comes after it: -TERRAIN must precede -ETAB on the line,
  // or the draw uses terrain 0.
  run.terrain = ParseWord(WordTable::TerrainCapability, a->text);
  return true;
}

// -ETAB: draws the creature type from a random encounter table, or OMAP
// from that of the map in the buffer.
bool DrawFromTable(EnemyGroupRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* a = args.Next("-ETAB");
  if (!a) return GameFail(run.engine);
  if (run.k) return Fail(run.engine, "CreateZMEnemies -ETAB", "Creature type already defined");
  if (a->text != "OMAP") {
    run.k = GetRandomEncCreature(run.game, a->number, run.terrain);
    return true;
  }
  MapSnapshot* snap = BufferedExitMap(run.game);
  if (!snap) return Fail(run.engine, "CreateZMEnemies -ETAB OMAP", "Could not get map from buffer");
  // Both the loaded table and its file number must be present, although the draw below uses only
  // the number.
  if (!snap->encTable || !snap->data.encTable)
    return Fail(run.engine, "CreateZMEnemies -ETAB OMAP", "Missing RE table");
  // The draw is made from the table's file, so the count of the map
  // waiting in the buffer is left as it was: the creature drawn fights
  // on the zoom map, not on that map, and lowering the count there
  // would let one more encounter through than its maximum.
  run.k = GetRandomEncCreature(run.game, snap->data.encTable, run.terrain);
  return true;
}

bool SetCreatureType(EnemyGroupRun& run, ArgCursor& args, const std::string&) {
  int32_t v = 0;
  if (!args.NextInt(&v, "-CTYPE")) return GameFail(run.engine);
  // -CTYPE after -ETAB, or a second -CTYPE, leaves the first type in place.
  if (!run.k) run.k = uint16_t(v);
  return true;
}

bool SetEnemySide(EnemyGroupRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* a = args.Next("-DIRPOS");
  if (!a) return GameFail(run.engine);
  const std::string& d = a->text;
  // Only the four exact capital letters are accepted; any other word gives -1 and the error.
  run.side = d == "N" ? 0 : d == "E" ? 1 : d == "S" ? 2 : d == "W" ? 3 : -1;
  if (run.side < 0) return Fail(run.engine, "CreateZMEnemies -DIRPOS", "Invalid dir: %s", d.c_str());
  return true;
}

// The pairs of a position list; false after its message.
bool ReadPositions(const std::vector<const ScriptArg*>& values, const char* option, std::vector<ZoomCell>& out) {
  // At least one pair is needed and the count must be even: 3 values prints the message with 3 and
  // nothing is added.
  if (values.size() < 2 || values.size() % 2) {
    PrintLine("SCRIPT ERROR (CreateZMEnemies %s): Low or uneven number of args: %d", option, int(values.size()));
    return false;
  }
  // Values are taken as (x, y) pairs in order: 4, 7, 5, 7 gives cells (4,7) and (5,7).
  for (size_t i = 0; i + 1 < values.size(); i += 2) out.push_back({int(values[i]->number), int(values[i + 1]->number)});
  return true;
}

// -POS x y ... and -POSDEF tag (the arguments of a Def line): the cells
// the group is placed on.
bool SetPositions(EnemyGroupRun& run, ArgCursor& args, const std::string& word) {
  // -POS and -POSDEF share this flag, so only one list of either kind is allowed per line.
  if (run.havePositions)
    return Fail(run.engine, ("CreateZMEnemies " + word).c_str(), "Pos list only allowed once");
  run.havePositions = true;
  std::vector<const ScriptArg*> values;
  if (word == "-POS") {
    while (ValueFollows(args)) values.push_back(args.Next());
  } else {
    int32_t tag = 0;
    if (!args.NextInt(&tag, "-POSDEF")) return GameFail(run.engine);
    const ScriptLine* def = run.engine.FindLine(uint16_t(tag));
    // The tag must name a Def line; all of its arguments become the position values.
    if (!def || def->command != cmd::Def)
      return Fail(run.engine, "CreateZMEnemies -POSDEF", "Invalid DEF tag %d", tag);
    for (const ScriptArg& a : def->args) values.push_back(&a);
  }
  return ReadPositions(values, word.c_str(), run.cells) || GameFail(run.engine);
}

// -NOCDFTYPE t: no group of a creature whose definition has type t.
bool ExcludeCreatureType(EnemyGroupRun& run, ArgCursor& args, const std::string&) {
  int32_t v = 0;
  if (!args.NextInt(&v, "-NOCDFTYPE")) return GameFail(run.engine);
  if (v == 0) return Fail(run.engine, "CreateZMEnemies -NOCDFTYPE", "Given value 0 invalid");
  // With no type chosen yet there is nothing to exclude, so this option only acts on a type set by
  // an earlier option.
  if (!run.k) return true;
  const CGame& game = run.game;
  const CreatureDef* d = game.scenario.defs.creatures ? game.scenario.defs.creatures->Find(run.k) : nullptr;
  if (!d) return Fail(run.engine, "CreateZMEnemies -NOCDFTYPE", "Could not get def object for creature %d", run.k);
  // Clearing k makes the command create nothing, leaving the script to go on from the StateInc
  // result.
  if (d->typeA == v || d->typeB == v) run.k = 0;
  return true;
}

const OptionRow<EnemyGroupRun> enemyGroupOptions[] = {
    {"-EGTAB", SetGroupFile},     {"-TERRAIN", SetDrawTerrain}, {"-ETAB", DrawFromTable},
    {"-CTYPE", SetCreatureType},  {"-DIRPOS", SetEnemySide},    {"-POS", SetPositions},
    {"-POSDEF", SetPositions},    {"-NOCDFTYPE", ExcludeCreatureType},
};

bool CreateZMEnemiesCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CreateZMEnemies");
  EnemyGroupRun run{game, engine};
  run.egFile = game.mapData.egTable;
  // An option error returns false without calling GameFail here.
  if (!ReadOptions(args, run, enemyGroupOptions)) return false;
  const uint16_t k = run.k;
  // The type is published even when it is 0, so a later SetZMRetreat -CREATURE TARGET sees the
  // creature this line chose, or 0.
  context.numberValue = k;
  // No type, or an excluded one, is not an error: the line finishes with StateInc and no group.
  if (k == 0) {
    engine.resultState = StateInc;
    return true;
  }
  // Without -POS or -POSDEF a null cell list is passed, and PlaceZoomGroup places the group itself
  // by the side.
  if (!PlaceZoomGroup(game, k, run.egFile, 0, run.side, run.havePositions ? &run.cells : nullptr))
    return Fail(engine, "CreateZMEnemies", "Create failed");
  game.zoom.enemyTypes = 1;
  // The group's own retreat threshold, from the creatures now facing the party.
  game.turn.ai.groupRetreatThreshold = 0;
  ComputeGroupRetreat(game);
  context.needRedraw = true;
  return true;
}

// VerifyRE: a random encounter table and the criteria one of its entries
// must meet.
struct EncounterTest {
  CGame& game;
  ScriptEngine& engine;
  // Defaults to the game's own table; -ETAB repoints it.
  const RandomEncTable* table;
  // Owns a table read from a file, so that table pointer stays valid until the command ends.
  std::unique_ptr<RandomEncTable> loaded = {};
  // -1 for kind and id, and 0 for terrain, are the values left when those options are not given.
  int kind = -1, id = -1, terrain = 0;
  bool criteria = false, negate = false;
};

// -ETAB: a table file, or OMAP for the table of the map in the buffer.
bool SetEncounterTable(EncounterTest& test, ArgCursor& args, const std::string&) {
  const ScriptArg* a = args.Next("-ETAB");
  if (!a) return GameFail(test.engine);
  if (a->text == "OMAP") {
    const MapSnapshot* snap = BufferedExitMap(test.game);
    // OMAP with no buffered map, or a map without a table, leaves the table null. The test then
    // fails without an error message.
    test.table = snap ? snap->encTable.get() : nullptr;
    return true;
  }
  // 0 is refused before any file is read.
  if (a->number == 0) return Fail(test.engine, "VerifyRE -ETAB", "Invalid value 0");
  test.loaded = LoadRandomEncTableFile(test.game.scenarioNumber, a->number);
  if (!test.loaded) return Fail(test.engine, "VerifyRE -ETAB", "Could not load table %d", a->number);
  test.table = test.loaded.get();
  return true;
}

bool SetEncounterKind(EncounterTest& test, ArgCursor& args, const std::string&) {
  const ScriptArg* a = args.Next("-TYPE");
  if (!a) return GameFail(test.engine);
  test.kind = ParseWord(WordTable::ObjectKind, a->text);
  // Any of -TYPE, -ID or -TERRAIN turns on matching against the table's entries.
  test.criteria = true;
  return true;
}

bool SetEncounterId(EncounterTest& test, ArgCursor& args, const std::string&) {
  int32_t v = 0;
  if (!args.NextInt(&v, "-ID")) return GameFail(test.engine);
  test.id = v;
  test.criteria = true;
  return true;
}

bool SetEncounterTerrain(EncounterTest& test, ArgCursor& args, const std::string&) {
  const ScriptArg* a = args.Next("-TERRAIN");
  if (!a) return GameFail(test.engine);
  test.terrain = ParseWord(WordTable::TerrainCapability, a->text);
  test.criteria = true;
  return true;
}

const OptionRow<EncounterTest> encounterTestOptions[] = {
    {"-ETAB", SetEncounterTable},       {"-TYPE", SetEncounterKind},          {"-ID", SetEncounterId},
    {"-TERRAIN", SetEncounterTerrain},  {"-NOT", SetsFlag<&EncounterTest::negate>},
};

bool VerifyRECommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "VerifyRE");
  if (!args.Need(1)) return GameFail(engine);
  // The tag is read first, so it must come before the options.
  const int32_t tag = args.Next()->number;
  EncounterTest test{game, engine, game.encTable.get()};
  if (!ReadOptions(args, test, encounterTestOptions)) return false;
  // A table holds with no criteria, or when one of its entries meets them.
  const bool holds =
      test.table && (!test.criteria || GetRandomEncMatch(game, *test.table, test.kind, test.id, test.terrain));
  // Equal means no jump: a table with no criteria under -NOT gives true == true, and the script
  // goes on.
  if (holds == test.negate) return true;
  return JumpNumeric(engine, tag, "VerifyRE") || GameFail(engine);
}

bool CheckExitMapBufferCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckExitMapBuffer");
  if (!args.Need(3)) return GameFail(engine);
  const std::string type = args.Next()->text;
  const int32_t value = args.Next()->number;
  const int32_t tag = args.Next()->number;
  const MapSnapshot* snap = BufferedExitMap(game);
  // The buffer is checked before the type word, so a bad type with no buffered map reports the
  // buffer error.
  if (!snap) return Fail(engine, "CheckExitMapBuffer", "Could not get map from buffer");
  if (type != "ETAB") return Fail(engine, "CheckExitMapBuffer", "Invalid type \"%s\"", type.c_str());
  // Compares the buffered map's encounter table number; only a match jumps.
  if (snap->data.encTable != value) return true;
  return JumpNumeric(engine, tag, "CheckExitMapBuffer") || GameFail(engine);
}

bool EnterZMCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "EnterZM");
  // Fails on maps where ZoomAttackType is false, before any option is read.
  if (!ZoomAttackType(game)) return Fail(engine, "EnterZM", "ZM not enabled on this map");
  ZoomStart start;
  bool redraw = false;
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w == "-DEFFILE") {
      int32_t v = 0;
      if (!args.NextInt(&v, "-DEFFILE")) return GameFail(engine);
      start.defFile = v;
    } else if (w == "-ETERRAIN") {
      const ScriptArg* a = args.Next("-ETERRAIN");
      if (!a) return GameFail(engine);
      start.forcedEnemyTerrain = ParseWord(WordTable::TerrainCapability, a->text);
    } else if (w == "-REDRAW") {
      redraw = true;
    } else {
      return FailInvalidOption(engine, "EnterZM", w.c_str());
    }
  }
  // View mode 2 uses the dynamic zoom map; every other mode uses the static one.
  if (game.viewMode == 2) {
    if (!DoDynamicZoomMap(game, start)) return Fail(engine, "EnterZM", "Could not start dynamic ZM");
  } else if (!DoStaticZoomMap(game, start)) return Fail(engine, "EnterZM", "Could not start static ZM");
  // The full redraw happens only with -REDRAW, after the zoom map is running.
  if (redraw) game.RedrawAll();
  return true;
}

bool SetZMRetreatCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "SetZMRetreat");
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w != "-CREATURE") return FailInvalidOption(engine, "SetZMRetreat", w.c_str());
    const ScriptArg* a = args.Next("-CREATURE");
    if (!a) return GameFail(engine);
    // TARGET takes the creature type from the context's number value, as set by CreateZMEnemies or
    // InitZMEnemies -CREATURE.
    const int32_t type = a->text == "TARGET" ? context.numberValue : a->number;
    const ExitSlot* exit = game.world.exits.Peek();
    if (!exit) return Fail(engine, "SetZMRetreat -CREATURE", "Could not get exit map");
    MapSnapshot* snap = BufferedExitMap(game);
    if (!snap) return Fail(engine, "SetZMRetreat -CREATURE", "Could not get map buffer");
    // The creature list, qmap and map of the snapshot must all exist before anything is added.
    if (!snap->creatures || !snap->qmap || !snap->map)
      return Fail(engine, "SetZMRetreat -CREATURE", "Map buffer missing required object");
    const CreatureDef* def = game.scenario.defs.creatures ? game.scenario.defs.creatures->Find(uint16_t(type)) : nullptr;
    if (!def) return Fail(engine, "SetZMRetreat -CREATURE", "Could not create creature object for type %d", type);
    auto o = std::make_unique<CreatureObject>();
    o->defId = uint16_t(type);
    // The creature stands on the exit slot's position, where the party left the map.
    o->x = exit->x;
    o->y = exit->y;
    DeriveCreature(*o, *def);
    o->flags |= CreatureNoGroupRewards;
    int id = snap->creatures->FirstFree();
    // With no free id the list grows by 10 and the search is retried once; if it still finds none,
    // the add below fails.
    if (id <= 0) {
      snap->creatures->Grow(10);
      id = snap->creatures->FirstFree();
    }
    o->id = uint16_t(id);
    if (id <= 0 || !snap->creatures->Set(id, std::move(o)))
      return Fail(engine, "SetZMRetreat -CREATURE", "Could not add to list");
    // The low bit of the definition's move effect is passed with the creature's entry.
    if (!snap->qmap->Push(exit->x, exit->y, KindCreature, uint16_t(id), uint8_t(def->moveEffect & 1)))
      return Fail(engine, "SetZMRetreat -CREATURE", "Could not add to qmap");
    // The overlay is indexed row by row with the qmap's width: exit (5, 3) on width 64 gives cell
    // 3*64+5 = 197.
    const size_t cell = size_t(exit->y) * size_t(snap->qmap->Width()) + size_t(exit->x);
    if (cell >= snap->overlay.size())
      return Fail(engine, "SetZMRetreat -CREATURE", "Could not add to overlay map");
    snap->overlay[cell] = def->tile;
    // With several -CREATURE options, the last one added becomes the fight's world creature and
    // encounter id.
    game.zoom.fight.worldCreature = uint16_t(id);
    game.zoom.fight.encounterID = uint16_t(id);
  }
  return true;
}

// Each row holds the command id, handler, usage text and description; ZoomCommandRows returns this
// whole array.
constexpr GameCommandRow rows[] = {
    {cmd::CheckZoom, CheckZoomCommand, "[!]ATTACKTYPE|[!]ACTIVE <tag>",
     "jumps when the map fights on zoom maps (ATTACKTYPE) or a zoom fight is on (ACTIVE)"},
    {cmd::CheckZM, CheckZMCommand, "ETerrain|PTerrain|TTile <value> <tag>",
     "jumps when the zoom-map record in the script target has that value"},
    {cmd::InitZMEnemies, InitZMEnemiesCommand, "<n>|COUNT [-CREATURE c] [-TYPECOUNT t]",
     "starts the zoom fight's count of enemies"},
    {cmd::ExitZM, ExitZMCommand, kNoArgs, "leaves the zoom map"},
    {cmd::CreateZMEnemies, CreateZMEnemiesCommand, "<options>", "creates the enemy group of a zoom fight"},
    {cmd::VerifyRE, VerifyRECommand, "<tag> [-ETAB n|OMAP] [-TYPE word] [-ID n] [-TERRAIN class] [-NOT]",
     "jumps when a random encounter table holds an entry that meets the criteria"},
    {cmd::CheckExitMapBuffer, CheckExitMapBufferCommand, "ETAB <value> <tag>",
     "jumps when the map the party came from has that encounter table"},
    {cmd::EnterZM, EnterZMCommand, "[-DEFFILE n] [-ETERRAIN word] [-REDRAW]",
     "enters the zoom map for a fight"},
    {cmd::SetZMRetreat, SetZMRetreatCommand, "-CREATURE c [-CREATURE c ...]",
     "puts creatures of those definitions at the party's place on the map the zoom fight returns to"},
};
}  // namespace

std::span<const GameCommandRow> ZoomCommandRows() { return rows; }
