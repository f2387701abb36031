// The store, treasure and cargo script commands: Treasure, Buy, GiveCargo,
// SelectCargo, SellSelectedCargo and CheckVehicle.
#include "play/scripts/TradeCommands.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/StatusSidebar.h"
#include "play/items/Container.h"
#include "play/items/Inventory.h"
#include "play/scripts/ItemScripts.h"
#include "play/scripts/PlayCommands.h"
#include "play/trade/Store.h"
#include "play/trade/Treasure.h"
#include "play/vehicles/VehicleRules.h"
#include "play/zoom/ZoomVehicle.h"
#include "scenario/Keywords.h"
#include "scenario/ScanText.h"
#include "scripting/PriceRules.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptContext.h"
#include "text/Output.h"

namespace {
// Builds a reference keyed by the current map number and the vehicle's ID, so that ResolveVehicle
// can later tell whether it still belongs to the map the party is on.
ObjectRef VehicleRef(const CGame& game, const VehicleObject& v) {
  ObjectRef ref;
  ref.kind = ScriptObjectKind::Vehicle;
  ref.key1 = game.mapNumber;
  ref.key2 = v.id;
  return ref;
}

// Returns null unless the reference is of the vehicle kind, was made on the current map, the map
// has a vehicle set and the ID fits in 16 bits. A cargo pick made by SelectCargo on another map
// therefore resolves to no vehicle.
VehicleObject* ResolveVehicle(CGame& game, const ObjectRef& ref) {
  if (!ref.Is(ScriptObjectKind::Vehicle) || ref.key1 != game.mapNumber || !game.vehicles || ref.key2 > 0xFFFF)
    return nullptr;
  return game.vehicles->Get(int(ref.key2));
}

VehicleObject* VehicleHere(CGame& game) { return VehicleAt(game, game.playerX, game.playerY); }

// Fails when the table number is missing, when there is no party, or when ApplyTreasure reports
// failure.
bool TreasureCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "Treasure");
  int32_t table = 0;
  if (!args.NextInt(&table) || !game.pc) return GameFail(engine);
  if (!ApplyTreasure(game, table, nullptr, TreasurePlain)) return GameFail(engine);
  return true;
}

// The mode starts as StoreOwnChoice, and each option overwrites it, so the last one wins. For
// example, "-BUY -SELL" opens the store as StoreSellOnly. The merchant is the creature that
// ctx.creatureValue refers to.
bool BuyCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "Buy");
  int32_t store = 0;
  if (!args.NextInt(&store)) return GameFail(engine);
  int mode = StoreOwnChoice;
  while (const ScriptArg* o = args.More() ? args.Next() : nullptr) {
    if (o->text == "-BUY") mode = StoreBuyOnly;
    else if (o->text == "-SELL") mode = StoreSellOnly;
    else {
      return FailInvalidOption(engine, "Buy", o->c_str());
    }
  }
  // The store writes its own failure message.
  if (!DoStore(game, store, ReferencedCreature(game, ctx.creatureValue), mode)) return GameFail(engine);
  return true;
}

// GiveCargo reads an item, a quantity and a tag. A result of 0 from GiveCargo fails the script,
// and a result of 2 jumps to the tag. Having no vehicle at the party's position, or a quantity
// below 1, is treated like a result of 2. Any other result continues with the next line.
bool GiveCargoCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "GiveCargo");
  int32_t item = 0, quantity = 0, tag = 0;
  if (!args.NextInt(&item) || !args.NextInt(&quantity) || !args.NextInt(&tag)) return GameFail(engine);
  int64_t n = quantity;
  while (const ScriptArg* o = args.More() ? args.Next() : nullptr) {
    // The count is 64-bit, and every -QMULT multiplies it by amountValue again. For example,
    // quantity 5 with amountValue 3 gives 15, and giving -QMULT twice gives 45.
    if (o->text == "-QMULT") n *= ctx.amountValue;
    else {
      return FailInvalidOption(engine, "GiveCargo", o->c_str());
    }
  }
  VehicleObject* v = VehicleHere(game);
  // Clamp32 brings the 64-bit count back into the 32-bit range that GiveCargo takes.
  const int given = v && n >= 1 ? GiveCargo(game, v, item, Clamp32(n)) : 2;
  if (given == 0) return GameFail(engine);
  if (given == 2 && !JumpNumeric(engine, tag, "GiveCargo")) return GameFail(engine);
  return true;
}

// Reads item/tag pairs while at least two arguments remain, so a lone trailing argument is
// ignored. Having no vehicle, an empty cargo, unreadable input or an entry number that At does not
// resolve all end the command with no jump and no change to the context.
bool SelectCargoCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "SelectCargo");
  std::vector<std::pair<int32_t, int32_t>> pairs;
  if (!args.Need(2)) return GameFail(engine);
  while (args.Remaining() >= 2) {
    int32_t item = 0, tag = 0;
    args.NextInt(&item);
    args.NextInt(&tag);
    pairs.emplace_back(item, tag);
  }
  VehicleObject* v = VehicleHere(game);
  Container* cargo = v && v->cargo ? v->cargo.get() : nullptr;
  if (!cargo || cargo->entries.empty()) return true;
  CIContainer box(*cargo, game.scenario.defs.items.get());
  // This line is printed ahead of the cargo list; a choice that At does not resolve ends the
  // command with no jump.
  PrintLine("0: None");
  box.List(v->def ? v->def->cargo : 0, false);
  Print("Which? ");
  int n = 0;
  if (!InputInt(&n)) return true;
  const InvEntry* e = box.At(n);
  if (!e) return true;
  // Only the first pair whose item is 0 (any item) or equals the picked entry's defId jumps; the
  // later pairs are not looked at.
  for (const auto& [item, tag] : pairs) {
    if (item != 0 && item != e->defId) continue;
    // These three values are what SellSelectedCargo reads back: the entry's quantity, the vehicle
    // and the entry's number in the list.
    ctx.amountValue = e->quantity;
    ctx.targetValue = VehicleRef(game, *v);
    ctx.numberValue = n;
    if (!JumpNumeric(engine, tag, "SelectCargo")) return GameFail(engine);
    break;
  }
  return true;
}

// Sells from the entry that SelectCargo stored in the context. Every refusal by the player, and
// every quantity that is out of range, jumps to the tag through noSale.
bool SellSelectedCargoCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  const char* command = "SellSelectedCargo";
  ArgCursor args(line, command);
  int32_t price = 0, tag = 0;
  if (!args.NextInt(&price) || !args.NextInt(&tag)) return GameFail(engine);
  bool exact = false, hasModifier = false;
  int32_t modifier = 0;
  std::string prompt = "One of those is worth %d, so for %d that is %d.  Sell? ";
  while (const ScriptArg* o = args.More() ? args.Next() : nullptr) {
    if (o->text == "-EXACT") {
      exact = true;
    } else if (o->text == "-PMP") {
      if (!args.NextInt(&modifier, "-PMP")) return GameFail(engine);
      hasModifier = true;
    } else if (o->text == "-MPROMPT") {
      const ScriptArg* t = args.Next("-MPROMPT");
      if (!t) return GameFail(engine);
      prompt = DefArgumentText(engine, *t);
    } else {
      return FailInvalidOption(engine, "SellSelectedCargo", o->c_str());
    }
  }
  VehicleObject* v = ResolveVehicle(game, ctx.targetValue);
  // The selection counts as missing when no vehicle was stored or the entry number is below 1.
  // Both are set by SelectCargo and cleared after a sale.
  if (ctx.targetValue.Empty() || ctx.numberValue < 1) {
    return Fail(engine, "SellSelectedCargo", "SelectCargo has not been run");
  }
  // Jumps to the tag, or fails the script if the tag cannot be reached.
  auto noSale = [&]() { return JumpNumeric(engine, tag, command) ? true : GameFail(engine); };
  int64_t count = ctx.amountValue;
  // The player is only asked how many when the entry holds at least two. A typed value below 1, or
  // above the count held, goes to noSale.
  if (count >= 2) {
    Print("How many (you have %lld)? ", static_cast<long long>(count));
    int typed = 0;
    if (!InputInt(&typed) || typed < 1) return noSale();
    if (typed > count) {
      PrintLine("You don't have that many!");
      return noSale();
    }
    count = typed;
  }
  if (count < 1) return noSale();
  // With -EXACT the price is used as given. Otherwise SellingPrice applies the active price
  // factor, and -PMP supplies a modifier for that factor.
  const int64_t unit = exact ? price : SellingPrice(price, ActivePriceFactor(ctx, hasModifier, modifier));
  // The total is capped at INT32_MAX, so that it fits the 32-bit currency amount paid below. For
  // example, a unit of 300 and a count of 4 give 1200.
  const int64_t total = std::min<int64_t>(unit * count, INT32_MAX);
  // The prompt's three numbers are filled with unit, count and total, in that order. The default
  // prompt then reads "One of those is worth 300, so for 4 that is 1200."
  Print("%s", FillNumbers(prompt.c_str(), {unit, count, total}).c_str());
  if (!AskYesNo()) return noSale();
  // The vehicle was resolved before the prompt and can be null, for example after a map change.
  // The command then prints the error and continues with no jump.
  Container* cargo = v && v->cargo ? v->cargo.get() : nullptr;
  if (!cargo) {
    PrintLine("SCRIPT ERROR (SellSelectedCargo): Invalid container object");
    return true;
  }
  CIContainer box(*cargo, game.scenario.defs.items.get());
  // The entry is looked up again by its number, and its quantity is rechecked against the count
  // being sold.
  InvEntry* e = box.At(ctx.numberValue);
  // The entry must still hold what is sold: nothing is paid for goods that
  // are gone.
  if (!e || e->quantity < count) {
    PrintLine("SCRIPT ERROR (SellSelectedCargo): Could not decrement quantity of item %d", ctx.numberValue);
    return true;
  }
  // Selling the whole quantity removes the entry. Otherwise DecItem lowers its quantity by the
  // count.
  const bool whole = count == e->quantity;
  if (whole ? !box.Remove(ctx.numberValue, true) : !box.DecItem(ctx.numberValue, int32_t(count), true)) {
    PrintLine(whole ? "SCRIPT ERROR (SellSelectedCargo): Could not remove item %d"
                    : "SCRIPT ERROR (SellSelectedCargo): Could not decrement quantity of item %d",
              ctx.numberValue);
    return true;
  }
  // Payment is given only after the goods are gone. A failure here is only printed, and the
  // selection is still cleared.
  if (!EnsureCurrencyStack(game) || !GiveItemByGID(game, ItemTypeCurrency, int32_t(total)))
    PrintLine("SCRIPT ERROR (SellSelectedCargo): Could not give payment");
  // Clearing the selection makes a second sale without a new SelectCargo fail at the check above.
  ctx.targetValue = ObjectRef();
  ctx.numberValue = 0;
  return true;
}

// One test of CheckVehicle on the subject (none: no vehicle).
struct VehicleTest {
  // Set when the condition word starts with '!'; the result of the test is then inverted.
  bool negate = false;
  // The condition word without its '!', such as NONE, VTYPE, HASHP, DEFID or HP.
  std::string word;
  // The value argument that VTYPE, DEFID and HP take; it stays empty for NONE and HASHP.
  std::string value;
  const VehicleObject* subject = nullptr;  // as the words before it left it
};

// With no subject vehicle, every word except NONE is false, so "!NONE" holds exactly when there is
// a vehicle. VTYPE and HASHP test the vehicle's definition, and DEFID tests the vehicle itself.
bool RunVehicleTest(const VehicleTest& t) {
  const VehicleObject* v = t.subject;
  bool holds = false;
  const VehicleDef* def = v ? v->def : nullptr;
  if (t.word == "NONE") holds = v == nullptr;
  else if (t.word == "VTYPE") holds = def && def->type == DecimalToInt(t.value);
  else if (t.word == "HASHP") holds = def && def->maxHp > 0;
  else if (t.word == "DEFID") holds = v && v->defId == DecimalToInt(t.value);
  else if (t.word == "HP" && v) {
    int16_t amount = 0;
    char unit = 0;
    // HP takes either a plain number or a number followed by '%'. For "30", read is 1 and the
    // vehicle needs 30 hp. For "50%", read is 2 and the need is PercentOfMax of maxHp and 50. If
    // no number can be read, the test is false.
    const int read = std::sscanf(t.value.c_str(), "%hd%c", &amount, &unit);
    const int need = read == 2 && unit == '%' ? PercentOfMax(def ? def->maxHp : 0, amount) : amount;
    holds = read >= 1 && v->hp >= need;
  }
  return t.negate ? !holds : holds;
}

// The first argument picks the subject and the last argument is always the tag. All conditions are
// parsed before any is run, so a bad word fails the command without jumping. The command jumps
// once when any condition holds.
bool CheckVehicleCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "CheckVehicle");
  const ScriptArg* which = args.Next();
  if (!which || !args.Need(1)) return GameFail(engine);
  const VehicleObject* v = nullptr;
  if (which->text == "PC") v = game.pc ? game.pc->vehicle.get() : nullptr;
  else if (which->text == "CURRENT") v = ResolveVehicle(game, ctx.targetValue);
  else if (which->text == "CPOS") v = VehicleHere(game);
  else {
    return Fail(engine, "CheckVehicle", "Invalid vehicle: %s", which->c_str());
  }
  // The tag is read from the last argument directly, and the loop below stops while one argument
  // is left, so that argument is never parsed as a condition.
  const int32_t tag = line.args.back().number;
  std::vector<VehicleTest> tests;
  while (args.Remaining() > 1) {
    const ScriptArg* a = args.Next();
    if (a->text == "-INCZM") {
      // Without a vehicle, the one waiting while the party fights on foot.
      if (!v) v = ZoomMapVehicle(game);
      continue;
    }
    if (a->text == "-FORCEBOARD") {
      // The party boards the vehicle here when it cannot stand there by
      // itself; the tests after this word are of the vehicle boarded.
      const int boarded = ForceBoard(game);
      // A result of 0 fails the script. A result of 2 makes the party's vehicle the subject and
      // redraws the sidebar. Any other result keeps the current subject.
      if (!boarded) return GameFail(engine);
      if (boarded == 2) {
        v = game.pc->vehicle.get();
        DrawSidebar(game);
      }
      continue;
    }
    VehicleTest t;
    // Each test keeps the subject that was current when it was parsed. -INCZM and -FORCEBOARD
    // therefore change only the tests that come after them.
    t.subject = v;
    t.negate = !a->text.empty() && a->text[0] == '!';
    t.word = a->text.substr(t.negate ? 1 : 0);
    if (t.word == "VTYPE" || t.word == "HP" || t.word == "DEFID") {
      // Two arguments must remain, the value and the tag, or the tag would be taken as the value.
      if (args.Remaining() < 2) {
        PrintUnderrun("CheckVehicle", t.word.c_str());
        return GameFail(engine);
      }
      t.value = args.Next()->text;
    } else if (t.word != "NONE" && t.word != "HASHP") {
      return FailInvalidOption(engine, "CheckVehicle", a->c_str());
    }
    tests.push_back(std::move(t));
  }
  for (const VehicleTest& t : tests)
    if (RunVehicleTest(t)) {
      if (!JumpNumeric(engine, tag, "CheckVehicle")) return GameFail(engine);
      break;
    }
  return true;
}

// Each row links a command to its handler, together with its usage text and a description.
const GameCommandRow kRows[] = {
    {cmd::Treasure, TreasureCmd, "<table>", "the party receives a treasure table"},
    {cmd::Buy, BuyCmd, "<store> [-BUY|-SELL]", "opens a store with the script creature as merchant"},
    {cmd::GiveCargo, GiveCargoCmd, "<item> <quantity> <tag> [-QMULT]",
     "puts items into the cargo of the party's vehicle"},
    {cmd::SelectCargo, SelectCargoCmd, "<item> <tag> [<item> <tag> ...]",
     "the player picks an entry of the vehicle cargo"},
    {cmd::SellSelectedCargo, SellSelectedCargoCmd, "<price> <tag> [options]",
     "sells the cargo entry picked by SelectCargo"},
    {cmd::CheckVehicle, CheckVehicleCmd, "PC|CURRENT|CPOS <condition> ... <tag>",
     "jumps when any of the conditions on the vehicle holds"},
};
}  // namespace

std::span<const GameCommandRow> TradeCommandRows() { return kRows; }
