// Give (experience, reputation, attributes) and Check (values of the
// active character, the map and the party) in scripts.
#include "play/scripts/CharacterCommands.h"

#include <algorithm>
#include <cstring>

#include "graphics/TileSet.h"
#include "play/Combat.h"
#include "play/Game.h"
#include "play/StatusSidebar.h"
#include "play/party/CharacterValues.h"
#include "play/scripts/ItemScripts.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptContext.h"
#include "text/Output.h"

namespace {
// The index of each word is the attribute number that AttributeNumber returns and GiveCmd passes
// to AdjustAttrib, so the order of the six words matters.
const char* const Attributes[6] = {"STR", "AGI", "STA", "INT", "WIS", "CHA"};

// The match is exact and case-sensitive. Any other word gives -1, which GiveCmd reports as an
// unknown type.
int AttributeNumber(const std::string& word) {
  for (int a = 0; a < 6; ++a)
    if (word == Attributes[a]) return a;
  return -1;
}

// Give needs a type and an amount. XP goes through PartyXP, REP goes to the map's reputation, and
// anything else must be one of the six attribute words and goes through AdjustAttrib.
bool GiveCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "Give");
  if (!args.Need(2)) return GameFail(engine);
  const std::string type = args.Next()->text;
  const int32_t amount = args.Next()->number;
  if (type == "XP") {
    // Each -SHOW prints the gain once. Any other extra word fails the command before any
    // experience is given.
    while (args.More()) {
      const ScriptArg& o = *args.Next();
      if (o.text != "-SHOW") return FailInvalidOption(engine, "Give XP", o.c_str());
      PrintLine("You gain %d XP", amount);
    }
    PartyXP(game, amount);
    // The sidebar shows the active character's total, so it is only refreshed when there is one.
    if (game.pc) UpdateSidebarValue(game, FieldXP, game.pc->xp);
    return true;
  }
  if (type == "REP") {
    // The sum is widened to 64 bits before clamping, so 32000 plus 1000 gives 32767 rather than
    // wrapping into a negative reputation.
    game.mapData.pcRep = int16_t(std::clamp<int64_t>(int64_t(game.mapData.pcRep) + amount, INT16_MIN, INT16_MAX));
    return true;
  }
  const int a = AttributeNumber(type);
  if (a < 0) return Fail(engine, "Give", "Unknown type: %s", type.c_str());
  if (!AdjustAttrib(game, a, amount)) return GameFail(engine);
  return true;
}

// The value a Check type names; false for an unknown type.
bool CheckValue(ScriptContext& ctx, ArgCursor& args, const std::string& type, int64_t* out, bool* failed) {
  CGame& game = ScriptGame(ctx);
  // pc may be null, and then every character value below reads as 0.
  const PCRecord* pc = game.pc.get();
  *failed = false;
  if (type == "GENDER") *out = pc ? pc->gender : 0;
  else if (type == "RACE") *out = pc ? pc->race : 0;
  else if (type == "CLASS") *out = pc ? pc->cls : 0;
  else if (type == "XP") *out = pc ? pc->xp : 0;
  else if (type == "LEVEL") *out = pc ? pc->level : 0;
  else if (type == "REP") *out = game.mapData.pcRep;
  else if (type == "CREDIT") {
    const CreatureObject* c = ReferencedCreature(game, ctx.creatureValue);
    *out = c ? c->credit : 0;
  } else if (type == "DIR") *out = game.facing;
  // No zoom map is running in this game: its direction is 0.
  else if (type == "ZMDIR") *out = 0;
  else if (type == "FP") *out = game.viewMode == 2 ? 1 : 0;
  else if (type == "NOWINDMAP") *out = game.mapData.wind == 0 ? 1 : 0;
  else if (type == "SAVE") *out = game.mapData.save;
  else if (type == "ENCTAB") *out = game.mapData.encTable;
  else if (type == "TILEDEFINED") {
    int32_t tile = 0;
    // The tile number is the argument after the tag, because CheckCmd has already read the four
    // fixed ones.
    if (!args.NextInt(&tile, "-TILEDEFINED")) {
      *failed = true;
      return true;
    }
    *out = game.displays_.tiles && tile > 0 && tile <= 0xFFFF && game.displays_.tiles->FindIndex(uint16_t(tile)) >= 0;
  } else if (type == "FEATURE-PARTY") *out = 1;
  else return false;
  return true;
}

// Check reads the type, condition, range and tag first, then takes the value. An unknown condition
// is reported before an unknown type.
bool CheckCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "Check");
  if (!args.Need(4)) return GameFail(engine);
  const std::string type = args.Next()->text;
  const ScriptArg& condition = *args.Next();
  const ValueRange value = ParseRange(args.Next()->c_str());
  const ScriptArg& tag = *args.Next();
  Condition c;
  if (!ParseCondition(condition.c_str(), &c)) return Fail(engine, "Check", "Unknown condition: %s", condition.c_str());
  int64_t v = 0;
  bool failed = false;
  if (!CheckValue(ctx, args, type, &v, &failed)) return Fail(engine, "Check", "Unknown type: %s", type.c_str());
  if (failed) return GameFail(engine);
  // A condition that fails just lets the script go on. A failed jump ends the command with
  // GameFail.
  if (TestCondition(c, v, value) && !JumpText(engine, tag, "Check")) return GameFail(engine);
  return true;
}

const GameCommandRow rows[] = {
    {cmd::Give, GiveCmd, "XP|REP|<attribute> <amount> [-SHOW]",
     "gives experience (shared by the party), reputation or an attribute of the active character"},
    {cmd::Check, CheckCmd, "<type> <condition> <value> <tag>",
     "jumps when a party or character value meets the condition"},
};
}  // namespace

// The rows are a namespace-level array, so the span stays valid for the whole program.
std::span<const GameCommandRow> CharacterCommandRows() { return rows; }
