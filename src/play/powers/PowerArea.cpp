// Powers that reach more than their target: the circle of an area power
// and theft from a party member's inventory.
#include <algorithm>
#include <climits>
#include <vector>

#include "graphics/MapSet.h"
#include "graphics/SightLines.h"
#include "graphics/TileEffects.h"
#include "play/Combat.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/items/Inventory.h"
#include "play/party/Party.h"
#include "play/powers/PowerSupport.h"
#include "play/powers/Powers.h"
#include "platform/RandomInt.h"
#include "scenario/EffectTable.h"
#include "text/Output.h"

namespace {

// Bounds the cells visited around the centre whatever the radius; cells off the map or blocked
// from sight count toward it too.
constexpr int kMaxCircleCells = 256;

// The ring colours of FX 1 to 5.
constexpr uint8_t kRingColour[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {63, 63, 63}};

// Carries one application of an area power: the power the circle references, the user, and the
// difficulty and duration modifiers handed on to creature targets. Member and Creature return
// false only when applying the power failed, which aborts the whole circle; targets that are
// filtered out count as success.
struct Area {
  CGame& game;
  const PowerDef& applied;
  PowerDef asSleepEx;  // the applied power as party members get it
  CreatureObject* user;
  PowerModifiers mods;
  // filter is set by PowerFlag1 when there is a user; userEnemy then records whether that user is
  // a creature hostile to the party.
  bool filter = false, userEnemy = false;

  // With the filter on, party members are hit only by an enemy user, and a creature only when it
  // stands on the other side from the user: an enemy user hits non-enemies, and a friendly user
  // hits enemies.
  bool Affects(const CreatureObject* creature) const {
    if (!filter) return true;
    const bool enemy = creature && IsPartyEnemy(game, *creature);
    if (!creature) return userEnemy;  // a party member
    return userEnemy ? !enemy : enemy;
  }
  // With the party together, every member that is not gone receives the power, whatever body was
  // passed; when the party is split, only the given body does. SLEEP reaches party members as
  // SLEEPEX.
  bool Member(CreatureObject* body) {
    if (!Affects(nullptr)) return true;
    const PowerDef& p = applied.kind == PowerSleep ? asSleepEx : applied;
    if (HasParty(game) && !PartySplit(game)) {
      for (int k = 1; k <= game.party.size; ++k)
        if (PCRecord* m = game.PartyMember(k); m && !m->gone && !DoPower(game, &p, user, &m->body)) return false;
      return true;
    }
    return DoPower(game, &p, user, body) != 0;
  }
  // A creature left at 0 HP or less goes through the kill check. A creature user is passed as the
  // attacker; a party member user, or no user, passes none.
  bool Creature(CreatureObject& n) {
    if (!Affects(&n)) return true;
    if (!DoPowerNPC(game, &applied, &n, user, mods)) return false;
    if (n.hp <= 0) {
      // A creature killed by the area: by the party unless a creature used it.
      PCRecord* byMember = MemberOfBody(game, user);
      Fighter attacker = user && !byMember ? CreatureFighter(user) : Fighter();
      KillRetreatCheck(game, CreatureFighter(&n), user && !byMember ? &attacker : nullptr);
    }
    return true;
  }
};

// The party member standing on a cell in member mode, else the active
// character on the party's cell; none otherwise.
CreatureObject* MemberOnCell(CGame& game, int x, int y) {
  if (PartySplit(game)) {
    for (int k = 1; k <= game.party.size; ++k)
      if (PCRecord* m = game.PartyMember(k); m && MemberPresent(*m) && m->body.x == x && m->body.y == y)
        return &m->body;
    return nullptr;
  }
  return game.pc && x == game.playerX && y == game.playerY ? &game.pc->body : nullptr;
}

}  // namespace

// Applies the power that idRangeLow references, first to the centre and then ring by ring outward
// to every creature or party member within the radius. partySide decides whether the centre is
// treated as a party member or as a creature. The first failure stops the circle and returns 0;
// targets already hit keep the effect.
int DoAreaPowerCircle(CGame& game, bool partySide, const PowerDef& power, CreatureObject* centre,
                      CreatureObject* user, const PowerModifiers& mods) {
  const CGEffect* e = game.scenario.effects ? game.scenario.effects->Find(power.idRangeLow) : nullptr;
  if (!e || e->type != EffectPower || !e->power) {
    PrintLine("ERROR (DoAreaPowerCircle): Undefined referenced power %d", power.idRangeLow);
    return 0;
  }
  const PowerDef& applied = *e->power;
  // A circle of circles would never end; it is refused.
  if (applied.kind == PowerCircle) {
    PrintLine("ERROR (DoAreaPowerCircle): Referenced power %d is itself a circle", power.idRangeLow);
    return 0;
  }
  if (!centre || !game.map) {
    PrintLine("ERROR (DoAreaPowerCircle): Could not init iterator");
    return 0;
  }
  // The radius is the low byte of idRangeHigh, so at most 255 rings, though the cell limit usually
  // ends the loop sooner.
  const int radius = power.idRangeHigh & 0xFF;
  // A party together stands on the party's cell.
  const bool together = partySide && !PartySplit(game);
  const int cx = together ? game.playerX : centre->x, cy = together ? game.playerY : centre->y;
  // An effect1 of 1 to 5 draws a ring of that colour over the whole radius, with effect2 as its
  // sound, before any target is hit; other values draw nothing.
  if (power.effect1 >= 1 && power.effect1 <= 5) {
    FXDefinition fx;
    fx.mode = 1;
    fx.type = 5;
    fx.red = kRingColour[power.effect1 - 1][0];
    fx.green = kRingColour[power.effect1 - 1][1];
    fx.blue = kRingColour[power.effect1 - 1][2];
    fx.sound = power.effect2;
    FXCircleIterator(game, cx, cy, radius, true, &fx);
  }
  // asSleepEx starts as a copy of the applied power; only its kind changes.
  Area area{game, applied, applied, user, mods};
  area.asSleepEx.kind = PowerSleepEx;
  if ((power.flags & PowerFlag1) && user) {
    area.filter = true;
    area.userEnemy = !MemberOfBody(game, user) && IsPartyEnemy(game, *user);
  }
  // The centre is hit before the rings, with no line-of-sight check.
  const bool centreOk = partySide ? area.Member(centre) : area.Creature(*centre);
  if (!centreOk) {
    PrintLine("ERROR (DoAreaPowerCircle): Effect %d failed for pos %d %d", power.idRangeLow, cx, cy);
    return 0;
  }
  CTileSet* tiles = game.displays_.tiles;
  int cells = 0;
  for (int r = 1; r <= radius && cells < kMaxCircleCells; ++r)
    for (auto [ox, oy] : RingCells(r)) {
      if (cells++ >= kMaxCircleCells || !game.map) break;
      int x = cx + ox, y = cy + oy;
      if (!BringIntoMap(*game.map, &x, &y, true)) continue;
      // Line of sight from the centre is checked only from ring 2 outward, so ring 1 is always
      // reached; without a tile set the check is skipped.
      if (applied.checkLos && r >= 2 && tiles) {
        int line = LineClear;
        CheckMapLine(&line, *game.map, *tiles, cx, cy, x, y);
        if (line == LineBlocked) continue;
      }
      bool ok = true;
      // A creature on the cell takes precedence; otherwise the party member there, as found by
      // MemberOnCell, is the target.
      if (CreatureObject* n = CreatureAt(game, x, y)) ok = area.Creature(*n);
      else if (CreatureObject* m = MemberOnCell(game, x, y)) ok = area.Member(m);
      if (!ok) {
        PrintLine("ERROR (DoAreaPowerCircle): Effect %d failed for pos %d %d", power.idRangeLow, x, y);
        return 0;
      }
    }
  return 1;
}

// Removes one item from the member's inventory whose ID falls within the power's ranges. An empty
// inventory succeeds at once. With a positive difficulty, a reflex save may evade the theft, and a
// save error returns 0.
int DoPowerTheft(CGame& game, const PowerDef* power, CreatureObject* thief, PCRecord& target) {
  if (!power) {
    PrintLine("ERROR (DoPowerTheft): No power defined");
    return 0;
  }
  const PowerDef& p = *power;
  if (target.inventory.Size() == 0) return 1;
  if (p.idRanges.empty() && p.idRangeLow == 0) {
    PrintLine("ERROR (DoPowerTheft): No range defined");
    return 0;
  }
  if (p.saveDifficulty > 0) {
    Fighter f;
    f.obj = &target.body;
    f.def = &target.def;
    f.pc = true;
    const int s = PowerSave(game, p, SaveReflex, f, "Theft", p.saveDifficulty);
    if (s < 0) return 0;
    if (s == 1) {
      PrintLine("%s evaded!", PowerName(p));
      PlayBlip(game);
      return 1;
    }
  }
  // The IDs that may be stolen form segments tried in turn from a random
  // first ID; the first held item of a segment is found by search rather
  // than by stepping through every ID (ranges may cover millions of IDs).
  std::vector<IdRange> segments;
  if (p.idRanges.empty()) {
    const int first = p.idRangeLow, last = p.idRangeHigh;
    if (first > last) {
      PrintLine("ERROR (DoPowerTheft): Invalid range %d-%d", first, last);
      return 0;
    }
    // For a single range, start is random within low..high; the segments are start..high and then
    // low..start-1, so the search wraps. Example: range 10-20 with start 15 tries 15-20, then
    // 10-14.
    const int start = first == last ? first : RandomInt(first, last);
    segments.push_back({uint16_t(start), uint16_t(last)});
    if (start > first) segments.push_back({uint16_t(first), uint16_t(start - 1)});
  } else {
    long long n = 0;
    // Counts the IDs over all ranges; a range whose high is below its low counts as one ID.
    for (const IdRange& r : p.idRanges) n += std::max(r.low, r.high) - r.low + 1;
    if (n == 0) {
      PrintLine("ERROR (DoPowerTheft): List size 0");
      return 0;
    }
    // pick is a zero-based index into the ranges laid end to end, and the loop walks the ranges
    // until pick falls inside one. Example: ranges 1-3 and 10-11 with pick 4: the first range
    // takes 3, leaving 1, so start is 11.
    long long pick = RandomInt(1, int(std::min<long long>(n, INT32_MAX))) - 1;
    size_t i0 = 0;
    while (pick > std::max(p.idRanges[i0].low, p.idRanges[i0].high) - p.idRanges[i0].low) {
      pick -= std::max(p.idRanges[i0].low, p.idRanges[i0].high) - p.idRanges[i0].low + 1;
      ++i0;
    }
    const IdRange& r0 = p.idRanges[i0];
    const int start = r0.low + int(pick);
    if (start == 0) {
      PrintLine("ERROR (DoPowerTheft): Invalid ID 0");
      return 0;
    }
    // The picked range from start comes first, then the other ranges in order after it, wrapping
    // round, and last the part of the picked range below start.
    segments.push_back({uint16_t(start), std::max(r0.low, r0.high)});
    for (size_t k = 1; k < p.idRanges.size(); ++k) {
      const IdRange& r = p.idRanges[(i0 + k) % p.idRanges.size()];
      segments.push_back({r.low, std::max(r.low, r.high)});
    }
    if (start > r0.low) segments.push_back({r0.low, uint16_t(start - 1)});
  }
  std::vector<int> held;  // IDs of stacks holding something, ascending
  for (const InvEntry& e : target.inventory)
    if (e.quantity > 0) held.push_back(e.id);
  for (const IdRange& seg : segments) {
    // lower_bound finds the smallest held ID at or above the segment start; if that ID lies past
    // the segment end, the segment holds nothing. The first segment with a held item gives up one
    // unit, and the search stops there.
    auto it = std::lower_bound(held.begin(), held.end(), int(seg.low));
    if (it == held.end() || *it > seg.high) continue;
    InvEntry* stack = target.inventory.Find(*it);
    const ItemDef* def = ItemDefOf(game, stack->defId);
    const std::string item = def && def->name ? *def->name : std::string();
    if (!RemoveInvItem(game, target, stack, 1)) return 0;
    RefreshItemCounts(game, *it);
    // Verbosity 1 names only the thief and higher verbosity also names the item; with a thief and
    // verbosity 0 nothing is printed.
    if (thief && game.verbosity == 1) PrintLine("A %s stole something!", CreatureFighter(thief).Name());
    else if (thief && game.verbosity > 1) PrintLine("%s stole %s!", CreatureFighter(thief).Name(), item.c_str());
    else if (!thief) PrintLine("%s was stolen!", item.c_str());
    break;
  }
  // The effect plays even when no held item fell in any segment. It plays at the member's cell
  // when the party is split, and at the party's cell otherwise.
  PowerFX(game, p.effect1, p.effect2, PartySplit(game) ? target.body.x : game.playerX,
          PartySplit(game) ? target.body.y : game.playerY);
  return 1;
}
