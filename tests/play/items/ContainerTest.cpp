// Containers: weight keeping, room, the entry operations and the menu.
#include "play/objects/Objects.h"
#include "ItemsFixture.h"
#include "play/items/Container.h"

namespace {
// Builds an inventory entry whose id and definition id are both the given definition number,
// holding n items; every other field keeps its default.
InvEntry Entry(int def, int n) {
  InvEntry e;
  e.id = e.defId = uint16_t(def);
  e.quantity = n;
  return e;
}
}  // namespace

// Positions in a container count from 1. Four potions weigh 1000, so each weighs 250, and the
// single rock weighs 10000.
TEST_F(ItemsTest, ContainerWeightAndRoom) {
  Container bag;
  CIContainer box(bag, game().scenario.defs.items.get());
  EXPECT_EQ(box.Add(Entry(Potion, 4), 5000), 1);  // 1000
  EXPECT_EQ(box.Add(Entry(Rock, 1), 5000), 0);    // 10000 more does not fit
  // The second rock goes in as entry 2, so the total is 1000 + 10000 = 11000.
  EXPECT_EQ(box.Add(Entry(Rock, 1), 0), 1);       // capacity 0: any weight
  EXPECT_EQ(box.Weight(), 11000);
  const ItemDef& potion = *ItemDefOf(game(), Potion);
  // A capacity of 0 means no limit, so nothing is short.
  EXPECT_EQ(box.RoomShortfall(potion, 3, 0), 0);
  // With capacity 11500 there is 500 of room left, enough for 2 potions of 250, so 1 of the 3 is
  // short.
  EXPECT_EQ(box.RoomShortfall(potion, 3, 11500), 1);
  // Already over its capacity: nothing fits, never a negative room.
  EXPECT_EQ(box.RoomShortfall(potion, 3, 5000), 3);
  EXPECT_EQ(box.RoomShortfall(*ItemDefOf(game(), Coin), 3, 5000), 0);  // weightless
  // Taking one potion from entry 1 leaves 3 and lowers the weight by 250, to 10750.
  EXPECT_EQ(box.DecDelItemNC(1, true), 1);
  EXPECT_EQ(box.At(1)->quantity, 3);
  EXPECT_EQ(box.Weight(), 10750);
  EXPECT_EQ(box.TotalOfDefinition(Potion), 3);
  EXPECT_EQ(box.FirstOfDefinition(Rock), 2);
  EXPECT_EQ(box.NthOfKind(ItemTypeTool, 2), 2);
  // The stored weight is set to 100 while the bag really holds 10750.
  bag.weight = 100;  // out of step: the removal recalculates
  // Removing the rock would take 100 - 10000 = -9900. The container logs this, then recalculates
  // from what is left: 3 potions at 250 give 750.
  EXPECT_EQ(box.Remove(2, true), 1);
  EXPECT_EQ(out(), "ERROR (CIContainer::Remove): Container weight has attempted to drop to -9900; recalculating\n");
  EXPECT_EQ(box.Weight(), 750);
  // An entry may be left holding a quantity of 0; decrementing it is refused and returns 0.
  box.At(1)->quantity = 0;
  out().clear();
  EXPECT_EQ(box.DecDelItemNC(1, true), 0);
  EXPECT_EQ(out(), "ERROR (CIContainer::DecDelItemNC): Cannot decrement item with quantity 0\n");
}

// Move(from, to) takes entry from and puts it before entry to. A target of 0 or one past the end
// sends it to the back, and from == to leaves the order unchanged. For example {1, 3} puts A
// before C, giving BACD.
TEST(ContainerMove, InsertsBeforeTheTarget) {
  struct Case {
    int from, to;
    const char* order;
  };
  const Case cases[] = {{1, 3, "BACD"}, {3, 1, "CABD"}, {2, 0, "ACDB"}, {2, 9, "ACDB"}, {2, 2, "ABCD"}, {4, 1, "DABC"}};
  for (const Case& c : cases) {
    Container list;
    for (int d = 1; d <= 4; ++d) list.entries.push_back(Entry(d, 1));
    // Moving entries needs no item definitions, so a null table is enough here.
    CIContainer box(list, nullptr);
    ASSERT_EQ(box.Move(c.from, c.to), 1);
    std::string order;
    // Definitions 1 to 4 are written as A to D, so the string shows the final order.
    for (const InvEntry& e : list.entries) order += char('A' + e.defId - 1);
    EXPECT_EQ(order, c.order) << c.from << " to " << c.to;
  }
}

// Each Keys or Type call queues input that UseContainer reads in order; X ends the menu.
TEST_F(ItemsTest, ContainerMenuPutAndTake) {
  Give(Potion, 5);
  Give(Sword, 1);
  pc().weapon = Sword;
  pc().inventory.Find(Potion)->charges = 1;
  Container bag;
  // Put 9 potions: only the 5 owned move, with the used potion's charges.
  Keys({'P'});
  Type("1");
  Type("9");
  // The readied sword may not leave whole.
  Keys({'P'});
  Type("1");
  Keys({'L', 'X'});
  // The listing prints the weight over the capacity in thousands, so 5 potions at 250 show as
  // 1.25/5.
  ASSERT_EQ(UseContainer(game(), &bag, 5000, true, ContainerOptions()), 1);
  EXPECT_EQ(out(),
            "L: List content\nP: Put in content\nT: Take from content\nC: Combine items\nS: Split items\n"
            "R: Reorder item\nM: Display menu\n(<RETURN> to exit)\nOption? Put\n"
            "0: None\n1: Potion (5)\n2: Sword (1)\nWhich? You own 5; move how many? "
            "Option (M for menu)? Put\n0: None\n1: Sword (1)\nWhich? "
            "In use!  You may not move this item.\n"
            "Option (M for menu)? List\n1: 5 Potion\nWeight: 1.25/5\nOption (M for menu)? \n");
  EXPECT_EQ(Held(Potion), 0);
  ASSERT_EQ(bag.entries.size(), 1u);
  EXPECT_EQ(bag.entries[0].charges, 1);
  EXPECT_TRUE(bag.entries[0].secCheck);
  // The character's potion entry can still be found after all 5 potions moved, and it holds 3
  // charges.
  EXPECT_EQ(pc().inventory.Find(Potion)->charges, 3);
  // Take them back: only 12 fit in all, so 2 of 4 stay when 10 are held.
  pc().inventory.Find(Potion)->quantity = 10;
  out().clear();
  Keys({'T'});
  Type("1");
  Keys({'X'});
  // Taking needs no count: all 5 are tried, the cap of 12 lets 2 in, and 3 at 250 each (750) stay
  // in the bag.
  ASSERT_EQ(UseContainer(game(), &bag, 5000, false, ContainerOptions()), 1);
  EXPECT_NE(out().find("Could not get 3 Potion (already have 10 of 12)"), std::string::npos);
  EXPECT_EQ(Held(Potion), 12);
  EXPECT_EQ(bag.entries[0].quantity, 3);
  EXPECT_EQ(bag.weight, 750);
}

// The bag already weighs 10000 against a capacity of 5000. The put is refused outright and both
// rocks stay held.
TEST_F(ItemsTest, ContainerMenuRefusesWhatDoesNotFit) {
  Give(Rock, 2);
  Give(Potion, 8);
  Container bag;
  bag.entries.push_back(Entry(Rock, 1));
  bag.weight = 10000;  // already over the bag's 5000
  Keys({'P'});
  Type("2");
  Type("1");
  Keys({'X'});
  ASSERT_EQ(UseContainer(game(), &bag, 5000, false, ContainerOptions()), 1);
  EXPECT_NE(out().find("There is not enough room"), std::string::npos);
  EXPECT_EQ(Held(Rock), 2);
  // Part of the potions fits.
  bag.entries.clear();
  // With 4000 stored, 1000 of room holds 4 potions of 250. The other 4 stay with the character,
  // and the bag ends exactly full.
  bag.weight = 4000;
  out().clear();
  Keys({'P'});
  Type("1");
  Type("8");
  Keys({'X'});
  ASSERT_EQ(UseContainer(game(), &bag, 5000, false, ContainerOptions()), 1);
  EXPECT_NE(out().find("Could not put 4 Potion (too heavy)"), std::string::npos);
  EXPECT_EQ(Held(Potion), 4);
  EXPECT_EQ(bag.weight, 5000);
}

// The third Add argument is a capacity of 0, so every add fits. The bag starts as potions (2),
// coins (7), potions (1).
TEST_F(ItemsTest, ContainerMenuCombineSplitReorderDestroy) {
  Container bag;
  CIContainer box(bag, game().scenario.defs.items.get());
  InvEntry a = Entry(Potion, 2);
  a.charges = 2;
  InvEntry b = Entry(Potion, 1);
  b.charges = 2;
  box.Add(a, 0);
  box.Add(Entry(Coin, 7), 0);
  box.Add(b, 0);
  // Combine 3 into 1: 1 + 1 used charges, nothing used up.
  Keys({'C'});
  Type("3");
  Type("1");
  // Combining different items is refused.
  Keys({'C'});
  // After the combine, entry 2 is the coins, so this pairs potions with coins and is refused.
  Type("1");
  Type("2");
  // Split 3 coins off, then move them to the front.
  Keys({'S'});
  // Splitting 3 from the 7 coins adds a new entry of 3 at position 3, which the reorder then moves
  // to the front.
  Type("2");
  Type("3");
  Keys({'R'});
  Type("3");
  Type("1");
  ContainerOptions options;
  options.destroy = true;
  // D is offered only with options.destroy set. Entry 2 is now the potions, and Y confirms their
  // removal, leaving coins 3 and coins 4.
  Keys({'D'});
  Type("2");
  Keys({'Y', 'X'});
  ASSERT_EQ(UseContainer(game(), &bag, 0, false, options), 1);
  EXPECT_NE(out().find("You may not combine these items; they must be the same type"), std::string::npos);
  EXPECT_NE(out().find("How many of 7? "), std::string::npos);
  EXPECT_NE(out().find("D: Destroy item"), std::string::npos);
  ASSERT_EQ(bag.entries.size(), 2u);
  EXPECT_EQ(bag.entries[0].defId, Coin);
  EXPECT_EQ(bag.entries[0].quantity, 3);
  EXPECT_EQ(bag.entries[1].defId, Coin);
  EXPECT_EQ(bag.entries[1].quantity, 4);
  // Splitting all or a single item is refused.
  out().clear();
  // Entry 1 holds 3 coins; at most 2 may be split off, so every split leaves at least one behind.
  Keys({'S'});
  Type("1");
  Type("3");
  Keys({'X'});
  ASSERT_EQ(UseContainer(game(), &bag, 0, false, options), 1);
  EXPECT_NE(out().find("You may only split up to 2"), std::string::npos);
}

TEST_F(ItemsTest, ContainerItemOnTheMap) {
  // A Bag item is made on the map and given a nonzero object id.
  const int id = CreateApplyItem(game(), Bag, 2, 1, 1);
  ASSERT_NE(id, 0);
  ItemObject* bag = game().items->Get(id);
  Give(Coin, 5);
  Keys({'P'});
  Type("1");
  Type("5");
  Keys({'X'});
  ASSERT_EQ(UseItemContainer(game(), bag), 1);
  // The contents list exists after the first use, once something has been put in.
  ASSERT_NE(bag->contents, nullptr);
  EXPECT_EQ(bag->contents->entries[0].quantity, 5);
  EXPECT_TRUE(bag->flags & ItemSecCheck);  // the container is checked when the map is left
  // A completely safe map marks nothing.
  game().mapData.security = 101;
  bag->flags = 0;
  Keys({'X'});
  ASSERT_EQ(UseItemContainer(game(), bag), 1);
  EXPECT_FALSE(bag->flags & ItemSecCheck);
  // A container locked with a key the character does not hold stays shut.
  bag->refType = 2;
  bag->refId2 = Key;  // CONKEY:
  out().clear();
  ASSERT_EQ(UseItemContainer(game(), bag), 1);
  EXPECT_EQ(out(), "Locked!  No key will fit.\n");
  Give(Key, 1);
  out().clear();
  // Once unlocked, a key press is read before the menu, then X closes it.
  Keys({' ', 'X'});
  ASSERT_EQ(UseItemContainer(game(), bag), 1);
  EXPECT_EQ(out().substr(0, 27), "Locked!  Unlocked with Key\n");
}

TEST_F(ItemsTest, VehicleCargo) {
  VehicleDef def;
  def.cargo = 2000;
  VehicleObject boat;
  boat.def = &def;
  // With a cargo limit of 2000, 4 potions weighing 1000 fit.
  EXPECT_EQ(GiveCargo(game(), &boat, Potion, 4), 1);
  // Five more would weigh 1250 against 1000 of room, so none are added, the result is 2 and the
  // weight stays 1000.
  EXPECT_EQ(GiveCargo(game(), &boat, Potion, 5), 2);
  EXPECT_NE(out().find("There is not enough room"), std::string::npos);
  EXPECT_EQ(boat.cargo->weight, 1000);
  // For a vehicle a cargo limit of 0 means no storage, unlike a container capacity of 0.
  def.cargo = 0;
  out().clear();
  EXPECT_EQ(UseVehicleContainer(game(), &boat), 1);
  EXPECT_EQ(out(), "You may not store items here.\n");
}
