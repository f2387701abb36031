// The player's item commands: what each asks, prints and changes, and
// whether it costs a turn.
#include "play/objects/Objects.h"
#include "ItemsFixture.h"
#include "platform/Keys.h"
#include "play/items/Equipment.h"
#include "play/items/InventoryList.h"
#include "play/items/ItemCommands.h"

TEST_F(ItemsTest, GetTakesWhatFitsAndLeavesTheRest) {
  const int id = Place(Potion, 2, 1, 9);
  // A defender on the map item makes taking it cost reputation. With a defender of 3, pcRep drops
  // from 5 to 4 below.
  MapItem(id)->defender = 3;
  game().mapData.pcRep = 5;
  Give(Potion, 7);
  // Seven are held and the maximum is 12, so only 5 of the 9 fit. The message names the 4 left
  // over, and the ground stack is not removed but keeps those 4.
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET 9 Potion\nCould not get 4 Potion (already have 7 of 12)\nCMD: ");
  EXPECT_EQ(Held(Potion), 12);
  ASSERT_NE(MapItem(id), nullptr);
  EXPECT_EQ(MapItem(id)->quantity, 4);
  EXPECT_EQ(game().mapData.pcRep, 4);  // the guardians noticed
  EXPECT_EQ(turns, 1);
  // Nothing to take: no turn.
  RemoveObject(game(), KindItem, uint16_t(id), true);
  out().clear();
  // With the cell emptied, the command still returns 1, but turns stays at 1. A GET that finds
  // nothing costs no turn.
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET WHAT?\nCMD: ");
  EXPECT_EQ(turns, 1);
}

TEST_F(ItemsTest, GetChoosesFromSeveral) {
  Place(Coin, 2, 1, 30);
  Place(Sword, 2, 1);
  // The menu lists the most recently placed object first: Sword above the coins here, and later
  // Rock above Sword. So the typed answer 2 takes the coins.
  Keys({});
  Type("2");
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET \n1: Sword\n2: 30 Coin\nWhich? GET 30 Coin\nCMD: ");
  EXPECT_EQ(Held(Coin), 30);
  EXPECT_EQ(ItemAt(game(), 2, 1)->defId, Sword);
  out().clear();
  Place(Rock, 2, 1);
  // An answer beyond the listed entries prints None! and takes nothing.
  Type("7");
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET \n1: Rock\n2: Sword\nWhich? None!\nCMD: ");
  // A door is not taken.
  auto door = std::make_unique<ItemDef>();
  door->id = 15;
  door->name = "Door";
  door->subtype = ItemTypeDoor;
  door->flags = 0;
  game().scenario.defs.items->Set(15, std::move(door));
  // Each removal takes whichever object ItemAt returns first. Two of them clear the rock and the
  // sword so the door is the only object there.
  RemoveObject(game(), KindItem, ItemAt(game(), 2, 1)->id, true);
  RemoveObject(game(), KindItem, ItemAt(game(), 2, 1)->id, true);
  Place(15, 2, 1);
  out().clear();
  ASSERT_EQ(FinishCommand(game(), GetCommand(game())), 1);
  EXPECT_EQ(out(), "GET WHAT?\nCMD: ");
}

// save and security are written to the map before each DROP; text is the line DROP must print for
// them.
struct SecurityCase {
  int save, security;
  const char* text;
};

TEST_F(ItemsTest, DropNamesTheAreasSecurity) {
  // The boundary values pin the bands, with save on: 0 and 74 read Unsafe, 24 reads Extremely
  // unsafe, 75 starts Somewhat safe, 101 is Completely safe and 102 Completely unsafe. With save
  // off, only the loss warning is printed.
  const SecurityCase cases[] = {
      {1, 0, "Area security: Unsafe\n"},           {1, 24, "Area security: Extremely unsafe\n"},
      {1, 74, "Area security: Unsafe\n"},          {1, 75, "Area security: Somewhat safe\n"},
      {1, 101, "Area security: Completely safe\n"}, {1, 102, "Area security: Completely unsafe\n"},
      {0, 50, "Beware!  Anything dropped here will be lost if you leave!\n"},
  };
  Give(Coin, 1);
  for (const SecurityCase& c : cases) {
    game().mapData.save = uint8_t(c.save);
    game().mapData.security = uint8_t(c.security);
    out().clear();
    // An empty answer to WHICH? cancels the drop. So every case ends with None!, and the check
    // after the loop finds no turn spent.
    Type("");
    ASSERT_EQ(FinishCommand(game(), DropCommand(game())), 1);
    EXPECT_EQ(out(), std::string("DROP\n0: None\n1: 1 Coin\n") + c.text + "WHICH? None!\nCMD: ");
  }
  EXPECT_EQ(turns, 0);
}

TEST_F(ItemsTest, DropMarksTheItemAndKeepsItsState) {
  Give(Potion, 3);
  Give(Sword, 1);
  pc().weapon = Sword;
  pc().inventory.Find(Potion)->charges = 1;
  // More than owned drops all; the dropped potions keep the used charges.
  Type("1");
  Type("5");
  ASSERT_EQ(FinishCommand(game(), DropCommand(game())), 1);
  const ItemObject* dropped = ItemAt(game(), 2, 1);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->quantity, 3);
  EXPECT_EQ(dropped->charges, 1);
  EXPECT_TRUE(dropped->flags & ItemSecCheck);
  EXPECT_EQ(Held(Potion), 0);
  // The emptied stack stays in the inventory with its charges back at the definition's full 3.
  // Only the dropped object carries the used charge.
  EXPECT_EQ(pc().inventory.Find(Potion)->charges, 3);
  EXPECT_EQ(turns, 1);
  // Not on a cell that holds something already.
  out().clear();
  // The player still stands on the cell holding the dropped potions, so DROP refuses before any
  // list is shown.
  ASSERT_EQ(FinishCommand(game(), DropCommand(game())), 1);
  EXPECT_EQ(out(), "DROP\nNot here!\nCMD: ");
  // The readied sword stays.
  world.Player(4, 2);
  out().clear();
  Type("1");
  ASSERT_EQ(FinishCommand(game(), DropCommand(game())), 1);
  EXPECT_NE(out().find("In use!  You may not drop this item.\nCMD: "), std::string::npos);
  // The refusal leaves the readied sword in the inventory, so the count held is still 1.
  EXPECT_EQ(Held(Sword), 1);
  // "0" or less is no drop.
  Give(Coin, 4);
  out().clear();
  Type("1");
  // A count of 0 drops nothing: the coins stay and turns stays at 1. Only the first drop in this
  // test cost a turn.
  Type("0");
  ASSERT_EQ(FinishCommand(game(), DropCommand(game())), 1);
  EXPECT_NE(out().find("You own 4; drop how many? None!"), std::string::npos);
  EXPECT_EQ(Held(Coin), 4);
  EXPECT_EQ(turns, 1);
}

TEST_F(ItemsTest, ReadyByListAndUnready) {
  Give(Sword, 1);
  Give(Shield, 1);
  Type("1");
  ASSERT_EQ(FinishCommand(game(), ReadyCommand(game())), 1);
  // Entry 0 is always the empty hand, and the owned items follow by position. Answer 1 readies the
  // sword into the weapon slot, and the shield at 2 goes to the shield slot.
  EXPECT_EQ(out(), "READY WEAPON:\n0: Hands\n1: Sword\n2: Shield\n? Sword ready.\nCMD: ");
  EXPECT_EQ(pc().weapon, Sword);
  Type("2");
  ASSERT_EQ(FinishCommand(game(), ReadyCommand(game())), 1);
  EXPECT_EQ(pc().shield, Shield);
  // Two slots filled: which one.
  out().clear();
  Type("0");
  // With both slots filled, answer 0 asks which slot to empty. 'S' clears the shield and leaves
  // the sword.
  Keys({'S'});
  ASSERT_EQ(FinishCommand(game(), ReadyCommand(game())), 1);
  EXPECT_EQ(out(), "READY WEAPON:\n0: Hands\n1: Sword\n2: Shield\n? Unready:\nW: Weapon\nS: Shield\n"
                   "Which? SHIELD\nNo shield ready.\nCMD: ");
  EXPECT_EQ(pc().shield, 0);
  out().clear();
  Type("9");
  ASSERT_EQ(FinishCommand(game(), ReadyCommand(game())), 1);
  EXPECT_NE(out().find("? Aborted!\nCMD: "), std::string::npos);
  // Neither the out-of-range 9 nor the empty answer costs a turn. The three turns come from
  // readying the sword, readying the shield and unreadying the shield.
  Type("");
  ASSERT_EQ(FinishCommand(game(), ReadyCommand(game())), 1);
  EXPECT_EQ(turns, 3);
  // On a zoom-fight map readying costs no turn.
  game().mapData.aiAttackType = 3;
  Type("0");
  // Only the weapon slot is filled now, so 0 empties it without asking W or S. With this map
  // setting the turn count stays at 3.
  ASSERT_EQ(FinishCommand(game(), ReadyCommand(game())), 1);
  EXPECT_EQ(pc().weapon, 0);
  EXPECT_EQ(turns, 3);
}

TEST_F(ItemsTest, ReadyAndWearByDefinitionNumber) {
  game().scenario.config.strReady = "Type the number of what you ready.";
  game().scenario.config.strWear = "Type the number of what you wear.";
  // With equipType 1, the answer is read as an item definition number, not a menu position, and
  // the configured text replaces the menu. The four answers cover an unowned definition, an
  // unknown one, an owned non-weapon and the owned sword (definition 3).
  game().scenario.config.equipType = 1;
  Give(Sword, 1);
  Give(Coin, 5);
  Type("4");  // a bow, not owned
  FinishCommand(game(), ReadyCommand(game()));
  Type("99");
  FinishCommand(game(), ReadyCommand(game()));
  Type("1");  // coins are no weapon
  FinishCommand(game(), ReadyCommand(game()));
  Type("3");
  FinishCommand(game(), ReadyCommand(game()));
  EXPECT_EQ(out(),
            "READY:\nType the number of what you ready.\n? None owned!\nCMD: "
            "READY:\nType the number of what you ready.\n? None!\nCMD: "
            "READY:\nType the number of what you ready.\n? ERROR (Ready): Invalid type for item def 1\nCMD: "
            "READY:\nType the number of what you ready.\n? Sword ready.\nCMD: ");
  out().clear();
  // Gold is no armour: it would be stuck in the armour slot for good.
  Type("1");
  FinishCommand(game(), WearCommand(game()));
  EXPECT_EQ(out(), "WEAR ARMOR:\nType the number of what you wear.\n? You may not wear that item\nCMD: ");
  // The armour slot stays at 0 after the refusal.
  EXPECT_EQ(pc().armour, 0);
}

TEST_F(ItemsTest, WearAndClassRestriction) {
  Give(Leather, 1);
  pc().def.armourClass = 4;
  Type("1");
  ASSERT_EQ(FinishCommand(game(), WearCommand(game())), 1);
  EXPECT_EQ(out(), "WEAR ARMOR:\n0: Skin\n1: Leather\n? Leather worn.\nCMD: ");
  // Wearing adds the leather's 3 to the base 4. Answer 0 takes the same amount back off, returning
  // the class exactly to 4.
  EXPECT_EQ(pc().def.armourClass, 7);
  Type("0");
  ASSERT_EQ(FinishCommand(game(), WearCommand(game())), 1);
  EXPECT_EQ(pc().def.armourClass, 4);
  game().scenario.classes = std::make_unique<ClassTable>(2);
  auto cls = std::make_unique<ClassRecord>();
  // Class 1 may use only weapon-type items, so the leather is refused. The refusal spends no turn:
  // the two turns are the wear and its removal.
  cls->itemTypes = {ItemTypeWeapon};
  game().scenario.classes->Set(1, std::move(cls));
  pc().cls = 1;
  out().clear();
  Type("1");
  ASSERT_EQ(FinishCommand(game(), WearCommand(game())), 1);
  EXPECT_EQ(out(), "WEAR ARMOR:\n0: Skin\n1: Leather\n? You may not wear that item\nCMD: ");
  EXPECT_EQ(turns, 2);
}

TEST_F(ItemsTest, UseRefusalsByKind) {
  Place(Sword, 2, 0);
  Place(12, 3, 1);  // a key
  // From the player's cell at (2, 1), Up reaches the sword at (2, 0) and Right the key at (3, 1).
  // Left finds an empty cell and prints WHAT?.
  Keys({keys::Up});
  FinishCommand(game(), UseCommand(game(), 0));
  Keys({keys::Right});
  FinishCommand(game(), UseCommand(game(), 0));
  Keys({keys::Left});
  FinishCommand(game(), UseCommand(game(), 0));
  EXPECT_EQ(out(),
            "USE-NORTH-Sword\nYou must pick this item up before it may be used\nCMD: "
            "USE-EAST-Key\nYou must pick this item up before it may be used\nCMD: "
            "USE-WEST-WHAT?\nCMD: ");
  // First person: only ahead and here.
  game().viewMode = 2;
  out().clear();
  // In this view mode a sideways direction is not accepted, so no direction is even named before
  // NOTHING!.
  Keys({keys::Left});
  FinishCommand(game(), UseCommand(game(), 0));
  EXPECT_EQ(out(), "USE-NOTHING!\nCMD: ");
  EXPECT_EQ(turns, 0);
}

TEST_F(ItemsTest, UseChoosesAmongTheObjectsOfACell) {
  // The vehicle by its own name, the items without their quantity; an
  // answer out of range chooses nothing.
  Place(Sword, 2, 0, 3);
  // The vehicle at (2, 0) is listed first, under its own name, above the sword. Answer 3 is out of
  // range, and answer 2 reaches the sword's pick-up refusal; neither use costs a turn.
  game().vehicles->Get(CreateApplyVehicle(game(), 1, 2, 0))->name = "Swan";
  Keys({keys::Up});
  Type("3");
  FinishCommand(game(), UseCommand(game(), 0));
  Keys({keys::Up});
  Type("2");
  FinishCommand(game(), UseCommand(game(), 0));
  EXPECT_EQ(out(),
            "USE-NORTH\n1: Swan\n2: Sword\nWhich? None!\nCMD: "
            "USE-NORTH\n1: Swan\n2: Sword\nWhich? USE-Sword\nYou must pick this item up before it may be used\nCMD: ");
  EXPECT_EQ(turns, 0);
}

TEST_F(ItemsTest, UseScriptItems) {
  std::vector<ItemScriptTarget> runs;
  int state = 0;
  // The fake records each target and stores the script number in param, so the checks can tell
  // which script ran. Its return value is the run's result state, switched below between 0 and 2.
  world.fakes.scripts.runItemScript = [&](int, uint16_t script, const ItemScriptTarget& t) {
    runs.push_back(t);
    runs.back().param = uint8_t(script);
    return state;
  };
  // From the inventory the definition's useScript 7 runs. The map object placed later runs its own
  // refId 9 instead.
  ItemDef& wand = *game().scenario.defs.items->Find(Wand);
  wand.useScript = 7;
  wand.behaviourParam = 4;
  Give(Wand, 1);
  Type("1");
  ASSERT_EQ(FinishCommand(game(), UseCommand(game(), 1)), 1);
  EXPECT_EQ(out(), "INVENTORY:\n(lists any quantity > 1, charges)\n1: Wand (C:2/2)\nWHICH? CMD: ");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].inventory);
  EXPECT_EQ(runs[0].param, 7);  // the script run
  EXPECT_EQ(turns, 1);
  EXPECT_EQ(Held(Wand), 1);  // USECHARGES: 0, never used up
  // ABORT costs nothing.
  state = 2;
  Type("1");
  // The aborted run is still recorded by the fake, which is why the map use below is the third
  // entry.
  FinishCommand(game(), UseCommand(game(), 1));
  EXPECT_EQ(turns, 1);
  // A wand lying on the map runs its own script and is marked used.
  state = 0;
  const int id = Place(Wand, 2, 2);
  MapItem(id)->refId = 9;
  MapItem(id)->behaviourParam = 6;
  Keys({keys::Down});
  FinishCommand(game(), UseCommand(game(), 0));
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FALSE(runs[2].inventory);
  EXPECT_EQ(runs[2].param, 9);
  EXPECT_EQ(runs[2].x, 2);
  EXPECT_EQ(runs[2].y, 2);
  // The map use runs with the wand's own cell as the target, marks the object used and spends the
  // second turn.
  EXPECT_TRUE(MapItem(id)->flags & ItemUsed);
  EXPECT_EQ(turns, 2);
  // Without an inventory script.
  wand.useScript = 0;
  out().clear();
  Type("1");
  // With useScript 0 the command returns 0 and reports an error, and the fake is not called again.
  EXPECT_EQ(FinishCommand(game(), UseCommand(game(), 1)), 0);
  EXPECT_EQ(out(), "INVENTORY:\n(lists any quantity > 1, charges)\n1: Wand (C:2/2)\nWHICH? "
                   "ERROR (Use): No script defined for script item\nCMD: ");
}

TEST_F(ItemsTest, UseAContainerNeverUsesItUp) {
  const int id = Place(Bag, 2, 0);
  // 'X' answers the container menu that opens after USE-NORTH-Bag. Only the start of that output
  // is checked; the bag stays on the map with quantity 1 while one turn is spent.
  Keys({keys::Up, 'X'});
  ASSERT_EQ(FinishCommand(game(), UseCommand(game(), 0)), 1);
  ASSERT_NE(MapItem(id), nullptr);
  EXPECT_EQ(MapItem(id)->quantity, 1);
  EXPECT_EQ(out().substr(0, 30), "USE-NORTH-Bag\nL: List content\n");
  EXPECT_EQ(turns, 1);
}

TEST_F(ItemsTest, UnlockWithKeys) {
  auto door = std::make_unique<ItemDef>();
  door->id = 15;
  door->name = "Door";
  door->subtype = ItemTypeDoor;
  game().scenario.defs.items->Set(15, std::move(door));
  // A door naming its own key: the key stays.
  const int own = Place(15, 3, 1);
  // refId names the one key that opens this door. Without it the message is NO KEY WILL FIT!; once
  // held, the door is removed from the map but the key is kept.
  MapItem(own)->refId = Key;
  Keys({keys::Right});
  FinishCommand(game(), UnlockCommand(game()));
  EXPECT_EQ(out(), "UNLOCK DIRECTION-EAST\nNO KEY WILL FIT!\nCMD: ");
  Give(Key, 1);
  out().clear();
  Keys({keys::Right});
  FinishCommand(game(), UnlockCommand(game()));
  EXPECT_EQ(out(), "UNLOCK DIRECTION-EAST\nUnlocked with Key\nCMD: ");
  EXPECT_EQ(ItemAt(game(), 3, 1), nullptr);
  EXPECT_EQ(Held(Key), 1);
  // A door naming no key takes any key, which is used up.
  Place(15, 1, 1);
  out().clear();
  // A refId left at 0 lets any held key open the door and consumes it. This unlock prints only the
  // direction header, with no Unlocked line.
  Keys({keys::Left});
  FinishCommand(game(), UnlockCommand(game()));
  EXPECT_EQ(Held(Key), 0);
  EXPECT_EQ(ItemAt(game(), 1, 1), nullptr);
  Place(15, 1, 1);
  Keys({keys::Left});
  FinishCommand(game(), UnlockCommand(game()));
  Place(Coin, 2, 0);
  Keys({keys::Up});
  FinishCommand(game(), UnlockCommand(game()));
  // Space chooses no direction, so the header ends in NOT HERE!.
  Keys({keys::Space});
  FinishCommand(game(), UnlockCommand(game()));
  EXPECT_EQ(out(), "UNLOCK DIRECTION-WEST\nCMD: UNLOCK DIRECTION-WEST\nNO KEY!\nCMD: "
                   "UNLOCK DIRECTION-NORTH\nNOTHING TO UNLOCK THERE!\nCMD: UNLOCK DIRECTION-NOT HERE!\nCMD: ");
  // Only the two successful unlocks cost turns. The missing key, the key that would not fit, the
  // coin and the Space answer cost none.
  EXPECT_EQ(turns, 2);
  // First person: the cell ahead (facing west).
  game().facing = 3;
  out().clear();
  Give(Key, 1);
  // No direction key is read: the cell ahead comes from the facing. The newly given key opens the
  // door left at (1, 1) by the failed attempt above.
  FinishCommand(game(), UnlockAheadCommand(game()));
  EXPECT_EQ(out(), "UNLOCK\nCMD: ");
  EXPECT_EQ(ItemAt(game(), 1, 1), nullptr);
}

TEST_F(ItemsTest, IgniteSetsTheLight) {
  FinishCommand(game(), IgniteCommand(game()));
  EXPECT_EQ(out(), "NONE OWNED!\nCMD: ");
  Give(Torch, 2);
  game().mapData.dark = 3;  // darker than a torch can light
  out().clear();
  FinishCommand(game(), IgniteCommand(game()));
  EXPECT_EQ(out(), "NO EFFECT!\nCMD: ");
  // At map darkness 1 the torch works. Its 20 charges become lightPoints, lightPower becomes 2,
  // the dark flag clears and one of the two torches is used up.
  game().mapData.dark = 1;
  game().dark = true;
  out().clear();
  FinishCommand(game(), IgniteCommand(game()));
  EXPECT_EQ(out(), "IGNITE A Torch\nCMD: ");
  EXPECT_EQ(game().world.lightPoints, 20);
  EXPECT_EQ(game().world.lightPower, 2);
  EXPECT_FALSE(game().dark);
  EXPECT_EQ(Held(Torch), 1);
  // A second light asks first.
  out().clear();
  // 'N' declines the second light, so no torch is spent and the turn count stays at the one
  // ignite.
  Keys({'N'});
  FinishCommand(game(), IgniteCommand(game()));
  EXPECT_EQ(out(), "IGNITE\nYou already have an active light source (remaining: 20).  Are you sure you want to "
                   "activate another? NO\nCMD: ");
  EXPECT_EQ(Held(Torch), 1);
  EXPECT_EQ(turns, 1);
}

TEST_F(ItemsTest, NegateFreezesTime) {
  FinishCommand(game(), NegateCommand(game()));
  EXPECT_EQ(out(), "NEGATE TIME\nNONE OWNED!\nCMD: ");
  auto hourglass = std::make_unique<ItemDef>();
  hourglass->id = 15;
  hourglass->name = "Hourglass";
  hourglass->subtype = ItemTypeNegate;
  hourglass->charges = 5;
  hourglass->useMessage = "Time stands still.";
  game().scenario.defs.items->Set(15, std::move(hourglass));
  // The definition's 5 charges become frozenTurns, the single hourglass is used up, and its
  // useMessage is printed.
  Give(15, 1);
  out().clear();
  FinishCommand(game(), NegateCommand(game()));
  EXPECT_EQ(out(), "NEGATE TIME\nTime stands still.\nCMD: ");
  EXPECT_EQ(game().world.frozenTurns, 5);
  EXPECT_EQ(Held(15), 0);
}

TEST_F(ItemsTest, ViewNeedsStrengthAndSpendsACharge) {
  int opened = 0;
  bool allowed = false;
  // Both controller hooks are fakes. The first decides whether the map view may open at all; the
  // second counts how often it was opened.
  world.fakes.controller.viewMapAllowed = [&]() { return allowed; };
  world.fakes.controller.openViewMap = [&]() { return ++opened; };
  FinishCommand(game(), ViewCommand(game()));
  EXPECT_EQ(out(), "NOT HERE!\nCMD: ");
  allowed = true;
  auto scroll = std::make_unique<ItemDef>();
  scroll->id = 15;
  scroll->name = "Scroll";
  scroll->subtype = ItemTypeView;
  scroll->charges = 2;
  scroll->power = 3;
  game().scenario.defs.items->Set(15, std::move(scroll));
  out().clear();
  FinishCommand(game(), ViewCommand(game()));
  EXPECT_EQ(out(), "VIEW WHAT?\nCMD: ");
  Give(15, 1);
  // The scroll's power is 3, and a noViewMap of 4 is refused. At 3 the view opens, so the scroll
  // works where its power at least equals the map's value.
  game().mapData.noViewMap = 4;
  out().clear();
  FinishCommand(game(), ViewCommand(game()));
  EXPECT_EQ(out(), "VIEW WITH Scroll\nNOT HERE!\nCMD: ");
  game().mapData.noViewMap = 3;
  out().clear();
  ASSERT_EQ(FinishCommand(game(), ViewCommand(game())), 1);
  EXPECT_EQ(out(), "VIEW WITH Scroll\n");
  EXPECT_EQ(opened, 1);
  // Opening spends one of the two charges but no turn. The turn is charged only when ViewMapLeft
  // reports leaving the view.
  EXPECT_EQ(pc().inventory.Find(15)->charges, 1);
  EXPECT_EQ(turns, 0);
  ASSERT_EQ(ViewMapLeft(game()), 1);
  EXPECT_EQ(turns, 1);
}
