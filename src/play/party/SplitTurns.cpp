#include "play/party/SplitTurns.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "graphics/SightLines.h"
#include "platform/Frame.h"
#include "play/Game.h"
#include "play/locations/Locations.h"
#include "play/movement/Movement.h"
#include "play/StatusSidebar.h"
#include "play/TurnCycle.h"
#include "play/encounters/RandomEncounters.h"
#include "play/party/Party.h"
#include "play/zoom/ZoomFight.h"
#include "text/Output.h"

namespace {
constexpr int TurnLoopLimit = 8;

int Wrap(int v, int n) { return n > 0 ? ((v % n) + n) % n : 0; }

void Sound(CGame& game, int sound) { game.PlayGameSound(sound, 1); }

}  // namespace

int MoveViewToPlayer(CGame& game, const char* errorFormat) {
  if (CMapView* v = game.View())
    if (!v->Move(game.playerX, game.playerY, game.facing)) {
      PrintLine(errorFormat, game.playerX, game.playerY);
      return 0;
    }
  return 1;
}

void KeepCurrent(CGame& game) {
  PCRecord& m = *game.pc;
  m.body.x = int16_t(game.playerX);
  m.body.y = int16_t(game.playerY);
  m.body.facing = uint8_t(game.facing);
  m.delayTurns = game.turn.wait.delayTurns;
  m.slowTurns = game.turn.wait.slowTurns;
  m.howArrived = game.arrival.howArrived;
}

void TakeCurrent(CGame& game) {
  PCRecord& m = *game.pc;
  game.playerX = m.body.x;
  game.playerY = m.body.y;
  if (m.body.facing != 255) game.facing = m.body.facing & 3;
  game.turn.wait.delayTurns = m.delayTurns;
  game.turn.wait.slowTurns = m.slowTurns;
  game.arrival.howArrived = m.howArrived;
}

namespace {


// The looping guard of the automatic turns: false when the player chose to
// end the game.
bool LoopGuard(CGame& game) {
  const int limit = TurnLoopLimit * std::max<int>(1, game.scenario.config.party);
  if (game.party.loopCounter >= limit) {
    Print("Turn looping has reached %d; quit? ", TurnLoopLimit);
    const int key = GetKey();
    if (key != 0) PrintLine(key == 'Y' ? "YES" : "NO");
    if (key == 'Y' || key == 0 || QuitRequested()) {
      RequestEndMenu(game, false);
      return false;
    }
    game.party.loopCounter = 0;
  }
  ++game.party.loopCounter;
  return true;
}

// The world's turn at the end of a round: 0 error, 1 done, 2 the party
// left the map.
int WorldRound(CGame& game) {
  if (CheckWin(game)) return 1;
  if (!game.world.frozenTurns) {
    CheckFood(game);
    CheckLight(game);
    if (game.currentWind) ChangeWind(game);
  }
  if (game.turn.ai.npcAI && !game.world.frozenTurns) {
    const int r = RunCreatureTurns(game, 1);
    if (r == 0) return 0;
    if (r == 1) {
      DrawSidebar(game);
      return 1;
    }
  }
  CheckMemberDeaths(game);
  CheckPCVehicle(game);
  if (!game.playerMayAct) CheckDeath(game, true);
  const int e = EndPartyTurn(game);
  if (e == 0) return 0;
  if (e == 2) return 1;
  if (e == 3) return 2;
  if (!game.world.frozenTurns) CheckRandomEnc(game);
  if (game.world.frozenTurns) --game.world.frozenTurns;
  return 1;
}

// The split party's rotation shows each member's prompt itself, as the
// turn passes from member to member inside one command.
void RunPlayerPrompt(CGame& game) {
  if (game.playerMayAct) game.CommandPrompt();
}
}  // namespace

int PartyAttackType(const CGame& game) {
  return game.mapData.aiAttackType ? game.mapData.aiAttackType : game.scenario.config.aiAttackType;
}

int PartySplitRule(const CGame& game) { return game.mapData.partySplit; }

void UpdateMemberTiles(CGame& game) {
  CMapView* v = game.View();
  if (!v) return;
  std::vector<PlacedTile> tiles;
  if (PartySplit(game))
    for (int k = game.party.size; k >= 1; --k)
      if (const PCRecord* m = game.PartyMember(k); m && k != game.party.active && MemberPresent(*m))
        tiles.push_back({m->body.x, m->body.y, MemberTile(*m)});
  v->SetMembers(tiles);
}

namespace {
// A coordinate past the map's edge comes back across a wrapping border;
// past any other border it is the active member's (`home`) and `edge` is
// set.
int AcrossBorder(const CGame& game, int c, int size, int lowSide, int highSide, int home, bool& edge) {
  if (c >= 0 && c < size) return c;
  const MapBorder* b = game.map->Border(c < 0 ? lowSide : highSide);
  if (b && b->fillType == BorderFillWrap) return Wrap(c, size);
  edge = true;
  return home;
}

// The members of a split stand in a line across direction d (0 to 3; 4
// keeps them all on the active member's cell): the first where the active
// member stands, the others alternately to one side and the other, one cell
// further each pair. A side that meets a border that does not wrap, or a
// cell the member cannot stand on, keeps its remaining members on the
// active member's cell.
class SplitLine {
 public:
  SplitLine(const CGame& game, int d) : game_(game), d_(d), x_(game.playerX), y_(game.playerY) {}

  void Place(PCRecord& m) {
    const int side = placed_ % 2;
    const int o = (placed_ + 1) / 2;
    ++placed_;
    int cx = x_, cy = y_;
    if (d_ != 4 && o > 0 && !blockedSide_[side] && !Beside(m, side, o, cx, cy)) blockedSide_[side] = true;
    m.body.x = int16_t(cx);
    m.body.y = int16_t(cy);
    m.body.facing = uint8_t(game_.facing);
  }

 private:
  // The cell `o` steps to the member's side; false when the side is
  // blocked (the cell is then the active member's).
  bool Beside(const PCRecord& m, int side, int o, int& cx, int& cy) const {
    const int s = side == 0 ? 1 : -1;  // even members go one way, odd ones the other
    if (d_ == 0) cx = x_ + s * o;
    else if (d_ == 2) cx = x_ - s * o;
    else if (d_ == 1) cy = y_ + s * o;
    else cy = y_ - s * o;
    bool edge = false;
    cx = AcrossBorder(game_, cx, game_.map->Width(), BorderW, BorderE, x_, edge);
    cy = AcrossBorder(game_, cy, game_.map->Height(), BorderN, BorderS, y_, edge);
    if (!edge && CellBlockedFor(game_, cx, cy, m.def.terrainCap ? m.def.terrainCap : m.ownCap)) {
      cx = x_, cy = y_;
      edge = true;
    }
    return !edge;
  }

  const CGame& game_;
  const int d_, x_, y_;
  bool blockedSide_[2] = {false, false};
  int placed_ = 0;
};
}  // namespace

int SplitParty(CGame& game, int d) {
  if (!HasParty(game) || PartySplit(game) || CountMembers(game) < 2 || (game.pc && game.pc->vehicle)) return 2;
  int first = 0;
  for (int k = 1; k <= game.party.size && !first; ++k)
    if (const PCRecord* m = game.PartyMember(k); m && MemberPresent(*m)) first = k;
  if (!first) return 2;
  game.party.activeBeforeSplit = game.party.active;
  KeepCurrent(game);
  MakeActive(game, first, true);
  game.party.split = first;
  game.party.exitMarker = 0;
  game.party.loopCounter = 0;
  SplitLine line(game, d);
  for (int k = 1; k <= game.party.size; ++k) {
    PCRecord* m = game.PartyMember(k);
    if (!m || !MemberPresent(*m)) continue;
    m->waiting = false;
    m->delayTurns = m->slowTurns = m->howArrived = 0;
    line.Place(*m);
  }
  // A sleeping first member hands the turn on to the first who can act.
  if (!MemberCanAct(*game.pc))
    for (int k = 1; k <= game.party.size; ++k)
      if (const PCRecord* m = game.PartyMember(k); m && MemberCanAct(*m)) {
        HandOverTurn(game, k);
        break;
      }
  UpdateMemberTiles(game);
  ShowActiveMember(game);
  return 1;
}

bool UnsplitPartyValid(const CGame& game) {
  const int members = CountPresent(game);
  if (members < 1) {
    PrintLine("ERROR (UnsplitPartyValid): Could not get party size");
    return false;
  }
  const int ax = game.playerX, ay = game.playerY;
  const int w = game.map ? game.map->Width() : 0, h = game.map ? game.map->Height() : 0;
  // A line that could reach over a wrapping edge counts as gathered.
  if (game.map) {
    const int reach = members - 1;
    if ((game.map->Wraps(BorderW) && ax - reach < 0) || (game.map->Wraps(BorderE) && ax + reach >= w) ||
        (game.map->Wraps(BorderN) && ay - reach < 0) || (game.map->Wraps(BorderS) && ay + reach >= h))
      return true;
  }
  int farDx = 0, farDy = 0, farDist = 0;
  for (int k = 1; k <= game.party.size; ++k) {
    const PCRecord* m = game.PartyMember(k);
    if (!m || !MemberPresent(*m)) continue;
    const int dx = m->body.x - ax, dy = m->body.y - ay;
    const int dist = CellDistance(std::abs(dx), std::abs(dy));
    if (dist > members - 1) return false;
    if (dist > farDist) farDist = dist, farDx = dx, farDy = dy;
  }
  if (members <= 2 || farDist == 0) return true;
  // Every cell of the line from the active member to the farthest one holds
  // a living member.
  const bool alongX = std::abs(farDx) >= std::abs(farDy);
  const int steps = alongX ? std::abs(farDx) : std::abs(farDy);
  const int sx = alongX ? (farDx > 0 ? 1 : -1) : 0, sy = alongX ? 0 : (farDy > 0 ? 1 : -1);
  for (int i = 1; i <= steps; ++i) {
    bool held = false;
    for (int k = 1; k <= game.party.size && !held; ++k)
      if (const PCRecord* m = game.PartyMember(k); m && MemberPresent(*m))
        held = m->body.x == ax + sx * i && m->body.y == ay + sy * i;
    if (!held) return false;
  }
  return true;
}

void GatherParty(CGame& game) {
  if (!HasParty(game)) return;
  KeepCurrent(game);
  const int before = game.party.activeBeforeSplit;
  game.party.split = 0;
  const PCRecord* old = game.PartyMember(before);
  if (before && old && MemberPresent(*old)) {
    MakeActive(game, before, true);
  } else if (before && !(old && old->body.hp <= 0)) {
    // A leader who fell is no fault: the active member stays, and the turn
    // cycle lets a living one take over when it is dead too.
    PrintLine("WARNING: Could not restore original active character %d", before);
  }
  uint8_t delay = game.turn.wait.delayTurns;
  for (int k = 1; k <= game.party.size; ++k)
    if (PCRecord* m = game.PartyMember(k)) {
      delay = std::max(delay, m->delayTurns);
      m->delayTurns = m->slowTurns = 0;
      m->waiting = false;
      if (MemberPresent(*m)) {
        m->body.x = int16_t(game.playerX);
        m->body.y = int16_t(game.playerY);
      }
    }
  game.turn.wait.delayTurns = delay;
  game.party.pendingDelay = delay;
  game.party.activeBeforeSplit = 0;
  game.party.exitMarker = 0;
  UpdateMemberTiles(game);
  ShowActiveMember(game);
}

void HandOverTurn(CGame& game, int k) {
  KeepCurrent(game);
  MakeActive(game, k, true);
  game.party.split = k;
  TakeCurrent(game);
}

int CheckSwitchActiveChar(CGame& game) {
  if (!HasParty(game) || !game.pc) return 1;
  if (MemberCanAct(*game.pc)) return 1;
  int next = 0;
  for (int k = 1; k <= game.party.size && !next; ++k)
    if (const PCRecord* m = game.PartyMember(k); m && MemberCanAct(*m)) next = k;
  if (!next) {
    if (MemberPresent(*game.pc) && MemberAsleep(*game.pc)) return 1;
    for (int k = 1; k <= game.party.size && !next; ++k)
      if (const PCRecord* m = game.PartyMember(k); m && MemberPresent(*m)) next = k;
  }
  if (!next) {
    PrintLine("ERROR (CheckSwitchActiveChar): Could not get new active character");
    return 0;
  }
  PrintLine("%s:", MemberName(*game.PartyMember(next)).c_str());
  if (PartySplit(game)) {
    HandOverTurn(game, next);
    MoveViewToPlayer(game, "ERROR (EndPlayerTurnPM): Could not move display to %d %d");
    UpdateMemberTiles(game);
  } else {
    // A member who falls aboard hands the party's vehicle on.
    PassVehicle(*game.pc, *game.PartyMember(next));
    MakeActive(game, next, true);
  }
  ShowActiveMember(game);
  game.redrawPending = true;
  return 1;
}

int EndPartyTurn(CGame& game) {
  if (CountPresent(game) > 0) return 1;
  int alive = 0;
  for (int k = 1; k <= game.party.size; ++k)
    if (const PCRecord* m = game.PartyMember(k); m && m->body.hp >= 1) ++alive;
  if (alive == 0) {
    CheckDeath(game, false);
    return game.playerMayAct ? 1 : 2;
  }
  // Every living member has left the map: the party follows them.
  CheckMemberDeaths(game);
  DrawSidebar(game);
  PrintLine("The party remaining here is dead!");
  WaitAnyKey();
  // The members who walked off a zoom map's edge got away: the fight ends
  // by a retreat, and the party stands together on the world map again.
  if (ZoomFightActive(game)) {
    if (!ZoomForcedRetreat(game) || !CheckSwitchActiveChar(game)) return 0;
    ShowActiveMember(game);  // the sidebar, without spell points when the member has none
    return 2;
  }
  const int exitSide = game.party.exitMarker;
  // The member who left first leads the rest onto the new map.
  int leader = 0;
  for (int k = 1; k <= game.party.size && !leader; ++k)
    if (const PCRecord* m = game.PartyMember(k); m && m->gone && m->body.hp >= 1) leader = k;
  if (!leader) {
    PrintLine("ERROR (EndPartyTurn): Could not get offmap char");
    return 0;
  }
  if (exitSide >= 1 && exitSide <= 4) {
    if (game.party.active != leader) HandOverTurn(game, leader);
    game.pc->gone = false;
    int x = game.playerX + (exitSide == 2 ? 1 : exitSide == 4 ? -1 : 0);
    int y = game.playerY + (exitSide == 1 ? -1 : exitSide == 3 ? 1 : 0);
    if (BorderMove(game, x, y, exitSide - 1, false) == 0) {
      PrintLine("ERROR (EndPartyTurn): Failed to exit map properly");
      return 0;
    }
    return 3;
  }
  if (exitSide == 5) {
    if (game.party.active != leader) HandOverTurn(game, leader);
    game.pc->gone = false;
    const int r = LeaveByLocationHere(game);
    if (r == 0) {
      PrintLine("ERROR (EndPartyTurn): Failed to exit map properly");
      return 0;
    }
    if (r == 2) {
      PrintLine("ERROR (EndPartyTurn): Could not resolve party exit");
      return 0;
    }
    return 3;
  }
  PrintLine("ERROR (EndPartyTurn): Could not resolve party exit");
  return 0;
}

// A refusal here shows the prompt itself, as the split party's turns do.
int MemberLeavesMap(CGame& game, int side, bool interactive) {
  if (!PartySplit(game) || !interactive) return 0;
  if (PartySplitRule(game) == 1) {
    PrintLine("You may not exit here when the party is split");
    Sound(game, 3);
    game.CommandPrompt();
    return 2;
  }
  const uint8_t marker = uint8_t(side >= 4 ? 5 : side + 1);
  if (game.party.exitMarker && game.party.exitMarker != marker) {
    PrintLine("You must use the same exit as the rest of your party");
    Sound(game, 3);
    game.CommandPrompt();
    return 2;
  }
  if (CountPresent(game) <= 1) return 0;  // the last member takes the party along
  if (side < 4) {
    PrintNewLine();
    Print("Are you sure you wish to exit? ");
    if (!AskYesNo()) {
      game.CommandPrompt();
      return 2;
    }
  }
  game.pc->gone = true;
  game.pc->waiting = false;
  if (!game.party.exitMarker) game.party.exitMarker = marker;
  Sound(game, 2);
  game.redrawPending = true;
  return 1;
}

void ArriveTogether(CGame& game) {
  if (!PartySplit(game)) return;
  // The members who left earlier come along; the one active before the
  // split leads again.
  for (int k = 1; k <= game.party.size; ++k)
    if (PCRecord* m = game.PartyMember(k); m && m->body.hp >= 1) m->gone = false;
  GatherParty(game);
}

namespace {
// What a step of the rotation leaves to do besides ending the player's turn
// with a result (0 error, 1 done).
constexpr int GoOn = -1;        // the member's turn goes on to the next step
constexpr int NextMember = -2;  // the rotation goes on to the next member

// The next member of the rotation after the one whose turn ended, among
// the `n` places of the party (0 when none is left); `wrapped` is set when
// the rotation came round to the start, which begins a new round.
int NextInRotation(CGame& game, int n, bool& wrapped) {
  int k = game.party.split;
  for (int i = 0; i < n; ++i) {
    if (++k > n) {
      k = 1;
      wrapped = true;
    }
    const PCRecord* m = game.PartyMember(k);
    if (!m || !MemberPresent(*m)) continue;
    if (CheckStackedPM(game, k) == 2) continue;
    return k;
  }
  return 0;
}

// No member is left to take a turn on this map: the party's turn ends.
int NoMemberLeft(CGame& game) {
  const int r = EndPartyTurn(game);
  if (r == 0) return 0;
  if (r == 2 || r == 3) return 1;
  PrintLine("ERROR (EndPlayerTurnPM): No valid party member found");
  return 0;
}

// The map's split trigger runs for each member whose turn begins: false
// when the player may no longer act.
bool RunSplitTrigger(CGame& game) {
  if (const uint16_t t = game.mapData.partySplitTrigger; t) {
    const int r = game.Scripts().RunTrigger(game.playerX, game.playerY, t);
    if (r == 0) PrintLine("ERROR (EndPlayerTurnPM): Trigger %d failed to run normally", t);
    else if (r == 2) PrintLine("ERROR (EndPlayerTurnPM): Invalid trigger %d", t);
    if (!game.playerMayAct) return false;
  }
  return true;
}

// Names the member whose turn it is. The view follows the member unless it
// waits (or cannot act while the party skips such members); when a new
// round finds every member waiting, they all stop waiting and it follows.
// False when the view could not move.
bool AnnounceMember(CGame& game, int n, bool wrapped) {
  PCRecord& m = *game.pc;
  const bool disabled = m.delayTurns || game.turn.wait.delayTurns || MemberAsleep(m);
  bool follow = !m.waiting && !((game.party.flags & PartyFlagSkipDisabled) && disabled);
  if (wrapped && CountNotWaiting(game) == 0) {
    for (int j = 1; j <= n; ++j)
      if (PCRecord* o = game.PartyMember(j)) o->waiting = false;
    follow = true;
  }
  if (follow) {
    if (!MoveViewToPlayer(game, "ERROR (EndPlayerTurnPM): Could not move display to %d %d")) return false;
    UpdateMemberTiles(game);
    ShowActiveMember(game);
    game.redrawPending = true;
  }
  PrintLine("TURN: %s", MemberName(m).c_str());
  if (follow) PingFlash(game);
  return true;
}

// A new round begins with the world's turn; the rotation goes on unless
// the party gathered, left the map, or the member is no longer here.
int NewRound(CGame& game) {
  const int r = WorldRound(game);
  if (r == 0) return 0;
  if (!game.playerMayAct) return 1;
  if (r == 2) return 1;  // the party went on to another map; its turn is done
  if (!PartySplit(game)) {
    RunPlayerPrompt(game);
    return 1;
  }
  if (!MemberPresent(*game.pc)) return NextMember;
  if (game.redrawPending) {
    UpdateMemberTiles(game);
    if (!game.RedrawAll()) return 0;
  }
  DrawSidebar(game);
  return GoOn;
}

// The member's turn: a delayed or sleeping one loses it, a waiting one
// passes; any other gets the prompt (after the map's turn script when the
// round is new).
int MemberTurn(CGame& game, bool wrapped) {
  PCRecord& cur = *game.pc;
  if (game.turn.wait.delayTurns || MemberAsleep(cur)) ApplyConditions(game, cur.body, true);
  if (game.turn.wait.delayTurns) {
    --game.turn.wait.delayTurns;
    game.turn.wait.slowTurns = 0;
    PrintLine("%s is delayed!", MemberName(cur).c_str());
    return GoOn;
  }
  if (MemberAsleep(cur)) {
    PrintLine("%s is asleep!", MemberName(cur).c_str());
    return GoOn;
  }
  if (cur.waiting) return GoOn;
  if (wrapped) {
    game.party.roundEnded = true;
    if (game.mapData.turnScript) game.Scripts().RunScript(ScriptTurn, game.mapData.turnScript);
    if ((game.party.flags & PartyFlagCheckDeath) && EndPartyTurn(game) == 3) return 1;
  }
  game.party.loopCounter = 0;
  if (game.playerMayAct) {
    game.arrival.howArrived = 0;
    game.CommandPrompt();
  }
  return 1;
}
}  // namespace

int EndPlayerTurnPM(CGame& game) {
  if (!game.pc) return 0;
  KeepCurrent(game);
  game.Scripts().PositionTriggers();
  ApplyConditions(game, game.pc->body, true);
  CheckMemberDeaths(game);
  game.party.roundEnded = false;
  for (;;) {
    if (!game.playerMayAct) return 1;
    if (!PartySplit(game)) {
      RunPlayerPrompt(game);
      return 1;
    }
    const int n = game.party.size;
    bool wrapped = false;
    const int next = NextInRotation(game, n, wrapped);
    if (!next) return NoMemberLeft(game);
    HandOverTurn(game, next);
    if (!RunSplitTrigger(game)) return 1;
    if (!AnnounceMember(game, n, wrapped)) return 0;
    if (wrapped) {
      const int r = NewRound(game);
      if (r == NextMember) continue;
      if (r != GoOn) return r;
    }
    if (const int r = MemberTurn(game, wrapped); r != GoOn) return r;
    if (!LoopGuard(game)) return 1;
    if (wrapped && game.mapData.turnScript) game.Scripts().RunScript(ScriptTurn, game.mapData.turnScript);
    if (!game.playerMayAct) return 1;
    if (QuitRequested()) return 1;
  }
}
