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
  m.delayTurns = game.turn.delayTurns;
  m.slowTurns = game.turn.slowTurns;
  m.howArrived = game.howArrived;
}

void TakeCurrent(CGame& game) {
  PCRecord& m = *game.pc;
  game.playerX = m.body.x;
  game.playerY = m.body.y;
  if (m.body.facing != 255) game.facing = m.body.facing & 3;
  game.turn.delayTurns = m.delayTurns;
  game.turn.slowTurns = m.slowTurns;
  game.howArrived = m.howArrived;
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
  if (game.turn.npcAI && !game.world.frozenTurns) {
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
    for (int k = game.partySize; k >= 1; --k)
      if (const PCRecord* m = game.PartyMember(k); m && k != game.activeMember && MemberPresent(*m))
        tiles.push_back({m->body.x, m->body.y, MemberTile(*m)});
  v->SetMembers(tiles);
}

int SplitParty(CGame& game, int d) {
  if (!HasParty(game) || PartySplit(game) || CountMembers(game) < 2 || (game.pc && game.pc->vehicle)) return 2;
  int first = 0;
  for (int k = 1; k <= game.partySize && !first; ++k)
    if (const PCRecord* m = game.PartyMember(k); m && MemberPresent(*m)) first = k;
  if (!first) return 2;
  game.party.activeBeforeSplit = game.activeMember;
  KeepCurrent(game);
  MakeActive(game, first, true);
  game.party.split = first;
  game.party.exitMarker = 0;
  game.party.loopCounter = 0;
  const int x = game.playerX, y = game.playerY;
  const int w = game.map->Width(), h = game.map->Height();
  bool blockedSide[2] = {false, false};
  int n = 0;
  for (int k = 1; k <= game.partySize; ++k) {
    PCRecord* m = game.PartyMember(k);
    if (!m || !MemberPresent(*m)) continue;
    m->waiting = false;
    m->delayTurns = m->slowTurns = m->howArrived = 0;
    const int side = n % 2;
    const int o = (n + 1) / 2;
    ++n;
    int cx = x, cy = y;
    if (d != 4 && o > 0 && !blockedSide[side]) {
      const int s = side == 0 ? 1 : -1;  // even members go one way, odd ones the other
      if (d == 0) cx = x + s * o;
      else if (d == 2) cx = x - s * o;
      else if (d == 1) cy = y + s * o;
      else cy = y - s * o;
      bool edge = false;
      if (cx < 0 || cx >= w) {
        const int border = cx < 0 ? BorderW : BorderE;
        const MapBorder* b = game.map->Border(border);
        if (b && b->fillType == BorderFillWrap) cx = Wrap(cx, w);
        else cx = x, edge = true;
      }
      if (cy < 0 || cy >= h) {
        const int border = cy < 0 ? BorderN : BorderS;
        const MapBorder* b = game.map->Border(border);
        if (b && b->fillType == BorderFillWrap) cy = Wrap(cy, h);
        else cy = y, edge = true;
      }
      if (!edge && CellBlockedFor(game, cx, cy, m->def.terrainCap ? m->def.terrainCap : m->ownCap)) {
        cx = x, cy = y;
        edge = true;
      }
      if (edge) blockedSide[side] = true;
    }
    m->body.x = int16_t(cx);
    m->body.y = int16_t(cy);
    m->body.facing = uint8_t(game.facing);
  }
  // A sleeping first member hands the turn on to the first who can act.
  if (!MemberCanAct(*game.pc))
    for (int k = 1; k <= game.partySize; ++k)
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
  for (int k = 1; k <= game.partySize; ++k) {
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
    for (int k = 1; k <= game.partySize && !held; ++k)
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
  uint8_t delay = game.turn.delayTurns;
  for (int k = 1; k <= game.partySize; ++k)
    if (PCRecord* m = game.PartyMember(k)) {
      delay = std::max(delay, m->delayTurns);
      m->delayTurns = m->slowTurns = 0;
      m->waiting = false;
      if (MemberPresent(*m)) {
        m->body.x = int16_t(game.playerX);
        m->body.y = int16_t(game.playerY);
      }
    }
  game.turn.delayTurns = delay;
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
  for (int k = 1; k <= game.partySize && !next; ++k)
    if (const PCRecord* m = game.PartyMember(k); m && MemberCanAct(*m)) next = k;
  if (!next) {
    if (MemberPresent(*game.pc) && MemberAsleep(*game.pc)) return 1;
    for (int k = 1; k <= game.partySize && !next; ++k)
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
  int alive = 0, leftMap = 0;
  for (int k = 1; k <= game.partySize; ++k)
    if (const PCRecord* m = game.PartyMember(k); m && m->body.hp >= 1) {
      ++alive;
      leftMap += m->gone;
    }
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
  for (int k = 1; k <= game.partySize && !leader; ++k)
    if (const PCRecord* m = game.PartyMember(k); m && m->gone && m->body.hp >= 1) leader = k;
  if (!leader) {
    PrintLine("ERROR (EndPartyTurn): Could not get offmap char");
    return 0;
  }
  if (exitSide >= 1 && exitSide <= 4) {
    if (game.activeMember != leader) HandOverTurn(game, leader);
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
    if (game.activeMember != leader) HandOverTurn(game, leader);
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
  for (int k = 1; k <= game.partySize; ++k)
    if (PCRecord* m = game.PartyMember(k); m && m->body.hp >= 1) m->gone = false;
  GatherParty(game);
}

int EndPlayerTurnPM(CGame& game) {
  if (!game.pc) return 0;
  KeepCurrent(game);
  if (game.Hooks().positionTriggers) game.Hooks().positionTriggers();
  ApplyConditions(game, game.pc->body, true);
  CheckMemberDeaths(game);
  game.party.roundEnded = false;
  for (;;) {
    if (!game.playerMayAct) return 1;
    if (!PartySplit(game)) {
      RunPlayerPrompt(game);
      return 1;
    }
    // The next member in the rotation.
    const int n = game.partySize;
    int k = game.party.split, next = 0;
    bool wrapped = false;
    for (int i = 0; i < n && !next; ++i) {
      if (++k > n) {
        k = 1;
        wrapped = true;
      }
      const PCRecord* m = game.PartyMember(k);
      if (!m || !MemberPresent(*m)) continue;
      if (CheckStackedPM(game, k) == 2) continue;
      next = k;
    }
    if (!next) {
      const int r = EndPartyTurn(game);
      if (r == 0) return 0;
      if (r == 2 || r == 3) return 1;
      PrintLine("ERROR (EndPlayerTurnPM): No valid party member found");
      return 0;
    }
    HandOverTurn(game, next);
    // The map's split trigger runs for each member whose turn begins.
    if (const uint16_t t = game.mapData.partySplitTrigger; t && game.Hooks().runTrigger) {
      const int r = game.Hooks().runTrigger(game.playerX, game.playerY, t);
      if (r == 0) PrintLine("ERROR (EndPlayerTurnPM): Trigger %d failed to run normally", t);
      else if (r == 2) PrintLine("ERROR (EndPlayerTurnPM): Invalid trigger %d", t);
      if (!game.playerMayAct) return 1;
    }
    PCRecord& m = *game.pc;
    const bool disabled = m.delayTurns || game.turn.delayTurns || MemberAsleep(m);
    bool follow = !m.waiting && !((game.party.flags & PartyFlagSkipDisabled) && disabled);
    if (wrapped && CountNotWaiting(game) == 0) {
      for (int j = 1; j <= n; ++j)
        if (PCRecord* o = game.PartyMember(j)) o->waiting = false;
      follow = true;
    }
    if (follow) {
      if (!MoveViewToPlayer(game, "ERROR (EndPlayerTurnPM): Could not move display to %d %d")) return 0;
      UpdateMemberTiles(game);
      ShowActiveMember(game);
      game.redrawPending = true;
    }
    PrintLine("TURN: %s", MemberName(m).c_str());
    if (follow) PingFlash(game);
    if (wrapped) {
      const int r = WorldRound(game);
      if (r == 0) return 0;
      if (!game.playerMayAct) return 1;
      if (r == 2) return 1;  // the party went on to another map; its turn is done
      if (!PartySplit(game)) {
        RunPlayerPrompt(game);
        return 1;
      }
      if (!MemberPresent(*game.pc)) continue;
      if (game.redrawPending) {
        UpdateMemberTiles(game);
        if (!game.RedrawAll()) return 0;
      }
      DrawSidebar(game);
    }
    PCRecord& cur = *game.pc;
    if (game.turn.delayTurns || MemberAsleep(cur)) ApplyConditions(game, cur.body, true);
    if (game.turn.delayTurns) {
      --game.turn.delayTurns;
      game.turn.slowTurns = 0;
      PrintLine("%s is delayed!", MemberName(cur).c_str());
    } else if (MemberAsleep(cur)) {
      PrintLine("%s is asleep!", MemberName(cur).c_str());
    } else if (!cur.waiting) {
      if (wrapped) {
        game.party.roundEnded = true;
        if (game.mapData.turnScript && game.Hooks().runScript) game.Hooks().runScript(ScriptTurn, game.mapData.turnScript);
        if ((game.party.flags & PartyFlagCheckDeath) && EndPartyTurn(game) == 3) return 1;
      }
      game.party.loopCounter = 0;
      if (game.playerMayAct) {
        game.howArrived = 0;
        game.CommandPrompt();
      }
      return 1;
    }
    if (!LoopGuard(game)) return 1;
    if (wrapped && game.mapData.turnScript && game.Hooks().runScript)
      game.Hooks().runScript(ScriptTurn, game.mapData.turnScript);
    if (!game.playerMayAct) return 1;
    if (QuitRequested()) return 1;
  }
}
