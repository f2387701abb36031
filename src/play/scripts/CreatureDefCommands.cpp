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
#include "play/objects/Objects.h"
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

// A command's definition with what its second pass found.
template <class T>
struct DefinitionRun {
  ScriptEngine& engine;
  T& d;
  bool apply = false;        // -APPLY
  bool noRepUpdate = false;  // -NOREPUPDATE
};

// An option of a definition command: how many values follow the word, and
// what it sets on the definition (none for the words of the first pass).
// The first pass checks every word and its values; the second sets them.
template <class T>
struct DefinitionOption {
  const char* word;
  int values;
  bool (*set)(DefinitionRun<T>& run, ArgCursor& args);
};

template <class T>
const DefinitionOption<T>* FindDefinitionOption(std::span<const DefinitionOption<T>> options, const std::string& w) {
  for (const DefinitionOption<T>& o : options)
    if (w == o.word) return &o;
  return nullptr;
}

// What the first pass of both commands found among the options.
struct FirstPass {
  bool replace = false, noRev = false;
  int settings = 0;  // where the options start, for the second pass
};

// The first pass of both commands, after the ID: checks every option and
// its number of values, makes the definition (new, or a -COPY of another),
// puts it into the table under `id` and files the earlier version (or its
// absence) in the reversal list unless -NOREV. The settings are left for
// the second pass, on the definition it returns; null after a message.
template <class T>
T* PlaceDefinition(CGame& game, DefTable<T>& table, int id, ArgCursor& args,
                   std::span<const DefinitionOption<T>> options, std::unique_ptr<T> (*copyDef)(const T&),
                   uint8_t kind, FirstPass* pass, ScriptEngine& engine) {
  const char* C = args.Command();
  int32_t copy = -1;
  pass->settings = args.Position();
  while (args.More()) {
    const std::string w = args.Next()->text;
    const DefinitionOption<T>* o = FindDefinitionOption(options, w);
    if (!o) {
      FailInvalidOption(engine, C, w.c_str());
      return nullptr;
    }
    if (!args.Need(o->values, w.c_str())) {
      GameFail(engine);
      return nullptr;
    }
    if (w == "-COPY") copy = Value(args);
    else for (int i = 0; i < o->values; ++i) args.Next();
    pass->replace |= w == "-REPLACE";
    pass->noRev |= w == "-NOREV";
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

// The second pass: the settings in order, on the definition in the table.
template <class T>
bool SetDefinition(DefinitionRun<T>& run, ArgCursor& args, std::span<const DefinitionOption<T>> options) {
  while (args.More()) {
    const DefinitionOption<T>* o = FindDefinitionOption(options, args.Next()->text);
    if (o->set) {
      if (!o->set(run, args)) return false;
    } else {
      for (int i = 0; i < o->values; ++i) args.Next();
    }
  }
  return true;
}

// ---- creature definitions

using CreatureRun = DefinitionRun<CreatureDef>;

// Sets a field of the definition from the option's number.
template <auto field>
bool SetsNumber(CreatureRun& run, ArgCursor& args) {
  run.d.*field = static_cast<std::remove_reference_t<decltype(run.d.*field)>>(Value(args));
  return true;
}

// Sets bits of the definition's flags.
template <auto field, unsigned bits>
bool SetsBits(CreatureRun& run, ArgCursor&) {
  run.d.*field |= bits;
  return true;
}

bool SetCreatureName(CreatureRun& run, ArgCursor& args) {
  SetQuotedText(run.d.name, args.Next()->text);
  return true;
}

bool SetTerrainCap(CreatureRun& run, ArgCursor& args) {
  run.d.terrainCap = ParseTerrainClass(args.Next()->c_str());
  return true;
}

bool SetCreatureState(CreatureRun& run, ArgCursor& args) {
  run.d.state = uint8_t(ParseWord(WordTable::CreatureState, args.Next()->text));
  return true;
}

// -DAMAGE XdY+Z (or fewer of the three numbers).
bool SetDamage(CreatureRun& run, ArgCursor& args) {
  const std::string text = args.Next()->text;
  int n = 0, s = 0, b = 0;
  const int read = std::sscanf(text.c_str(), "%dd%d+%d", &n, &s, &b);
  if (read < 1) return Fail(run.engine, "CreateCreatureDef -DAMAGE", "Could not set damage \"%s\"", text.c_str());
  CreatureDef& d = run.d;
  d.damageDice = uint16_t(n);
  if (read >= 2) d.damageSides = uint16_t(s);
  if (read >= 3) d.damageBonus = uint16_t(b);
  return true;
}

bool SetSaves(CreatureRun& run, ArgCursor& args) {
  run.d.saveReflex = uint16_t(Value(args));
  run.d.saveFortitude = uint16_t(Value(args));
  run.d.saveWill = uint16_t(Value(args));
  return true;
}

template <class T>
bool SetsApply(DefinitionRun<T>& run, ArgCursor&) {
  run.apply = true;
  return true;
}

bool SetsNoRepUpdate(CreatureRun& run, ArgCursor&) {
  run.noRepUpdate = true;
  return true;
}

const DefinitionOption<CreatureDef> creatureOptions[] = {
    {"-COPY", 1, nullptr},
    {"-REPLACE", 0, nullptr},
    {"-NOREV", 0, nullptr},
    {"-NOREPUPDATE", 0, SetsNoRepUpdate},
    {"-NAME", 1, SetCreatureName},
    {"-TILE", 1, SetsNumber<&CreatureDef::tile>},
    {"-VTILE", 1, SetsNumber<&CreatureDef::vectorTile>},
    {"-TCAP", 1, SetTerrainCap},
    {"-AI", 1, SetCreatureState},
    {"-HP", 1, SetsNumber<&CreatureDef::maxHp>},
    {"-AC", 1, SetsNumber<&CreatureDef::armourClass>},
    {"-AB", 1, SetsNumber<&CreatureDef::attackBonus>},
    {"-DAMAGE", 1, SetDamage},
    {"-XP", 1, SetsNumber<&CreatureDef::experience>},
    {"-TREASURE", 1, SetsNumber<&CreatureDef::treasure>},
    {"-SAVES", 3, SetSaves},
    {"-RESISTANCE", 1, SetsNumber<&CreatureDef::resistance>},
    {"-AREFFECT", 1, SetsNumber<&CreatureDef::attackEffect>},
    {"-EPOWER", 1, SetsNumber<&CreatureDef::powerEffect>},
    {"-KILLSCRIPT", 1, SetsNumber<&CreatureDef::killScript>},
    {"-EGROUP", 1, SetsNumber<&CreatureDef::encounterGroup>},
    {"-RANGE", 1, SetsNumber<&CreatureDef::range>},
    {"-RANGEFX", 1, SetsNumber<&CreatureDef::rangeColour>},
    {"-ADELAY", 1, SetsNumber<&CreatureDef::attackDelay>},
    {"-FEARLESS", 0, SetsBits<&CreatureDef::behaviour, BehaviourFearless>},
    {"-TYPE", 1, SetsNumber<&CreatureDef::typeA>},
    {"-PLEVEL", 1, SetsNumber<&CreatureDef::powerLevel>},
    {"-TEMPDEF", 0, SetsBits<&CreatureDef::runFlags, CreatureDefTemporary>},
    {"-APPLY", 0, SetsApply<CreatureDef>},
};

// The creatures of the map that use the definition: with -APPLY it is
// applied to them again; a replacement gives them the new maximum once
// (unless -NOREPUPDATE).
void UpdateCreatures(CGame& game, int id, const CreatureRun& run, bool replace) {
  const bool update = replace && !run.noRepUpdate;
  for (int c = 1; game.creatures && c <= game.creatures->Size(); ++c) {
    CreatureObject* o = game.creatures->Get(c);
    if (!o || o->defId != id) continue;
    if (run.apply) {
      if (ApplyCreatureDef(game, uint16_t(c), true) != 0)
        PrintLine("SCRIPT ERROR (CreateCreatureDef -APPLY): Could not get definition %d", id);
    } else if (update) {
      // A replacement gives the new maximum once; later ones leave it.
      o->def = &run.d;
      if (!(o->flags & CreatureTempRepDef)) {
        o->hp = int16_t(run.d.maxHp);
        o->flags |= CreatureTempRepDef;
      }
    }
  }
  if (update && !run.apply) run.d.runFlags |= CreatureDefReplaced;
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
  CreatureDef* made = PlaceDefinition<CreatureDef>(game, *game.scenario.defs.creatures, id, args, creatureOptions,
                                                   CopyCreatureDef, RevCreatureDef, &pass, engine);
  if (!made) return false;
  CreatureRun run{engine, *made};
  ArgCursor again(line, C, pass.settings);
  if (!SetDefinition<CreatureDef>(run, again, creatureOptions)) return false;
  UpdateCreatures(game, id, run, pass.replace);
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

// ---- NPC definitions

using NpcRun = DefinitionRun<NpcDef>;

template <auto field>
bool SetsNpcText(NpcRun& run, ArgCursor& args) {
  SetQuotedText(run.d.*field, args.Next()->text);
  return true;
}

template <auto field>
bool SetsNpcNumber(NpcRun& run, ArgCursor& args) {
  run.d.*field = static_cast<std::remove_reference_t<decltype(run.d.*field)>>(Value(args));
  return true;
}

bool SetNpcState(NpcRun& run, ArgCursor& args) {
  run.d.state = uint8_t(ParseWord(WordTable::CreatureState, args.Next()->text));
  return true;
}

template <unsigned bit>
bool SetsNpcFlag(NpcRun& run, ArgCursor&) {
  run.d.flags |= bit;
  return true;
}

const DefinitionOption<NpcDef> npcOptions[] = {
    {"-COPY", 1, nullptr},
    {"-REPLACE", 0, nullptr},
    {"-NOREV", 0, nullptr},
    {"-NAME", 1, SetsNpcText<&NpcDef::name>},
    {"-LOOK", 1, SetsNpcText<&NpcDef::look>},
    {"-SCONV", 1, SetsNpcText<&NpcDef::conversation>},
    {"-CCONV", 1, SetsNpcNumber<&NpcDef::convScript>},
    {"-STORE", 1, SetsNpcNumber<&NpcDef::store>},
    {"-AI", 1, SetNpcState},
    {"-ANCHOR", 1, SetsNpcNumber<&NpcDef::anchor>},
    {"-NOCHECKREP", 0, SetsNpcFlag<1>},
    {"-COMBATTALK", 0, SetsNpcFlag<2>},
    {"-NOCOMBAT", 0, SetsNpcFlag<4>},
    {"-HIDENAME", 0, SetsNpcFlag<8>},
    {"-APPLY", 0, SetsApply<NpcDef>},
};

bool CreateNPCDefCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "CreateNPCDef";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  if (!game.scenario.defs.npcs) game.scenario.defs.npcs = std::make_unique<NpcTable>(0);
  FirstPass pass;
  NpcDef* made = PlaceDefinition<NpcDef>(game, *game.scenario.defs.npcs, id, args, npcOptions, CopyNpcDef, RevNpcDef,
                                         &pass, engine);
  if (!made) return false;
  NpcRun run{engine, *made};
  ArgCursor again(line, C, pass.settings);
  if (!SetDefinition<NpcDef>(run, again, npcOptions)) return false;
  for (int c = 1; run.apply && game.creatures && c <= game.creatures->Size(); ++c) {
    const CreatureObject* o = game.creatures->Get(c);
    if (!o || o->npcDefId != id) continue;
    if (ApplyCreatureDef(game, uint16_t(c), true) != 0)
      PrintLine("SCRIPT ERROR (CreateNPCDef -APPLY): Could not get definition %d", o->defId);
  }
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

const GameCommandRow rows[] = {
    {cmd::CreateCreatureDef, CreateCreatureDefCommand, "<id> [options]",
     "creates a creature definition (undone when the map is left, unless -NOREV)"},
    {cmd::CreateNPCDef, CreateNPCDefCommand, "<id> [-COPY n] [-NAME text] [-LOOK text] [-SCONV text] ...",
     "creates an NPC definition (undone when the map is left, unless -NOREV)"},
};
}  // namespace

std::span<const GameCommandRow> CreatureDefCommandRows() { return rows; }
