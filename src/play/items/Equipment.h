#pragma once
// The equipment slots of a character (weapon, armour, shield, ammunition)
// and the combat values they set in the character's own creature
// definition; how using an item spends its charges or the item itself.
#include <cstdint>

class CGame;
struct InvEntry;
struct ItemDef;
struct PCRecord;

// Slot types of DoReady.
enum ReadyType { ReadyWeapon = 6, ReadyShield = 8, ReadyAmmo = 9 };

// Readies (item) or unreadies (null) the slot of the type on `member`;
// 0 on an error (a missing definition, an unknown type).
int DoReady(CGame& game, PCRecord& member, int type, const ItemDef* item);
// The combat values of a weapon (and its ammunition) from the member's base
// values, as readying sets them; the vehicle's weapon uses them for a shot.
void ApplyWeaponValues(PCRecord& member, const ItemDef& weapon, const ItemDef* ammo);
// Wears (armour) or takes off (null) the armour; 0 on an error.
int DoWear(CGame& game, PCRecord& member, const ItemDef* armour);

// True when a definition is readied or worn by the member: all of it may
// not leave the inventory.
bool ItemInUse(const PCRecord& member, int defId);
// The class restriction: the member's class allows the item's type.
bool ClassAllowsItem(const CGame& game, const PCRecord& member, const ItemDef& def);

// After a successful use: one charge, or one item, is spent (nothing when
// the definition's uses-consume flag is 0).
void UseItemCharge(CGame& game, PCRecord& member, InvEntry* stack);
// One object leaves a stack: it takes the stack's current charges and
// attached vehicle; the stack's next item starts full.
void TakeItemState(const ItemDef& def, InvEntry& stack, InvEntry& leaving);
