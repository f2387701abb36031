// Tests on creatures, map items and the active character's condition
// (CheckCreature, CheckCreatureEx, CheckCreatures, CheckMapItemEx,
// CheckCombat, CheckIncap, CheckCondition), and Anger.
#include "play/scripts/CreatureTestCommands.h"

#include <string>

#include "play/Combat.h"
#include "play/CreatureTurns.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/scripts/CreatureScripts.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "text/Output.h"

namespace {
// A condition word with its leading "!" taken off.
struct Negatable {
  // The "!" is taken off only when it is the first character. "!GONE" gives negate true and word
  // "GONE"; an empty word stays empty and is not negated.
  explicit Negatable(const std::string& w) : negate(!w.empty() && w[0] == '!'), word(negate ? w.substr(1) : w) {}
  bool negate;
  std::string word;
};

// Reads the type word, creature id and numeric tag, then tests one condition on the creature that
// ScriptCreature finds. The jump happens when the result differs from the negation, so "!GONE"
// jumps only when the creature exists. An unknown type fails before any jump is tried.
bool CheckCreatureCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckCreature");
  // Need(3) comes first because the three Next() results below are dereferenced unchecked.
  if (!args.Need(3)) return GameFail(engine);
  const Negatable type(args.Next()->text);
  const int id = args.Next()->number;
  const int32_t tag = args.Next()->number;
  const CreatureObject* c = ScriptCreature(game, context, id);
  bool holds = false;
  if (type.word == "GONE") holds = !c;
  else if (type.word == "PEACEFUL") holds = c && !IsHostileState(c->state);
  else if (type.word == "RETREAT") holds = c && RetreatState(c->state);
  else {
    return Fail(engine, "CheckCreature", "Invalid type \"%s\"", type.word.c_str());
  }
  // `holds != type.negate` works as an exclusive or of the result and the "!". A jump that
  // JumpNumeric reports as failed becomes GameFail.
  if (holds != type.negate && !JumpNumeric(engine, tag, "CheckCreature")) return GameFail(engine);
  return true;
}

// Tests a creature against a list of conditions and jumps to the text tag at the first condition
// whose result, after any "!", is true. The conditions after it are not read. A condition that
// fails lets the loop go on, and if none succeeds the command returns true without jumping.
bool CheckCreatureExCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  const char* command = "CheckCreatureEx";
  // At least the creature argument and the tag are needed.
  if (line.ArgCount() < 2) {
    PrintUnderrun(command, nullptr);
    return GameFail(engine);
  }
  // The last argument is the tag; the conditions stand between.
  ScriptLine conditions = line;
  // The tag is taken from a copy of the line and popped off, so the cursor walks only the creature
  // argument and the conditions.
  const ScriptArg tag = conditions.args.back();
  conditions.args.pop_back();
  ArgCursor args(conditions, command);
  // Safe to dereference: two or more arguments were checked and only the tag was removed.
  const ScriptArg& who = *args.Next();
  const CreatureObject* c =
      who.text == "TARGET" ? CreatureAt(game, context.positionX, context.positionY) : ScriptCreature(game, context, who.number);
  // A creature that is off or has no def counts as absent, so GONE holds for it and every other
  // condition is false.
  if (c && (c->off || !c->def)) c = nullptr;
  while (args.More()) {
    const Negatable cond(args.Next()->text);
    const std::string& w = cond.word;
    bool holds = false;
    if (w == "GONE") holds = !c;
    else if (w == "PEACEFUL") holds = c && !IsHostileState(c->state);
    else if (w == "ENEMY") holds = c && IsPartyEnemy(game, *c);
    else if (w == "RETREAT") holds = c && RetreatState(c->state);
    else if (w == "FEARLESS") holds = c && (c->def->behaviour & BehaviourFearless);
    else if (w == "MET") holds = c && (c->flags & CreatureMet);
    else if (w == "PC") holds = c && c->def->state == StatePC;
    else if (w == "DEFID" || w == "TYPE") {
      // DEFID and TYPE read one more number. It is consumed even when there is no creature, so the
      // conditions after it stay aligned.
      const ScriptArg* v = args.Next(w.c_str());
      if (!v) return GameFail(engine);
      // TYPE matches either of the def's two types. A def with typeA 3 and typeB 7 satisfies "TYPE
      // 7".
      holds = c && (w == "DEFID" ? c->defId == v->number : c->def->typeA == v->number || c->def->typeB == v->number);
    } else {
      return Fail(engine, "CheckCreatureEx", "Invalid condition: %s", w.c_str());
    }
    // With "GONE PEACEFUL tag" and a peaceful creature present, GONE is false and PEACEFUL is
    // true, so the jump comes at PEACEFUL.
    if (holds != cond.negate) return JumpText(engine, tag, command) || GameFail(engine);
  }
  return true;
}

// Runs the same conditions over every list ID in a range and jumps to the last argument as a text
// tag. The jump comes at the first creature and condition whose result, after any "!", is true.
bool CheckCreaturesCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  const char* command = "CheckCreatures";
  if (line.ArgCount() < 2) {
    PrintUnderrun(command, nullptr);
    return GameFail(engine);
  }
  // The first argument gives the inclusive bounds lo and hi that the loop below walks.
  const ValueRange range = ParseRange(line.args[0].c_str());
  const int last = line.ArgCount() - 1;
  for (int id = range.lo; id <= range.hi; ++id) {
    const CreatureObject* c = ScriptCreature(game, context, id);
    // A range that starts at 0 therefore never tests the creature ScriptCreature returns for id 0.
    if (id == 0) c = nullptr;  // list IDs start at 1
    // Conditions are the arguments from 1 up to the one before the tag.
    for (int k = 1; k < last; ++k) {
      const Negatable cond(line.args[size_t(k)].text);
      bool holds = false;
      // SKIPGONE ignores any "!". An absent creature ends its conditions and the loop moves to the
      // next ID. A present creature just goes on to the next condition.
      if (cond.word == "SKIPGONE") {
        if (!c) break;
        continue;
      }
      if (cond.word == "ENEMY") holds = c && IsPartyEnemy(game, *c);
      else if (cond.word == "ATTACKINGPC") holds = c && IsPartyEnemy(game, *c) && !RetreatState(c->state);
      else if (cond.word == "RETREAT") holds = c && RetreatState(c->state);
      else {
        return Fail(engine, "CheckCreatures", "Invalid condition: %s", cond.word.c_str());
      }
      // Returns at the first hit, so the creatures after it in the range are not tested.
      if (holds != cond.negate) return JumpText(engine, line.args[size_t(last)], command) || GameFail(engine);
    }
  }
  return true;
}

bool CheckMapItemExCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckMapItemEx");
  if (!args.Need(3)) return GameFail(engine);
  const int id = args.Next()->number;
  const Negatable cond(args.Next()->text);
  // With no item collection every ID is treated as having no item.
  const ItemObject* item = game.items ? game.items->Get(id) : nullptr;
  const bool onMap = item && !item->off;
  bool holds = false;
  if (cond.word == "GONE") {
    holds = !onMap;
  } else if (cond.word == "POS") {
    // The POS form needs its x and y and then the tag.
    if (!args.Need(3, "POS")) return GameFail(engine);
    const int x = args.Next()->number, y = args.Next()->number;
    if (!onMap) return true;  // an item off the map is nowhere: no jump either way
    // -1 matches any coordinate. "POS -1 5" holds for an item on the map anywhere in row 5.
    holds = (x == -1 || item->x == x) && (y == -1 || item->y == y);
  } else if (cond.word == "DEFID") {
    if (!args.Need(2, "DEFID")) return GameFail(engine);
    // DEFID looks at the item even when it is off the map, unlike GONE and POS.
    holds = item && item->defId == args.Next()->number;
  } else {
    return Fail(engine, "CheckMapItemEx", "Invalid condition \"%s\"", cond.word.c_str());
  }
  // The tag comes after the condition's own arguments; when it is missing the command fails.
  const ScriptArg* tag = args.Next();
  if (!tag) return GameFail(engine);
  if (holds != cond.negate && !JumpNumeric(engine, tag->number, "CheckMapItemEx")) return GameFail(engine);
  return true;
}

// An unknown nonzero id is not an error: no creature means no jump. Only id 0 without a current
// creature fails.
bool CheckCombatCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckCombat");
  if (!args.Need(2)) return GameFail(engine);
  const int id = args.Next()->number;
  const int32_t tag = args.Next()->number;
  const CreatureObject* c = ScriptCreature(game, context, id);
  if (!c && id == 0) return Fail(engine, "CheckCombat", "Current creature undefined");
  if (c && IsHostileState(c->state) && !JumpNumeric(engine, tag, "CheckCombat")) return GameFail(engine);
  return true;
}

bool CheckIncapCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckIncap");
  int32_t tag = 0;
  // The only argument is the numeric tag.
  if (!args.NextInt(&tag)) return GameFail(engine);
  // The active character counts as asleep with the mark set or any nonzero sleep effect. With no
  // active character, only the delay turns can cause a jump.
  const bool asleep = game.pc && (game.pc->asleepMark || game.pc->body.sleepEffect != 0);
  if ((game.turn.wait.delayTurns > 0 || asleep) && !JumpNumeric(engine, tag, "CheckIncap")) return GameFail(engine);
  return true;
}

// The type is compared as written, so a leading "!" makes it invalid. WOUNDED holds while hp is
// below the def's maxHp.
bool CheckConditionCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CheckCondition");
  if (!args.Need(2)) return GameFail(engine);
  const std::string type = args.Next()->text;
  const ScriptArg& tag = *args.Next();
  bool holds = false;
  if (type == "WOUNDED") holds = game.pc && game.pc->body.hp < game.pc->def.maxHp;
  else if (type == "POISONED") holds = game.pc && game.pc->body.poisonEffect != 0;
  else {
    return Fail(engine, "CheckCondition", "Invalid type \"%s\"", type.c_str());
  }
  // Unlike CheckCreature and CheckMapItemEx, the tag goes to JumpText as a whole argument, not as
  // a number.
  if (holds) return JumpText(engine, tag, "CheckCondition") || GameFail(engine);
  return true;
}

bool AngerCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "Anger");
  // With no argument the command angers the current creature.
  const std::string type = args.More() ? args.Next()->text : "CURRENT";
  if (type == "CURRENT") {
    CreatureObject* c = ScriptCreature(game, context, 0);
    if (!c) return Fail(engine, "Anger", "Current creature undefined");
    AlertCreature(game, *c);
  } else if (type == "ID") {
    int32_t id = 0;
    if (!args.NextInt(&id, "ID")) return GameFail(engine);
    // Id 0 is rejected here; a nonzero id with no creature does nothing and succeeds.
    if (id == 0) return Fail(engine, "Anger", "Invalid ID");
    if (CreatureObject* c = ScriptCreature(game, context, id)) AlertCreature(game, *c);
  } else if (type == "DEFENDERS") {
    // Every defender, and the creatures of the group when one is named.
    AlertGroup(game, args.More() ? args.Next()->number : 0, false);
  } else {
    // An unknown type fails after nothing has been changed.
    return Fail(engine, "Anger", "Invalid type \"%s\"", type.c_str());
  }
  return true;
}

// Each row binds a command id to its handler with a usage line and a description.
const GameCommandRow rows[] = {
    {cmd::CheckCreature, CheckCreatureCommand, "[!]<type> <id> <tag>",
     "jumps when the creature is GONE, PEACEFUL, ... as the type says"},
    {cmd::CheckCreatureEx, CheckCreatureExCommand, "<id>|TARGET <condition> ... <tag>",
     "jumps when the creature meets every condition"},
    {cmd::CheckCreatures, CheckCreaturesCommand, "<first>[-<last>] <condition> ... <tag>",
     "jumps when the creatures with those list IDs meet the conditions"},
    {cmd::CheckMapItemEx, CheckMapItemExCommand, "<id> [!]GONE|POS x y|DEFID n <tag>",
     "jumps when the map item meets the condition"},
    {cmd::CheckCombat, CheckCombatCommand, "<creature> <tag>",
     "jumps when the creature (0: the script creature) is hostile"},
    {cmd::CheckIncap, CheckIncapCommand, "<tag>",
     "jumps when the party cannot act (delay turns, or the active character asleep)"},
    {cmd::CheckCondition, CheckConditionCommand, "WOUNDED|POISONED <tag>",
     "jumps when the active character is wounded or poisoned"},
    {cmd::Anger, AngerCommand, "[CURRENT] | ID <n> | DEFENDERS [n]",
     "makes creatures hostile (the script creature, one by ID, or the defenders)"},
};
}  // namespace

// The span views the static table, so it stays valid for the life of the program.
std::span<const GameCommandRow> CreatureTestCommandRows() { return rows; }
