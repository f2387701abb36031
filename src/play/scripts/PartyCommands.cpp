// The party family of script commands: Move, Pass, Win, Look, View and
// Party (its options in PartyOptions.cpp).
#include "play/scripts/PartyCommands.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/Frame.h"
#include "play/Game.h"
#include "play/movement/Movement.h"
#include "play/TurnCycle.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "play/scripts/PartyOptions.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"
#include "world/WorldPaths.h"

namespace {
// Reports StateInc to the engine instead of failing. Move uses it when the step cannot be taken at
// all.
bool Inc(ScriptEngine& engine) {
  engine.resultState = StateInc;
  return true;
}

bool MoveCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "Move");
  const ScriptArg* dir = args.Next();
  if (!dir) return GameFail(engine);
  int dx = 0, dy = 0;
  const char c = dir->text.empty() ? 0 : dir->text[0];
  if (dir->text == "BACK") {
    static const int back[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    if (game.arrival.howArrived < 1 || game.arrival.howArrived > 4) return Inc(engine);
    dx = back[game.arrival.howArrived - 1][0];
    dy = back[game.arrival.howArrived - 1][1];
  } else if (c == 'N') dy = -1;
  else if (c == 'E') dx = 1;
  else if (c == 'S') dy = 1;
  else if (c == 'W') dx = -1;
  else {
    return Fail(engine, "Move", "Invalid direction %s", dir->text.c_str());
  }
  bool simple = false, noTrig = false;
  // Only -SIMPLE and -NOTRIG are accepted. Any other word fails the command.
  while (const ScriptArg* o = args.More() ? args.Next() : nullptr) {
    if (o->text == "-SIMPLE") simple = true;
    else if (o->text == "-NOTRIG") noTrig = true;
    else {
      return FailInvalidOption(engine, "Move", o->text.c_str());
    }
  }
  const int tx = game.playerX + dx, ty = game.playerY + dy;
  // -SIMPLE skips MovePlayer. It checks only the map bounds, moves the view and sets the position
  // and arrival direction directly. An off-map cell is not an error.
  if (simple) {
    if (!game.map || tx < 0 || ty < 0 || tx >= game.map->Width() || ty >= game.map->Height()) return Inc(engine);
    if (CMapView* v = game.View(); v && !v->Move(tx, ty, game.facing)) {
      return Fail(engine, "Move", "Could not move to %d %d", tx, ty);
    }
    game.playerX = tx;
    game.playerY = ty;
    // Records the direction as 1 to 4 for north, east, south and west. For example, dx = -1 gives
    // 3 + 1 = 4.
    game.arrival.howArrived = uint8_t((dy < 0 ? 0 : dx > 0 ? 1 : dy > 0 ? 2 : 3) + 1);
    game.redrawPending = true;
  } else {
    // For MovePlayer, 0 counts as a failure and 3 as a step not taken. Any other result goes on to
    // update the character.
    const int r = MovePlayer(game, dx, dy);
    if (r == 0) return Fail(engine, "Move", "Could not move to %d %d", tx, ty);
    if (r == 3) return Inc(engine);
  }
  // Copies the position and facing into the active character's record, so the record matches the
  // map.
  if (game.pc) {
    game.pc->body.x = int16_t(game.playerX);
    game.pc->body.y = int16_t(game.playerY);
    game.pc->body.facing = uint8_t(game.facing);
  }
  MembersToPlayer(game);
  // Unless -NOTRIG was given, the triggers of the new cell are looked at again.
  if (!noTrig) context.triggerRecheck = true;
  return true;
}

// Takes 1 to 31 turns, 1 by default. Between turns it pauses with ASleep(250). It stops early when
// the player may no longer act or a quit was requested. With 3 turns the order is step, pause,
// step, pause, step, and there is no pause after the last step.
bool PassCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  int32_t turns = 1;
  if (!line.args.empty()) turns = line.args[0].number;
  if (turns < 1 || turns > 31) return Fail(engine, "Pass", "Argument out of range (%d)", turns);
  for (int i = 0; i < turns; ++i) {
    TurnStep(game);
    if (!game.playerMayAct || i + 1 == turns) break;
    ASleep(250);
    if (QuitRequested()) break;
  }
  return true;
}

bool WinCommand(ScriptContext& context, ScriptEngine&, ScriptLine&) {
  // Only the won flag is set here. What ending the game involves is left to the code that reads
  // it.
  ScriptGame(context).world.won = 1;
  return true;
}

// ---- Look

bool LookCommand(ScriptContext& context, ScriptEngine&, ScriptLine&) {
  CGame& game = ScriptGame(context);
  const ObjectRef& ref = context.creatureValue;
  // Any CreatureValue that is not a creature on the current map is skipped silently, so Look never
  // fails.
  if (!ref.Is(ScriptObjectKind::Creature) || ref.key1 != game.mapNumber || ref.key2 > 0xFFFF || !game.creatures)
    return true;
  const CreatureObject* c = game.creatures->Get(int(ref.key2));
  if (!c) return true;
  // The look text of the NPC definition wins only when it is non-empty. Otherwise the creature
  // definition's text is used, and an empty text prints nothing.
  const OwnedText* look = c->npcDef && c->npcDef->look ? &c->npcDef->look : c->def ? &c->def->look : nullptr;
  if (look && *look) PrintLine("[%s]", (*look)->c_str());
  return true;
}

// ---- View: the view map opened, verified, redrawn and closed by a script.

// View: the view map's steps in order. A failed verification ends the
// options: nothing after it opens or draws the view map where it may not
// be shown.
struct ViewMapRun {
  CGame& game;
  ScriptEngine& engine;
  // -POWER is the level that VerifyViewMap compares with the map's noViewMap. The value is read
  // when -VERIFY runs.
  int32_t power = 0;
  const ScriptArg* tag = nullptr;  // -ITAG: where a failed verification goes
  // Set by VerifyViewMap. ViewMapCommand jumps to -ITAG only when this is true.
  bool refused = false;
};

bool ReadViewTag(ViewMapRun& run, ArgCursor& args, const std::string&) {
  // A missing tag argument fails the command.
  run.tag = args.Next("-ITAG");
  return run.tag || GameFail(run.engine);
}

bool VerifyViewMap(ViewMapRun& run, ArgCursor& args, const std::string&) {
  // A controller that disallows the view map refuses silently. A map whose noViewMap exceeds the
  // power prints "NOT HERE!". For example, power 2 against noViewMap 3 refuses. A refusal ends the
  // options.
  if (!run.game.Controller().ViewMapAllowed()) {
    run.refused = true;
  } else if (run.game.mapData.noViewMap > run.power) {
    PrintLine("NOT HERE!");
    run.refused = true;
  }
  return !run.refused || EndOptions(args);
}

bool OpenViewMap(ViewMapRun& run, ArgCursor&, const std::string&) {
  // A failed open still marks the screen for redrawing before it fails the command.
  if (!run.game.Controller().OpenViewMap()) {
    run.game.redrawPending = true;
    return GameFail(run.engine);
  }
  return true;
}

bool RedrawViewMap(ViewMapRun& run, ArgCursor&, const std::string&) {
  return run.game.Controller().RedrawViewMap() || GameFail(run.engine);
}

bool CloseViewMap(ViewMapRun& run, ArgCursor&, const std::string&) {
  // Closing always marks the screen for a redraw.
  run.game.Controller().CloseViewMap();
  run.game.redrawPending = true;
  return true;
}

// Each option is a separate step of the view map: -POWER and -ITAG set values, and the others
// verify, open, redraw or close it.
const OptionRow<ViewMapRun> viewMapOptions[] = {
    {"-POWER", ReadsNumber<&ViewMapRun::power>}, {"-ITAG", ReadViewTag},     {"-VERIFY", VerifyViewMap},
    {"-VIEW", OpenViewMap},                       {"-REDRAW", RedrawViewMap}, {"-DONE", CloseViewMap},
};

bool ViewMapCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "View");
  ViewMapRun run{ScriptGame(context), engine};
  if (!ReadOptions(args, run, viewMapOptions)) return false;
  // After a refusal, -ITAG is read as a decimal number from 0 to 65535, with any leading '!'
  // dropped. For example, "!120" jumps to 120. Other text, or a tag the engine cannot find, is
  // reported as invalid.
  if (run.refused && run.tag) {
    // A numeric tag; a leading "!" means nothing here.
    const char* text = run.tag->text.c_str();
    if (*text == '!') ++text;
    char* end = nullptr;
    const long id = std::strtol(text, &end, 10);
    if (end == text || *end || id < 0 || id > 0xFFFF || !engine.JumpToTag(uint16_t(id))) {
      return Fail(engine, "View", "Invalid tag %s", run.tag->text.c_str());
    }
  }
  return true;
}

// ---- PartyIterator

// The iteration's state, held in TargetValue between the steps.
struct PartyIteratorState : ScriptOwnedObject {
  // 1-based. After each visit it is set to the visited position plus 1.
  int next = 1;           // the next position to visit
  int startPos = 0;       // the character active at -INIT: its position ...
  uint16_t startId = 0;   // ... and record ID
  bool visited = false;   // without a party (or while split with -CHECKSPLIT): the one visit done
};

// Member k becomes the active one for the script: the current one keeps
// its turn values, k's are taken (its cell too while the party is split).
void VisitMember(CGame& game, int k) {
  // Switching saves the current member's turn values before taking k's. In an unsplit party, the
  // player's cell is put back after TakeCurrent, because all members share it. In a split party, k
  // keeps its own cell and becomes the split's active member.
  if (k != game.party.active) {
    KeepCurrent(game);
    const int x = game.playerX, y = game.playerY;
    MakeActive(game, k, false);
    if (PartySplit(game)) game.party.split = k;
    TakeCurrent(game);
    if (!PartySplit(game)) game.playerX = x, game.playerY = y;
  }
  ShowActiveMember(game);
}

// The end of the iteration: the character active at -INIT (or the next one
// on the map and alive) is active again. False after a failure message.
bool EndIteration(CGame& game, const PartyIteratorState& it, bool pname) {
  // The character active at -INIT is reused only if its position still holds the same record ID
  // and the character is present. Otherwise GetPartyMember searches from that position. If the one
  // found is not the original, the original is still in its slot, and its flags are swapped with
  // the new active one, the view follows and the turn is announced.
  if (!HasParty(game)) {
    if (pname && game.pc) PrintLine("%s:", MemberName(*game.pc).c_str());
    return true;
  }
  const PCRecord* start = game.PartyMember(it.startPos);
  int k = it.startPos;
  if (!start || start->recordId != it.startId || !MemberPresent(*start)) {
    k = 0;
    if (it.startPos >= 1 && it.startPos <= game.party.size) GetPartyMember(game, it.startPos, &k, nullptr);
  }
  if (!k) return true;  // nobody left to take over
  VisitMember(game, k);
  if (pname) PrintLine("%s:", MemberName(*game.pc).c_str());
  PCRecord* original = game.PartyMember(it.startPos);
  if (k != it.startPos && original && original->recordId == it.startId) {
    SwapMemberFlags(*original, *game.pc);
    game.redrawPending = true;
    if (!MoveViewToPlayer(game, "SCRIPT ERROR (PartyIterator): Could not change display to %d %d")) return false;
    PrintLine("TURN: %s", MemberName(*game.pc).c_str());
  }
  return true;
}

// Each call after -INIT visits one member and returns, so the script repeats the line to step
// through the party. When none are left, the state is cleared, the start character is restored and
// the script jumps to -ETAG. Without -INIT the state must already be in TargetValue.
bool PartyIteratorCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "PartyIterator");
  bool init = false, checkSplit = false, pname = false;
  const ScriptArg* endTag = nullptr;
  while (const ScriptArg* o = args.More() ? args.Next() : nullptr) {
    if (o->text == "-INIT") init = true;
    else if (o->text == "-CHECKSPLIT") checkSplit = true;
    else if (o->text == "-PNAME") pname = true;
    else if (o->text == "-ETAG") {
      if (!(endTag = args.Next("-TAG"))) return GameFail(engine);
    } else {
      return FailInvalidOption(engine, "PartyIterator", o->text.c_str());
    }
  }
  if (init) {
    // The state lives in TargetValue through a shared owner. Anything that replaces TargetValue
    // between calls ends the iteration.
    auto it = std::make_shared<PartyIteratorState>();
    it->startPos = HasParty(game) ? game.party.active : 0;
    it->startId = game.pc ? game.pc->recordId : 0;
    ObjectRef ref;
    ref.kind = ScriptObjectKind::Iterator;
    ref.owned = it;
    context.targetValue = ref;
    return true;
  }
  auto* it = dynamic_cast<PartyIteratorState*>(context.targetValue.owned.get());
  if (!it || !context.targetValue.Is(ScriptObjectKind::Iterator)) {
    return Fail(engine, "PartyIterator", "Could not get iterator object");
  }
  int found = 0;
  // This is the one-visit path. Without a party, found = -1 prints the name without switching
  // anyone. While split with -CHECKSPLIT, it is the start member, skipped if no longer present.
  if (!HasParty(game) || (checkSplit && PartySplit(game))) {
    // One visit: the single character, or the one active at -INIT.
    if (!it->visited) found = HasParty(game) ? it->startPos : -1;
    it->visited = true;
    if (found > 0 && (!game.PartyMember(found) || !MemberPresent(*game.PartyMember(found)))) found = 0;
  } else if (it->next <= game.party.size) {
    bool wrapped = false;
    int k = 0;
    // A search that wraps past the last position means every member after the start has been
    // visited.
    if (GetPartyMember(game, it->next, &k, &wrapped) && !wrapped) found = k;
  }
  if (found) {
    if (found > 0) {
      VisitMember(game, found);
      // For example, if the search from 2 returns member 3, the next call searches from 4.
      it->next = found + 1;
    }
    if (pname && game.pc) PrintLine("%s:", MemberName(*game.pc).c_str());
    return true;
  }
  // The state is copied before TargetValue is reset, because the reset may destroy the object that
  // it points to.
  const PartyIteratorState done = *it;
  context.targetValue = ObjectRef();
  if (!EndIteration(game, done, pname)) return GameFail(engine);
  if (endTag && !JumpText(engine, *endTag, "PartyIterator")) return GameFail(engine);
  return true;
}

// Each row gives a command, its handler, its usage and a description. Party's options are handled
// by PartyCommandScript.
const GameCommandRow Rows[] = {
    {cmd::Move, MoveCommand, "<direction> [-SIMPLE] [-NOTRIG]", "moves the party one cell"},
    {cmd::Pass, PassCommand, "[turns]", "lets 1 to 31 turns go by (default 1)"},
    {cmd::Win, WinCommand, kNoArgs, "the game is won"},
    {cmd::Look, LookCommand, kNoArgs, "writes the look text of the script creature"},
    {cmd::View, ViewMapCommand, "[-POWER n] [-ITAG tag] [-VERIFY] [-VIEW] [-REDRAW] [-DONE]",
     "opens, redraws or closes the view map"},
    {cmd::PartyIterator, PartyIteratorCommand, "<options>", "steps the active character through the party"},
    {cmd::Party, PartyCommandScript, "<options>", "adds, removes and arranges party members"},
};
}  // namespace

// The span covers the whole table.
std::span<const GameCommandRow> PartyCommandRows() { return Rows; }
