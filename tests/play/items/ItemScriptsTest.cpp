// The item family's script commands run by the game's interpreter.
#include <memory>

#include "play/objects/Objects.h"
#include "ItemScriptsFixture.h"
#include "data/DataReaders.h"
#include "data/TextDataFile.h"
#include "play/GameScripts.h"
#include "play/items/Equipment.h"
#include "play/items/ItemRefs.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptLoader.h"

// Potion's definition caps a stack at 12, which sets the split later in this test.
TEST_F(ItemScriptsTest, GiveItemOptions) {
  Run("1 GiveItem 2 3 -SHOW");
  EXPECT_EQ(Held(Potion), 3);
  EXPECT_EQ(out(), "You gain: Potion: 3\n");
  // With the stored amount set to 4, the -QSA and -QMULT options below give 16 Bread.
  ctx().amountValue = 4;
  Run("1 GiveItem 14 -QSA -QMULT");
  EXPECT_EQ(Held(Bread), 16);
  Run("1 GiveItem 2 10 -TOTAL");  // 7 more make 10
  EXPECT_EQ(Held(Potion), 10);
  // Held 10 plus 5 is 15, over the cap of 12, so a stack of 3 lands on cell (2,1).
  Run("1 GiveItem 2 5");  // 12 at most; 3 go to the ground
  EXPECT_EQ(Held(Potion), 12);
  ASSERT_NE(ItemAt(game(), 2, 1), nullptr);
  EXPECT_EQ(ItemAt(game(), 2, 1)->quantity, 3);
  out().clear();
  Run("1 GiveItem 2 -X");
  EXPECT_EQ(out(), "SCRIPT ERROR (GiveItem): Invalid quantity -X\n");  // nothing given, the run goes on
  out().clear();
  // A bad ID, unlike the bad quantity above, fails the run and appends the script line report.
  EXPECT_EQ(Run("1 GiveItem -Y"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (GiveItem): Invalid ID -Y\nSCRIPT ERROR: Line 0\n");
  out().clear();
  EXPECT_EQ(Run("1 GiveItem 2 1 -BOGUS"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (GiveItem): Invalid option: -BOGUS\nSCRIPT ERROR: Line 0\n");
}

TEST_F(ItemScriptsTest, TakeItemAndOffers) {
  Give(Coin, 30);
  Run("1 TakeItem 1 10 5\n2 SetFlag 1 1\n99 BREAK\n5 SetFlag 2 1");
  EXPECT_EQ(Held(Coin), 20);
  EXPECT_EQ(Flag(1), 1);
  EXPECT_EQ(Flag(2), 0);
  // 50 is more than the 20 held: nothing is taken and the script jumps to label 5.
  Run("1 TakeItem 1 50 5\n2 SetFlag 3 1\n99 BREAK\n5 SetFlag 4 1");
  EXPECT_EQ(Held(Coin), 20);
  EXPECT_EQ(Flag(4), 1);
  // An offer below the price: the 5 offered are taken and the script jumps.
  Type("5");
  Run("1 TakeItem 1 10 5 OFFER\n2 SetFlag 5 1\n99 BREAK\n5 SetFlag 6 1");
  EXPECT_EQ(Held(Coin), 15);
  EXPECT_EQ(Flag(6), 1);
  // An offer below 1 takes nothing (it would give gold the other way).
  Type("0");
  Run("1 TakeItem 1 10 5 OFFER\n99 BREAK\n5 SetFlag 7 1");
  EXPECT_EQ(Held(Coin), 15);
  EXPECT_EQ(Flag(7), 1);
  pc().inventory.Find(Coin)->charges = 0;
  // Takes 5 of 15, leaving 10, and -QSETSA stores the 5 in the amount value; -SHOW prints the loss
  // that is checked further down.
  Run("1 TakeItemEx 1 -Q 5 -SHOW -QSETSA");
  EXPECT_EQ(Held(Coin), 10);
  EXPECT_EQ(ctx().amountValue, 5);
  // -QMAX takes all 10 held; out() was not cleared, so the line checked next comes from the -SHOW
  // of the previous run.
  Run("1 TakeItemEx 1 -QMAX");
  EXPECT_EQ(Held(Coin), 0);
  EXPECT_NE(out().find("You lose: Coin: 5"), std::string::npos);
  // No coins are left, so the single coin asked for cannot be taken and -TAG jumps to label 5.
  Run("1 TakeItemEx 1 -Q 1 -TAG 5\n99 BREAK\n5 SetFlag 8 1");
  EXPECT_EQ(Flag(8), 1);
  // TARGET: the stack a reference names.
  Give(Torch, 3);
  ctx().targetValue = InventoryItemRef(game(), pc(), Torch);
  Run("1 TakeItemEx TARGET -Q 2");
  EXPECT_EQ(Held(Torch), 1);
}

TEST_F(ItemScriptsTest, ChecksOfItemsAndCharges) {
  Give(Potion, 4);
  pc().inventory.Find(Potion)->charges = 2;
  Run("1 CheckItem 2 4 5\n99 BREAK\n5 SetFlag 1 1");
  EXPECT_EQ(Flag(1), 1);
  // The Potion stack holds 4 items with 2 charges, so -CHARGES compares 2 and jumps while
  // -QUANTITY compares 4 and does not.
  Run("1 CCheckItem -CHARGES 2 == 2 5\n99 BREAK\n5 SetFlag 2 1");
  EXPECT_EQ(Flag(2), 1);
  Run("1 CCheckItem -QUANTITY 2 == 2 5\n99 BREAK\n5 SetFlag 3 1");
  EXPECT_EQ(Flag(3), 0);
  Run("1 CCheckItem 2 3 5\n99 BREAK\n5 SetFlag 4 1");  // held >= 3
  EXPECT_EQ(Flag(4), 1);
  Run("1 CCheckItem 9 > 0 5\n99 BREAK\n5 SetFlag 5 1");  // a missing stack counts as 0
  EXPECT_EQ(Flag(5), 0);
  ctx().targetValue = InventoryItemRef(game(), pc(), Potion);
  // ID 0 reads the stack named by the target value, here the 4 Potions.
  Run("1 CCheckItem 0 >= 4 5\n99 BREAK\n5 SetFlag 6 1");
  EXPECT_EQ(Flag(6), 1);
  out().clear();
  EXPECT_EQ(Run("1 CCheckItem abc >= 4 5"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (CCheckItem): Invalid argument abc\nSCRIPT ERROR: Line 0\n");
  out().clear();
  EXPECT_EQ(Run("1 CCheckItem 2 =< 4 5"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (CCheckItem): Unknown condition: =<\nSCRIPT ERROR: Line 0\n");
}

TEST_F(ItemScriptsTest, StoredValuesAcrossFourFlags) {
  // 258 is 2 + 1 × 256: the low byte goes to flag 10 and the next byte to flag 11.
  Run("1 AdjustStoredValue 10 258");
  EXPECT_EQ(Flag(10), 2);
  EXPECT_EQ(Flag(11), 1);
  EXPECT_EQ(Flag(12), 0);
  EXPECT_EQ(Flag(13), 0);
  // The value is kept across the four flags as one number, so 258 - 300 gives -42, and its high
  // bytes hold 255 in two's complement.
  Run("1 AdjustStoredValue 10 -300");  // -42: every byte set
  EXPECT_EQ(Flag(13), 255);
  Run("1 CheckStoredValue 10 == -42 5\n99 BREAK\n5 SetFlag 1 1");
  EXPECT_EQ(Flag(1), 1);
  out().clear();
  EXPECT_EQ(Run("1 AdjustStoredValue 30 1"), Failed);  // flags 31 to 33: 33 does not exist
  EXPECT_EQ(out(), "SCRIPT ERROR (AdjustStoredValue): Could not get flag\nSCRIPT ERROR: Line 0\n");
  // AccumOfferItem: 5 typed and 5 held.
  Give(Rock, 5);
  Type("5");
  // All 5 Rocks typed are held and taken, flag 20 receives the 5, and there is no jump to label 5.
  Run("1 AccumOfferItem 10 20 5\n99 BREAK\n5 SetFlag 2 1");
  EXPECT_EQ(Held(Rock), 0);
  EXPECT_EQ(Flag(20), 5);
  EXPECT_EQ(Flag(2), 0);
}

TEST_F(ItemScriptsTest, PayWithCredit) {
  // The merchant is found through a creature reference keyed by map number and creature ID.
  const int rat = world.Add(world.Def("Merchant"), 3, 1, 2)->id;
  CreatureObject& merchant = *game().creatures->Get(rat);
  ObjectRef ref;
  ref.kind = ScriptObjectKind::Creature;
  ref.key1 = game().mapNumber;
  ref.key2 = uint64_t(rat);
  ctx().creatureValue = ref;
  Give(Coin, 30);
  merchant.credit = 80;
  // 80 of 100 is already on credit, so 20 of the 30 coins are paid, the credit is used up and
  // there is no jump.
  Run("1 Pay 100 N5 -EXACT\n99 BREAK\n5 SetFlag 1 1");
  EXPECT_EQ(out(), "You have already paid 80 of 100.\n");
  EXPECT_EQ(merchant.credit, 0);
  EXPECT_EQ(Held(Coin), 10);
  EXPECT_EQ(Flag(1), 0);
  // Too little: the gold moves to the credit and the script jumps.
  out().clear();
  Keys({'Y'});
  Run("1 Pay 100 N5 -EXACT\n99 BREAK\n5 SetFlag 1 1");
  EXPECT_EQ(out(), "You don't have that much (costs 100, you have 10).\nPay 10 now? YES\n");
  EXPECT_EQ(merchant.credit, 10);
  EXPECT_EQ(Held(Coin), 0);
  EXPECT_EQ(Flag(1), 1);
  // The 16-bit credit takes only what it can hold: no gold is lost.
  merchant.credit = 32760;
  Give(Coin, 100);
  Keys({'Y'});
  Run("1 Pay 40000 -EXACT -BASIC -MPARTIAL \"Pay %d? \"");
  EXPECT_EQ(merchant.credit, 32767);
  EXPECT_EQ(Held(Coin), 93);
  // -CHECKONLY changes nothing.
  merchant.credit = 0;
  // 93 held covers 50, so no jump is taken and nothing moves.
  Run("1 Pay 50 N5 -EXACT -CHECKONLY\n99 BREAK\n5 SetFlag 9 1");
  EXPECT_EQ(Held(Coin), 93);
  EXPECT_EQ(Flag(9), 0);
  out().clear();
  EXPECT_EQ(Run("1 Pay 5 N5 -PMP"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (Pay -PMP): Argument underrun\nSCRIPT ERROR: Line 0\n");
}

TEST_F(ItemScriptsTest, ReadyWearAndGet) {
  Give(Sword, 1);
  Give(Leather, 1);
  pc().def.armourClass = 2;
  // Leather's ARMOR: 3 raises the armour class of 2 to 5.
  Run("1 Ready 3\n2 Wear 6");
  EXPECT_EQ(pc().weapon, Sword);
  EXPECT_EQ(pc().def.armourClass, 5);
  Run("1 Ready 2\n2 Wear 3");  // not owned / not armour: nothing
  EXPECT_EQ(pc().weapon, Sword);
  EXPECT_EQ(pc().armour, Leather);
  Run("1 Ready NW\n2 Wear 0");
  EXPECT_EQ(pc().weapon, 0);
  EXPECT_EQ(pc().armour, 0);
  // Get takes the top object of a cell whole, or nothing.
  Place(Potion, 4, 2, 5);
  Run("1 Get -POS 4 2");
  EXPECT_EQ(Held(Potion), 5);
  EXPECT_EQ(ItemAt(game(), 4, 2), nullptr);
  Place(Potion, 4, 2, 9);
  out().clear();
  // The 5 held plus 9 exceed Potion's cap of 12, so the whole stack stays on the cell and the run
  // returns StateInc.
  EXPECT_EQ(Run("1 Get -POS 4 2"), StateInc);
  EXPECT_EQ(ItemAt(game(), 4, 2)->quantity, 9);
  EXPECT_EQ(Held(Potion), 5);
  EXPECT_EQ(Run("1 Get -POS 0 0"), StateInc);
  out().clear();
  // The map is six cells wide, so x = 9 is out of range.
  EXPECT_EQ(Run("1 Get -POS 9 0"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (Get): Width out of range (9, width 6)\nSCRIPT ERROR: Line 0\n");
}

TEST_F(ItemScriptsTest, UseContainerAndGiveAndCheck) {
  const int bag = Place(Bag, 1, 1);
  const int coin = Place(Coin, 1, 0);
  out().clear();
  EXPECT_EQ(Run(std::string("1 UseContainer ") + std::to_string(coin)), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (UseContainer): Item " + std::to_string(coin) +
                       " is not a container\nSCRIPT ERROR: Line 0\n");
  Keys({'X'});
  out().clear();
  Run(std::string("1 UseContainer ") + std::to_string(bag) + " -NOTAKE -ALLOWDESTROY");
  EXPECT_EQ(out().find("T: Take from content"), std::string::npos);
  EXPECT_NE(out().find("D: Destroy item"), std::string::npos);
  game().mapData.pcRep = 3;
  // A reputation of 3 adjusted by -5 gives -2.
  Run("1 Give REP -5\n2 Give STA 2");
  EXPECT_EQ(game().mapData.pcRep, -2);
  EXPECT_EQ(pc().attrib[2], 2);
  out().clear();
  EXPECT_EQ(Run("1 Give LUCK 2"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (Give): Unknown type: LUCK\nSCRIPT ERROR: Line 0\n");
  pc().level = 3;
  Run("1 Check LEVEL >= 3 N5\n2 SetFlag 1 1\n99 BREAK\n5 Check REP < 0 N6\n99 BREAK\n6 Check FEATURE-PARTY == 1 N7\n99 BREAK\n"
      "7 SetFlag 2 1");
  EXPECT_EQ(Flag(1), 0);
  EXPECT_EQ(Flag(2), 1);
  out().clear();
  EXPECT_EQ(Run("1 Check TILEDEFINED == 1 N5"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (Check -TILEDEFINED): Argument underrun\nSCRIPT ERROR: Line 0\n");
  Run("1 Check TILEDEFINED == 1 N5 2\n99 BREAK\n5 SetFlag 3 1");
  EXPECT_EQ(Flag(3), 1);  // tile 2 (the wall) is defined
}

TEST_F(ItemScriptsTest, InventorySelectMenusAndSelling) {
  Give(Coin, 10);
  Give(Potion, 4);
  Give(Sword, 1);
  // Records: ID PRICE QUANTITY TAG. The sword needs 2 and is not shown.
  Type("1");
  Type("");
  // The sword record needs 2 but only 1 is held, so only the Potion line is listed.
  Run("1 InventorySelect -FIELDS ID PRICE QUANTITY TAG -MENU \"$ITEM x$QUANTITY for $PRICE$\" \"Sell? \" "
      "2 10 2 5 3 50 2 6 -SELL -GOTOTAG\n99 BREAK\n5 SetFlag 1 1\n99 BREAK\n6 SetFlag 2 1");
  EXPECT_EQ(out(), "1: Potion x2 for 10\nSell? How many (you have 2)? ");
  // Nothing typed for the lots: nothing is sold.
  EXPECT_EQ(Held(Potion), 4);
  EXPECT_EQ(Flag(1), 0);
  out().clear();
  // 2 lots of 2 Potions at 10 each sell all 4 for 20, bringing the coins from 10 to 30.
  Type("1");
  Type("2");
  Run("1 InventorySelect -FIELDS ID PRICE QUANTITY TAG -MENU \"$ITEM\" \"Sell? \" 2 10 2 5 -SELL -GOTOTAG\n"
      "99 BREAK\n5 SetFlag 1 1");
  EXPECT_EQ(Held(Potion), 0);
  EXPECT_EQ(Held(Coin), 30);
  EXPECT_EQ(Flag(1), 1);
  // Nothing affordable: "(none)" and the -ITAG tag.
  out().clear();
  // No Potions are left, so the menu is empty and -ITAG sends the script to label 5.
  Run("1 InventorySelect -ITAG 5 -FIELDS ID PRICE -MENU \"$ITEM\" \"? \" 2 10\n99 BREAK\n5 SetFlag 3 1");
  EXPECT_EQ(out(), "(none)\n");
  EXPECT_EQ(Flag(3), 1);
  // Selling every one of an item in use ends the run.
  pc().weapon = Sword;
  out().clear();
  Type("1");
  Run("1 InventorySelect -FIELDS ID PRICE -MENU \"$ITEM\" \"? \" 3 10 -SELL\n2 SetFlag 4 1");
  EXPECT_EQ(out(), "1: Sword\n? In use!  You may not sell this item.\n");
  EXPECT_EQ(Flag(4), 0);
  EXPECT_EQ(Held(Sword), 1);
  out().clear();
  EXPECT_EQ(Run("1 InventorySelect -MENU \"x\" \"? \" 1"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (InventorySelect -MENU): No fields defined\nSCRIPT ERROR: Line 0\n");
}

TEST_F(ItemScriptsTest, ItemScriptsSeeTheirItem) {
  // A map item's script finds the item in TargetValue.
  const int id = Place(Potion, 2, 2, 7);
  ItemScriptTarget target;
  target.id = uint16_t(id);
  target.x = 2;
  target.y = 2;
  target.param = 9;
  std::string name;
  // The reference count is the placed quantity of 7, and 0 once the item is removed from the map.
  EXPECT_EQ(ctx().World().ItemRefCount(MapItemRef(game(), id)), 7);
  ASSERT_TRUE(ctx().World().ObjectName(MapItemRef(game(), id), &name));
  EXPECT_EQ(name, "Potion");
  RemoveObject(game(), KindItem, uint16_t(id), true);
  EXPECT_EQ(ctx().World().ItemRefCount(MapItemRef(game(), id)), 0);
}

TEST_F(ItemScriptsTest, HealUpToTheMaximum) {
  pc().body.hp = 10;  // of 30
  Run("1 Heal 5");
  EXPECT_EQ(out(), "Gained 5 HP (15/30)\n");
  // From 15 the result of 29 means 14 points were added.
  Run("1 Heal 50%");  // 50 per cent of 30 is 14
  EXPECT_EQ(pc().body.hp, 29);
  out().clear();
  // From 29 only 1 point fits under the maximum of 30.
  Run("1 Heal 9");
  EXPECT_EQ(out(), "Gained 1 HP (30/30)\n");
  out().clear();
  EXPECT_EQ(Run("1 Heal MAX"), StateInc);
  EXPECT_EQ(out(), "No effect\n");
  // EXTRA lets healing pass the maximum: 30 + 4 = 34.
  Run("1 Heal 4 EXTRA SKIPNE");
  EXPECT_EQ(pc().body.hp, 34);
  out().clear();
  EXPECT_EQ(Run("1 Heal 2 -LOTS"), Failed);
  EXPECT_EQ(out(), "SCRIPT ERROR (Heal): Invalid option: -LOTS\nSCRIPT ERROR: Line 0\n");
}
