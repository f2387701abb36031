// One creature's action in a world turn: its target, its attack, its step
// by one of the movement rules, wandering and merchants' hovering.
#include "play/CreatureTurns.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "graphics/SightLines.h"
#include "graphics/TileSet.h"
#include "play/Combat.h"
#include "play/CreatureMoves.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/zoom/DynamicZoomFight.h"
#include "play/zoom/EnemyCount.h"
#include "play/zoom/ZoomFight.h"
#include "play/zoom/ZoomVehicle.h"
#include "play/party/Party.h"
#include "play/powers/CreaturePowers.h"
#include "platform/RandomInt.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {

int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

bool BorderWraps(const CGame& game, int side) { return game.map && game.map->Wraps(side); }

bool LineBlockedBetween(CGame& game, int x1, int y1, int x2, int y2) {
  if (!game.map || !game.displays_.tiles) return false;
  int result = LineClear;
  CheckMapLine(&result, *game.map, *game.displays_.tiles, x1, y1, x2, y2);
  return result == LineBlocked;
}

struct Target {
  CreatureObject* creature = nullptr;
  bool pc = false;
  int member = 0;  // a player character: the party position of a split member found, 0 the active one
  int x = 0, y = 0;
};

// Whether creature D on top of a cell is a target for N (the player's
// cell has been tried before).
bool CreatureIsTarget(const CreatureObject& n, const CreatureObject& d) {
  if (&d == &n) return false;
  const uint8_t at = n.attackTarget, dt = d.attackTarget;
  const bool nDefender = n.behaviour & BehaviourDefender, dDefender = d.behaviour & BehaviourDefender;
  if (at & TargetAll) return !(dt & TargetAll);
  if (((at & TargetDefenders) && dDefender) || ((at & (TargetPCs | TargetAll)) && IsAlly(d))) return true;
  if (n.targetGroup && d.groupId == n.targetGroup) return true;
  if (!IsHostileState(d.state)) return false;
  return (dt & TargetAll) || (nDefender && (dt & TargetDefenders)) || (IsAlly(n) && (dt & TargetPCs));
}

// A cell that yields a player character: the active one (member 0) or a
// member of a split party.
struct PCCell {
  int x, y, member;
};

// The ring search, in its fixed order: for k = 1, 2, ... the four cells
// straight north, east, south and west at distance k, then the ring at
// distance k side by side (north side eastwards from its west corner, east
// side southwards, south side westwards, west side northwards). Cells
// beyond a border are brought back by a true modulo per axis when that
// border wraps, so a radius larger than the map stays inside it (cells may
// then come up more than once; a cell that was no target stays none).
//
// Only the player's cell and cells with a creature on top can be targets,
// so each side is walked as runs of map cells along a row or a column, and
// within a run only the cells the stack map marks as having a creature on
// top are looked at, in the run's order.
class RingSearch {
 public:
  RingSearch(CGame& game, const CreatureObject& n, Target& t, std::vector<PCCell>& pcs)
      : q_(*game.qmap), list_(*game.creatures), n_(n), t_(t), w_(q_.Width()), h_(q_.Height()), pcs_(pcs) {
    pcs_.clear();
    wrapN_ = BorderWraps(game, BorderN);
    wrapE_ = BorderWraps(game, BorderE);
    wrapS_ = BorderWraps(game, BorderS);
    wrapW_ = BorderWraps(game, BorderW);
    pcHunter_ = (n.attackTarget & (TargetPCs | TargetAll)) && game.pc && q_.Inside(game.playerX, game.playerY);
    if (pcHunter_) {
      // The player characters' cells: the active one's, and in a split
      // party every other member's that is on the map and alive.
      pcs_.push_back({game.playerX, game.playerY, 0});
      if (PartySplit(game))
        for (int k = 1; k <= game.party.size; ++k) {
          const PCRecord* m = game.PartyMember(k);
          if (!m || k == game.party.active || !MemberPresent(*m) || !q_.Inside(m->body.x, m->body.y)) continue;
          pcs_.push_back({m->body.x, m->body.y, k});
        }
    }
  }

  bool Run(int r) {
    const int x = n_.x, y = n_.y;
    for (int k = 1; k <= r; ++k) {
      if (x - k >= 0 && x + k < w_ && y - k >= 0 && y + k < h_) {
        // The ring lies inside the map: no cell needs bringing back. Most
        // rings near the creature hold nothing that could be a target; such
        // a ring is passed over after four looks at the stack map's bits.
        if (RingEmpty(x, y, k)) continue;
        if (Cell(x, y - k) || Cell(x + k, y) || Cell(x, y + k) || Cell(x - k, y)) return true;
        if (k == 1) {
          // The first ring's sides hold only the corners besides the
          // straight cells: north-west, north-east, south-east, south-west.
          if (Cell(x - 1, y - 1) || Cell(x + 1, y - 1) || Cell(x + 1, y + 1) || Cell(x - 1, y + 1)) return true;
          continue;
        }
        if (RowRun(y - k, x - k, x + k - 1, 1) || ColumnRun(x + k, y - k, y + k - 1, 1) ||
            RowRun(y + k, x - k + 1, x + k, -1) || ColumnRun(x - k, y - k + 1, y + k, -1))
          return true;
        continue;
      }
      if (Probe(x, y - k) || Probe(x + k, y) || Probe(x, y + k) || Probe(x - k, y)) return true;
      // Each side is 2k cells from its corner; the middle cell was probed
      // above already and comes up again harmlessly.
      if (RowSide(y - k, x - k, 2 * k, 1) || ColumnSide(x + k, y - k, 2 * k, 1) ||
          RowSide(y + k, x + k, 2 * k, -1) || ColumnSide(x - k, y + k, 2 * k, -1))
        return true;
    }
    return false;
  }

 private:
  bool PC(const PCCell& c) {
    t_.pc = true;
    t_.creature = nullptr;
    t_.member = c.member;
    t_.x = c.x;
    t_.y = c.y;
    return true;
  }

  // Whether the ring at distance k (inside the map) has no player
  // character's cell and no cell with a creature on top.
  bool RingEmpty(int x, int y, int k) const {
    for (const PCCell& c : pcs_)
      if (std::max(std::abs(c.x - x), std::abs(c.y - y)) == k) return false;
    return q_.NextCreatureTopInRow(y - k, x - k, x + k) < 0 && q_.NextCreatureTopInRow(y + k, x - k, x + k) < 0 &&
           q_.NextCreatureTopInColumn(x - k, y - k + 1, y + k - 1) < 0 &&
           q_.NextCreatureTopInColumn(x + k, y - k + 1, y + k - 1) < 0;
  }

  // The player character first met in cells from..to of a row (or a
  // column) walked in direction dir: its index, -1 none.
  int FirstPC(bool row, int line, int from, int to, int dir) const {
    int best = -1;
    for (size_t i = 0; i < pcs_.size(); ++i) {
      const PCCell& c = pcs_[i];
      const int along = row ? c.x : c.y, across = row ? c.y : c.x;
      if (across != line || along < from || along > to) continue;
      if (best < 0) best = int(i);
      const int b = row ? pcs_[size_t(best)].x : pcs_[size_t(best)].y;
      if (dir > 0 ? along < b : along > b) best = int(i);
    }
    return best;
  }

  bool CreatureAt(int cx, int cy) {
    const QEntry& entry = q_.EntryAt(q_.TopAt(size_t(cy) * size_t(w_) + size_t(cx)));
    CreatureObject* d = list_.Get(entry.id);
    if (!d || !CreatureIsTarget(n_, *d)) return false;
    t_.creature = d;
    t_.x = cx;
    t_.y = cy;
    return true;
  }

  // Brings one coordinate into the map across a wrapping border; false when
  // it stays outside.
  static bool Fold(int& c, int size, bool wrapLow, bool wrapHigh) {
    if (unsigned(c) < unsigned(size)) return true;
    if (c < 0 ? !wrapLow : !wrapHigh) return false;
    c = Mod(c, size);
    return true;
  }

  // A cell inside the map.
  bool Cell(int cx, int cy) {
    for (const PCCell& c : pcs_)
      if (c.x == cx && c.y == cy) return PC(c);
    return q_.CreatureOnTop(cx, cy) && CreatureAt(cx, cy);
  }

  bool Probe(int cx, int cy) {
    return Fold(cx, w_, wrapW_, wrapE_) && Fold(cy, h_, wrapN_, wrapS_) && Cell(cx, cy);
  }

  // Cells from..to of row `row` (inside the map) in the direction `dir`; a
  // player character's cell counts before a creature on the same cell.
  [[gnu::always_inline]] bool RowRun(int row, int from, int to, int dir) {
    const int pc = pcs_.empty() ? -1 : FirstPC(true, row, from, to, dir);
    if (dir > 0) {
      const int end = pc >= 0 ? pcs_[size_t(pc)].x - 1 : to;
      for (int c = from; c <= end && (c = q_.NextCreatureTopInRow(row, c, end)) >= 0; ++c)
        if (CreatureAt(c, row)) return true;
    } else {
      const int end = pc >= 0 ? pcs_[size_t(pc)].x + 1 : from;
      for (int c = to; c >= end && (c = q_.PrevCreatureTopInRow(row, end, c)) >= 0; --c)
        if (CreatureAt(c, row)) return true;
    }
    return pc >= 0 && PC(pcs_[size_t(pc)]);
  }

  [[gnu::always_inline]] bool ColumnRun(int column, int from, int to, int dir) {
    const int pc = pcs_.empty() ? -1 : FirstPC(false, column, from, to, dir);
    if (dir > 0) {
      const int end = pc >= 0 ? pcs_[size_t(pc)].y - 1 : to;
      for (int c = from; c <= end && (c = q_.NextCreatureTopInColumn(column, c, end)) >= 0; ++c)
        if (CreatureAt(column, c)) return true;
    } else {
      const int end = pc >= 0 ? pcs_[size_t(pc)].y + 1 : from;
      for (int c = to; c >= end && (c = q_.PrevCreatureTopInColumn(column, end, c)) >= 0; --c)
        if (CreatureAt(column, c)) return true;
    }
    return pc >= 0 && PC(pcs_[size_t(pc)]);
  }

  // Walks `count` cells from coordinate `start` in direction `dir` along an
  // axis of `size` cells, as runs that lie inside the map; `run` scans one.
  template <typename RunFn>
  static bool Walk(int start, int count, int dir, int size, bool wrapLow, bool wrapHigh, RunFn run) {
    int c = start;
    while (count > 0) {
      int n;
      if (unsigned(c) < unsigned(size) || (c < 0 ? wrapLow : wrapHigh)) {
        const int m = Mod(c, size);
        n = std::min(count, dir > 0 ? size - m : m + 1);
        if (dir > 0 ? run(m, m + n - 1) : run(m - n + 1, m)) return true;
      } else if (c < 0) {
        if (dir < 0) return false;  // stays beyond the west or north border
        n = std::min(count, -c);
      } else {
        if (dir > 0) return false;  // stays beyond the east or south border
        n = std::min(count, c - size + 1);
      }
      c += dir * n;
      count -= n;
    }
    return false;
  }

  bool RowSide(int row, int start, int count, int dir) {
    if (!Fold(row, h_, wrapN_, wrapS_)) return false;
    return Walk(start, count, dir, w_, wrapW_, wrapE_,
                [&](int from, int to) { return RowRun(row, from, to, dir); });
  }

  bool ColumnSide(int column, int start, int count, int dir) {
    if (!Fold(column, w_, wrapW_, wrapE_)) return false;
    return Walk(start, count, dir, h_, wrapN_, wrapS_,
                [&](int from, int to) { return ColumnRun(column, from, to, dir); });
  }

  const QMap& q_;
  const CreatureList& list_;
  const CreatureObject& n_;
  Target& t_;
  const int w_, h_;
  bool wrapN_ = false, wrapE_ = false, wrapS_ = false, wrapW_ = false;
  bool pcHunter_ = false;
  std::vector<PCCell>& pcs_;  // the cells that yield a player character
};

bool ClosestTarget(CGame& game, const CreatureObject& n, Target& t) {
  int r = game.turn.ai.findEnemyDist;
  if (n.state == StateHostile && n.aiDistance != 0 && n.aiDistance < r) r = n.aiDistance;
  if (r <= 0 || !game.map || !game.qmap || !game.creatures) return false;
  // Kept between searches, so that a search allocates nothing.
  static thread_local std::vector<PCCell> pcs;
  return RingSearch(game, n, t, pcs).Run(r);
}

int AttackCreatureOrPC(CGame& game, CreatureObject& n, const Target& t, bool ranged) {
  const int v = game.verbosity;
  Fighter a = CreatureFighter(&n);
  Fighter d = t.pc ? PCFighter(game) : CreatureFighter(t.creature);
  if (t.pc && t.member) {
    // A member of a split party other than the active one.
    PCRecord* m = game.PartyMember(t.member);
    if (!m) return 2;
    d.obj = &m->body;
    d.def = &m->def;
  }
  if (t.pc && !ranged && StartsZoomFight(game)) {
    // A creature's blow on a zoom-fight map opens the fight there.
    if (v >= 1) PrintLine("%s ATTACKS", a.Name());
    ZoomStart start;
    start.enemy = &n;
    StartZoomFight(game, start);
    return game.playerMayAct ? 2 : 1;
  }
  if (v == 4) {
    if (t.pc && !PartySplit(game)) PrintLine("%s attacks you!", a.Name());
    else PrintLine("%s attacks %s!", a.Name(), d.Name());
  } else if (v == 2 || v == 3) {
    if (t.pc) Print("%s ATTACKS--", a.Name());
    else Print("%s ATTACKS %s--", a.Name(), d.Name());
  }
  if (ranged && n.def) ShowMissile(game, n.x, n.y, t.x, t.y, n.def->rangeColour);
  game.turn.attack.missSound = 6;
  game.turn.attack.hitSound = 7;
  const uint8_t saved = game.verbosity;
  if (v == 1) game.verbosity = 0;
  DoAttack(game, a, d);
  game.verbosity = saved;
  if (!t.pc && t.creature) {
    if (t.creature->state == StateHostile && IsAlly(n)) AlertGroup(game, t.creature->groupId, true);
    CreatureReact(*t.creature);
    const CreatureList* list = game.creatures.get();
    int r = KillRetreatCheck(game, d, &a);
    if (r != 2) return r;
    // A kill script that changed the map leaves this creature behind.
    if (game.creatures.get() != list) return game.playerMayAct ? 2 : 1;
  }
  if (n.def && n.def->attackDelay) n.delay = n.def->attackDelay;
  return game.playerMayAct ? 2 : 1;
}

}  // namespace

void WrapDelta(const CGame& game, int x, int y, int gx, int gy, int* sx, int* sy, int* adx, int* ady) {
  const int w = game.map ? game.map->Width() : 0, h = game.map ? game.map->Height() : 0;
  int dx = gx - x, dy = gy - y;
  *sx = Sign(dx);
  *sy = Sign(dy);
  if (w > 0 && dx >= w / 2 && BorderWraps(game, BorderE)) *sx = -1, dx -= w;
  else if (w > 0 && dx <= -(w / 2) && BorderWraps(game, BorderW)) *sx = 1, dx += w;
  if (h > 0 && dy >= h / 2 && BorderWraps(game, BorderS)) *sy = -1, dy -= h;
  else if (h > 0 && dy <= -(h / 2) && BorderWraps(game, BorderN)) *sy = 1, dy += h;
  *adx = std::abs(dx);
  *ady = std::abs(dy);
}

bool FindClosestTarget(CGame& game, const CreatureObject& n, CreatureObject** found, bool* isPC) {
  Target t;
  if (!ClosestTarget(game, n, t)) return false;
  if (found) *found = t.creature;
  if (isPC) *isPC = t.pc;
  return true;
}

namespace {

// How a creature acts this turn, from its state.
struct Intent {
  bool seeking = false;     // it looks for the closest target
  bool attacking = false;   // it attacks a target within reach
  bool retreating = false;  // it moves away from its target
};

// The creature's intent: false when its turn ends here (it stays in place,
// wanders, or is in no valid state).
bool ReadIntent(CGame& game, CreatureObject& n, Intent& intent) {
  switch (n.state) {
    case StateInactive:
    case StateStatic: return false;
    case StateWander: NPCWander(game, n); return false;
    case StateFollow:
    case StateMerchant:
    case StateTest: return true;
    case StateHostile: intent.seeking = true; return true;
    case StateEnraged:
    case StateAttack: intent.seeking = intent.attacking = true; return true;
    case StateCornered: n.state = StateRetreat; [[fallthrough]];
    case StateRetreat: intent.seeking = intent.retreating = true; return true;
    default:
      // Reported once; the creature is left alone and the turn goes on for
      // every creature after it.
      ReportOnce(game, n, "ERROR (NPCTurn): Invalid creature state %d", n.state);
      return false;
  }
}

// The creature's target and its cell: the closest one when the map's
// creatures look for theirs (the player when none is found and the
// creature hunts the party), else the player. False when there is none.
bool ChooseTarget(CGame& game, const CreatureObject& n, bool seeking, Target& t) {
  if (game.turn.ai.closestTargeting && seeking) {
    if (!ClosestTarget(game, n, t)) {
      if (!(n.attackTarget & (TargetPCs | TargetAll))) return false;
      t = Target();
      t.pc = true;
    }
  } else {
    t.pc = true;
  }
  if (!t.pc) {
    t.x = t.creature->x;
    t.y = t.creature->y;
    return true;
  }
  if (!game.pc) return false;
  if (!t.member) {
    t.x = game.playerX;
    t.y = game.playerY;
  }
  return true;
}

bool VehicleOnTop(const CGame& game, int x, int y) {
  if (!WrapCell(game, x, y)) return false;
  const QEntry* top = game.qmap->Top(x, y);
  return top && top->kind == KindVehicle;
}

// A merchant keeps near its home: it wanders while the target is more
// than two cells from there and stays put once in line with the target
// and close; else it heads home, stepping round a vehicle that stands
// between it and the target. False when its turn ends here.
bool MerchantGoal(CGame& game, CreatureObject& n, const Target& t, int& gx, int& gy) {
  const int hx = n.homeX, hy = n.homeY;
  if (std::abs(t.x - hx) > 2 || std::abs(t.y - hy) > 2) {
    NPCWander(game, n);
    return false;
  }
  const int a = std::abs(t.x - n.x), b = std::abs(t.y - n.y);
  if ((a <= 2 && b == 0) || (b <= 2 && a == 0)) return false;
  const int cx = n.x + Sign(t.x - n.x), cy = n.y + Sign(t.y - n.y);
  gx = hx;
  gy = hy;
  if (a == 2 && b == 1 && VehicleOnTop(game, cx, cy)) gy = t.y;
  else if (b == 2 && a == 1 && VehicleOnTop(game, cx, cy)) gx = t.x;
  return true;
}

// The way from the creature to its goal: the step direction (sx, sy) and
// the distances along each axis, across wrapping borders.
struct Approach {
  int sx = 0, sy = 0, adx = 0, ady = 0;
};

// A hostile creature with a sight distance notices a target within it and
// in its line of sight (when it needs one), and alerts its group. False
// when it does not notice the target this turn.
bool HostileNotices(CGame& game, const CreatureObject& n, const Target& t, const Approach& way) {
  const int a = n.aiDistance;
  if (a == 0) return true;
  if (way.adx > a || way.ady > a) return false;
  if ((n.behaviour & 2) && LineBlockedBetween(game, n.x, n.y, t.x, t.y)) return false;
  if (n.groupId) AlertGroup(game, n.groupId, true);
  return true;
}

// A retreating creature turns its back on the target; under the first
// retreat rule it turns to fight again after two turns of retreat.
void TurnAway(CGame& game, CreatureObject& n, Approach& way) {
  way.sx = -way.sx;
  way.sy = -way.sy;
  if (game.scenario.config.aiRetreatType != 0) return;
  if (n.retreatCount < 2) ++n.retreatCount;
  else n.retreatCount = 0, n.state = StateEnraged;
}

constexpr int NoAttack = -1;

// The creature's special power first; one not used leaves the ranged
// attack (where the map or the zoom fight allows it) or the blow on a
// neighbouring target. The turn's result, or NoAttack with `outOfReach`
// set when the target was beyond reach.
int AttackTarget(CGame& game, CreatureObject& n, const Target& t, const Approach& way, bool& outOfReach) {
  const int distance = CellDistance(way.adx, way.ady);
  if (const int r = UseCreaturePower(game, n, t.pc ? nullptr : t.creature, t.x, t.y, distance); r >= 0) return r;
  const bool rangedAllowed = game.zoom.combatRules ? (n.def->behaviour & BehaviourZoomRanged) != 0
                                                  : game.mapData.rangedAttack != 0;
  if (rangedAllowed && n.def->range > 1) {
    if (distance <= n.def->range && !LineBlockedBetween(game, n.x, n.y, t.x, t.y))
      return AttackCreatureOrPC(game, n, t, true);
  } else {
    const bool diagonal = way.adx == 1 && way.ady == 1;
    if (way.adx <= 1 && way.ady <= 1 && (way.adx + way.ady) > 0 && (!diagonal || DiagonalAllowed(game)))
      return AttackCreatureOrPC(game, n, t, false);
  }
  outOfReach = true;
  return NoAttack;
}

}  // namespace

int NPCTurn(CGame& game, CreatureObject& n) {
  if (!n.def || !game.map || !game.qmap) return 2;
  if (n.sleepEffect) return 2;
  if (n.delay) {
    --n.delay;
    return 2;
  }
  Intent intent;
  if (!ReadIntent(game, n, intent)) return 2;
  Target t;
  if (!ChooseTarget(game, n, intent.seeking, t)) return 2;
  int gx = t.x, gy = t.y;
  if (n.state == StateMerchant && !MerchantGoal(game, n, t, gx, gy)) return 2;
  Approach way;
  WrapDelta(game, n.x, n.y, gx, gy, &way.sx, &way.sy, &way.adx, &way.ady);
  if (n.state == StateMerchant && way.adx == 0 && way.ady == 0) return 2;
  if (n.state == StateHostile) {
    if (!HostileNotices(game, n, t, way)) return 2;
    n.state = StateAttack;
    intent.attacking = true;
  }
  if (n.attackImmobile > 0) intent.attacking = false;
  bool outOfReach = false;
  if (intent.retreating) {
    TurnAway(game, n, way);
  } else if (intent.attacking) {
    if (const int r = AttackTarget(game, n, t, way, outOfReach); r != NoAttack) return r;
  }
  // A rule that fails has reported it; the creature stays this turn.
  if (n.moveImmobile == 0 && n.def->terrainCap != CapabilityBlocked &&
      MoveByRule(game, n, way.sx, way.sy, way.adx, way.ady) != 1)
    return 2;
  // Kept from the party, it strikes at the party's vehicle waiting nearby.
  if (outOfReach && game.mapData.aiAttackMapVehicle) AttackMapVehicle(game, n, way.sx, way.sy, DiagonalAllowed(game));
  if (intent.retreating && game.scenario.config.aiRetreatType == 1 && n.state == StateRetreat) n.state = StateCornered;
  return 2;
}

void CreatureReact(CreatureObject& d) {
  if (d.state == StateRetreat || d.state == StateEnraged) return;
  d.state = d.state == StateCornered ? StateEnraged : StateAttack;
}

void AlertCreature(CGame& game, CreatureObject& d) {
  if (!IsHostileState(d.state)) {
    d.flags |= CreaturePeaceful;
    // One more enemy for a counting zoom fight, unless it counts this one
    // already (a peaceful creature of the group it set down).
    CountAngeredCreature(game, d);
  }
  CreatureReact(d);
  d.attackTarget = uint8_t((d.attackTarget | TargetPCs) & ~TargetPCEnemies);
}

void AlertGroup(CGame& game, int group, bool membersOnly) {
  if (!game.creatures) return;
  for (int id = 1; id <= game.creatures->Size(); ++id) {
    CreatureObject* c = game.creatures->Get(id);
    if (!c) continue;
    if ((c->groupId != 0 && c->groupId == group) || (!membersOnly && (c->behaviour & BehaviourDefender)))
      AlertCreature(game, *c);
  }
}

void ComputeGroupRetreat(CGame& game) {
  if (!game.creatures) return;
  int n = 0;
  bool anyFearful = false;
  for (int id = 1; id <= game.creatures->Size(); ++id) {
    const CreatureObject* c = game.creatures->Get(id);
    if (!c || c->off || !IsHostileState(c->state) || IsAlly(*c)) continue;
    ++n;
    if (!(c->def && (c->def->behaviour & BehaviourFearless))) anyFearful = true;
  }
  if (n == 0 || !anyFearful) return;
  const float keep = float(100 - game.scenario.config.groupRetreat) * float(n) * 0.01f + 0.99f;
  game.turn.ai.groupRetreatThreshold = int16_t(keep);
}

void CheckGroupRetreat(CGame& game) {
  if (!(game.scenario.config.aiFlags & AiGroupRetreat) || !game.creatures) return;
  if (game.turn.ai.groupRetreatThreshold == 0 || game.turn.ai.groupLoss < game.turn.ai.groupRetreatThreshold) return;
  for (int id = 1; id <= game.creatures->Size(); ++id) {
    CreatureObject* c = game.creatures->Get(id);
    if (!c || !IsHostileState(c->state) || IsAlly(*c)) continue;
    if (c->def && (c->def->behaviour & BehaviourFearless)) continue;
    c->state = StateRetreat;
  }
}
