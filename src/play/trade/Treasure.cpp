// Treasure payouts and their messages.
#include "play/trade/Treasure.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/RandomInt.h"
#include "play/Combat.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/items/CommandSupport.h"
#include "play/items/Container.h"
#include "play/items/Inventory.h"
#include "play/trade/TreasureTables.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {
constexpr int kMaxDepth = 64;

bool IsWeapon(const ItemDef& d) {
  return d.subtype == ItemTypeWeapon || (d.subtype == 0 && (d.flags & ItemWeapon) && !(d.flags & ItemArmour));
}
bool IsArmour(const ItemDef& d) {
  return d.subtype == ItemTypeArmor || (d.subtype == 0 && (d.flags & ItemArmour) && !(d.flags & ItemWeapon));
}

std::string Lower(const char* s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Ends the open line of verbosity 1 before an error line.
void EndLineAtV1(const CGame& game) {
  if (game.verbosity == 1) PrintLine("%s", "");
}

// The message for n of an item gained; `extended` picks the wording of the
// extended tables.
void ReportGain(CGame& game, const ItemDef& def, int32_t n, int mode, bool extended, int64_t& gold) {
  const char* name = ItemName(&def);
  if (game.verbosity != 1) {
    if (extended && n < 2) PrintLine("You gain: %s", name);
    else PrintLine("You gain: %s: %d", name, n);
    return;
  }
  if (mode == TreasureKill) {
    if (def.subtype == ItemTypeCurrency) gold += n;
    else if (n > 0) Print("--%s+%.2d", name, n);
    return;
  }
  if (mode != TreasureChest) {
    PrintLine("You gain: %s", name);
    return;
  }
  if (def.subtype == ItemTypeCurrency) {
    if (extended) PrintLine("It contains %s! (%d)", Lower(name).c_str(), n);
    else PrintLine("It contains %s!", Lower(name).c_str());
  } else if (IsWeapon(def)) {
    if (extended) PrintLine("It contains a weapon (%s)", name);
    else PrintLine("It contains a weapon");
  } else if (IsArmour(def)) {
    if (extended) PrintLine("It contains armour (%s)", name);
    else PrintLine("It contains armour");
  } else if (extended) {
    PrintLine(n > 1 ? "It contains items (%s)" : "It contains an item (%s)", name);
  } else {
    PrintLine(n > 1 ? "It contains items" : "It contains an item");
  }
}

// Nothing to pay (table 0 without an own table).
int NothingToPay(const CGame& game, int mode) {
  if (mode == TreasureReport || mode == TreasureChest) {
    if (game.verbosity == 1) PrintLine("%s", "");
    else PrintLine("You gain: Nothing!");
  }
  return 1;
}

void Closing(const CGame& game, int mode, int64_t gold, bool nothing) {
  if (game.verbosity == 1) {
    if (mode == TreasureKill) Print("--GOLD+%.2lld", static_cast<long long>(gold));
  } else if ((mode == TreasureReport || mode == TreasureChest) && nothing) {
    PrintLine("You gain: Nothing!");
  }
}

int ApplySimple(CGame& game, int tableId, int mode) {
  if (tableId == 0) return NothingToPay(game, mode);
  if (!game.trade.treasure) {
    EndLineAtV1(game);
    PrintLine("ERROR (ApplyTreasure): Missing treasure definitions");
    return 0;
  }
  const TreasureTable* table = game.trade.treasure->Find(tableId);
  if (!table) {
    PrintLine("ERROR (ApplyTreasure): Missing treasure table %d", tableId);
    return 0;
  }
  int result = 1;
  bool nothing = true;
  int64_t gold = 0;
  PCRecord& pc = *game.pc;
  for (const TreasureEntry& e : table->entries) {
    int32_t n = RandomInt(1, 100) > e.chance ? 0 : DiceRoll(e.dice, e.sides, e.bonus);
    if (n <= 0) continue;
    InvEntry* stack = GetInvItemObj(game, pc, e.item);
    const ItemDef* def = ItemDefOf(game, e.item);
    if (!stack || !def) {
      EndLineAtV1(game);
      PrintLine("ERROR (ApplyTreasure): Could not get item %d", e.item);
      result = 0;
      continue;
    }
    const int32_t over = OverMaxInvItem(game, pc, stack, n);
    if (over >= 1) {
      if (!CreateApplyItem(game, uint16_t(e.item), game.playerX, game.playerY, over)) {
        EndLineAtV1(game);
        PrintLine("ERROR (ApplyTreasure): Could not create ground item %s", ItemName(def));
        result = 0;
      }
      nothing = false;
      n -= over;
      if (n < 1) continue;
    }
    stack = GetInvItemObj(game, pc, e.item);
    if (stack && ApplyIncInvItem(game, pc, stack, n, 0)) {
      nothing = false;
      ReportGain(game, *def, n, mode, false, gold);
      RefreshItemCounts(game, e.item);
    }
  }
  Closing(game, mode, gold, nothing);
  return result;
}

// What does not fit goes to the vehicle's cargo, else to the ground.
bool PlaceOverflowItem(CGame& game, int defId, int32_t n) {
  VehicleObject* v = game.pc ? game.pc->vehicle.get() : nullptr;
  if (v && v->def && v->def->cargo > 0 && GiveCargo(game, v, defId, n) == 1) return true;
  return CreateApplyItem(game, uint16_t(defId), game.playerX, game.playerY, n) != 0;
}
}  // namespace

namespace {
// The extended table to pay: its own, or the numbered one; none after its
// error line.
const TreasureExTable* FindExTable(CGame& game, int tableId, const TreasureExTable* own) {
  if (tableId == 0 && !own) {
    PrintLine("ERROR (ApplyTreasureTableEx): Invalid table");
    return nullptr;
  }
  const TreasureExTable* table = own ? own : game.trade.treasureEx ? game.trade.treasureEx->Find(tableId) : nullptr;
  if (!table) {
    EndLineAtV1(game);
    PrintLine("ERROR (ApplyTreasureTableEx): Missing treasure table %d", tableId);
  }
  return table;
}

// The entries paid: one by weight from a SELECT table, else each that
// passes its chance. False after its error line when a SELECT table has no
// entry for the roll.
bool PickEntries(const TreasureExTable& table, int tableId, std::vector<const TreasureExEntry*>& picked) {
  if (!table.Select()) {
    for (const TreasureExEntry& e : table.entries)
      if (e.chance == 0 || RandomInt(1, 100) <= e.chance) picked.push_back(&e);
    return true;
  }
  const int roll = table.total >= 1 ? RandomInt(1, table.total) : 1;
  for (const TreasureExEntry& e : table.entries)
    if (e.chance >= roll) {
      picked.push_back(&e);
      return true;
    }
  PrintLine("ERROR (ApplyTreasureTableEx): Could not get entry for SELECT table %d", tableId);
  return false;
}

// How many of n items of `id` do not fit the box (or the character's
// stack); false after its error line when the item cannot be had.
bool Shortfall(CGame& game, int id, const ItemDef* def, int32_t n, const TreasureBox* box, int32_t& over) {
  if (box) {
    if (!def) {
      EndLineAtV1(game);
      PrintLine("ERROR (ApplyTreasureTableEx): Could not create item %d", id);
      return false;
    }
    over = CIContainer(*box->box, game.scenario.defs.items.get()).RoomShortfall(*def, n, box->capacity);
    return true;
  }
  InvEntry* stack = def ? GetInvItemObj(game, *game.pc, id) : nullptr;
  if (!stack) {
    EndLineAtV1(game);
    PrintLine("ERROR (ApplyTreasureTableEx): Could not get item %d", id);
    return false;
  }
  over = OverMaxInvItem(game, *game.pc, stack, n);
  return true;
}

// n items of `id` into the box or the character's stack.
bool AddItems(CGame& game, int id, int32_t n, const TreasureBox* box) {
  if (box) return CreateContainerItem(game, box->box, box->capacity, id, n) != 0;
  InvEntry* stack = GetInvItemObj(game, *game.pc, id);  // placing the overflow may have moved it
  return stack && ApplyIncInvItem(game, *game.pc, stack, n, 0);
}

// One item entry: what does not fit goes to the cargo or the ground, the
// rest to the box or the character. False when the payout fails.
bool PayItem(CGame& game, const TreasureExEntry& e, int32_t n, int mode, int64_t& gold, bool& nothing,
             const TreasureBox* box) {
  const ItemDef* def = ItemDefOf(game, e.id);
  int32_t over = 0;
  if (!Shortfall(game, e.id, def, n, box, over)) return false;
  if (over > 0) {
    if (!PlaceOverflowItem(game, e.id, over)) {
      EndLineAtV1(game);
      PrintLine("ERROR (ApplyTreasureTableEx): Could not place overflow item %s", ItemName(def));
      return false;
    }
    nothing = false;
    n -= over;
    if (n < 1) return true;
  }
  if (AddItems(game, e.id, n, box)) {
    nothing = false;
    ReportGain(game, *def, n, mode, true, gold);
    if (!box) RefreshItemCounts(game, e.id);
  }
  return true;
}
}  // namespace

int ApplyTreasureTableEx(CGame& game, int depth, int tableId, const TreasureExTable* own, int mode, int64_t& gold,
                         bool& nothing, const TreasureBox* box) {
  if (depth >= kMaxDepth) {
    EndLineAtV1(game);
    PrintLine("ERROR (ApplyTreasureTableEx): Too many recursive calls");
    return 0;
  }
  const TreasureExTable* table = FindExTable(game, tableId, own);
  std::vector<const TreasureExEntry*> picked;
  if (!table || !PickEntries(*table, tableId, picked)) return 0;
  for (const TreasureExEntry* e : picked) {
    const int32_t n = TreasureExCount(*e);
    if (n <= 0) continue;
    if (e->kind == TreasureExSub) {
      // A sub-table is paid n times.
      for (int32_t i = 0; i < n; ++i)
        if (!ApplyTreasureTableEx(game, depth + 1, e->id, nullptr, mode, gold, nothing, box)) return 0;
    } else if (e->id != 0 && !PayItem(game, *e, n, mode, gold, nothing, box)) {
      return 0;
    }
  }
  return 1;
}

int ApplyTreasure(CGame& game, int tableId, const TreasureExTable* own, int mode, const TreasureBox* box) {
  if (!game.pc) return 0;
  if (!game.trade.treasureEx) return ApplySimple(game, tableId, mode);
  if (tableId == 0 && !own) return NothingToPay(game, mode);
  int64_t gold = 0;
  bool nothing = true;
  if (!ApplyTreasureTableEx(game, 0, tableId, own, mode, gold, nothing, box)) return 0;
  if (game.verbosity == 1 && mode == TreasureChest && nothing) {
    Print("It is empty! ");
    return 1;
  }
  Closing(game, mode, gold, nothing);
  return 1;
}
