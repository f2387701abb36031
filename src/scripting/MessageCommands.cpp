// CMessage (CM) and PMessage: lines built from pieces with Print.
#include "scripting/MessageCommands.h"

#include <climits>
#include <string>

#include "scripting/PriceRules.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"

namespace {

// "%hu%c%hu": spell, a separator, a multiplier.
bool ParseSpellCost(const char* text, int* spell, char* separator, int* mult) {
  // Accepts a spell number, optionally followed by one separator character and a multiplier. Each
  // number keeps its low 16 bits as digits are read, and a missing multiplier counts as 1. For
  // example, "12*3" gives 12, '*', 3, "12x" gives 12, 'x', 1, and "7" gives 7, no separator, 1.
  // Only a first character that is not a digit fails; any text after the multiplier is ignored.
  const char* p = text;
  if (*p < '0' || *p > '9') return false;
  uint32_t v = 0;
  // Masking at each step keeps v below 65536, so a long run of digits cannot overflow the 32-bit
  // sum.
  for (; *p >= '0' && *p <= '9'; ++p) v = (v * 10 + static_cast<uint32_t>(*p - '0')) & 0xFFFF;
  *spell = static_cast<int>(v);
  *separator = 0;
  *mult = 1;
  if (*p == '\0') return true;
  *separator = *p++;
  if (*p < '0' || *p > '9') return true;
  v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) v = (v * 10 + static_cast<uint32_t>(*p - '0')) & 0xFFFF;
  *mult = static_cast<int>(v);
  return true;
}

// CMessage: texts and option words that print values, one after another.
struct MessageRun {
  ScriptContext& game;
  ScriptEngine& engine;
  // Fetched once from game.World() when CMessageCommand builds the run.
  ScriptWorld& world;
};

// A word that is no option of CMessage is printed as it stands.
bool PrintWord(MessageRun&, ArgCursor&, const std::string& word) {
  Print("%s", word.c_str());
  return true;
}

bool PrintNewLineStep(MessageRun&, ArgCursor&, const std::string&) {
  PrintNewLine();
  return true;
}

bool PrintCharName(MessageRun& run, ArgCursor&, const std::string&) {
  Print("%s", run.world.ActiveCharName().c_str());
  return true;
}

bool PrintCurrency(MessageRun& run, ArgCursor&, const std::string&) {
  Print("%d", run.world.CurrencyCount());
  return true;
}

// -PRICE and -SELLPRICE: a cost at the active character's price factor.
bool PrintPrice(MessageRun& run, ArgCursor& args, const std::string& word) {
  const bool sell = word == "-SELLPRICE";
  int32_t cost = 0;
  if (!args.NextInt(&cost, word.c_str())) return GameFail(run.engine);
  if (cost < 1) return Fail(run.engine, ("CMessage " + word).c_str(), "Invalid cost %d", cost);
  // CMessage prices never use a price modifier; the cost must be at least 1.
  const float f = ActivePriceFactor(run.game, false, 0);
  Print("%d", sell ? SellingPrice(cost, f) : BuyingPrice(cost, f));
  return true;
}

bool PrintCredit(MessageRun& run, ArgCursor&, const std::string&) {
  int credit = 0;
  // A failed lookup prints 0.
  if (!run.world.ObjectCredit(run.game.creatureValue, &credit)) credit = 0;
  Print("%d", credit);
  return true;
}

bool PrintCreatureName(MessageRun& run, ArgCursor&, const std::string&) {
  std::string name;
  // The name is printed only when the lookup succeeds; otherwise this piece prints nothing.
  if (run.world.ObjectName(run.game.creatureValue, &name)) Print("%s", name.c_str());
  return true;
}

bool PrintFacing(MessageRun& run, ArgCursor&, const std::string&) {
  static const char* const names[] = {"NORTH", "EAST", "SOUTH", "WEST"};
  const int facing = run.world.PartyFacing();
  // Facings 0 to 3 print NORTH, EAST, SOUTH and WEST; any other value prints nothing.
  if (facing >= 0 && facing < 4) Print("%s", names[facing]);
  return true;
}

bool PrintDefValue(MessageRun& run, ArgCursor& args, const std::string&) {
  int32_t id = 0;
  if (!args.NextInt(&id, "-DEF")) return GameFail(run.engine);
  const ScriptArg* value = run.engine.GetDefValue(static_cast<uint16_t>(id), 0);
  if (!value) return Fail(run.engine, "CMessage -DEF", "Invalid DEF tag %d", static_cast<uint16_t>(id));
  Print("%s", value->c_str());
  return true;
}

bool PrintDefArgs(MessageRun& run, ArgCursor& args, const std::string&) {
  int32_t id = 0;
  if (!args.NextInt(&id, "-DEFARGS")) return GameFail(run.engine);
  const ScriptLine* def = run.engine.FindLine(static_cast<uint16_t>(id));
  if (!def) return Fail(run.engine, "CMessage -DEFARGS", "Invalid DEF tag %d", static_cast<uint16_t>(id));
  // The arguments are separated by single spaces, with no space before the first.
  for (int i = 0; i < def->ArgCount(); ++i) Print(i ? " %s" : "%s", def->Arg(i));
  return true;
}

bool PrintSpellName(MessageRun& run, ArgCursor& args, const std::string&) {
  int32_t spell = 0;
  if (!args.NextInt(&spell, "-SPNAME")) return GameFail(run.engine);
  std::string name;
  if (!run.world.SpellName(spell, &name)) return Fail(run.engine, "CMessage -SPELLNAME", "Invalid spell %d", spell);
  Print("%s", name.c_str());
  return true;
}

bool PrintSpellCost(MessageRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* v = args.Next("-SPCOST");
  if (!v) return GameFail(run.engine);
  int spell = 0, mult = 1, cost = 0;
  char separator = 0;
  if (!ParseSpellCost(v->c_str(), &spell, &separator, &mult) || !run.world.SpellCost(spell, &cost))
    return Fail(run.engine, "CMessage -SPCOST", "Invalid spell %s", v->c_str());
  // Only '*' multiplies; any other separator prints the plain cost. The product is taken in 64
  // bits because the multiplier can reach 65535. For example, a cost of 40 with "5*3" prints 120.
  const int64_t total = separator == '*' ? static_cast<int64_t>(cost) * mult : cost;
  Print("%lld", static_cast<long long>(total));
  return true;
}

bool PrintItemCount(MessageRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* v = args.Next("-ICOUNT");
  if (!v) return GameFail(run.engine);
  // The word TARGET counts the item that targetValue refers to; any other argument counts the item
  // with that number.
  Print("%d", v->text == "TARGET" ? run.world.ItemRefCount(run.game.targetValue) : run.world.ItemCount(v->number));
  return true;
}

// -SHM NEUSE prints "No effect"; any other word ends the message there.
bool PrintNoEffect(MessageRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* v = args.Next("-SHM");
  if (!v) return GameFail(run.engine);
  if (v->text != "NEUSE") {
    args.SkipRest();
    return true;
  }
  Print("No effect");
  return true;
}

bool PrintTargetX(MessageRun& run, ArgCursor&, const std::string&) {
  Print("%d", run.game.positionX);
  return true;
}

bool PrintTargetY(MessageRun& run, ArgCursor&, const std::string&) {
  Print("%d", run.game.positionY);
  return true;
}

bool PrintTargetNumber(MessageRun& run, ArgCursor&, const std::string&) {
  Print("%d", run.game.numberValue);
  return true;
}

bool PrintSflag(MessageRun& run, ArgCursor&, const std::string&) {
  Print("%d", run.game.sflag);
  return true;
}

// Without a party the rest of the message is not printed.
bool PartyOnly(MessageRun& run, ArgCursor& args, const std::string&) {
  // With no party, SkipRest drops the rest of the pieces, so nothing after -PARTYONLY is printed.
  if (!run.world.HasParty()) args.SkipRest();
  return true;
}

const OptionRow<MessageRun> messageOptions[] = {
    {"-NL", PrintNewLineStep},        {"-PCNAME", PrintCharName},      {"-CURRENCY", PrintCurrency},
    {"-PRICE", PrintPrice},           {"-SELLPRICE", PrintPrice},      {"-CREDIT", PrintCredit},
    {"-CREATURE", PrintCreatureName}, {"-DIR", PrintFacing},           {"-DEF", PrintDefValue},
    {"-DEFARGS", PrintDefArgs},       {"-SPELLNAME", PrintSpellName},  {"-SPCOST", PrintSpellCost},
    {"-ICOUNT", PrintItemCount},      {"-SHM", PrintNoEffect},         {"-TARGETX", PrintTargetX},
    {"-TARGETY", PrintTargetY},       {"-TARGETNUMBER", PrintTargetNumber}, {"-SFLAG", PrintSflag},
    {"-PARTYONLY", PartyOnly},
};

bool CMessageCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "CMessage");
  if (!args.Need(1)) return GameFail(engine);
  MessageRun run{game, engine, game.World()};
  return ReadOptions(args, run, messageOptions, PrintWord);
}

// PMessage: texts and prices; the price options set how the next -PRICE is
// figured.
struct PriceMessageRun {
  ScriptContext& game;
  ScriptEngine& engine;
  // These settings last to the end of the line and apply to every -PRICE after them.
  bool sell = false, exact = false, qmult = false, hasModifier = false;
  int32_t modifier = 0;
};

// Texts are printed; other option words are refused.
bool PriceMessageWord(PriceMessageRun& run, ArgCursor& args, const std::string& word) {
  // A word that looks like an option but has no row fails the line, unlike CMessage, which prints
  // it.
  if (IsOptionWord(word)) return FailInvalidOption(run.engine, args.Command(), word.c_str());
  Print("%s", word.c_str());
  return true;
}

bool PriceNewLine(PriceMessageRun&, ArgCursor&, const std::string&) {
  PrintNewLine();
  return true;
}

bool PriceModifier(PriceMessageRun& run, ArgCursor& args, const std::string&) {
  int32_t p = 0;
  if (!args.NextInt(&p, "-PMP")) return GameFail(run.engine);
  run.hasModifier = true;
  // Only the low 8 bits count, so 300 becomes 44.
  run.modifier = p & 0xFF;
  return true;
}

bool PrintPMessagePrice(PriceMessageRun& run, ArgCursor& args, const std::string&) {
  int32_t cost = 0;
  if (!args.NextInt(&cost, "-PRICE")) return GameFail(run.engine);
  if (cost < 1) return Fail(run.engine, "PMessage -PRICE", "Invalid cost %d", cost);
  int64_t base = cost;
  // With -QMULT the cost is multiplied by amountValue in 64 bits; for example, cost 10 with amount
  // 3 gives 30. The result is then held to the int range before any price factor applies.
  if (run.qmult) base *= run.game.amountValue;
  if (base > INT_MAX) base = INT_MAX;
  if (base < INT_MIN) base = INT_MIN;
  int price = static_cast<int>(base);
  // -EXACT prints the cost, or the cost times the amount, without any price factor.
  if (!run.exact) {
    const float f = ActivePriceFactor(run.game, run.hasModifier, run.modifier);
    price = run.sell ? SellingPrice(price, f) : BuyingPrice(price, f);
  }
  Print("%d", price);
  return true;
}

const OptionRow<PriceMessageRun> priceMessageOptions[] = {
    {"-NL", PriceNewLine},
    {"-SELL", SetsFlag<&PriceMessageRun::sell>},
    {"-EXACT", SetsFlag<&PriceMessageRun::exact>},
    {"-QMULT", SetsFlag<&PriceMessageRun::qmult>},
    {"-PMP", PriceModifier},
    {"-PRICE", PrintPMessagePrice},
};

bool PMessageCommand(ScriptContext& game, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "PMessage");
  if (!args.Need(1)) return GameFail(engine);
  PriceMessageRun run{game, engine};
  return ReadOptions(args, run, priceMessageOptions, PriceMessageWord);
}

const GameCommandRow rows[] = {
    {cmd::CMessage, CMessageCommand, "<piece> ... [-NL]",
     "writes the pieces in order on one line (-<field> pieces are game values); -NL ends the line"},
    {cmd::PMessage, PMessageCommand, "<piece> ... [-NL]",
     "writes a price message: pieces as for CMessage, prices scaled by the price factor"},
};
}  // namespace

// The rows of both message commands for the command table to add.
std::span<const GameCommandRow> MessageCommandRows() { return rows; }
