// Taking items in and out: capacity, weight and charges; listings and the
// inventory order.
#include "play/objects/Objects.h"
#include "ItemsFixture.h"
#include "play/items/InventoryList.h"

struct OverMaxCase {
  int owned, n;
  bool limits;
  uint32_t capacity, carried;
  int over;
  const char* text;
};

TEST_F(ItemsTest, OverMaxReportsWhatCannotBeTaken) {
  const OverMaxCase cases[] = {
      // Maximum count 12 with 5 owned: 7 of 10 fit.
      {5, 10, false, 0, 0, 3, "Could not get 3 Potion (already have 5 of 12)\n"},
      {0, 12, false, 0, 0, 0, ""},
      // 250m each, 1000 left: 4 fit.
      {0, 6, true, 1000, 0, 2, "Could not get 2 Potion (too heavy)\n"},
      // Both limits: the larger shortfall counts.
      {10, 6, true, 3750, 2500, 4,
       "Could not get 4 Potion (already have 10 of 12)\nCould not get 1 Potion (too heavy)\n"},
      // Already carrying more than the capacity: nothing fits.
      {0, 3, true, 1000, 4000, 3, "Could not get 3 Potion (too heavy)\n"},
      {0, 0, false, 0, 0, 0, "ERROR (OverMaxInvItem): Quantity parameter out of range (0)\n"},
  };
  for (const OverMaxCase& c : cases) {
    pc().inventory.Remove(Potion);
    InvEntry* s = GetInvItemObj(game(), pc(), Potion);
    s->quantity = c.owned;
    game().scenario.config.weightLimits = c.limits;
    pc().capacity = c.capacity;
    pc().weight = c.carried;
    out().clear();
    EXPECT_EQ(OverMaxInvItem(game(), pc(), s, c.n), c.over) << c.owned << " " << c.n;
    EXPECT_EQ(out(), c.text);
  }
}

TEST_F(ItemsTest, WeightCountsOnlyWithLimits) {
  Give(Rock, 3);  // limits off: any weight
  EXPECT_EQ(Held(Rock), 3);
  EXPECT_EQ(pc().weight, 0u);
  Limits(25000);
  pc().weight = TotalWeight(game(), pc());
  EXPECT_EQ(pc().weight, 30000u);
  InvEntry* s = pc().inventory.Find(Rock);
  EXPECT_EQ(ApplyIncInvItem(game(), pc(), s, 1, 0), 0);
  EXPECT_EQ(out(), "Too heavy!\n");
  // Taking out keeps the weight; one above the limit is reported, not zeroed.
  out().clear();
  EXPECT_EQ(RemoveInvItem(game(), pc(), s, 1), 1);
  EXPECT_EQ(pc().weight, 20000u);
  EXPECT_EQ(RemoveInvItem(game(), pc(), s, 5), 0);
  pc().weight = 1000;  // lost track: the next removal goes below 0
  EXPECT_EQ(RemoveInvItem(game(), pc(), s, 1), 1);
  EXPECT_NE(out().find("ERROR (VerifyWeight): Inventory weight has attempted to drop to -9000; recalculating"),
            std::string::npos);
  EXPECT_EQ(pc().weight, 10000u);
  out().clear();
  pc().capacity = 5000;
  Give(Coin, 1);
  EXPECT_EQ(RemoveInvItem(game(), pc(), pc().inventory.Find(Coin), 1), 1);
  EXPECT_EQ(out(), "ERROR (VerifyWeight): Inventory weight 10000 greater than maximum of 5000\n");
  EXPECT_EQ(pc().weight, 10000u);
}

struct ChargeCase {
  int max, stack, incoming, count;
  int countAfter, chargesAfter;
};

TEST(CombineItemCharges, UsedChargesMakeWholeItems) {
  const ChargeCase cases[] = {
      {5, 2, 4, 1, 1, 1},  // 3 + 1 used
      {5, 2, 3, 1, 0, 5},  // 3 + 2 used: one whole item is gone, the stack is full again
      {5, 5, 5, 2, 2, 5},
      {5, 3, 0, 1, 1, 3},  // incoming 0: the item's charges are not known
      {0, 0, 4, 1, 1, 0},  // no charges
      {5, 1, 1, 0, 0, 1},  // nothing left to use up: a failure
      {5, 9, 99, 1, 1, 5},  // values beyond the maximum are held to it
      {5, 3, -1, 1, 1, 3},  // -1: a full item (charges as the definition gives them)
  };
  for (const ChargeCase& c : cases) {
    ItemDef def;
    def.charges = uint16_t(c.max);
    int32_t count = c.count, charges = c.stack;
    const int ok = CombineItemCharges(def, count, charges, c.incoming);
    EXPECT_EQ(ok, c.countAfter == 0 && c.count == 0 ? 0 : 1);
    if (!ok) continue;
    EXPECT_EQ(count, c.countAfter);
    EXPECT_EQ(charges, c.chargesAfter);
  }
}

TEST_F(ItemsTest, ApplyIncomingChargesAndVehicles) {
  InvEntry* s = GetInvItemObj(game(), pc(), Potion);
  ASSERT_EQ(ApplyIncInvItem(game(), pc(), s, 2, 1), 1);  // one used potion of 1 of 3
  EXPECT_EQ(s->quantity, 2);
  EXPECT_EQ(s->charges, 1);
  ASSERT_EQ(ApplyIncInvItem(game(), pc(), s, 1, 1), 1);  // 2 + 2 used: one potion drunk up
  EXPECT_EQ(s->quantity, 2);
  EXPECT_EQ(s->charges, 2);
  // A portable vehicle item gets its vehicle from its definition.
  InvEntry* boat = GetInvItemObj(game(), pc(), Skiff);
  ASSERT_EQ(ApplyIncInvItem(game(), pc(), boat, 1, 0), 1);
  ASSERT_NE(boat->vehicle, nullptr);
  EXPECT_EQ(boat->vehicle->defId, 1);
  EXPECT_EQ(ApplyIncInvItem(game(), pc(), nullptr, 1, 0), 0);
  EXPECT_NE(out().find("ERROR (ApplyIncInvItem): Item object param may not be empty"), std::string::npos);
  EXPECT_EQ(GetInvItemObj(game(), pc(), 99), nullptr);
  EXPECT_NE(out().find("ERROR (GetInvItemObj): Could not get item: 99"), std::string::npos);
}

TEST_F(ItemsTest, GiveInvItemLeavesTheRestOnTheGround) {
  Give(Potion, 10);
  ASSERT_EQ(GiveInvItem(game(), Potion, 5), 1);
  EXPECT_EQ(Held(Potion), 12);
  const ItemObject* ground = ItemAt(game(), 2, 1);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->defId, Potion);
  EXPECT_EQ(ground->quantity, 3);
}

TEST_F(ItemsTest, ListingsFollowTheOrder) {
  Give(Torch, 2);
  Give(Coin, 20);
  Give(Potion, 1);
  Give(Sword, 1);
  GetInvItemObj(game(), pc(), Rock);  // an empty stack is kept but not listed
  pc().inventory.Find(Potion)->charges = 2;
  ListInventory(game(), pc(), LayoutCharges, ListAll);
  EXPECT_EQ(out(), "1: Coin (20)\n2: Potion (C:2/3)\n3: Sword\n4: Torch (2) (C:20/20)\n");
  // The player's order, with a 0 entry and IDs it does not name.
  game().world.invOrder = std::vector<uint16_t>{9, 0, 3, 9};
  out().clear();
  ListInventory(game(), pc(), LayoutCounted, ListAll);
  EXPECT_EQ(out(), "1: 2 Torch\n2: 1 Sword\n3: 20 Coin\n4: 1 Potion\n");
  out().clear();
  ListInventory(game(), pc(), LayoutCompact, ListAll);
  EXPECT_EQ(out(), "Torch-2 Sword-1 Coin-20 Potion-1 \n");
  EXPECT_EQ(SelectInventoryItem(game(), pc(), ListAll, 2)->defId, Sword);
  EXPECT_EQ(SelectInventoryItem(game(), pc(), ListReadyable, 1)->defId, Sword);
  EXPECT_EQ(SelectInventoryItem(game(), pc(), ListReadyable, 2), nullptr);
  EXPECT_EQ(SelectInventoryItem(game(), pc(), ListAll, 0), nullptr);
  EXPECT_EQ(CompactInventoryList(game(), pc(), ListWeapons), "Sword-1 ");
  InvEntry* one = nullptr;
  EXPECT_EQ(FindOfKind(game(), pc(), ItemTypeLight, &one), 1);
  EXPECT_EQ(one->defId, Torch);
  EXPECT_EQ(FindOfKind(game(), pc(), ItemTypeKey, &one), 0);
  EXPECT_EQ(CountOfKind(game(), pc(), ItemTypeCurrency), 20);
}

TEST_F(ItemsTest, FullListWithWeightsAndVehicleNames) {
  Give(Torch, 2);
  Give(Skiff, 1);
  pc().inventory.Find(Skiff)->vehicle->name = "Swan";
  Limits(20000);
  pc().weight = TotalWeight(game(), pc());
  FinishCommand(game(), InventoryListCommand(game()));
  EXPECT_EQ(out(),
            "INVENTORY:\nC=Charges\nW=Weight\nTorch: 2 (W:1) (C:20/20)\nSkiff (Swan): 1 (W:0)\n\n"
            "Weight: 1/20\nCMD: ");
}

TEST_F(ItemsTest, InitListBindsStacks) {
  CGInventory inv(20);
  InvEntry a;
  a.id = a.defId = Potion;
  a.quantity = 2;
  inv.Put(a);
  InvEntry b;
  b.id = b.defId = 15;  // no definition
  b.quantity = 1;
  inv.Put(b);
  InvEntry c;
  c.id = c.defId = Skiff;
  c.quantity = 1;
  inv.Put(c);
  // Kept under the ID of another definition, with a negative quantity.
  InvEntry d;
  d.id = 4;
  d.defId = Coin;
  d.quantity = 6;
  inv.Put(d);
  InvEntry e;
  e.id = e.defId = Rock;
  e.quantity = -3;
  inv.Put(e);
  EXPECT_FALSE(InitInventoryList(inv, game().scenario.defs.items.get(), game().scenario.defs.vehicles.get()));
  EXPECT_EQ(out(),
            "ERROR (CGInventory::InitList, item 4): Item ID is not its definition 1; moved\n"
            "ERROR (CGInventory::InitList, item 11): Vehicle missing object reference\n"
            "ERROR (CGInventory::InitList, item 15): Could not apply item - no definition for 15\n");
  EXPECT_EQ(inv.Find(Potion)->charges, 3);
  EXPECT_NE(inv.Find(15), nullptr);  // kept, to be saved again as it was read
  EXPECT_EQ(inv.Find(4), nullptr);
  EXPECT_EQ(inv.Quantity(Coin), 6);
  EXPECT_EQ(inv.Quantity(Rock), 0);
}

TEST_F(ItemsTest, OrderListChecks) {
  auto order = CreateInvOrderList(game().scenario.defs.items.get());
  ASSERT_TRUE(order);
  EXPECT_EQ(order->size(), 16u);
  EXPECT_EQ((*order)[0], 1);
  EXPECT_EQ((*order)[13], 14);
  EXPECT_EQ((*order)[14], 0);
  // Out of range, repeated and undefined IDs go; missing ones fill the gaps.
  std::vector<uint16_t> custom(16, 0);
  const uint16_t given[] = {3, 3, 99, 15, 2};
  std::copy(std::begin(given), std::end(given), custom.begin());
  EXPECT_TRUE(CheckInvOrderList(&custom, game().scenario.defs.items.get()));
  EXPECT_EQ(out(),
            "WARNING (CheckInvOrderList): Item ID 3 order already defined; removing duplicate entry from order\n"
            "ERROR (CheckInvOrderList): Item ID 99 invalid (out of range 0-16); removing from order\n"
            "ERROR (CheckInvOrderList): Item ID 15 undefined; removing from order\n");
  EXPECT_EQ(custom[0], 3);
  EXPECT_EQ(custom[1], 1);
  EXPECT_EQ(custom[4], 2);
  for (int id = 1; id <= 14; ++id) EXPECT_NE(std::count(custom.begin(), custom.end(), id), 0) << id;
  out().clear();
  std::vector<uint16_t> tooShort{5, 4};
  EXPECT_FALSE(CheckInvOrderList(&tooShort, game().scenario.defs.items.get()));
  EXPECT_NE(out().find("No open positions in the order list to automatically define item ID 1"), std::string::npos);
  std::vector<uint16_t> empty;
  EXPECT_FALSE(CheckInvOrderList(&empty, game().scenario.defs.items.get()));
}

TEST_F(ItemsTest, InventoryOptionsSetAndRestoreOrders) {
  Give(Torch, 1);
  Give(Coin, 1);
  Keys({'S', 'Y'});
  InventoryOptions(game());
  ASSERT_TRUE(game().world.invOrder);
  EXPECT_EQ((*game().world.invOrder)[0], 1);
  // Reorder: the torch (2) before the coin (1).
  out().clear();
  Keys({'R'});
  Type("2");
  Type("1");
  Type("");
  InventoryOptions(game());
  EXPECT_TRUE(Has("(Custom order currently defined)"));
  out().clear();
  ListInventory(game(), pc(), LayoutNumbered, ListAll);
  EXPECT_EQ(out(), "1: Torch\n2: Coin\n");
  // Restoring drops it (the scenario has no DefaultsLast.dat here).
  Keys({'D', 'Y'});
  InventoryOptions(game());
  EXPECT_FALSE(game().world.invOrder);
  out().clear();
  Keys({'D'});
  InventoryOptions(game());
  EXPECT_EQ(out(), "*** Inventory Options ***\nR: Reorder\nD: Restore default order\nS: Set to definition order\n"
                   "Which? Restore default order\nNo custom order defined\nCMD: ");
}
