#include "play/RestYellMove.h"

#include <cstdlib>

#include "play/ActionCommands.h"
#include "play/Combat.h"
#include "play/CreatureTurns.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/movement/Movement.h"
#include "play/party/SplitTurns.h"
#include "scenario/SoundSet.h"
#include "scripting/ScriptTypes.h"
#include "text/Output.h"

namespace {
// No time passed: the prompt follows, while the player may act.
CommandResult Prompt(const CGame& game) { return game.playerMayAct ? CommandResult::NoTurn : CommandResult::Done; }

void Sound(CGame& game, int sound) { game.PlayGameSound(sound, SoundSync); }

// An ally in a fight may still be asked to move when no enemy of the party
// is within its reach.
bool EnemyInReach(const CGame& game, const CreatureObject& ally) {
  const int reach = ally.def && ally.def->range > 1 ? ally.def->range : 1;
  for (int i = 1; i <= game.creatures->Size(); ++i) {
    const CreatureObject* c = game.creatures->Get(i);
    if (!c || c->off || c == &ally || !IsPartyEnemy(game, *c) || IsAlly(*c)) continue;
    if (std::abs(c->x - ally.x) <= reach && std::abs(c->y - ally.y) <= reach) return true;
  }
  return false;
}

// Why the creature will not move at all; null when it may be asked where.
const char* Refusal(const CGame& game, const CreatureObject& c) {
  if (IsHostileState(c.state) && !(IsAlly(c) && !EnemyInReach(game, c))) return "No response";
  if (c.state == StateStatic) return "Target declines to move";
  if (c.delay) return "Target is unable to move (delayed)";
  if (c.moveImmobile || c.sleepEffect) return "Target is unable to move";
  return nullptr;
}

// The creature's home area, when it keeps to one: its radius, else 0.
int HomeRadius(const CreatureObject& c) {
  if (c.homeX < 0 || c.homeY < 0) return 0;
  return c.aiDistance ? c.aiDistance : c.npcDef ? c.npcDef->anchor : 0;
}

bool InsideMap(const CGame& game, int x, int y) {
  return x >= 0 && y >= 0 && x < game.map->Width() && y < game.map->Height();
}

// A cell beyond an edge that wraps round to the other side.
bool BeyondWrappingEdge(const CGame& game, int x, int y) {
  return game.map->Wraps(x < 0 ? BorderW : x >= game.map->Width() ? BorderE : y < 0 ? BorderN : BorderS);
}
}  // namespace

CommandResult RestCommand(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  PrintLine("REST");
  if (PartyAttackType(game) != AttackTypeZoom) {
    PrintLine("NOT HERE!");
    return Prompt(game);
  }
  const int state = game.Scripts().RunScriptFileState("script-rest.dat");
  if (state == StateError) {
    PrintLine("Error (Rest): Script failed");
    return Prompt(game);
  }
  if (state == StateAbort) return Prompt(game);
  return CommandResult::TookTurn;
}

CommandResult YellCommand(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  Print("YELL WHAT? ");
  const int state = game.Scripts().RunScriptFileState("script-yell.dat");
  if (state == -1) {
    DebugPrintLine("Load of YELL script failed");
    InputLine(0);  // the words go unheard
  }
  if (state == StateAbort) return Prompt(game);
  return CommandResult::TookTurn;
}

CommandResult MoveNPCCommand(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  Print("MOVE NPC -- ");
  int dx = 0, dy = 0;
  if (!AskDirection(game, false, dx, dy)) return Prompt(game);
  CreatureObject* c = CreatureAt(game, game.playerX + dx, game.playerY + dy);
  if (!c) {
    PrintLine(" -- NONE!");
    return Prompt(game);
  }
  PrintLine(" -- %s", CreatureName(*c));
  const uint16_t id = c->id;
  if (const char* why = Refusal(game, *c)) {
    PrintLine("%s", why);
    return CommandResult::TookTurn;
  }
  Print("WHERE -- ");
  int wx = 0, wy = 0;
  if (!AskDirection(game, false, wx, wy)) return CommandResult::TookTurn;
  PrintNewLine();
  const int tx = c->x + wx, ty = c->y + wy;
  if (const int radius = HomeRadius(*c);
      radius && (std::abs(tx - c->homeX) > radius || std::abs(ty - c->homeY) > radius)) {
    PrintLine("Target declines to move to this position");
    return CommandResult::TookTurn;
  }
  bool playerMoved = false;
  if (tx == game.playerX && ty == game.playerY) {
    if (game.pc && game.pc->body.moveImmobile) {
      PrintLine("You are in the way and cannot move!");
      return CommandResult::TookTurn;
    }
    Print("You move where? ");
    int mx = 0, my = 0;
    if (!AskDirection(game, false, mx, my)) return CommandResult::TookTurn;
    PrintNewLine();
    const int px = game.playerX + mx, py = game.playerY + my;
    if (!InsideMap(game, px, py) && !BeyondWrappingEdge(game, px, py)) {
      PrintLine("NOT HERE!");
      return CommandResult::TookTurn;
    }
    // A move over an edge finishes its own turn here, before the creature
    // steps into the freed cell.
    const int r = MovePlayer(game, mx, my);
    if (r == 0) return CommandResult::Failed;
    if (r == 3) {
      PrintLine("BLOCKED!");
      Sound(game, SoundBump);
      return CommandResult::TookTurn;
    }
    Sound(game, SoundStep);
    playerMoved = true;
  }
  // The move may have changed the map: the creature is looked up again.
  c = game.creatures ? game.creatures->Get(id) : nullptr;
  if (c && !c->off && NPCMove(game, *c, tx, ty)) {
    ++c->delay;
  } else {
    if (playerMoved) Print("TARGET");
    PrintLine(" -- BLOCKED!");
    Sound(game, SoundBump);
  }
  return CommandResult::TookTurn;
}
