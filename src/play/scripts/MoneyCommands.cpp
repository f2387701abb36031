// Money and amounts in scripts: Pay (with a creature's credit),
// SelectAmount, and the stored values kept in four flags.
#include "play/scripts/MoneyCommands.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "play/Game.h"
#include "play/items/Inventory.h"
#include "play/scripts/ItemScripts.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scripting/PriceRules.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"

// Reads the four flags flag..flag+3 as one 32-bit value, starting at flag+3 and shifting each byte
// in, so flag holds the lowest byte and flag+3 the highest. For example, flags 10..13 holding
// 0x34, 0x12, 0, 0 give 0x1234 = 4660. A top byte of 0x80 or more makes the result negative. It
// returns false, with *out left untouched, when flag is below 1 or any of the four flags cannot be
// read.
bool GetStoredValue(ScriptContext& ctx, int flag, int32_t* out) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) {
    uint8_t b = 0;
    if (flag < 1 || !ctx.World().GetFlag(flag + i, &b)) return false;
    v = (v << 8) | b;
  }
  *out = int32_t(v);
  return true;
}

// Writes the value in the same byte order GetStoredValue reads it: flag gets the lowest byte and
// flag+3 the highest. For example, -1 puts 0xFF in all four flags.
bool SetStoredValue(ScriptContext& ctx, int flag, int32_t value) {
  uint8_t probe = 0;
  // All four flags must exist before any changes.
  for (int i = 0; i < 4; ++i)
    if (flag < 1 || !ctx.World().GetFlag(flag + i, &probe)) return false;
  const uint32_t v = uint32_t(value);
  for (int i = 0; i < 4; ++i)
    if (!ctx.World().SetFlag(flag + i, uint8_t(v >> (8 * i)))) return false;
  return true;
}

// Replaces each "%d" with the next value in order and each "%%" with one '%', and copies every
// other character. A "%d" with no value left becomes empty, and extra values are ignored. For
// example, "paid %d of %d" with {3, 10} gives "paid 3 of 10". A lone '%' before the terminator is
// copied as it is, because p[1] is then the terminating zero.
std::string FillNumbers(const char* text, std::initializer_list<long long> values) {
  std::string out;
  auto next = values.begin();
  for (const char* p = text; *p; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      out += next != values.end() ? std::to_string(*next++) : "";
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

CreatureObject* ReferencedCreature(CGame& game, const ObjectRef& ref) {
  // Null unless the reference is a creature on the current map, the creature list exists and key2
  // fits in 16 bits. Only then is key2 used as the list index.
  if (!ref.Is(ScriptObjectKind::Creature) || ref.key1 != game.mapNumber || !game.creatures || ref.key2 > 0xFFFF)
    return nullptr;
  return game.creatures->Get(int(ref.key2));
}

namespace {
// The default messages of Pay. A null pointer suppresses that message. The numbers each one
// receives are the ones PayCmd passes to FillNumbers.
struct PayTexts {
  const char* credit = "You have already paid %d of %d.";
  const char* low = "You don't have that much (costs %d, you have %d).";
  const char* partial = "Pay %d now? ";
};

// Pay: how the price is figured and which messages are shown.
struct PayRun {
  ScriptEngine& engine;
  PayTexts texts = {};
  // exact skips BuyingPrice, qmult multiplies the price by the script's amount, and checkOnly
  // stops after the affordability test without taking anything. hasModifier tells
  // ActivePriceFactor whether modifier was given.
  bool exact = false, qmult = false, checkOnly = false, hasModifier = false;
  int32_t modifier = 0;
};

bool BasicMessages(PayRun& run, ArgCursor&, const std::string&) {
  // -BASIC clears all three messages. Pay then prints nothing of its own unless a -M option sets a
  // message again.
  run.texts.credit = run.texts.low = run.texts.partial = nullptr;
  return true;
}

bool PriceModifier(PayRun& run, ArgCursor& args, const std::string&) {
  int32_t p = 0;
  if (!args.NextInt(&p, "-PMP")) return GameFail(run.engine);
  run.hasModifier = true;
  // Only the low byte of the -PMP value is kept. For example, 300 becomes 44 and -1 becomes 255.
  run.modifier = p & 0xFF;
  return true;
}

// -MCREDIT, -MLOW, -MPARTIAL text: a message of its own ("$<id>" for the
// first argument of a Def line), or NONE for none.
bool SetMessage(PayRun& run, ArgCursor& args, const std::string& word) {
  const ScriptArg* t = args.Next(word.c_str());
  if (!t) return GameFail(run.engine);
  // Any word other than -MCREDIT and -MLOW lands in the partial slot. Only the three -M rows of
  // payOptions call this handler.
  const char** slot = word == "-MCREDIT" ? &run.texts.credit : word == "-MLOW" ? &run.texts.low : &run.texts.partial;
  *slot = t->text == "NONE" ? nullptr : DefArgumentText(run.engine, *t);
  return true;
}

// Each option word maps to the handler that fills PayRun. -MCREDIT, -MLOW and -MPARTIAL share
// SetMessage, which tells them apart by the word.
const OptionRow<PayRun> payOptions[] = {
    {"-BASIC", BasicMessages},   {"-EXACT", SetsFlag<&PayRun::exact>}, {"-QMULT", SetsFlag<&PayRun::qmult>},
    {"-PMP", PriceModifier},     {"-MCREDIT", SetMessage},             {"-MLOW", SetMessage},
    {"-MPARTIAL", SetMessage},   {"-CHECKONLY", SetsFlag<&PayRun::checkOnly>},
};

bool PayCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(ctx);
  ArgCursor args(line, "Pay");
  int32_t cost32 = 0;
  if (!args.NextInt(&cost32) || !game.pc) return GameFail(engine);
  const ScriptArg* tag = nullptr;
  // The optional tag is the argument after the cost unless that argument looks like an option: a
  // '-' followed by a character at or above 'A'. So "-EXACT" starts the options, while "-5" or a
  // bare "-" is taken as the tag.
  if (const ScriptArg* t = args.Peek(); t && !(t->text.size() > 1 && t->text[0] == '-' && t->text[1] >= 'A')) {
    tag = t;
    args.Next();
  }
  PayRun run{engine};
  // A failing option handler has already reported the failure, so the result is passed on as it
  // is.
  if (!ReadOptions(args, run, payOptions)) return false;
  const PayTexts& texts = run.texts;
  const bool exact = run.exact, qmult = run.qmult, checkOnly = run.checkOnly;
  PCRecord& pc = *game.pc;
  InvEntry* gold = FirstOfKind(game, pc, ItemTypeCurrency);
  // Only the first currency entry in the active character's inventory counts. A negative quantity
  // counts as 0.
  const int64_t held = gold && gold->quantity > 0 ? gold->quantity : 0;
  CreatureObject* creature = ReferencedCreature(game, ctx.creatureValue);
  // Credit is the amount already paid to the creature in CreatureValue. Values below 1 count as
  // none.
  int64_t credit = creature && creature->credit >= 1 ? creature->credit : 0;
  int64_t cost = cost32;
  if (!exact) cost = BuyingPrice(cost32, ActivePriceFactor(ctx, run.hasModifier, run.modifier));
  // The price is multiplied by the amount from SelectAmount and passed through Clamp32. For
  // example, a price of 12 with an amount of 5 gives 60.
  if (qmult) cost = Clamp32(cost * ctx.amountValue);
  // The credit message appears whenever there is credit, including when the party can afford the
  // rest.
  if (texts.credit && credit != 0) PrintLine("%s", FillNumbers(texts.credit, {credit, cost}).c_str());
  // This is the shortfall branch. For example, with 30 gold, 10 credit and a cost of 50, the low
  // message reads cost 50, have 40.
  if (held + credit < cost) {
    if (texts.low) PrintLine("%s", FillNumbers(texts.low, {cost, held + credit}).c_str());
    // A partial payment is offered only when a creature holds the credit and the character has at
    // least 1 gold. Accepting moves gold into that creature's credit instead of paying the price.
    if (texts.partial && creature && held >= 1) {
      Print("%s", FillNumbers(texts.partial, {held}).c_str());
      if (AskYesNo()) {
        // The credit is a 16-bit value: only what it can hold is paid.
        const int64_t paid = std::min<int64_t>(held, INT16_MAX - std::max<int64_t>(credit, 0));
        if (paid > 0) {
          creature->credit = int16_t(std::max<int64_t>(credit, 0) + paid);
          RemoveInvItem(game, pc, gold, int32_t(paid));
          RefreshItemCounts(game, gold->defId);
        }
      }
    }
    // After any shortfall, with or without a partial payment, the script jumps to the tag. Without
    // a tag it goes on with the next line.
    if (tag && !JumpText(engine, *tag, "Pay")) return GameFail(engine);
    return true;
  }
  // -CHECKONLY has passed the affordability test here, so it returns without deducting anything.
  if (checkOnly) return true;
  // When the credit covers the whole price, only the credit shrinks. For example, credit 40 and
  // cost 25 leave 15.
  if (credit >= cost) {
    if (creature) creature->credit = int16_t(credit - cost);
    return true;
  }
  // Otherwise the credit is used up first and the rest comes from gold. For example, credit 10 and
  // cost 50 zero the credit and remove 40 gold.
  cost -= credit;
  if (creature && credit > 0) creature->credit = 0;
  if (cost > 0 && gold) {
    RemoveInvItem(game, pc, gold, int32_t(cost));
    RefreshItemCounts(game, gold->defId);
  }
  return true;
}

// The amount stored here is the multiplier that Pay -QMULT uses. Input that cannot be read as a
// number, or a number below 1, leaves amountValue as it was and jumps to the tag.
bool SelectAmountCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "SelectAmount");
  int32_t tag = 0;
  if (!args.NextInt(&tag)) return GameFail(engine);
  // The optional prompt is printed as it stands, on the same line as the input.
  if (args.More()) Print("%s", args.Next()->c_str());
  int n = 0;
  if (InputInt(&n) && n >= 1) {
    ctx.amountValue = n;
    return true;
  }
  if (!JumpNumeric(engine, tag, "SelectAmount")) return GameFail(engine);
  return true;
}

// Takes four arguments: a stored-value flag, a condition word, a value range and a jump tag. The
// range is parsed before the condition is checked. An unknown condition or an unreadable flag
// fails the command, and the jump happens only when the condition holds.
bool CheckStoredValueCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "CheckStoredValue");
  if (!args.Need(4)) return GameFail(engine);
  const int flag = args.Next()->number;
  const ScriptArg& condition = *args.Next();
  const ValueRange value = ParseRange(args.Next()->c_str());
  const int32_t tag = args.Next()->number;
  Condition c;
  if (!ParseCondition(condition.c_str(), &c)) {
    return Fail(engine, "CheckStoredValue", "Unknown condition: %s", condition.c_str());
  }
  int32_t stored = 0;
  if (!GetStoredValue(ctx, flag, &stored)) return Fail(engine, "CheckStoredValue", "Could not get flag");
  if (TestCondition(c, stored, value) && !JumpNumeric(engine, tag, "CheckStoredValue")) return GameFail(engine);
  return true;
}

// Takes a flag and an amount, which may be negative. The sum is formed in 64 bits and passed
// through Clamp32 before SetStoredValue writes it back.
bool AdjustStoredValueCmd(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "AdjustStoredValue");
  if (!args.Need(2)) return GameFail(engine);
  const int flag = args.Next()->number;
  const int32_t amount = args.Next()->number;
  int32_t stored = 0;
  if (!GetStoredValue(ctx, flag, &stored)) return Fail(engine, "AdjustStoredValue", "Could not get flag");
  if (!SetStoredValue(ctx, flag, Clamp32(int64_t(stored) + amount))) {
    return Fail(engine, "AdjustStoredValue", "Could not set flag");
  }
  return true;
}

// Each row pairs a command with its handler and the usage and description texts. InventorySelect's
// handler comes from the item scripts.
const GameCommandRow rows[] = {
    {cmd::Pay, PayCmd, "<cost> [<tag> [options]]", "the party pays gold; jumps when it cannot"},
    {cmd::SelectAmount, SelectAmountCmd, "<tag> [prompt]",
     "the player types an amount; jumps when it is not a number of 1 or more"},
    {cmd::CheckStoredValue, CheckStoredValueCmd, "<flag> <condition> <value> <tag>",
     "jumps when a stored value meets the condition"},
    {cmd::AdjustStoredValue, AdjustStoredValueCmd, "<flag> <amount>", "adds the amount to a stored value"},
    {cmd::InventorySelect, InventorySelectCommand, "<options>",
     "a menu of inventory items for the player to choose from"},
};
}  // namespace

// The span covers the whole table, so any row added to rows is returned without other changes.
std::span<const GameCommandRow> MoneyCommandRows() { return rows; }
