// Creature and NPC definitions made by scripts: CreateCreatureDef and
// CreateNPCDef. A replaced definition is changed in place, so that the
// creatures pointing at it keep a valid one; the earlier version goes into
// the map's reversal list (unless -NOREV) and comes back when the map is
// left.
#include "play/scripts/CreatureDefCommands.h"

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

#include "play/Game.h"
#include "play/ReverseList.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/Triggers.h"
#include "text/Output.h"

namespace {
constexpr int MaxDefinitionId = 65535;

std::unique_ptr<CreatureDef> CopyCreatureDef(const CreatureDef& from) {
  auto d = std::make_unique<CreatureDef>();
  static_cast<DefHeader&>(*d) = static_cast<const DefHeader&>(from);
  CreatureDef& to = *d;
  to.terrainCap = from.terrainCap, to.state = from.state, to.moveEffect = from.moveEffect;
  to.maxHp = from.maxHp, to.armourClass = from.armourClass, to.attackBonus = from.attackBonus;
  to.damageDice = from.damageDice, to.damageSides = from.damageSides, to.damageBonus = from.damageBonus;
  to.range = from.range, to.rangeColour = from.rangeColour, to.attackDelay = from.attackDelay;
  to.saveReflex = from.saveReflex, to.saveFortitude = from.saveFortitude, to.saveWill = from.saveWill;
  to.behaviour = from.behaviour, to.experience = from.experience, to.treasure = from.treasure;
  to.boardFlags = from.boardFlags, to.boardValue1 = from.boardValue1, to.boardValue2 = from.boardValue2;
  to.wind = from.wind, to.encounterGroup = from.encounterGroup, to.encounterTreasure = from.encounterTreasure;
  to.attackEffect = from.attackEffect, to.powerEffect = from.powerEffect;
  if (from.power) to.power = std::make_unique<PowerDef>(*from.power);
  to.resistance = from.resistance, to.killScript = from.killScript, to.moveScript = from.moveScript;
  to.typeA = from.typeA, to.typeB = from.typeB, to.powerLevel = from.powerLevel;
  to.runFlags = from.runFlags;
  return d;
}

std::unique_ptr<NpcDef> CopyNpcDef(const NpcDef& from) {
  auto d = std::make_unique<NpcDef>();
  d->name = from.name, d->id = from.id, d->look = from.look, d->conversation = from.conversation;
  d->convScript = from.convScript, d->store = from.store, d->state = from.state;
  d->anchor = from.anchor, d->flags = from.flags;
  if (from.offer) d->offer = std::make_unique<OfferDef>(*from.offer);
  if (from.give) d->give = std::make_unique<GiveDef>(*from.give);
  return d;
}

// How many values an option takes (-1: not an option of the command).
int CreatureOptionValues(const std::string& w) {
  static const char* const one[] = {"-COPY", "-NAME", "-TILE", "-VTILE", "-TCAP", "-AI", "-HP", "-AC", "-AB",
                                    "-DAMAGE", "-XP", "-TREASURE", "-RESISTANCE", "-AREFFECT", "-EPOWER",
                                    "-KILLSCRIPT", "-EGROUP", "-RANGE", "-RANGEFX", "-ADELAY", "-TYPE", "-PLEVEL"};
  for (const char* o : one)
    if (w == o) return 1;
  if (w == "-SAVES") return 3;
  if (w == "-REPLACE" || w == "-NOREV" || w == "-NOREPUPDATE" || w == "-FEARLESS" || w == "-TEMPDEF" || w == "-APPLY")
    return 0;
  return -1;
}

int NpcOptionValues(const std::string& w) {
  static const char* const one[] = {"-COPY", "-NAME", "-LOOK", "-SCONV", "-CCONV", "-STORE", "-AI", "-ANCHOR"};
  for (const char* o : one)
    if (w == o) return 1;
  if (w == "-NOCHECKREP" || w == "-COMBATTALK" || w == "-NOCOMBAT" || w == "-HIDENAME" || w == "-REPLACE" ||
      w == "-NOREV" || w == "-APPLY")
    return 0;
  return -1;
}

// Puts a definition into its table under `id`: in place of the one there
// with `replace` (the earlier version is returned in *old), else into an
// empty slot (the table grows for an ID past its end). Messages as the
// command words them; false after one.
template <class T>
bool PutDefinition(DefTable<T>& table, int id, std::unique_ptr<T> def, bool replace, std::unique_ptr<T>* old,
                   const char* command, ScriptEngine& engine) {
  if (replace) {
    T* current = table.Find(id);
    if (!current) return Fail(engine, command, "Could not get replace def %d", id);
    *old = std::make_unique<T>(std::move(*current));
    *current = std::move(*def);
    return true;
  }
  if (id < 1 || id > MaxDefinitionId || table.Find(id)) return Fail(engine, command, "Could not add def %d to list", id);
  if (id > table.Count()) table.Resize(id);
  table.Set(id, std::move(def));
  return true;
}

template <class T>
bool RecordDefinition(CGame& game, uint8_t kind, int id, std::unique_ptr<T> old, bool noRev, const char* command,
                      ScriptEngine& engine) {
  if (noRev) return true;
  RevEntry e;
  e.kind = kind;
  e.id = uint16_t(id);
  e.reverse = old ? RevRestore : RevDelete;
  if constexpr (std::is_same_v<T, CreatureDef>) e.creature = std::move(old);
  else e.npc = std::move(old);
  CTCRevList* list = CreateTCRevList(game);
  if (!list) return Fail(engine, command, "Could not initialize reverse list");
  list->push_back(std::move(e));
  return true;
}

// The number after an option (already checked to be there).
int Value(ArgCursor& args) { return args.Next()->number; }

// What the first pass of both commands found among the options.
struct FirstPass {
  bool replace = false, noRev = false, noRepUpdate = false;
  int settings = 0;  // where the options start, for the second pass
};

// The first pass of both commands, after the ID: checks every option and
// its number of values, makes the definition (new, or a -COPY of another),
// puts it into the table under `id` and files the earlier version (or its
// absence) in the reversal list unless -NOREV. The settings are left for
// the second pass, on the definition it returns; null after a message.
template <class T>
T* PlaceDefinition(CGame& game, DefTable<T>& table, int id, ArgCursor& args, int (*optionValues)(const std::string&),
                   std::unique_ptr<T> (*copyDef)(const T&), uint8_t kind, FirstPass* pass, ScriptEngine& engine) {
  const char* C = args.Command();
  int32_t copy = -1;
  pass->settings = args.Position();
  while (args.More()) {
    const std::string w = args.Next()->text;
    const int k = optionValues(w);
    if (k < 0) {
      FailInvalidOption(engine, C, w.c_str());
      return nullptr;
    }
    if (!args.Need(k, w.c_str())) {
      GameFail(engine);
      return nullptr;
    }
    if (w == "-COPY") copy = Value(args);
    else for (int i = 0; i < k; ++i) args.Next();
    pass->replace |= w == "-REPLACE";
    pass->noRev |= w == "-NOREV";
    pass->noRepUpdate |= w == "-NOREPUPDATE";
  }
  std::unique_ptr<T> def;
  if (copy >= 0) {
    const T* from = table.Find(copy);
    if (!from) {
      Fail(engine, C, "Could not get copy def %d", copy);
      return nullptr;
    }
    def = copyDef(*from);
  } else {
    def = std::make_unique<T>();
  }
  def->id = uint16_t(id);
  std::unique_ptr<T> old;
  if (!PutDefinition(table, id, std::move(def), pass->replace, &old, C, engine)) return nullptr;
  if (!RecordDefinition(game, kind, id, std::move(old), pass->noRev, C, engine)) return nullptr;
  return table.Find(id);
}

bool CreateCreatureDefCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "CreateCreatureDef";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  // A scenario without creature definitions gets an empty table to add to.
  if (!game.scenario.defs.creatures) game.scenario.defs.creatures = std::make_unique<CreatureTable>(0);
  FirstPass pass;
  CreatureDef* made = PlaceDefinition(game, *game.scenario.defs.creatures, id, args, CreatureOptionValues,
                                      CopyCreatureDef, RevCreatureDef, &pass, engine);
  if (!made) return false;
  bool apply = false;
  CreatureDef& d = *made;
  ArgCursor again(line, C, pass.settings);
  while (again.More()) {
    const std::string w = again.Next()->text;
    if (w == "-COPY") again.Next();
    else if (w == "-NAME") SetQuotedText(d.name, again.Next()->text);
    else if (w == "-TILE") d.tile = uint16_t(Value(again));
    else if (w == "-VTILE") d.vectorTile = uint16_t(Value(again));
    else if (w == "-TCAP") d.terrainCap = ParseTerrainClass(again.Next()->c_str());
    else if (w == "-AI") d.state = uint8_t(ParseWord(WordTable::CreatureState, again.Next()->text));
    else if (w == "-HP") d.maxHp = uint16_t(Value(again));
    else if (w == "-AC") d.armourClass = uint16_t(Value(again));
    else if (w == "-AB") d.attackBonus = uint16_t(Value(again));
    else if (w == "-DAMAGE") {
      const std::string text = again.Next()->text;
      int n = 0, s = 0, b = 0;
      const int read = std::sscanf(text.c_str(), "%dd%d+%d", &n, &s, &b);
      if (read < 1) return Fail(engine, "CreateCreatureDef -DAMAGE", "Could not set damage \"%s\"", text.c_str());
      d.damageDice = uint16_t(n);
      if (read >= 2) d.damageSides = uint16_t(s);
      if (read >= 3) d.damageBonus = uint16_t(b);
    } else if (w == "-XP") d.experience = Value(again);
    else if (w == "-TREASURE") d.treasure = uint16_t(Value(again));
    else if (w == "-SAVES") {
      d.saveReflex = uint16_t(Value(again));
      d.saveFortitude = uint16_t(Value(again));
      d.saveWill = uint16_t(Value(again));
    } else if (w == "-RESISTANCE") d.resistance = uint16_t(Value(again));
    else if (w == "-AREFFECT") d.attackEffect = uint16_t(Value(again));
    else if (w == "-EPOWER") d.powerEffect = uint16_t(Value(again));
    else if (w == "-KILLSCRIPT") d.killScript = uint16_t(Value(again));
    else if (w == "-EGROUP") d.encounterGroup = uint16_t(Value(again));
    else if (w == "-RANGE") d.range = uint16_t(Value(again));
    else if (w == "-RANGEFX") d.rangeColour = uint16_t(Value(again));
    else if (w == "-ADELAY") d.attackDelay = uint8_t(Value(again));
    else if (w == "-FEARLESS") d.behaviour |= BehaviourFearless;
    else if (w == "-TYPE") d.typeA = uint8_t(Value(again));
    else if (w == "-PLEVEL") d.powerLevel = uint8_t(Value(again));
    else if (w == "-TEMPDEF") d.runFlags |= CreatureDefTemporary;
    else if (w == "-APPLY") apply = true;
  }
  // The creatures of the map that use the definition.
  for (int c = 1; game.creatures && c <= game.creatures->Size(); ++c) {
    CreatureObject* o = game.creatures->Get(c);
    if (!o || o->defId != id) continue;
    if (apply) {
      if (game.ApplyCreatureDef(uint16_t(c), true) != 0)
        PrintLine("SCRIPT ERROR (CreateCreatureDef -APPLY): Could not get definition %d", id);
    } else if (pass.replace && !pass.noRepUpdate) {
      // A replacement gives the new maximum once; later ones leave it.
      o->def = &d;
      if (!(o->flags & CreatureTempRepDef)) {
        o->hp = int16_t(d.maxHp);
        o->flags |= CreatureTempRepDef;
      }
    }
  }
  if (pass.replace && !pass.noRepUpdate && !apply) d.runFlags |= CreatureDefReplaced;
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

bool CreateNPCDefCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "CreateNPCDef";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  if (!game.scenario.defs.npcs) game.scenario.defs.npcs = std::make_unique<NpcTable>(0);
  FirstPass pass;
  NpcDef* made =
      PlaceDefinition(game, *game.scenario.defs.npcs, id, args, NpcOptionValues, CopyNpcDef, RevNpcDef, &pass, engine);
  if (!made) return false;
  bool apply = false;
  NpcDef& d = *made;
  ArgCursor again(line, C, pass.settings);
  while (again.More()) {
    const std::string w = again.Next()->text;
    if (w == "-COPY") again.Next();
    else if (w == "-NAME") SetQuotedText(d.name, again.Next()->text);
    else if (w == "-LOOK") SetQuotedText(d.look, again.Next()->text);
    else if (w == "-SCONV") SetQuotedText(d.conversation, again.Next()->text);
    else if (w == "-CCONV") d.convScript = uint16_t(Value(again));
    else if (w == "-STORE") d.store = uint16_t(Value(again));
    else if (w == "-AI") d.state = uint8_t(ParseWord(WordTable::CreatureState, again.Next()->text));
    else if (w == "-ANCHOR") d.anchor = uint8_t(Value(again));
    else if (w == "-NOCHECKREP") d.flags |= 1;
    else if (w == "-COMBATTALK") d.flags |= 2;
    else if (w == "-NOCOMBAT") d.flags |= 4;
    else if (w == "-HIDENAME") d.flags |= 8;
    else if (w == "-APPLY") apply = true;
  }
  for (int c = 1; apply && game.creatures && c <= game.creatures->Size(); ++c) {
    const CreatureObject* o = game.creatures->Get(c);
    if (!o || o->npcDefId != id) continue;
    if (game.ApplyCreatureDef(uint16_t(c), true) != 0)
      PrintLine("SCRIPT ERROR (CreateNPCDef -APPLY): Could not get definition %d", o->defId);
  }
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

const GameCommandRow rows[] = {
    {cmd::CreateCreatureDef, CreateCreatureDefCommand},
    {cmd::CreateNPCDef, CreateNPCDefCommand},
};
}  // namespace

std::span<const GameCommandRow> CreatureDefCommandRows() { return rows; }
