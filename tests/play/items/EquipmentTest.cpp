// Readying and wearing: the combat values they set; spending charges.
#include "ItemsFixture.h"
#include "play/items/Equipment.h"

namespace {
// Shorthand for looking up an item definition by id in the game's scenario.
const ItemDef* Def(CGame& game, int id) { return ItemDefOf(game, id); }
}  // namespace

// Each case gives the character's base damage bonus, the weapon's bonus and its percent, and the
// damage bonus expected once the weapon is readied.
struct DamageCase {
  int baseDb, weaponBonus, percent, expected;
};

TEST_F(ItemsTest, DamageBonusFromTheBaseTimesThePercent) {
  const DamageCase cases[] = {
      {5, 2, 50, 4},   // 5 * 50 / 100 = 2 (truncated) + 2
      {5, 2, 100, 7},
      {-5, 0, 50, -2},  // toward zero, not down
      {3, 1, 0, 1},
  };
  // A local weapon definition is readied directly; it is never added to the scenario's table.
  ItemDef w;
  w.id = 15;
  w.flags |= ItemWeapon;
  for (const DamageCase& c : cases) {
    pc().baseDb = c.baseDb;
    w.damageBonus = uint16_t(c.weaponBonus);
    w.damagePercent = uint8_t(c.percent);
    ASSERT_EQ(DoReady(game(), pc(), ReadyWeapon, &w), 1);
    // The damage bonus is held as an unsigned 16-bit value, so it is read through int16_t to see
    // the -2 case.
    EXPECT_EQ(int16_t(pc().def.damageBonus), c.expected) << c.baseDb << " " << c.percent;
  }
}

TEST_F(ItemsTest, WeaponValuesComeFromTheBase) {
  pc().baseAb = 3;
  pc().baseDice = 1;
  pc().baseSides = 2;
  ASSERT_EQ(DoReady(game(), pc(), ReadyWeapon, Def(game(), Sword)), 1);
  EXPECT_EQ(pc().weapon, Sword);
  // The sword adds 2 to the base attack bonus of 3. Its 1d8 damage replaces the base 1d2 rather
  // than adding to it.
  EXPECT_EQ(pc().def.attackBonus, 5);
  EXPECT_EQ(pc().def.damageDice, 1);
  EXPECT_EQ(pc().def.damageSides, 8);
  EXPECT_EQ(pc().def.range, 1);
  // Readied again: the same values, not added twice.
  ASSERT_EQ(DoReady(game(), pc(), ReadyWeapon, Def(game(), Sword)), 1);
  EXPECT_EQ(pc().def.attackBonus, 5);
  // Readying nothing puts every combat value back to the character's base.
  ASSERT_EQ(DoReady(game(), pc(), ReadyWeapon, nullptr), 1);
  EXPECT_EQ(pc().weapon, 0);
  EXPECT_EQ(pc().def.attackBonus, 3);
  EXPECT_EQ(pc().def.damageSides, 2);
  EXPECT_EQ(pc().def.range, 0);
}

TEST_F(ItemsTest, TwoHandedWeaponsAndShields) {
  pc().def.armourClass = 10;
  ASSERT_EQ(DoReady(game(), pc(), ReadyShield, Def(game(), Shield)), 1);
  // The shield adds 2 to an armour class of 10.
  EXPECT_EQ(pc().def.armourClass, 12);
  // The bow needs both hands: the shield comes off.
  ASSERT_EQ(DoReady(game(), pc(), ReadyWeapon, Def(game(), Bow)), 1);
  EXPECT_EQ(pc().shield, 0);
  EXPECT_EQ(pc().def.armourClass, 10);
  // The shield back on: the bow is cleared to the base values.
  ASSERT_EQ(DoReady(game(), pc(), ReadyShield, Def(game(), Shield)), 1);
  EXPECT_EQ(pc().weapon, 0);
  EXPECT_EQ(pc().def.range, 0);
  EXPECT_EQ(pc().def.armourClass, 12);
  // A shield slot naming a definition that no longer exists fails.
  pc().shield = 99;
  EXPECT_EQ(DoReady(game(), pc(), ReadyShield, nullptr), 0);
  EXPECT_EQ(out(), "ERROR (Ready): Could not get definition object (99)\n");
  out().clear();
  EXPECT_EQ(DoReady(game(), pc(), 7, nullptr), 0);
  EXPECT_EQ(out(), "ERROR (DoReady): Invalid type (7)\n");
}

TEST_F(ItemsTest, AmmunitionOfTheWeaponsClass) {
  ASSERT_EQ(DoReady(game(), pc(), ReadyWeapon, Def(game(), Bow)), 1);
  // The bow needs ammunition and has a range of 5.
  EXPECT_EQ(pc().ammoRequired, 1);
  EXPECT_EQ(pc().def.range, 5);
  // The arrow matches the bow's ammunition class, so it adds attack 2, damage 1 and range 2 (5 + 2
  // = 7) and sets the range colour.
  ASSERT_EQ(DoReady(game(), pc(), ReadyAmmo, Def(game(), Arrow)), 1);
  EXPECT_EQ(pc().ammo, Arrow);
  EXPECT_EQ(pc().ammoClass, 1);
  EXPECT_EQ(pc().def.attackBonus, 2);
  EXPECT_EQ(pc().def.damageBonus, 1);
  EXPECT_EQ(pc().def.range, 7);
  EXPECT_EQ(pc().def.rangeColour, 4);
  ASSERT_EQ(DoReady(game(), pc(), ReadyAmmo, nullptr), 1);
  EXPECT_EQ(pc().def.range, 5);
  EXPECT_EQ(pc().def.damageBonus, 0);
  // Unreadying the weapon keeps the ammunition readied.
  ASSERT_EQ(DoReady(game(), pc(), ReadyAmmo, Def(game(), Arrow)), 1);
  ASSERT_EQ(DoReady(game(), pc(), ReadyWeapon, nullptr), 1);
  EXPECT_EQ(pc().ammo, Arrow);
  // A weapon of another class ignores the arrows.
  ASSERT_EQ(DoReady(game(), pc(), ReadyWeapon, Def(game(), Sword)), 1);
  EXPECT_EQ(pc().def.range, 1);
}

TEST_F(ItemsTest, WearingArmour) {
  auto heavy = std::make_unique<ItemDef>();
  heavy->id = 15;
  heavy->flags |= ItemArmour;
  heavy->armour = 5;
  // A second armour definition with armour 5 is added under id 15.
  game().scenario.defs.items->Set(15, std::move(heavy));
  pc().def.armourClass = 10;
  const ItemDef& light = *Def(game(), Leather);  // armour 3
  ASSERT_EQ(DoWear(game(), pc(), ItemDefOf(game(), 15)), 1);
  EXPECT_EQ(pc().def.armourClass, 15);
  // Wearing leather first takes off the heavy armour's 5, so 10 + 3 = 13, not 18.
  ASSERT_EQ(DoWear(game(), pc(), &light), 1);
  EXPECT_EQ(pc().def.armourClass, 13);
  ASSERT_EQ(DoWear(game(), pc(), nullptr), 1);
  EXPECT_EQ(pc().def.armourClass, 10);
  EXPECT_EQ(pc().armour, 0);
}

TEST_F(ItemsTest, UsingChargesThenTheItem) {
  Give(Potion, 2);
  InvEntry* s = pc().inventory.Find(Potion);
  std::vector<std::pair<int, int>> seen;
  // Each use takes one charge. Charges run 2, 1, then reaching 0 uses up one potion and the next
  // starts full at 3, so 1 potion with 3 charges is seen, then 2.
  for (int i = 0; i < 4; ++i) {
    UseItemCharge(game(), pc(), s);
    seen.emplace_back(s->quantity, s->charges);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 2}, {2, 1}, {1, 3}, {1, 2}}));
  // No charges: one item per use. Uses-consume 0: never used up.
  Give(Bread, 2);
  UseItemCharge(game(), pc(), pc().inventory.Find(Bread));
  EXPECT_EQ(Held(Bread), 1);
  Give(Wand, 1);
  for (int i = 0; i < 5; ++i) UseItemCharge(game(), pc(), pc().inventory.Find(Wand));
  EXPECT_EQ(Held(Wand), 1);
  // After five uses the single wand is still held, with 2 charges.
  EXPECT_EQ(pc().inventory.Find(Wand)->charges, 2);
}

TEST_F(ItemsTest, InUseAndClassRestriction) {
  pc().weapon = Sword;
  pc().armour = Leather;
  EXPECT_TRUE(ItemInUse(pc(), Sword));
  EXPECT_TRUE(ItemInUse(pc(), Leather));
  EXPECT_FALSE(ItemInUse(pc(), Bow));
  // Id 0 never counts as in use, even though the empty shield slot holds 0.
  EXPECT_FALSE(ItemInUse(pc(), 0));
  // A table of two classes is made; only class 1 is filled, and it allows only the weapon item
  // type.
  game().scenario.classes = std::make_unique<ClassTable>(2);
  auto cls = std::make_unique<ClassRecord>();
  cls->itemTypes = {ItemTypeWeapon};
  game().scenario.classes->Set(1, std::move(cls));
  pc().cls = 1;
  EXPECT_TRUE(ClassAllowsItem(game(), pc(), *Def(game(), Sword)));
  EXPECT_FALSE(ClassAllowsItem(game(), pc(), *Def(game(), Leather)));
}
