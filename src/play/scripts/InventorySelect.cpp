// InventorySelect: a numbered menu built from records written on the
// command line itself ("-FIELDS" names the fields of a record, "-MENU" the
// format, the prompt and the records), what the player chose, and the
// actions on the choice: selling it, handing the line to
// RunTemplateCommands, jumping to its tag.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "play/Game.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/scripts/ItemScripts.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scripting/PriceRules.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"

namespace {
const char* const Command = "InventorySelect";

struct Menu {
  int width = 1;
  int idField = 0, priceField = -1, quantityField = -1, tagField = -1;
  bool fields = false;
  bool buyPrice = false;
  int chosen = -1;  // index of the chosen record's first argument
  int32_t itag = -1;
};

int32_t Field(const ScriptLine& line, int record, int field) {
  return field < 0 ? 0 : line.args[size_t(record + field)].number;
}

int32_t RecordQuantity(const ScriptLine& line, const Menu& m, int record) {
  return std::max<int32_t>(1, m.quantityField >= 0 ? Field(line, record, m.quantityField) : 1);
}

// A price as shown and paid: the selling price, or with -BUYPRICE the
// buying price; at least 1.
int32_t ShownPrice(ScriptContext& ctx, const Menu& m, int32_t price) {
  const float f = ActivePriceFactor(ctx, false, 0);
  return std::max(1, m.buyPrice ? BuyingPrice(price, f) : SellingPrice(price, f));
}

// "$ITEM", "$PRICE" and "$QUANTITY" in a record's format; any other "$"
// is dropped.
std::string FormatRecord(ScriptContext& ctx, const ScriptLine& line, const Menu& m, int record,
                         const std::string& format) {
  CGame& game = ScriptGame(ctx);
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '$') {
      out += format[i];
      continue;
    }
    const std::string rest = format.substr(i + 1);
    if (rest.rfind("ITEM", 0) == 0) {
      const ItemDef* def = m.idField >= 0 ? ItemDefOf(game, Field(line, record, m.idField)) : nullptr;
      if (def && def->name) out += *def->name;
      i += 4;
    } else if (rest.rfind("PRICE", 0) == 0) {
      if (m.priceField >= 0) out += std::to_string(ShownPrice(ctx, m, Field(line, record, m.priceField)));
      i += 5;
    } else if (rest.rfind("QUANTITY", 0) == 0) {
      out += std::to_string(RecordQuantity(line, m, record));
      i += 8;
    }
  }
  return out;
}

// -MENU: shows the affordable records and reads the choice. False on a
// failure (message written); *stop when no record was shown.
bool RunMenu(ScriptContext& ctx, ScriptLine& line, ArgCursor& args, Menu& m, bool* stop) {
  CGame& game = ScriptGame(ctx);
  if (!m.fields) {
    PrintLine("SCRIPT ERROR (InventorySelect -MENU): No fields defined");
    return false;
  }
  if (!args.Need(3, "-MENU")) return false;
  const std::string format = args.Next()->text;
  const std::string prompt = args.Next()->text;
  std::vector<int> records;
  while (ValueFollows(args)) {
    const int first = args.Position();
    for (int f = 0; f < m.width; ++f) {
      if (!ValueFollows(args)) {
        PrintLine("SCRIPT ERROR (InventorySelect -MENU): Missing fields");
        return false;
      }
      args.Next();
    }
    records.push_back(first);
  }
  if (records.empty()) {
    PrintUnderrun(Command, "-MENU");
    return false;
  }
  std::vector<int> shown;
  for (int record : records) {
    if (m.idField >= 0) {
      const int32_t held = game.pc ? game.pc->inventory.Quantity(Field(line, record, m.idField)) : 0;
      if (held < RecordQuantity(line, m, record)) continue;
    }
    shown.push_back(record);
    PrintLine("%d: %s", int(shown.size()), FormatRecord(ctx, line, m, record, format).c_str());
  }
  if (shown.empty()) {
    PrintLine("(none)");
    *stop = true;
    return true;
  }
  Print("%s", prompt.c_str());
  const char* typed = InputLine(16);
  const long long n = typed ? std::strtoll(typed, nullptr, 10) : 0;
  m.chosen = n >= 1 && n <= static_cast<long long>(shown.size()) ? shown[size_t(n - 1)] : -1;
  return true;
}

// -SELL: the chosen record's item leaves the active character for gold.
// Returns 0 on a failure that ends the run, 1 to go on, 2 to stop reading
// options.
int Sell(ScriptContext& ctx, const ScriptLine& line, Menu& m) {
  CGame& game = ScriptGame(ctx);
  if (m.chosen < 0) {
    PrintLine("SCRIPT ERROR (InventorySelect -SELL): Result arg not set");
    return 2;
  }
  if (m.idField < 0) {
    PrintLine("SCRIPT ERROR (InventorySelect -SELL): ID field not set");
    return 2;
  }
  if (m.priceField < 0) {
    PrintLine("SCRIPT ERROR (InventorySelect -SELL): Price field not set");
    return 2;
  }
  const int32_t id = Field(line, m.chosen, m.idField);
  const int32_t q = RecordQuantity(line, m, m.chosen);
  InvEntry* stack = game.pc ? game.pc->inventory.Find(id) : nullptr;
  if (!stack) {
    PrintLine("SCRIPT ERROR (InventorySelect -SELL): Failed to get item object for ID %d", id);
    return 2;
  }
  if (stack->quantity < q) {
    PrintLine("SCRIPT ERROR (InventorySelect -SELL): Low quantity (%d of %d) for item with ID %d", stack->quantity,
              q, id);
    return 2;
  }
  const int32_t lots = stack->quantity / q;
  int32_t n = 1;
  if (lots >= 2) {
    Print("How many (you have %d)? ", lots);
    int16_t typed = 0;
    if (!InputShort(&typed) || typed < 1 || typed > lots) {
      m.chosen = -1;
      return 2;
    }
    n = typed;
  }
  if (n == lots && ItemInUse(*game.pc, id)) {
    // Ends the run without the failure line.
    PrintLine("In use!  You may not sell this item.");
    return 0;
  }
  // The seller is paid the selling price, whatever the menu showed.
  const int32_t unit = std::max(1, SellingPrice(Field(line, m.chosen, m.priceField), ActivePriceFactor(ctx, false, 0)));
  const int64_t paid = int64_t(n) * unit;
  RemoveInvItem(game, *game.pc, stack, q * n);
  RefreshItemCounts(game, id);
  if (!GiveItemByGID(game, ItemTypeCurrency, Clamp32(paid))) return 2;
  return 1;
}

// The command's state while its options are read.
struct SelectRun {
  ScriptContext& ctx;
  ScriptEngine& engine;
  ScriptLine& line;
  Menu m;
};

// -FIELDS name...: the fields of a record (ID, PRICE, QUANTITY, TAG are known).
bool ReadFields(SelectRun& run, ArgCursor& args, const std::string&) {
  Menu& m = run.m;
  int width = 0;
  m.idField = m.priceField = m.quantityField = m.tagField = -1;
  while (ValueFollows(args)) {
    const std::string& w = args.Next()->text;
    if (w == "ID") m.idField = width;
    else if (w == "PRICE") m.priceField = width;
    else if (w == "QUANTITY") m.quantityField = width;
    else if (w == "TAG") m.tagField = width;
    ++width;
  }
  if (width == 0) {
    PrintUnderrun(Command, "-FIELDS");
    return GameFail(run.engine);
  }
  m.width = width;
  m.fields = true;
  return true;
}

bool ReadMenuTag(SelectRun& run, ArgCursor& args, const std::string&) {
  return args.NextInt(&run.m.itag, "-ITAG") || GameFail(run.engine);
}

bool ShowBuyingPrice(SelectRun& run, ArgCursor&, const std::string&) {
  run.m.buyPrice = true;
  return true;
}

bool ShowMenu(SelectRun& run, ArgCursor& args, const std::string&) {
  bool stop = false;
  if (!RunMenu(run.ctx, run.line, args, run.m, &stop)) return GameFail(run.engine);
  return !stop || EndOptions(args);
}

bool SellChoice(SelectRun& run, ArgCursor& args, const std::string&) {
  const int r = Sell(run.ctx, run.line, run.m);
  if (r == 0) return false;
  return r != 2 || EndOptions(args);
}

// -SETARGCOMMAND: the chosen record for RunTemplateCommands -GETARGCOMMAND.
bool HandOverChoice(SelectRun& run, ArgCursor&, const std::string&) {
  ScriptEngine& engine = run.engine;
  if (run.m.chosen < 0 || !engine.Script()) return Fail(engine, "InventorySelect -SETARGCOMMAND", "Result arg not set");
  run.ctx.targetValue = MakeScriptLineRef(*engine.Script(), engine.CurrentIndex());
  run.ctx.numberValue = run.m.chosen;
  return true;
}

bool JumpToChoiceTag(SelectRun& run, ArgCursor&, const std::string&) {
  const Menu& m = run.m;
  if (m.chosen < 0 || m.tagField < 0) return Fail(run.engine, "InventorySelect -GOTOTAG", "Result arg not set");
  return JumpNumeric(run.engine, Field(run.line, m.chosen, m.tagField), "InventorySelect -GOTOTAG") ||
         GameFail(run.engine);
}

const OptionRow<SelectRun> selectOptions[] = {
    {"-FIELDS", ReadFields},  {"-ITAG", ReadMenuTag},           {"-BUYPRICE", ShowBuyingPrice},
    {"-MENU", ShowMenu},      {"-SELL", SellChoice},            {"-SETARGCOMMAND", HandOverChoice},
    {"-GOTOTAG", JumpToChoiceTag},
};
}  // namespace

bool InventorySelectCommand(ScriptContext& ctx, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, Command);
  SelectRun run{ctx, engine, line, Menu()};
  if (!ReadOptions(args, run, selectOptions)) return false;
  const Menu& m = run.m;
  if (m.itag >= 0 && m.chosen < 0 && !JumpNumeric(engine, m.itag, Command)) return GameFail(engine);
  return true;
}
