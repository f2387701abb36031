// The inventory rules over arbitrary input: a character file's inventory
// and a container's entries bound to a fixed item table, listed, counted
// and taken in and out with quantities from the input; and DefaultsLast.dat
// with its order checked against the table. The weights and counts must
// stay in range, and a checked order must name every defined item once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "play/Game.h"
#include "play/items/Container.h"
#include "play/items/Inventory.h"
#include "play/items/InventoryList.h"
#include "scenario/ObjDefs.h"
#include "scenario/ScanText.h"
#include "text/Output.h"
#include "world/MapFile.h"

namespace {
// The item IDs defined are 1, 2, 3, 5, 7 and 9. IDs 4, 6 and 8 are left empty, so CheckOrder also
// sees IDs that Find does not resolve. The same text is read for both the item and the vehicle
// definitions.
const char* const kItems =
    "ILIST: 12\n"
    "I: 1 \"Coin\" 1 CURRENCY 1m\n"
    "I: 2 \"Potion\" 1 TOOL 250m\nCHARGES: 3\nMAX: 12\n"
    "I: 3 \"Sword\" 1 WEAPON 3\nWEAPON: 2 1 8 2 1 0\n"
    "I: 5 \"Rock\" 1 TOOL 65535\n"
    "I: 7 \"Skiff\" 1 VEHICLE 0\nVEHICLE: 1\n"
    "I: 9 \"Bag\" 1 ICONTAINER 1\nCAPACITY: 5000\n"
    "END\nVLIST: 2\nV: 1 \"Skiff\" 1 0 WATER 1.0 0\nEND\n";

// The game is built once per process and kept for every input. Only the definitions, the
// weight-limit rule and an empty player character are set up.
CGame& Game() {
  static CGame* game = [] {
    auto* g = new CGame();
    LoadCreateDefsText(g->scenario.defs, 'I', kItems, "objdefs.dat");
    LoadCreateDefsText(g->scenario.defs, 'V', kItems, "objdefs.dat");
    g->scenario.config.weightLimits = true;
    g->pc = std::make_unique<PCRecord>();
    return g;
  }();
  return *game;
}

// Each ID from 1 to Count must appear exactly once in the order if the table defines it, and never
// if it does not. For example, an order holding 2 twice aborts, and so does one naming 4.
void CheckOrder(const std::vector<uint16_t>& order, const ItemTable& items) {
  for (int id = 1; id <= items.Count(); ++id) {
    int seen = 0;
    for (uint16_t v : order) seen += v == id;
    if (items.Find(id) ? seen != 1 : seen != 0) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  // The sink is emptied at the start of each input rather than at the end.
  sink.clear();
  SetOutputCapture(&sink);
  const std::string text(reinterpret_cast<const char*>(data), size);
  CGame& game = Game();
  const ItemTable& items = *game.scenario.defs.items;
  // Quantities from the first bytes.
  const int32_t n = size > 0 ? int32_t(int8_t(data[0])) * 97 : 1;
  const uint32_t capacity = size > 1 ? uint32_t(data[1]) * 1000 : 0;

  PCRecord& pc = *game.pc;
  // The character is reset so that nothing from the previous input carries over.
  pc = PCRecord();
  if (LoadPCText(pc, text, nullptr, items.Count())) {
    InitInventoryList(pc.inventory, &items, game.scenario.defs.vehicles.get());
    pc.capacity = capacity;
    pc.weight = TotalWeight(game, pc);
    ListInventory(game, pc, LayoutCharges, ListAll);
    FullList(game, pc);
    CompactInventoryList(game, pc, ListReadyable);
    // The loop also tries 0 and Count + 1, IDs outside the table.
    for (int def = 0; def <= items.Count() + 1; ++def) {
      InvEntry* stack = GetInvItemObj(game, pc, def);
      if (!stack) continue;
      const int32_t over = OverMaxInvItem(game, pc, stack, n);
      // For a positive n, the part that will not fit must lie between 0 and n.
      if (over < 0 || (n >= 1 && over > n)) std::abort();
      if (n >= 1 && n - over > 0) ApplyIncInvItem(game, pc, stack, n - over, n % 5);
      // A negative n removes its magnitude (-97 removes 97), and a positive n removes half (97
      // removes 48).
      RemoveInvItem(game, pc, stack, n < 0 ? -n : n / 2);
      if (stack->quantity < 0) std::abort();
    }
  }

  ScanCursor c(text);
  Container box;
  if (ReadContainerEntries(c, box, "LoadLLInventoryEntry")) {
    CIContainer container(box, &items);
    container.RecalculateWeight();
    container.List(5000, true);
    for (int pos = 1; pos <= container.Count(); ++pos) {
      const ItemDef* def = container.DefOf(*container.At(pos));
      if (def && container.RoomShortfall(*def, n, 5000) < 0) std::abort();
    }
    // Positions start at 1. Every remaining entry must then come out one at a time from the front.
    if (container.Count() > 1) container.Move(1, container.Count());
    if (container.Count() > 0) container.DecDelItemNC(1, true);
    while (container.Count() > 0)
      if (!container.Remove(1, true)) std::abort();
    if (container.Weight() < 0) std::abort();
  }

  ScenarioData& s = game.scenario;
  // Any order from a previous input is dropped so that only this input's order is checked.
  s.invOrder.reset();
  if (LoadGameDefaultsLastText(s, nullptr, text, "DefaultsLast.dat") && s.invOrder &&
      CheckInvOrderList(&*s.invOrder, &items))
    CheckOrder(*s.invOrder, items);
  s.invOrder.reset();
  SetOutputCapture(nullptr);
  return 0;
}
