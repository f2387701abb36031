// The script commands of a character's modifiers: morale (GivePCMB),
// point-counter modifiers (GivePointCM, RemovePointCM) and charge-based
// resistances (GivePCRes, PCRes), all on the active character.
#include "play/scripts/ModifierCommands.h"

#include <algorithm>
#include <string>

#include "play/Game.h"
#include "play/powers/Morale.h"
#include "play/powers/PCResist.h"
#include "play/powers/PointMods.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptContext.h"
#include "text/Output.h"
#include "world/CharacterMods.h"

namespace {

const ClassRecord* ClassOf(CGame& game) {
  return game.pc && game.scenario.classes ? game.scenario.classes->Get(game.pc->cls) : nullptr;
}
// The caster bonus: the class's duration amount per level times the level,
// divided by its divisor when that is not 0.
int CasterBonus(CGame& game) {
  const ClassRecord* c = ClassOf(game);
  if (!c) return 0;
  const long long b = (long long)c->casterDurMod * game.pc->level;
  return int(std::clamp<long long>(c->casterDurDiv ? b / c->casterDurDiv : b, INT16_MIN, INT16_MAX));
}
// A cap: "PC" for the class's base plus amount per level, else a number.
int CapValue(CGame& game, const ScriptArg& arg) {
  if (arg.text != "PC") return arg.number;
  const ClassRecord* c = ClassOf(game);
  if (!c) return 0;
  return int(std::clamp<long long>(c->pcmMax[0] + (long long)c->pcmMax[1] * game.pc->level, INT32_MIN, INT32_MAX));
}
int Sat(long long v) { return int(std::clamp<long long>(v, -32768, 32767)); }

bool GivePCMBCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "GivePCMB");
  if (!args.Need(3)) return GameFail(engine);
  const int category = args.Next()->number, points = args.Next()->number, cap = args.Next()->number;
  if (!game.pc || !MoraleAdd(game.pc.get(), category, points, cap)) return GameFail(engine);
  return true;
}

bool GivePointCMCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "GivePointCM");
  int group = 0, points = 1, useMax = 1, type = ModAll, cap = 0, bonus = 0;
  const ScriptArg* tag = nullptr;
  while (args.More()) {
    const std::string o = args.Next()->text;
    const ScriptArg* v = nullptr;
    auto value = [&](const char* option) {
      v = args.Next(("-" + std::string(option)).c_str());
      return v != nullptr;
    };
    if (o == "-GR") {
      if (!value("GR")) return GameFail(engine);
      group = v->number;
    } else if (o == "-PTS") {
      if (!value("PTS")) return GameFail(engine);
      points = v->number;
    } else if (o == "-UM") {
      if (!value("UM")) return GameFail(engine);
      useMax = v->number;
    } else if (o == "-TYPE") {
      if (!value("TYPE")) return GameFail(engine);
      type = ParseWord(WordTable::ModifierTarget, v->text);
    } else if (o == "-TAGNE") {
      if (!value("TAGNE")) return GameFail(engine);
      tag = v;
    } else if (o == "-CAMOD") {
      bonus = CasterBonus(game);
    } else if (o == "-CAMAX") {
      if (!value("CAMAX")) return GameFail(engine);
      cap = CapValue(game, *v);
    } else {
      return Fail(engine, "GivePointCM", "Invalid option: %s", o.c_str());
    }
  }
  CPointCounterModList* list = CheckCreatePointCMList(game.pc.get());
  if (!list) return GameFail(engine);
  if (bonus != 0) points = Sat((long long)bonus * useMax + points);
  if (cap != 0) points = CapPointCM(list, points, cap, uint16_t(group));
  int result = 0;
  if (points >= 1) {
    result = AddPointCM(list, type, uint16_t(group), points, useMax);
    if (result == 0) return Fail(engine, "GivePointCM", "Could not add new point counter mod");
  }
  if ((points < 1 || result == 3) && tag && !JumpText(engine, *tag, "GivePointCM")) return GameFail(engine);
  return true;
}

bool RemovePointCMCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "RemovePointCM");
  int n = 0;
  bool all = false;
  const ScriptArg* tag = nullptr;
  while (args.More()) {
    const std::string o = args.Next()->text;
    const ScriptArg* v = nullptr;
    if (o == "-PTS" || o == "-NOMAX" || o == "-TAGNE") {
      v = args.Next(o.c_str());
      if (!v) return GameFail(engine);
    }
    if (o == "-PTS") n = v->number;
    else if (o == "-NOMAX") n = v->number, all = true;
    else if (o == "-TAGNE") tag = v;
    else {
      return Fail(engine, "RemovePointCM", "Invalid option: %s", o.c_str());
    }
  }
  const int r = RemovePointCM(game.pc ? game.pc->pointMods.get() : nullptr, n, all);
  if (r == 2 && tag && !JumpText(engine, *tag, "RemovePointCM")) return GameFail(engine);
  return true;
}

bool GivePCResCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "GivePCRes");
  if (!args.Need(1)) return GameFail(engine);
  PCResList* list = CheckCreatePCResList(game.pc.get());
  if (!list) return GameFail(engine);
  uint32_t pool = 0;
  int trigger = 0, bonus = 0, cap = 0;
  bool nothingGiven = true, stopped = false;
  auto capped = [&](int points) {
    if (bonus != 0) points = Sat((long long)points + bonus);
    if (cap != 0) points = CapPCRes(*list, points, cap, uint16_t(trigger));
    return points;
  };
  while (args.More()) {
    const std::string o = args.Next()->text;
    if (o == "-TRID") {
      const ScriptArg* v = args.Next("-TRID");
      if (!v) return GameFail(engine);
      trigger = v->number;
    } else if (o == "-CAMOD") {
      bonus = CasterBonus(game);
    } else if (o == "-CAMAX") {
      const ScriptArg* v = args.Next("-CAMAX");
      if (!v) return GameFail(engine);
      cap = CapValue(game, *v);
    } else if (o == "-POOL") {
      const ScriptArg* v = args.Next("-POOL");
      if (!v) return GameFail(engine);
      if (v->number == 0) {
        PrintLine("ERROR (GivePCRes -POOL): Points 0 invalid");
        return GameFail(engine);
      }
      if (stopped) continue;
      const int points = capped(v->number);
      if (points == 0) {
        stopped = true;
        continue;
      }
      pool = AddPPool(*list, points, uint16_t(trigger));
    } else if (o == "-DEF") {
      if (!args.Need(3, "-DEF")) return GameFail(engine);
      const int id = args.Next()->number, chance = args.Next()->number;
      int points = args.Next()->number;
      if (id == 0) {
        PrintLine("ERROR (GivePCRes -DEF): RID 0 invalid");
        return GameFail(engine);
      }
      if (chance < 1 || chance > 100) {
        PrintLine("ERROR (GivePCRes -DEF): Chance %d out of range", chance);
        return GameFail(engine);
      }
      if (points == 0) {
        PrintLine("ERROR (GivePCRes -DEF): Points 0 invalid");
        return GameFail(engine);
      }
      if (stopped) continue;
      if (!pool) points = capped(points);
      bool added = false;
      if (points != 0) added = AddPDef(*list, uint16_t(id), chance, points, uint16_t(trigger), pool);
      if (added) {
        nothingGiven = false;
      } else if (nothingGiven && pool && trigger != 0) {
        const PCResEntry* old = FindPCRes(*list, uint16_t(id));
        if (old && old->kind == ResPDef && old->repOrTrigger == trigger) {
          RemovePPoolAndRefs(*list, pool);
          pool = 0;
          stopped = true;
        }
      }
    } else if (o == "-TAGNE") {
      const ScriptArg* v = args.Next("-TAGNE");
      if (!v) return GameFail(engine);
      if (nothingGiven && !JumpText(engine, *v, "GivePCRes")) return GameFail(engine);
      if (nothingGiven) return true;
    } else {
      return Fail(engine, "GivePCRes", "Invalid option: %s", o.c_str());
    }
  }
  return true;
}

bool PCResCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "PCRes");
  if (!args.Need(1)) return GameFail(engine);
  bool removed = false;
  while (args.More()) {
    const std::string o = args.Next()->text;
    if (o == "-REMOVEDEFS") {
      if (game.pc && game.pc->resists && RemovePCResDefs(*game.pc->resists)) removed = true;
    } else if (o == "-TAGNE") {
      const ScriptArg* v = args.Next("-TAGNE");
      if (!v) return GameFail(engine);
      if (!removed) {
        if (!JumpText(engine, *v, "PCRes")) return GameFail(engine);
        return true;
      }
    } else {
      return Fail(engine, "PCRes", "Invalid option: %s", o.c_str());
    }
  }
  return true;
}

const GameCommandRow rows[] = {
    {cmd::GivePCMB, GivePCMBCmd},   {cmd::GivePointCM, GivePointCMCmd}, {cmd::RemovePointCM, RemovePointCMCmd},
    {cmd::GivePCRes, GivePCResCmd}, {cmd::PCRes, PCResCmd},
};
}  // namespace

std::span<const GameCommandRow> ModifierCommandRows() { return rows; }
