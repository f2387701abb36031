// The item script commands: giving, taking and testing the active
// character's items, readying and wearing, picking up and opening
// containers.
#include "play/scripts/ItemCommands.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/items/CommandSupport.h"
#include "play/items/Container.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/items/ItemRefs.h"
#include "play/scripts/ItemScripts.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scripting/PriceRules.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"

namespace {
// A plain number (digits only); false for words.
bool IsNumber(const ScriptArg& a) {
  // Only ASCII digits count, so "-5", "+5" and "12a" are not numbers.
  if (a.text.empty()) return false;
  for (char c : a.text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Takes n of a definition from the active character: the stack's next item
// starts full and the sidebar shows the new count.
void TakeStack(CGame& game, PCRecord& member, InvEntry* stack, int32_t n) {
  // The charges reset follows the removal, and stack->defId is read from the same entry after
  // RemoveInvItem.
  RemoveInvItem(game, member, stack, n);
  if (const ItemDef* def = ItemDefOf(game, stack->defId)) stack->charges = def->charges;
  RefreshItemCounts(game, stack->defId);
}

// With -REFID, the item given is the refId of the definition found at ctx.targetValue. That
// reference may be an inventory stack or a map item, and defId becomes 0 when neither resolves.
// Any other option word in the item position fails.
bool GiveItemCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "GiveItem");
  const ScriptArg* item = args.Next();
  if (!item || !game.pc) return GameFail(engine);
  int defId = item->number;
  if (item->text == "-REFID") {
    const ResolvedItem target = ResolveItemRef(game, ctx.targetValue);
    const int targetDef = target.stack ? target.stack->defId : target.mapItem ? target.mapItem->defId : 0;
    const ItemDef* def = ItemDefOf(game, targetDef);
    defId = def ? def->refId : 0;
  } else if (IsOptionWord(*item)) {
    return Fail(engine, "GiveItem", "Invalid ID %s", item->c_str());
  }
  // The quantity defaults to 1. -QSA takes it from amountValue. A non-numeric word prints an error
  // but only zeroes q, so the options are still read and checked.
  int64_t q = 1;
  if (const ScriptArg* a = args.More() ? args.Next() : nullptr) {
    if (a->text == "-QSA") {
      q = ctx.amountValue;
    } else if (IsOptionWord(*a)) {
      // Nothing is given for a quantity that is not one.
      PrintLine("SCRIPT ERROR (GiveItem): Invalid quantity %s", a->c_str());
      q = 0;
    } else {
      q = a->number;
    }
  }
  bool show = false;
  while (args.More()) {
    const ScriptArg& o = *args.Next();
    // Options apply left to right, so order matters. For example, q=10 with the character holding
    // 3: "-TOTAL" gives 7, and "-TOTAL MODPRICE" converts 7 rather than 10. -TOTAL tops the stack
    // up to q instead of adding q.
    if (o.text == "MODPRICE") {
      q = SellQuantity(ctx, q);
    } else if (o.text == "-QMULT") {
      q = Clamp32(q * ctx.amountValue);
    } else if (o.text == "-TOTAL") {
      q -= std::max(0, game.pc->inventory.Quantity(defId));
    } else if (o.text == "-SHOW") {
      show = true;
    } else {
      return FailInvalidOption(engine, "GiveItem", o.c_str());
    }
  }
  // A quantity below 1 succeeds silently. This covers -TOTAL when the character already holds
  // enough.
  if (q < 1) return true;
  const int32_t n = Clamp32(q);
  PCRecord& pc = *game.pc;
  InvEntry* stack = GetInvItemObj(game, pc, defId);
  if (!stack) return Fail(engine, "GiveItem", "Could not get item object %d", defId);
  const ItemDef* def = ItemDefOf(game, defId);
  if (!GiveIntoStack(game, stack, n)) return Fail(engine, "GiveItem", "Could not create ground item %s", ItemName(def));
  // A redraw requested by the game during the give is passed on to the script context.
  if (game.redrawPending) ctx.needRedraw = true;
  if (show) PrintLine("You gain: %s: %d", ItemName(def), n);
  return true;
}

bool TakeItemCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "TakeItem");
  const ScriptArg* item = args.Next();
  if (!item || !game.pc) return GameFail(engine);
  // The arguments are positional: item, quantity (default 1), jump tag, then one mode word. Only
  // one mode is read.
  int64_t q = args.More() ? args.Next()->number : 1;
  const ScriptArg* tag = args.More() ? args.Next() : nullptr;
  int64_t taken = q;
  bool shortOffer = false;
  if (args.More()) {
    const ScriptArg& mode = *args.Next();
    if (mode.text == "OFFER") {
      const char* typed = InputLine(512);
      // OFFER reads the amount from the player. A blank or non-numeric entry becomes 0.
      taken = typed ? std::strtoll(typed, nullptr, 10) : 0;
      shortOffer = taken < q;
    } else if (mode.text == "MODPRICE") {
      taken = q = BuyQuantity(ctx, q);
    } else if (mode.text == "-QMULT") {
      taken = q = Clamp32(q * ctx.amountValue);
    } else {
      return FailInvalidOption(engine, "TakeItem", mode.c_str());
    }
  }
  PCRecord& pc = *game.pc;
  InvEntry* stack = pc.inventory.Find(item->number);
  // An offer of less than one takes nothing (a negative one would give).
  const bool took = taken >= 1 && stack && stack->quantity >= taken;
  if (took) TakeStack(game, pc, stack, Clamp32(taken));
  // Jumps when a positive amount could not be taken, or when the offer was short even though it
  // was taken. For example, q=5 with 10 held: typing 3 takes 3 and jumps; typing 0 takes nothing
  // and still jumps because 0<5.
  if ((!took && taken >= 1) || shortOffer) {
    if (tag && !JumpNumeric(engine, tag->number, "TakeItem")) return GameFail(engine);
  }
  return true;
}

// TakeItemEx: how many of the item are taken, set by the options in order.
struct TakeRun {
  ScriptContext& ctx;
  ScriptEngine& engine;
  // The stack is fixed before the options run, so -QMAX can read its quantity.
  const InvEntry* stack;
  // Each option below overwrites or transforms q in turn. For example, "-Q 4 -QMULTSA" with
  // amountValue 3 ends at 12.
  int64_t q = 1;
  int32_t tag = -1;
  bool show = false;
};

bool ReadQuantity(TakeRun& run, ArgCursor& args, const std::string&) {
  int32_t v = 0;
  if (!args.NextInt(&v, "-Q")) return GameFail(run.engine);
  run.q = v;
  return true;
}

bool TakeAtPrice(TakeRun& run, ArgCursor&, const std::string&) {
  run.q = BuyQuantity(run.ctx, run.q);
  return true;
}

// With no stack, q becomes 0, and nothing is taken and nothing is jumped to.
bool TakeAll(TakeRun& run, ArgCursor&, const std::string&) {
  run.q = run.stack ? run.stack->quantity : 0;
  return true;
}

bool TakeAmountValue(TakeRun& run, ArgCursor&, const std::string&) {
  run.q = run.ctx.amountValue;
  return true;
}

// Stores q as it stands at this option's position, clamped to 32 bits. A later -Q does not update
// amountValue.
bool StoreAmountValue(TakeRun& run, ArgCursor&, const std::string&) {
  run.ctx.amountValue = Clamp32(run.q);
  return true;
}

bool MultiplyByAmountValue(TakeRun& run, ArgCursor&, const std::string&) {
  run.q = Clamp32(run.q * run.ctx.amountValue);
  return true;
}

// -TAG and -SHOW use the generic field readers; the rest are the handlers above.
const OptionRow<TakeRun> takeOptions[] = {
    {"-Q", ReadQuantity},           {"-TAG", ReadsNumber<&TakeRun::tag>},
    {"-SHOW", SetsFlag<&TakeRun::show>}, {"-MODPRICE", TakeAtPrice},
    {"-QMAX", TakeAll},             {"-QSA", TakeAmountValue},
    {"-QSETSA", StoreAmountValue},  {"-QMULTSA", MultiplyByAmountValue},
};

bool TakeItemExCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "TakeItemEx");
  const ScriptArg* item = args.Next();
  if (!item || !game.pc) return GameFail(engine);
  PCRecord* member = game.pc.get();
  InvEntry* stack = nullptr;
  // TARGET takes both the owner and the stack from ctx.targetValue. Either may be null, and that
  // falls through to the jump branch.
  if (item->text == "TARGET") {
    const ResolvedItem target = ResolveItemRef(game, ctx.targetValue);
    member = target.member;
    stack = target.stack;
  } else {
    stack = member->inventory.Find(item->number);
  }
  TakeRun run{ctx, engine, stack};
  if (!ReadOptions(args, run, takeOptions)) return false;
  const int64_t q = run.q;
  // Takes only when the owner, the stack and enough quantity all exist.
  if (q >= 1 && member && stack && stack->quantity >= q) {
    const int defId = stack->defId;
    // defId is copied so the "You lose" line names the item after the stack changes.
    TakeStack(game, *member, stack, Clamp32(q));
    if (run.show) PrintLine("You lose: %s: %d", ItemName(ItemDefOf(game, defId)), Clamp32(q));
    return true;
  }
  // A q below 1 never jumps. A shortfall jumps only when -TAG was given.
  if (q >= 1 && run.tag >= 0 && !JumpNumeric(engine, run.tag, "TakeItemEx")) return GameFail(engine);
  return true;
}

bool CheckItemCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "CheckItem");
  if (!args.Need(3)) return GameFail(engine);
  const int defId = args.Next()->number;
  const int32_t q = args.Next()->number;
  const int32_t tag = args.Next()->number;
  // Without an active character, held is 0, so only a quantity of 0 or less can jump.
  const int32_t held = game.pc ? game.pc->inventory.Quantity(defId) : 0;
  if (held >= q && !JumpNumeric(engine, tag, "CheckItem")) return GameFail(engine);
  return true;
}

bool CCheckItemCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "CCheckItem");
  bool charges = false;
  int count = line.ArgCount();
  // A leading -CHARGES or -QUANTITY is not counted when deciding whether a condition word is
  // present. For example, "-CHARGES 12 5 40" leaves 3 arguments (item 12, value 5, tag 40), while
  // "12 GE 5 40" has 4, so GE is the condition.
  if (const ScriptArg* first = args.Peek(); first && (first->text == "-CHARGES" || first->text == "-QUANTITY")) {
    charges = first->text == "-CHARGES";
    args.Next();
    --count;
  }
  const bool hasCondition = count >= 4;
  if (!args.Need(hasCondition ? 4 : 3)) return GameFail(engine);
  const ScriptArg& item = *args.Next();
  const ScriptArg* condition = hasCondition ? args.Next() : nullptr;
  const ValueRange value = ParseRange(args.Next()->c_str());
  const int32_t tag = args.Next()->number;
  const InvEntry* stack = nullptr;
  // Item "0" means the stack referenced by ctx.targetValue. A digit string means the active
  // character's stack of that definition.
  if (item.text == "0") {
    stack = ResolveItemRef(game, ctx.targetValue).stack;
  } else if (IsNumber(item)) {
    stack = game.pc ? game.pc->inventory.Find(item.number) : nullptr;
  } else {
    return Fail(engine, "CCheckItem", "Invalid argument %s", item.c_str());
  }
  // Without a condition word, the test is greater-or-equal.
  Condition c = Condition::Ge;
  if (condition && !ParseCondition(condition->c_str(), &c)) {
    return Fail(engine, "CCheckItem", "Unknown condition: %s", condition->c_str());
  }
  // A missing stack counts as 0, as does a missing definition when charges are asked. So a
  // condition like "less than 1" can jump on an item not held.
  int64_t held = 0;
  if (stack) {
    const ItemDef* def = ItemDefOf(game, stack->defId);
    held = charges ? (def ? StackCharges(*stack, *def) : 0) : stack->quantity;
  }
  if (TestCondition(c, held, value) && !JumpNumeric(engine, tag, "CCheckItem")) return GameFail(engine);
  return true;
}

bool AccumOfferItemCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "AccumOfferItem");
  if (!args.Need(3) || !game.pc) return GameFail(engine);
  const int defId = args.Next()->number;
  const int flag = args.Next()->number;
  const int32_t tag = args.Next()->number;
  // The player types how many to give. Zero, blank text, too many, or an item not held all jump to
  // the tag instead.
  const char* typed = InputLine(512);
  const long long n = typed ? std::strtoll(typed, nullptr, 10) : 0;
  InvEntry* stack = game.pc->inventory.Find(defId);
  if (n < 1 || !stack || stack->quantity < n) {
    if (!JumpNumeric(engine, tag, "AccumOfferItem")) return GameFail(engine);
    return true;
  }
  int32_t stored = 0;
  // The stored value is read before anything is taken, so a failed read leaves the inventory
  // unchanged.
  if (!GetStoredValue(ctx, flag, &stored)) return Fail(engine, "AccumOfferItem", "Could not get flag");
  TakeStack(game, *game.pc, stack, int32_t(n));
  // The new total is clamped to 32 bits, e.g. a stored 2147483600 plus 100 stays at 2147483647.
  if (!SetStoredValue(ctx, flag, Clamp32(int64_t(stored) + n))) {
    return Fail(engine, "AccumOfferItem", "Could not set flag");
  }
  return true;
}

bool ReadyCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "Ready");
  const ScriptArg* a = args.Next();
  if (!a || !game.pc) return GameFail(engine);
  PCRecord& pc = *game.pc;
  int type = 0;
  const ItemDef* item = nullptr;
  // "NW" or "0" for weapon, "NS" and "NA" call DoReady with a null item, which per the help text
  // takes that slot off.
  if (a->text == "NW" || a->text == "0") {
    type = ReadyWeapon;
  } else if (a->text == "NS") {
    type = ReadyShield;
  } else if (a->text == "NA") {
    type = ReadyAmmo;
  } else {
    // An item not held, or one that is not a weapon, shield or ammunition, is ignored and the
    // command succeeds.
    item = pc.inventory.Quantity(a->number) >= 1 ? ItemDefOf(game, a->number) : nullptr;
    if (!item) return true;
    if ((item->flags & ItemWeapon) || item->subtype == ItemTypeWeapon) type = ReadyWeapon;
    else if (item->subtype == ItemTypeShield) type = ReadyShield;
    else if (item->subtype == ItemTypeAmmo) type = ReadyAmmo;
    else return true;
  }
  if (!DoReady(game, pc, type, item)) return Fail(engine, "Ready", "Failed");
  return true;
}

bool WearCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "Wear");
  const ScriptArg* a = args.Next();
  if (!a || !game.pc) return GameFail(engine);
  PCRecord& pc = *game.pc;
  const ItemDef* item = nullptr;
  // "0" passes a null item to DoWear. A non-armour item, or one not held, is ignored.
  if (a->text != "0") {
    item = pc.inventory.Quantity(a->number) >= 1 ? ItemDefOf(game, a->number) : nullptr;
    if (!item || !((item->flags & ItemArmour) || item->subtype == ItemTypeArmor)) return true;
  }
  if (!DoWear(game, pc, item)) return Fail(engine, "Wear", "Failed");
  return true;
}

bool GetCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "Get");
  int x = game.playerX, y = game.playerY;
  // -POS may repeat, and the last pair wins. Coordinates are checked against the map only after
  // every option is read.
  while (args.More()) {
    const ScriptArg& o = *args.Next();
    if (o.text != "-POS") return FailInvalidOption(engine, "Get", o.c_str());
    int32_t px = 0, py = 0;
    if (!args.NextInt(&px, "-POS") || !args.NextInt(&py, "-POS")) return GameFail(engine);
    x = px;
    y = py;
  }
  if (!game.map || !game.pc) return GameFail(engine);
  if (x < 0 || x >= game.map->Width()) {
    return Fail(engine, "Get", "Width out of range (%d, width %d)", x, game.map->Width());
  }
  if (y < 0 || y >= game.map->Height()) {
    return Fail(engine, "Get", "Height out of range (%d, height %d)", y, game.map->Height());
  }
  // An empty cell is not a failure. It only prints a debug line and sets StateInc.
  const QEntry* top = TopAt(game, x, y);
  if (!top) {
    DebugPrintLine("DBG (Get): Nothing to get");
    engine.resultState = StateInc;
    return true;
  }
  PCRecord& pc = *game.pc;
  const int kind = top->kind, id = top->id;
  // A vehicle is picked up as its definition's portable item. The vehicle object itself is moved
  // into a shared_ptr handed to the inventory entry.
  if (kind == KindVehicle) {
    VehicleObject* v = game.vehicles ? game.vehicles->Get(id) : nullptr;
    const ItemDef* itemDef = v && v->def ? ItemDefOf(game, v->def->portableItem) : nullptr;
    if (!itemDef) return Fail(engine, "Get", "Could not get vehicle object");
    const char* name = v->def->name ? v->def->name->c_str() : "";
    InvEntry* stack = GetInvItemObj(game, pc, itemDef->id);
    if (!stack) return Fail(engine, "Get", "Could not get inventory object for %s", name);
    // Over the carrying limit, the pickup is refused without error, with StateInc.
    if (OverMaxInvItem(game, pc, stack, 1) > 0) {
      engine.resultState = StateInc;
      return true;
    }
    auto carried = std::make_shared<VehicleObject>(std::move(*v));
    if (!ApplyIncInvItem(game, pc, stack, 1, 0, carried)) {
      *v = std::move(*carried);
      return Fail(engine, "Get", "Could not apply inventory object for %s", name);
    }
    if (!RemoveObject(game, KindVehicle, uint16_t(id), true)) {
      return Fail(engine, "Get", "Could not remove vehicle object from list for %s", name);
    }
    // -1 coordinates mark the carried vehicle as off the map.
    carried->x = carried->y = -1;
  } else if (kind == KindItem) {
    ItemObject* item = game.items ? game.items->Get(id) : nullptr;
    if (!item || !item->def) return Fail(engine, "Get", "Could not get item object");
    const char* name = ItemName(item->def);
    InvEntry* stack = GetInvItemObj(game, pc, item->defId);
    if (!stack) return Fail(engine, "Get", "Could not get inventory object for %s", name);
    // The whole map stack is taken with its charges, or none of it. An empty stack or one over the
    // limit sets StateInc.
    if (item->quantity < 1 || OverMaxInvItem(game, pc, stack, item->quantity) > 0) {
      engine.resultState = StateInc;
      return true;
    }
    std::shared_ptr<VehicleObject> vehicle;
    // A vehicle embedded in the map item travels with it in the same way as a picked-up vehicle,
    // and is restored on failure.
    if (item->vehicle) vehicle = std::make_shared<VehicleObject>(std::move(*item->vehicle));
    if (!ApplyIncInvItem(game, pc, stack, item->quantity, item->charges, vehicle)) {
      if (vehicle) *item->vehicle = std::move(*vehicle);
      return Fail(engine, "Get", "Could not apply inventory object for %s", name);
    }
    // The definition id is copied before RemoveObject so the count refresh does not read the
    // removed object.
    const int defId = item->defId;
    if (!RemoveObject(game, KindItem, uint16_t(id), true)) {
      return Fail(engine, "Get", "Could not remove item object from list for %s", name);
    }
    RefreshItemCounts(game, defId);
  } else {
    return Fail(engine, "Get", "Invalid type %d", kind);
  }
  // Both flags are set: one for the script context, one for the game.
  ctx.needRedraw = true;
  game.redrawPending = true;
  return true;
}

bool UseContainerCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "UseContainer");
  const ScriptArg* a = args.Next();
  if (!a) return GameFail(engine);
  // ContainerOptions starts from its defaults. -NOTAKE and -ALLOWDESTROY only change take and
  // destroy.
  ContainerOptions options;
  while (args.More()) {
    const ScriptArg& o = *args.Next();
    if (o.text == "-NOTAKE") options.take = false;
    else if (o.text == "-ALLOWDESTROY") options.destroy = true;
    else {
      return FailInvalidOption(engine, "UseContainer", o.c_str());
    }
  }
  // The argument is a map item object id, not an item definition id as in the other commands.
  ItemObject* item = game.items ? game.items->Get(a->number) : nullptr;
  if (!item || !item->def) return Fail(engine, "UseContainer", "Could not get item object %d", a->number);
  if (item->def->subtype != ItemTypeIContainer) {
    return Fail(engine, "UseContainer", "Item %d is not a container", a->number);
  }
  if (!UseItemContainer(game, item, options)) return GameFail(engine);
  return true;
}

// Help rows pairing each item command id with its handler, usage and description.
const GameCommandRow rows[] = {
    {cmd::GiveItem, GiveItemCmd, "<item>|-REFID <ref> [quantity] [options]",
     "gives the active character items"},
    {cmd::TakeItem, TakeItemCmd, "<item> [<quantity> [<tag> [mode]]]",
     "takes items from the active character (OFFER: as many as the player types)"},
    {cmd::TakeItemEx, TakeItemExCmd, "<item>|TARGET [options]", "takes items, with options"},
    {cmd::CheckItem, CheckItemCmd, "<item> <quantity> <tag>",
     "jumps when the active character holds at least that many"},
    {cmd::CCheckItem, CCheckItemCmd, "[-QUANTITY|-CHARGES] <item> [condition] <value> <tag>",
     "compares the quantity or charges of the character's item and jumps when it holds"},
    {cmd::AccumOfferItem, AccumOfferItemCmd, "<item> <flag> <tag>",
     "the player gives a typed number of the item, added to stored value <flag>; jumps when they cannot"},
    {cmd::Ready, ReadyCmd, "<item>|NW|NS|NA",
     "readies a weapon, shield or ammunition (NW, NS, NA take it off)"},
    {cmd::Wear, WearCmd, "<item>|0", "wears armour (0 takes it off)"},
    {cmd::Get, GetCmd, "[-POS x y]", "picks up the top object at the party's cell or the given cell"},
    {cmd::UseContainer, UseContainerCmd, "<item> [-NOTAKE] [-ALLOWDESTROY]", "opens a container of the map"},
};
}  // namespace

std::span<const GameCommandRow> ItemCommandRows() { return rows; }

// Saturates instead of wrapping, e.g. 3000000000 becomes 2147483647 and -3000000000 becomes
// -2147483648.
int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Treats the quantity as a price and scales it with the active price factor through SellingPrice.
// This is used by MODPRICE when giving.
int32_t SellQuantity(ScriptContext& ctx, int64_t q) {
  return SellingPrice(Clamp32(q), ActivePriceFactor(ctx, false, 0));
}

// Same as SellQuantity but through BuyingPrice. This is used when taking items at a price.
int32_t BuyQuantity(ScriptContext& ctx, int64_t q) {
  return BuyingPrice(Clamp32(q), ActivePriceFactor(ctx, false, 0));
}
