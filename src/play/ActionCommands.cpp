// Attack, talk and look: what each command asks, prints and passes on to
// the combat and conversation rules.
#include "play/ActionCommands.h"

#include <cstdlib>

#include "graphics/TileSet.h"
#include "platform/Keys.h"
#include "play/Combat.h"
#include "play/CreatureTurns.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/MapEdits.h"
#include "play/zoom/DynamicZoomFight.h"
#include "play/Targeting.h"
#include "play/commands/Commands.h"
#include "play/trade/Offers.h"
#include "scenario/EffectTable.h"
#include "text/Output.h"
#include "scenario/SoundSet.h"

namespace {

// Down is not accepted: looking behind needs turning round.
int AskRelativeDirection(int facing, int* dx, int* dy) {
  // Offsets by facing: facing 0 moves y by -1, 1 moves x by +1, 2 moves y by +1 and 3 moves x by
  // -1; Right adds 1 and Left adds 3, so each turns a quarter clockwise or anticlockwise after
  // masking with 3.
  static const int ox[4] = {0, 1, 0, -1}, oy[4] = {-1, 0, 1, 0};
  const int key = GetKey();
  int d;
  switch (key) {
    // Space means the player's own cell: a zero offset.
    case keys::Space: Print("HERE"); *dx = *dy = 0; return 1;
    case keys::Up: Print("AHEAD"); d = facing; break;
    // Example: facing 3, Right gives d = 4, and 4 & 3 = 0, so the offset is (0, -1).
    case keys::Right: Print("RIGHT"); d = facing + 1; break;
    case keys::Left: Print("LEFT"); d = facing + 3; break;
    // Any other key prints its own reply and returns 0, so the caller looks at nothing.
    default: PrintLine("NOTHING!"); return 0;
  }
  *dx = ox[d & 3];
  *dy = oy[d & 3];
  return 1;
}

}  // namespace

// Each axis is brought back at most once, and only across a border the map wraps. Example: width
// 10, playerX 0, dx -1 gives cx -1; if the west border wraps it becomes 9, otherwise the call
// fails.
bool CellAt(const CGame& game, int dx, int dy, int* x, int* y) {
  // Without a map every offset is outside.
  if (!game.map) return false;
  const int w = game.map->Width(), h = game.map->Height();
  int cx = game.playerX + dx, cy = game.playerY + dy;
  if (cx < 0) { if (!game.map->Wraps(BorderW)) return false; cx += w; }
  if (cx >= w) { if (!game.map->Wraps(BorderE)) return false; cx -= w; }
  if (cy < 0) { if (!game.map->Wraps(BorderN)) return false; cy += h; }
  if (cy >= h) { if (!game.map->Wraps(BorderS)) return false; cy -= h; }
  *x = cx;
  *y = cy;
  return true;
}

namespace {

CreatureObject* CreatureOnTop(const CGame& game, int x, int y) {
  // Null when the quick map or the creature table is missing, or when the cell is outside the
  // quick map.
  if (!game.qmap || !game.creatures || !game.qmap->Inside(x, y)) return nullptr;
  const QEntry* top = game.qmap->Top(x, y);
  // Only the top entry counts: a creature lying under another object is not found.
  if (!top || top->kind != KindCreature) return nullptr;
  return game.creatures->Get(top->id);
}

// Whom the player talks to in a direction: the creature on the next cell,
// or, when that cell holds none and its tile is a counter, the creature on
// the cell beyond it (a trader behind a stall).
CreatureObject* TalkPartner(const CGame& game, int dx, int dy) {
  int x, y;
  if (!CellAt(game, dx, dy, &x, &y)) return nullptr;
  if (CreatureObject* c = CreatureOnTop(game, x, y)) return c;
  // An empty cell whose tile is not a counter ends the search there.
  if (!TileEffectAt(game, x, y, EffectCounter)) return nullptr;
  // The cell beyond is computed afresh from the player's position, so wrapping borders apply to it
  // as well.
  return CellAt(game, 2 * dx, 2 * dy, &x, &y) ? CreatureOnTop(game, x, y) : nullptr;
}

// Creatures whose NPC definition has the no-combat flag cannot be attacked.
bool Protected(const CreatureObject& c) { return c.npcDef && (c.npcDef->flags & NpcNoCombat); }

void Sound(CGame& game, int sound) { game.PlayGameSound(sound, 1); }

// Maps the attack step's result: 0 fails the command, 1 passes no turn, anything else takes the
// turn and makes the party wait its attack delay.
CommandResult FinishAttack(CGame& game, int result) {
  if (result == 0) return CommandResult::Failed;
  if (result == 1) return CommandResult::NoTurn;
  if (game.pc && game.pc->def.attackDelay) game.turn.wait.delayTurns = game.pc->def.attackDelay;
  return CommandResult::TookTurn;
}


}  // namespace

const char* CreatureName(const CreatureObject& c) {
  // A hidden NPC name is shown only once the creature is met; otherwise the definition's name is
  // used.
  if (c.npcDef && c.npcDef->name && !((c.npcDef->flags & NpcHideName) && !(c.flags & CreatureMet)))
    return c.npcDef->name->c_str();
  // Empty when neither the NPC definition nor the creature definition has a name.
  return c.def && c.def->name ? c.def->name->c_str() : "";
}

CreatureObject* PartyAttackTarget(CGame& game, int x, int y) {
  CreatureObject* target = CreatureOnTop(game, x, y);
  return target && !Protected(*target) ? target : nullptr;
}

void AlertAttacked(CGame& game, CreatureObject& target) {
  const int group = target.groupId;
  // Attacking a creature that is not the party's enemy alerts its group and costs 100 reputation,
  // clamped at -32768; e.g. -32700 becomes -32768. Group 0 always costs reputation, any other
  // group only when it is not the map's no-reputation group.
  if (!IsPartyEnemy(game, target)) {
    AlertGroup(game, group, false);
    if (group == 0 || group != game.mapData.noRepGroup) game.mapData.pcRep = int16_t(std::max(-32768, game.mapData.pcRep - 100));
  } else if (game.scenario.config.aiFlags & AiAttackersDefended) {
    AlertGroup(game, group, false);
  } else if (target.state == StateHostile) {
    AlertGroup(game, group, true);
  }
  // The target itself is alerted whichever branch ran.
  AlertCreature(game, target);
}

int PartyAttackStep(CGame& game, int x, int y, bool animate) {
  const int v = game.verbosity;
  if (!game.pc) return 1;
  // Paralyzed arms end the attack before any target is chosen and return 1, so no turn passes.
  if (game.pc->body.attackImmobile > 0) {
    PrintLine(" -- NOTHING!");
    if (v > 1) PrintLine("Can't attack (arms paralyzed)");
    Sound(game, 1);
    return 1;
  }
  // A negative x marks an offset outside the map: there is no target, and the attack counts as a
  // miss.
  CreatureObject* target = x >= 0 ? PartyAttackTarget(game, x, y) : nullptr;
  // The missile is drawn before the target is checked, so a miss is animated too.
  if (animate) ShowMissile(game, game.playerX, game.playerY, x, y, game.pc->def.rangeColour);
  if (!target) {
    PrintLine(v >= 4 ? " -- NOTHING!" : "--MISS");
    Sound(game, game.turn.attack.missSound);
    // A miss still takes the turn.
    return 2;
  }
  AlertAttacked(game, *target);
  // When the attack starts a zoom fight, the result is 1: no turn passes on this map.
  if (StartsZoomFight(game)) {
    // The fight moves to a zoom map, the target standing for its enemy.
    if (v >= 4) PrintLine(" -- %s", CreatureName(*target));
    else if (v >= 2) PrintLine("--%s", CreatureName(*target));
    else PrintNewLine();
    ZoomStart start;
    start.enemy = target;
    start.partyAttacked = true;
    StartZoomFight(game, start);
    game.arrival.mark = false;
    return 1;
  }
  Print(v >= 4 ? " -- " : "--");
  Fighter d = CreatureFighter(target);
  DoAttack(game, PCFighter(game), d);
  // The outcome of the kill and retreat check becomes the step's result.
  return KillRetreatCheck(game, d, nullptr);
}

// Shows its own prompt when nothing happened, for Fire's direct shot (the
// prompt comes before the vehicle weapon's loan ends).
int PartyAttackCell(CGame& game, int x, int y, bool animate) {
  if (!game.pc) return 1;
  const int r = PartyAttackStep(game, x, y, animate);
  // Only the no-effect result shows the prompt here.
  if (r == 1) game.CommandPrompt();
  return r;
}

CommandResult AttackCommand(CGame& game) {
  // When the player may not act, nothing is printed and the command is simply done.
  if (!game.playerMayAct) return CommandResult::Done;
  Print(game.verbosity >= 4 ? "ATTACK -- " : "ATTACK--");
  game.turn.attack.missSound = SoundPCMiss;
  game.turn.attack.hitSound = SoundPCHit;
  // With a ranged attack allowed, the targeting step chooses the cell and no direction is asked.
  if (RangedAttackAllowed(game)) return FinishAttack(game, TargetedAttackStep(game, nullptr));
  int dx, dy;
  if (!AskDirection(game, false, dx, dy)) return CommandResult::NoTurn;
  int x = -1, y = -1;
  // A cell off the map is passed as -1 so the step treats it as a miss.
  if (!CellAt(game, dx, dy, &x, &y)) x = y = -1;
  return FinishAttack(game, PartyAttackStep(game, x, y, false));
}

CommandResult AttackAheadCommand(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  static const int ox[4] = {0, 1, 0, -1}, oy[4] = {-1, 0, 1, 0};
  Print("ATTACK");
  game.turn.attack.missSound = SoundPCMiss;
  game.turn.attack.hitSound = SoundPCHit;
  int x = -1, y = -1;
  // The facing is masked to 0..3 before indexing the offset tables.
  if (!CellAt(game, ox[game.facing & 3], oy[game.facing & 3], &x, &y)) x = y = -1;
  return FinishAttack(game, PartyAttackStep(game, x, y, false));
}

CommandResult TalkCommand(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  Print("TALK -- ");
  int dx, dy;
  if (!AskDirection(game, false, dx, dy)) return CommandResult::NoTurn;
  CreatureObject* c = TalkPartner(game, dx, dy);
  // No creature, or one without an NPC definition, still costs the turn.
  if (!c || !c->npcDef) {
    PrintLine("%s", "");
    PrintLine("FUNNY, NO RESPONSE!");
    return CommandResult::TookTurn;
  }
  const NpcDef& npc = *c->npcDef;
  PrintLine(" -- %s", CreatureName(*c));
  // The refusals are checked in order: hostility (unless the NPC talks in combat), bad reputation
  // (unless the NPC ignores it), then sleep.
  if (IsHostileState(c->state) && !(npc.flags & NpcCombatTalk)) {
    PrintLine("No response");
  } else if (game.mapData.pcRep < 0 && !(npc.flags & NpcNoCheckRep)) {
    PrintLine("You are ignored!");
  } else if (c->sleepEffect) {
    PrintLine("The target is asleep and cannot respond");
  } else {
    if (npc.convScript) {
      game.Scripts().RunScript(ScriptConversation, npc.convScript);
    } else if (npc.conversation) {
      PrintLines(npc.conversation->c_str());
      if (npc.store || npc.give) PrintNewLine();  // the store or the gift goes on below it
    }
    // The merchant's store, then the gift; the creature may be gone after
    // the conversation's script.
    const uint16_t id = c->id;
    // The creature is found again by its id and compared with the old pointer, so trade and the
    // met flag are skipped unless the same creature is still there.
    if (game.creatures && game.creatures->Get(id) == c) {
      TalkTrade(game, *c);
      // Marking the creature as met after the talk lets a hidden name show from then on.
      if (!(npc.flags & NpcNoSetMet)) c->flags |= CreatureMet;
    }
  }
  // Every reply after a direction was given takes the turn.
  return CommandResult::TookTurn;
}

namespace {

// One object of a looked-at cell: its definition (none when the object is
// gone), the name shown, how many of it lie there, and the creature or
// vehicle whose condition is shown below the name.
struct LookedObject {
  const DefHeader* def = nullptr;
  std::string name;
  // A count of 1 stays for non-items, so only item stacks show a quantity.
  long long count = 1;
  const CreatureObject* creature = nullptr;
  const VehicleObject* vehicle = nullptr;
};

// An object's own name, else its definition's.
template <class Object>
std::string OwnOrDefName(const Object& o, const DefHeader* def) {
  // An object's own name wins over its definition's; empty when neither exists.
  return o.name ? *o.name : def && def->name ? *def->name : "";
}

LookedObject LookUpEntry(const CGame& game, const QEntry& e) {
  LookedObject o;
  switch (e.kind) {
    case KindCreature:
      o.creature = game.creatures->Get(e.id);
      // A vanished creature leaves def null, and the caller then skips it.
      if (o.creature) o.def = o.creature->def, o.name = CreatureName(*o.creature);
      break;
    case KindVehicle:
      o.vehicle = game.vehicles->Get(e.id);
      if (o.vehicle) o.def = o.vehicle->def, o.name = OwnOrDefName(*o.vehicle, o.def);
      break;
    case KindItem:
      if (const ItemObject* it = game.items->Get(e.id)) {
        o.def = it->def;
        // Items take their name only from the definition; the quantity is kept for the count.
        o.count = it->quantity;
        if (o.def && o.def->name) o.name = *o.def->name;
      }
      break;
    case KindLocation:
      if (const LocationObject* loc = game.locations->Get(e.id)) o.def = loc->def, o.name = OwnOrDefName(*loc, o.def);
      break;
  }
  return o;
}

// States not listed give null, and no behaviour line is printed.
const char* BehaviourLine(int state) {
  switch (state) {
    case StateInactive:
    case StateStatic: return "Behavior: Staying in place";
    case StateRetreat:
    case StateCornered: return "Behavior: Retreating";
    case StateAttack:
    case StateEnraged: return "Behavior: Attacking";
    default: return nullptr;
  }
}

// A creature's health, each condition it is in, and how it behaves.
void PrintCreatureCondition(const CreatureObject& c) {
  // A creature without a definition is measured against a maximum of 0.
  PrintLine("HP: %d%%", HpPercent(c.hp, c.def ? c.def->maxHp : 0));
  const struct {
    bool in;
    const char* line;
  } conditions[] = {
      {IsAlly(c), "Ally"},
      {c.delay != 0, "Delayed"},
      {c.sleepEffect != 0, "Sleeping"},
      {c.attackImmobile != 0, "Attacks immobilized"},
      {c.moveImmobile != 0, "Movement immobilized"},
      {c.poisonEffect != 0, "Poisoned"},
  };
  for (const auto& condition : conditions)
    if (condition.in) PrintLine("%s", condition.line);
  if (const char* line = BehaviourLine(c.state)) PrintLine("%s", line);
}

void PrintLookedObject(const LookedObject& o) {
  // An object with an empty name is still listed, as NOTHING!.
  const char* name = o.name.empty() ? "NOTHING!" : o.name.c_str();
  // Example: five arrows print as "Arrow (5)"; a single item prints its name alone.
  if (o.count >= 2) PrintLine("%s (%lld)", name, o.count);
  else PrintLine("%s", name);
  // def is not null here: LookAtObjects skips entries without one.
  if (o.def->look) PrintLine("%s", o.def->look->c_str());
  if (o.vehicle) PrintLine("HP: %d/%d", o.vehicle->hp, o.vehicle->def ? o.vehicle->def->maxHp : 0);
  if (o.creature) PrintCreatureCondition(*o.creature);
}

// Every object on the cell, top first, "-- " between them: whether any
// was shown.
bool LookAtObjects(const CGame& game, int x, int y) {
  if (!game.qmap || !game.qmap->Inside(x, y)) return false;
  bool shown = false;
  for (const QEntry& e : game.qmap->Stack(x, y)) {
    // Entries of an unknown kind print an error line and are skipped; they do not count as shown.
    if (e.kind < KindCreature || e.kind > KindItem) {
      PrintLine("ERROR (LOOK): Invalid object type %d", e.kind);
      continue;
    }
    const LookedObject o = LookUpEntry(game, e);
    // Objects that are gone are skipped silently.
    if (!o.def) continue;
    // The separator goes only between shown objects, never before the first.
    if (shown) Print("-- ");
    shown = true;
    PrintLookedObject(o);
  }
  return shown;
}

// A cell without objects shows its tile's name.
void LookAtTile(const CGame& game, int x, int y) {
  const CTile* tile = nullptr;
  // The tile is looked up only when the cell is inside the quick map and the tile set exists;
  // otherwise NOTHING! is printed.
  if (game.map && game.displays_.tiles && game.qmap && game.qmap->Inside(x, y))
    tile = game.displays_.tiles->Find(game.map->Tile(x, y));
  const char* name = tile ? tile->Name() : nullptr;
  PrintLine("%s", name && *name ? name : "NOTHING!");
}

}  // namespace

std::string ObjectEntryName(const CGame& game, const QEntry& entry) {
  // Unknown kinds give an empty name, just as a vanished object does.
  if (entry.kind < KindCreature || entry.kind > KindItem) return {};
  return LookUpEntry(game, entry).name;
}

void LookAtCell(CGame& game, int x, int y) {
  // In darkness neither objects nor tile are shown.
  if (game.dark) {
    PrintLine("DARKNESS!");
    return;
  }
  // The tile's name appears only when no object was shown.
  if (!LookAtObjects(game, x, y)) LookAtTile(game, x, y);
}

namespace {
// Look in the direction `ask` reads (compass or relative to the facing).
template <class Ask>
CommandResult LookWith(CGame& game, Ask ask) {
  if (!game.playerMayAct) return CommandResult::Done;
  Print("LOOK -- ");
  int dx, dy;
  // When the direction reader refuses, the command ends after its own reply.
  if (ask(&dx, &dy)) {
    Print(" -- ");
    int x, y;
    if (CellAt(game, dx, dy, &x, &y)) LookAtCell(game, x, y);
    else PrintLine("NOTHING!");
  }
  // Looking never costs a turn, whatever was seen.
  return CommandResult::NoTurn;
}
}  // namespace

CommandResult LookCommand(CGame& game) {
  return LookWith(game, [&game](int* dx, int* dy) { return AskDirection(game, true, *dx, *dy); });
}

CommandResult LookRelativeCommand(CGame& game) {
  // First-person look reads the direction relative to the party's facing.
  return LookWith(game, [&game](int* dx, int* dy) { return AskRelativeDirection(game.facing, dx, dy); });
}
