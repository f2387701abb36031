// Hurting the party and creatures from scripts, and what restores spell
// points and vehicles: Damage, Trap, CreatureDamage, GiveSP, HealVehicle
// and Effect.
#include "play/scripts/DamageCommands.h"

#include <algorithm>
#include <string>

#include "platform/RandomInt.h"
#include "world/CharacterMods.h"
#include "play/ActionCommands.h"
#include "play/Combat.h"
#include "play/Game.h"
#include "play/powers/Morale.h"
#include "play/powers/Powers.h"
#include "play/scripts/CreatureScripts.h"
#include "play/scripts/PlayCommands.h"
#include "play/vehicles/VehicleRules.h"
#include "play/zoom/ZoomVehicle.h"
#include "scripting/PriceRules.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"
#include "play/StatusSidebar.h"
#include "scenario/SoundSet.h"

namespace {
// Defaults: messages printed, the effect shown, a death halting the script, the kill check on, and
// no zoom-map vehicle.
struct HurtOptions {
  bool quiet = false;      // -NOMESSAGE
  // -NOFX, -SOUND and -ZMVEHICLE all write this field, so the last of them wins: "-ZMVEHICLE
  // -NOFX" still aims at the zoom vehicle but shows nothing.
  HitShow show = HitShow::Effect;
  // When set, a fall to 0 hp does not halt the engine.
  bool deathContinues = false;
  bool noKillCheck = false;  // -NOANR (creatures)
  bool zoomVehicle = false;  // -ZMVEHICLE
};

// The options of Damage and CreatureDamage.
struct HurtRun {
  // Held only while ReadHurtOptions runs; the handlers take no extra arguments, so the cursor and
  // word go unused.
  ScriptEngine& engine;
  HurtOptions o = {};
};

bool Quiet(HurtRun& run, ArgCursor&, const std::string&) {
  run.o.quiet = true;
  return true;
}

bool NoEffect(HurtRun& run, ArgCursor&, const std::string&) {
  run.o.show = HitShow::None;
  return true;
}

bool SoundOnly(HurtRun& run, ArgCursor&, const std::string&) {
  run.o.show = HitShow::SoundOnly;
  return true;
}

// Sets both the target and the display, so the vehicle hit is shown unless a later option
// overrides it.
bool ZoomVehicle(HurtRun& run, ArgCursor&, const std::string&) {
  run.o.zoomVehicle = true;
  run.o.show = HitShow::Vehicle;
  return true;
}

bool DeathContinues(HurtRun& run, ArgCursor&, const std::string&) {
  run.o.deathContinues = true;
  return true;
}

bool NoKillCheck(HurtRun& run, ArgCursor&, const std::string&) {
  run.o.noKillCheck = true;
  return true;
}

// -NOANR is only in the creature table, and -ZMVEHICLE and -DEATHCONT only in the party table.
const OptionRow<HurtRun> partyHurtOptions[] = {
    {"-NOMESSAGE", Quiet},        {"-NOFX", NoEffect},          {"-SOUND", SoundOnly},
    {"-ZMVEHICLE", ZoomVehicle},  {"-DEATHCONT", DeathContinues},
};

const OptionRow<HurtRun> creatureHurtOptions[] = {
    {"-NOMESSAGE", Quiet}, {"-NOFX", NoEffect}, {"-SOUND", SoundOnly}, {"-NOANR", NoKillCheck},
};

// False after the message (the run ends there).
bool ReadHurtOptions(ArgCursor& args, ScriptEngine& engine, bool creature, HurtOptions* o) {
  // The options start from their defaults, and the result is copied out before the ReadOptions
  // result is returned.
  HurtRun run{engine};
  const bool ok = creature ? ReadOptions(args, run, creatureHurtOptions) : ReadOptions(args, run, partyHurtOptions);
  *o = run.o;
  return ok;
}

// The vehicle a blow hits: the party's when it is aboard one that can
// still take damage, else, for a blow aimed at it, the vehicle waiting
// while the party fights on a zoom map. A blow aimed at that vehicle when
// it is already destroyed hits nothing (`missed`).
VehicleObject* PartyVehicle(CGame& game, bool zoomVehicle, bool* missed) {
  // A vehicle with hp 5 takes the blow. One at hp 0 is skipped, and without -ZMVEHICLE the blow
  // then falls on the character.
  VehicleObject* v = game.pc ? game.pc->vehicle.get() : nullptr;
  if (v && v->hp > 0) return v;
  if (!zoomVehicle) return nullptr;
  v = ZoomMapVehicle(game);
  // `missed` is only ever set to true, so the caller must start it at false.
  if (v && v->hp <= 0) *missed = true;
  return v && v->hp > 0 ? v : nullptr;
}

// The amount (or death) hits the party's vehicle when it is aboard one,
// else the active character. A death halts the script unless it goes on.
bool HurtParty(CGame& game, ScriptEngine& engine, bool death, int64_t amount, const HurtOptions& o) {
  // With no active character, or a non-death amount below 1, nothing happens and the script goes
  // on.
  if (!game.pc || (!death && amount < 1)) return true;
  // The amount is capped at INT16_MAX, so 100000 becomes 32767.
  const int damage = int(std::min<int64_t>(amount, INT16_MAX));
  bool down = false;
  bool missed = false;
  // A death is never aimed at a vehicle; it always kills the character.
  VehicleObject* vehicle = death ? nullptr : PartyVehicle(game, o.zoomVehicle, &missed);
  // A blow at a destroyed zoom vehicle prints nothing and shows no effect.
  if (missed) return true;
  if (vehicle) {
    vehicle->hp = TakeDamage(vehicle->hp, damage);
    down = vehicle->hp <= 0;
    if (down) vehicle->hp = 0;
    if (!o.quiet) {
      Print("Your %s takes %d point(s) of damage!", VehicleName(*vehicle), damage);
      // When the vehicle is down, the line ends without an HP figure.
      if (down) PrintLine("%s", "");
      else PrintLine(" (HP:%d)", vehicle->hp);
    }
    UpdateSidebarValue(game, FieldVHP, vehicle->hp);
  } else {
    CreatureObject& body = game.pc->body;
    if (death) {
      if (!o.quiet) PrintLine("You are killed!");
      body.hp = 0;
    } else {
      if (!o.quiet) PrintLine("You take %d point(s) of damage!", damage);
      body.hp = TakeDamage(body.hp, damage);
    }
    down = body.hp <= 0;
    if (down) body.hp = 0;
    UpdateSidebarValue(game, FieldHP, body.hp);
  }
  // Both the vehicle hit and the character hit are shown at the player's position.
  ShowScriptHit(game, o.show, game.playerX, game.playerY);
  // The turn cycle deals with the death once the script has stopped.
  if (down && !o.deathContinues) engine.Halt();
  return true;
}

bool DamageCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "Damage");
  const ScriptArg* amount = args.Next();
  HurtOptions o;
  if (!amount) return GameFail(engine);
  // The failure message has already been printed, so false is returned without GameFail.
  if (!ReadHurtOptions(args, engine, false, &o)) return false;
  // Options are still checked when there is no active character.
  if (!game.pc) return true;
  const bool death = amount->text == "DEATH";
  return HurtParty(game, engine, death, death ? 0 : RollAmount(amount->text, game.pc->def.maxHp), o);
}

bool TrapCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "Trap");
  const ScriptArg* amount = args.Next();
  if (!amount) return GameFail(engine);
  HurtOptions o;
  // Any word but -DEATHCONT is a save letter, taken from its first character, followed by its
  // difficulty. A later pair replaces an earlier one, and an empty word means "0", no save, yet
  // still takes a difficulty.
  char save = '0';
  int difficulty = 0;
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w == "-DEATHCONT") {
      o.deathContinues = true;
      continue;
    }
    save = w.empty() ? '0' : w[0];
    if (save != 'F' && save != 'R' && save != 'W' && save != '0') {
      return Fail(engine, "Trap", "Invalid save type \"%c\"", save);
    }
    const ScriptArg* d = args.Next();
    if (!d) return GameFail(engine);
    difficulty = d->number;
  }
  const bool death = amount->text == "DEATH";
  int count = 0, sides = 0, bonus = 0;
  // Trap takes DEATH or a dice form, checked before the active character is, so a bad amount fails
  // even without one.
  if (!death && !ParseDice(amount->text, &count, &sides, &bonus)) {
    return Fail(engine, "Trap", "Invalid amount argument \"%s\"", amount->c_str());
  }
  if (!game.pc) return true;
  if (save != '0') {
    const CreatureDef& def = game.pc->def;
    const int value = save == 'F' ? def.saveFortitude : save == 'R' ? def.saveReflex : def.saveWill;
    const int roll = RandomInt(1, 100);
    // A 1-100 roll plus the save value as a signed 16-bit number plus the bonus. A roll of 40, a
    // value of 15 and a bonus of 5 give 60, which evades difficulty 60 because the test is >=.
    const int modified =
        roll + int16_t(value) + RollBonus(game.pc.get(), save == 'F' ? ModFort : save == 'R' ? ModRef : ModWill);
    if (game.verbosity >= 3) PrintLine("Save: %c  Roll: %d  Modified: %d", save, roll, modified);
    if (modified >= difficulty) {
      PrintLine("Evaded!");
      game.PlayGameSound(SoundBlip, 1);
      return true;
    }
  }
  // Apart from -DEATHCONT, Trap keeps the default options: messages, the effect shown, no zoom
  // vehicle.
  return HurtParty(game, engine, death, death ? 0 : DiceRoll(count, sides, bonus), o);
}

bool CreatureDamageCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "CreatureDamage");
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  const ScriptArg* amount = args.Next();
  HurtOptions o;
  if (!amount) return GameFail(engine);
  if (!ReadHurtOptions(args, engine, true, &o)) return false;
  CreatureObject* c = ScriptCreature(game, context, id);
  if (!c) return Fail(engine, "CreatureDamage", "Could not get creature %d", id);
  const bool death = amount->text == "DEATH";
  // DEATH deals the creature's current hp but at least 1, so a creature at 12 hp "takes 12", and
  // one at 0 still takes 1.
  const int64_t rolled = death ? std::max<int>(c->hp, 1) : RollAmount(amount->text, c->def->maxHp);
  // An amount below 1 changes nothing and prints nothing.
  if (rolled < 1) return true;
  const int damage = int(std::min<int64_t>(rolled, INT16_MAX));
  c->hp = death ? 0 : TakeDamage(c->hp, damage);
  if (!o.quiet) PrintLine("%s takes %d point(s) of damage!", CreatureName(*c), damage);
  ShowScriptHit(game, o.show, c->x, c->y);
  // Unless -NOANR is given, the kill and retreat check runs after the hit; if it fails, the
  // command fails.
  if (!o.noKillCheck && !KillRetreatCheck(game, CreatureFighter(c), nullptr)) return GameFail(engine);
  context.needRedraw = true;
  return true;
}

bool GiveSPCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "GiveSP");
  const ScriptArg* amount = args.Next();
  if (!amount) return GameFail(engine);
  bool extra = false, showNoEffect = false;
  while (args.More()) {
    const std::string w = args.Next()->text;
    // "EXTRA" and "-EXTRA" mean the same.
    if (w == "EXTRA" || w == "-EXTRA") extra = true;
    else if (w == "-SHOWNE") showNoEffect = true;
    else return FailInvalidOption(engine, "GiveSP", w.c_str());
  }
  if (!game.pc) return true;
  PCRecord& pc = *game.pc;
  // A character with no spell-point maximum gains nothing. UINT16_MAX is the limit GainedPoints
  // gets, fitting the uint16_t store below.
  const int64_t gained = pc.spMax > 0 ? GainedPoints(amount->text, pc.sp, pc.spMax, extra, UINT16_MAX) : 0;
  if (gained < 1) {
    if (showNoEffect) PrintLine("No effect");
    // The result state is set only on the no-gain path.
    engine.resultState = StateInc;
    return true;
  }
  pc.sp = uint16_t(pc.sp + gained);
  PrintLine("Gained %d SP (%d/%d)", int(gained), pc.sp, pc.spMax);
  UpdateSidebarValue(game, FieldSP, pc.sp);
  return true;
}

bool HealVehicleCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "HealVehicle");
  if (!args.Need(2)) return GameFail(engine);
  const ScriptArg& which = *args.Next();
  const ScriptArg& amount = *args.Next();
  VehicleObject* v = nullptr;
  // Only "PC" or a positive vehicle number is looked up; anything else fails as an invalid
  // vehicle.
  if (which.text == "PC") v = game.pc ? game.pc->vehicle.get() : nullptr;
  else if (which.number > 0 && game.vehicles) v = game.vehicles->Get(which.number);
  if (!v || !v->def) return Fail(engine, "HealVehicle", "Invalid vehicle: %s", which.c_str());
  const bool max = amount.text == "MAX";
  // MAX skips the sign check; a negative number is refused.
  if (!max && amount.number < 0) return Fail(engine, "HealVehicle", "Invalid amount: %d", amount.number);
  const int maximum = v->def->maxHp;
  // -1 means no cap has been chosen yet.
  int cap = -1;  // -MAXP: a share of the maximum
  bool extra = false;
  const ScriptArg* nothingTag = nullptr;
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w == "-EXTRA") {
      extra = true;
    } else if (w == "-MAXP" || w == "-ITAG") {
      const ScriptArg* n = args.Next(w.c_str());
      if (!n) return GameFail(engine);
      if (w == "-MAXP") cap = PercentOfMax(maximum, n->number);
      else nothingTag = n;
    } else {
      return FailInvalidOption(engine, "HealVehicle", w.c_str());
    }
  }
  // MAX asks for the gap to full: a maximum of 50 at hp 20 gives 30.
  int64_t gained = max ? int64_t(maximum) - v->hp : amount.number;
  // -MAXP caps the result, even with -EXTRA; without either the maximum does.
  if (cap < 0 && !extra) cap = maximum;
  if (cap >= 0) gained = std::min<int64_t>(gained, int64_t(cap) - v->hp);
  // This keeps hp within int16 range; a negative hp counts as 0 here.
  gained = std::min<int64_t>(gained, INT16_MAX - std::max<int>(v->hp, 0));
  // When nothing is gained, -ITAG jumps to its numeric tag; without it the command just succeeds.
  if (gained < 1) {
    if (nothingTag && !JumpNumeric(engine, nothingTag->number, "HealVehicle")) return GameFail(engine);
    return true;
  }
  v->hp = int16_t(v->hp + gained);
  PrintLine("%s gained %d HP (%d/%d)", VehicleName(*v), int(gained), v->hp, maximum);
  // The sidebar shows only the party's vehicle, so a vehicle healed by number updates it only when
  // it is that one.
  if (v == (game.pc ? game.pc->vehicle.get() : nullptr)) UpdateSidebarValue(game, FieldVHP, v->hp);
  return true;
}

bool EffectCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "Effect");
  int32_t effect = 0;
  if (!args.NextInt(&effect)) return GameFail(engine);
  // With no active character, or when DoEffect reports failure, the command fails with the effect
  // number.
  if (!game.pc || !DoEffect(game, uint16_t(effect), &game.pc->body, nullptr)) {
    return Fail(engine, "Effect", "Effect %d failed", effect);
  }
  return true;
}

// Each row binds a command id to its handler with a usage line and a description.
const GameCommandRow rows[] = {
    {cmd::Damage, DamageCommand, "<amount> [options]",
     "hurts the active character (DEATH, n%, dice or a number)"},
    {cmd::Trap, TrapCommand, "<amount> [<save> <difficulty>] [-DEATHCONT]",
     "a trap hurts the active character unless a saving throw (F, R, W) succeeds"},
    {cmd::CreatureDamage, CreatureDamageCommand, "<id> <amount> [options]",
     "hurts a creature (0: the script creature)"},
    {cmd::GiveSP, GiveSPCommand, "<amount> [EXTRA] [-SHOWNE]", "the active character regains spell points"},
    {cmd::HealVehicle, HealVehicleCommand, "PC <amount> [-MAXP n] [-EXTRA] [-ITAG tag]",
     "the party's vehicle regains hit points"},
    {cmd::Effect, EffectCommand, "<effect>", "applies an effect to the active character"},
};
}  // namespace

// The span views the static table, so it stays valid for the life of the program.
std::span<const GameCommandRow> DamageCommandRows() { return rows; }
