#pragma once
// Objects on the current map: their lists bound to the definitions, the
// stack map and overlay, creating, removing and restoring objects, the
// look-ups by cell, the saved stack order and the item security check.
#include <cstdint>
#include <string>
#include <vector>

#include "world/StackOrder.h"

class CGame;
class SaveTransaction;
struct QEntry;
struct CreatureObject;
struct LocationObject;
struct VehicleObject;
struct ItemObject;

// Binds the four object lists of a freshly loaded map to the definitions
// and puts their objects on the stack map.
int ApplyLists(CGame& game);
int RemoveObject(CGame& game, int kind, uint16_t id, bool permanent);
int RestoreObject(CGame& game, int kind, uint16_t id);
int CreateApplyCreature(CGame& game, uint16_t def, int x, int y, uint16_t npcDef);
int CreateApplyItem(CGame& game, uint16_t def, int x, int y, int32_t quantity);
int CreateApplyVehicle(CGame& game, uint16_t def, int x, int y);
int CreateApplyLocation(CGame& game, uint16_t def, int x, int y);
// Look-ups by cell (the topmost object of that kind in the cell's stack)
// and by ID; null when there is none. Never keep these across a script,
// a map change or the creation of objects: look them up again.
const QEntry* TopAt(const CGame& game, int x, int y, int kind = 0);
CreatureObject* CreatureAt(const CGame& game, int x, int y);
LocationObject* LocationAt(const CGame& game, int x, int y);
VehicleObject* VehicleAt(const CGame& game, int x, int y);
ItemObject* ItemAt(const CGame& game, int x, int y);
// The tile an object shows for the current view (0 none), and its terrain
// type (-1 none).
uint16_t ObjectTile(const CGame& game, int kind, uint16_t id);
int ObjectTerrain(const CGame& game, int kind, uint16_t id);
// The overlay of a cell set from the top of its stack; an object pushed on
// a cell's stack.
void RefreshOverlay(CGame& game, int x, int y);
int PushObject(CGame& game, int kind, uint16_t id, int x, int y, uint8_t effect);
int ProcessMapStartString(CGame& game, const std::string& text, int arrivalKind);
// Attaches a creature's NPC and creature definitions and the fields it
// takes from them; with `switchOn` it is put on the map. 0 attached,
// 1 its NPC definition is missing, 2 its creature definition, 3 it could
// not be pushed on its cell.
int ApplyCreatureDef(CGame& game, uint16_t id, bool switchOn);
// Removes every creature for good; removes creatures without definition.
int RemoveAllCreatures(CGame& game);
int VerifyCreatureList(CGame& game);
// The objects placed on the current map (the stack order is saved from them).
std::vector<PlacedObject> PlacedObjects(const CGame& game);
// The stack order of the current map in the save being made, and read back
// from the save (or the scenario) after the map's lists were applied.
int SaveQMapStackOrder(CGame& game, SaveTransaction& save);
int LoadQMapStackOrder(CGame& game);
// The security check of the map's items when a map is entered.
int ItemListCheckSecurity(CGame& game);
