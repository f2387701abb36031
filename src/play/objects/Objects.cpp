// Objects on the current map: applying freshly read lists, creating and
// removing objects, the stack order file, the item security check and the
// map start strings.
#include <cstring>

#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/SaveTransaction.h"
#include "graphics/TileSet.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/vehicles/VehicleRules.h"
#include "scenario/Keywords.h"
#include "scenario/ScanText.h"
#include "text/Output.h"
#include "world/WorldPaths.h"

namespace {
// Takes the remainder of NextRandom15 by 100 and adds one, so the result lies in 1..100: a
// remainder of 0 gives 1 and 99 gives 100.
int Roll100() { return 1 + NextRandom15() % 100; }

// True for six of the state values; DeriveCreature uses it to give a creature that has no attack
// target of its own the target bit 2.
bool HostileState(uint8_t s) { return s == 3 || s == 6 || s == 7 || s == 8 || s == 11 || s == 10; }
}  // namespace

// Finds the object in the list for its kind and reads its definition, then picks the tile for the
// current view. The result is 0 for an unknown kind, a missing object or definition, a tile of 0,
// or a tile whose view class is CLEAR.
uint16_t ObjectTile(const CGame& game, int kind, uint16_t id) {
  const DefHeader* def = nullptr;
  switch (kind) {
    case KindCreature:
      if (game.creatures && game.creatures->Get(id)) def = game.creatures->Get(id)->def;
      break;
    case KindLocation:
      if (game.locations && game.locations->Get(id)) def = game.locations->Get(id)->def;
      break;
    case KindVehicle:
      if (game.vehicles && game.vehicles->Get(id)) def = game.vehicles->Get(id)->def;
      break;
    case KindItem:
      if (game.items && game.items->Get(id)) def = game.items->Get(id)->def;
      break;
    default:
      break;
  }
  if (!def) return 0;
  // View mode 2 takes the definition's vector tile; every other mode takes the plain tile.
  uint16_t tile = game.viewMode == 2 ? def->vectorTile : def->tile;
  if (!tile) return 0;
  // A tile of view class CLEAR counts as no tile.
  if (CTileSet* set = const_cast<CTileSet*>(game.TileSetForView())) {
    const CTile* t = set->Find(tile);
    if (t && t->view == TileViewClear) return 0;
  }
  return tile;
}

// Gives -1 when the object shows no tile, when there is no tile set for the view, or when the set
// does not contain the tile.
int ObjectTerrain(const CGame& game, int kind, uint16_t id) {
  uint16_t tile = ObjectTile(game, kind, id);
  if (!tile) return -1;
  CTileSet* set = const_cast<CTileSet*>(game.TileSetForView());
  const CTile* t = set ? set->Find(tile) : nullptr;
  return t ? t->terrain : -1;
}

// Cells outside the stack map are ignored. The overlay is a row-major array one stack map wide, so
// with width 64 the cell (3, 2) is entry 2*64+3 = 131. An empty stack stores 0, and the view is
// told as well when there is one.
void RefreshOverlay(CGame& game, int x, int y) {
  if (!game.qmap || !game.qmap->Inside(x, y)) return;
  const QEntry* top = game.qmap->Top(x, y);
  uint16_t tile = top ? ObjectTile(game, top->kind, top->id) : 0;
  game.overlay[size_t(y) * size_t(game.qmap->Width()) + size_t(x)] = tile;
  if (CMapView* v = game.View()) v->SetOverlay(x, y, tile);
}

// Returns 0 without a stack map or when Push refuses the entry. On success the overlay is
// refreshed at once, so the cell shows its new top.
int PushObject(CGame& game, int kind, uint16_t id, int x, int y, uint8_t effect) {
  if (!game.qmap || !game.qmap->Push(x, y, uint16_t(kind), id, effect)) return 0;
  RefreshOverlay(game, x, y);
  return 1;
}

// Fills only the fields still at their unset value: hp 0 becomes the maximum hp, state 0 becomes
// the definition's state, and a negative home takes the current position. The defender bit only
// ever sets behaviour bit 1 and never clears it. attackTarget gains 2 only when no bit other than
// bit 0 is set, so 1 with a hostile state becomes 3, while 4 stays 4.
void DeriveCreature(CreatureObject& o, const CreatureDef& def) {
  o.def = &def;
  if (o.hp == 0) o.hp = int16_t(def.maxHp);
  if (o.state == 0) o.state = def.state;
  if (def.behaviour & BehaviourDefender) o.behaviour |= 1;
  if (o.homeX < 0) o.homeX = o.x;
  if (o.homeY < 0) o.homeY = o.y;
  if (!(o.attackTarget & ~1) && HostileState(o.state)) o.attackTarget |= 2;
}

// The four lists must exist, because they are dereferenced without a check. Each push lands on top
// of its cell, so later lists end up above earlier ones in a shared cell. An object whose
// definition is missing is logged and skipped, which leaves it off the stack map. Objects marked
// off get their definition but are not pushed. The result is always 1.
int ApplyLists(CGame& game) {
  const auto& defs = game.scenario.defs;
  // Locations first, then items, vehicles and creatures, bottom to top.
  for (int id = 1; id <= game.locations->Size(); ++id) {
    LocationObject* o = game.locations->Get(id);
    if (!o) continue;
    o->def = defs.locations ? defs.locations->Find(o->defId) : nullptr;
    if (!o->def) {
      PrintLine("ERROR (ApplyLocationList): Could not get definition %d", o->defId);
      continue;
    }
    // A location passes its definition's value as the stack entry's effect; the other kinds pass 0
    // here.
    if (!o->off && !PushObject(game, KindLocation, uint16_t(id), o->x, o->y, o->def->value))
      PrintLine("ERROR (ApplyLocationList): Could not add game object %d to qmap at %d,%d", id, o->x, o->y);
  }
  for (int id = 1; id <= game.items->Size(); ++id) {
    ItemObject* o = game.items->Get(id);
    if (!o) continue;
    o->def = defs.items ? defs.items->Find(o->defId) : nullptr;
    if (!o->def) {
      PrintLine("ERROR (ApplyItemList): Could not get definition %d", o->defId);
      continue;
    }
    // An item that carries a vehicle record gets that vehicle's definition bound too. A missing
    // vehicle definition is only logged, and the item is still placed.
    if (o->vehicle) {
      o->vehicle->def = defs.vehicles ? defs.vehicles->Find(o->vehicle->defId) : nullptr;
      if (!o->vehicle->def)
        PrintLine("ERROR (ApplyItemList, item %d): Could not apply vehicle item - no definition for %d", id,
                  o->vehicle->defId);
    }
    if (!o->off && !PushObject(game, KindItem, uint16_t(id), o->x, o->y, 0))
      PrintLine("ERROR (ApplyItemList): Could not add game object %d to qmap at %d,%d", id, o->x, o->y);
  }
  for (int id = 1; id <= game.vehicles->Size(); ++id) {
    VehicleObject* o = game.vehicles->Get(id);
    if (!o) continue;
    o->def = defs.vehicles ? defs.vehicles->Find(o->defId) : nullptr;
    if (!o->def) {
      PrintLine("ERROR (ApplyVehicleList): Could not get definition %d", o->defId);
      continue;
    }
    // A cargo container is created only when the definition allows cargo and none was read with
    // the vehicle.
    if (o->def->cargo > 0 && !o->cargo) o->cargo = std::make_unique<Container>();
    BindVehicleCargo(game, *o, "ApplyVehicleList");
    if (!o->off && !PushObject(game, KindVehicle, uint16_t(id), o->x, o->y, 0))
      PrintLine("ERROR (ApplyVehicleList): Could not add game object %d to qmap at %d,%d", id, o->x, o->y);
  }
  for (int id = 1; id <= game.creatures->Size(); ++id) {
    CreatureObject* o = game.creatures->Get(id);
    if (!o) continue;
    if (o->flags & CreatureTempDef) {
      o->off = 1;  // a script attaches its definition later
      continue;
    }
    // Called without switchOn, so only creatures not marked off are pushed. Results 1 to 3 each
    // have their own message, and 0 is silent.
    const int r = ApplyCreatureDef(game, uint16_t(id), false);
    if (r == 1) PrintLine("ERROR (ApplyNPCDef): Could not get definition %d", o->npcDefId);
    if (r == 2) PrintLine("ERROR (ApplyCreatureList): Could not get definition %d", o->defId);
    if (r == 3) PrintLine("ERROR (ApplyCreatureList): Could not add game object %d to qmap at %d,%d", id, o->x, o->y);
  }
  return 1;
}

// The NPC definition is bound before the creature definition. wasOn is read before switchOn can
// clear off, so an object that is already on the stack is never pushed a second time. The no-tile
// flag is set or cleared on every call. The result is 0 both for a creature left off and for one
// placed.
int ApplyCreatureDef(CGame& game, uint16_t id, bool switchOn) {
  CreatureObject* o = game.creatures ? game.creatures->Get(id) : nullptr;
  if (!o) return 2;
  const auto& defs = game.scenario.defs;
  if (o->npcDefId) {
    o->npcDef = defs.npcs ? defs.npcs->Find(o->npcDefId) : nullptr;
    if (!o->npcDef) return 1;
    // Setting the state here, before DeriveCreature, lets the NPC state win: the creature
    // definition's state only fills a state that is still 0.
    if (o->state == 0) o->state = o->npcDef->state;
  }
  const CreatureDef* def = defs.creatures ? defs.creatures->Find(o->defId) : nullptr;
  if (!def) return 2;
  const bool wasOn = !o->off;
  DeriveCreature(*o, *def);
  if (!ObjectTile(game, KindCreature, id)) o->flags |= CreatureNoTile;
  else o->flags &= uint8_t(~CreatureNoTile);
  if (switchOn) o->off = 0;
  if (o->off) return 0;
  // The creature is already on its cell's stack, so only the overlay is refreshed; another push
  // would add a duplicate entry.
  if (wasOn && switchOn) {
    RefreshOverlay(game, o->x, o->y);
    return 0;
  }
  return PushObject(game, KindCreature, id, o->x, o->y, uint8_t(def->moveEffect & 1)) ? 0 : 3;
}

// Lists the objects in the order creatures, vehicles, locations, items. Objects marked off and
// creatures still waiting for their definition are left out, and missing lists are skipped.
std::vector<PlacedObject> PlacedObjects(const CGame& game) {
  std::vector<PlacedObject> out;
  for (int id = 1; game.creatures && id <= game.creatures->Size(); ++id)
    if (const CreatureObject* o = game.creatures->Get(id); o && !o->off && !(o->flags & CreatureTempDef))
      out.push_back({KindCreature, uint16_t(id), o->x, o->y});
  for (int id = 1; game.vehicles && id <= game.vehicles->Size(); ++id)
    if (const VehicleObject* o = game.vehicles->Get(id); o && !o->off) out.push_back({KindVehicle, uint16_t(id), o->x, o->y});
  for (int id = 1; game.locations && id <= game.locations->Size(); ++id)
    if (const LocationObject* o = game.locations->Get(id); o && !o->off)
      out.push_back({KindLocation, uint16_t(id), o->x, o->y});
  for (int id = 1; game.items && id <= game.items->Size(); ++id)
    if (const ItemObject* o = game.items->Get(id); o && !o->off) out.push_back({KindItem, uint16_t(id), o->x, o->y});
  return out;
}

// The file name follows the map number: map 3 uses qmstack3.dat.
int SaveQMapStackOrder(CGame& game, SaveTransaction& save) {
  const std::string name = "qmstack" + std::to_string(game.mapNumber) + ".dat";
  std::string text = game.qmap ? SaveQMapStackOrderText(*game.qmap, PlacedObjects(game)) : std::string();
  // With no order to write, an existing entry of that name is removed, so the save holds no order
  // for this map.
  if (text.empty()) {
    if (save.Has(name)) save.Remove(name);
    return 1;
  }
  if (!save.Put(name, text)) {
    PrintLine("ERROR (SaveQMapStackOrder): Could not open %s", save.PathOf(name).c_str());
    return 0;
  }
  return 1;
}

// Needs a stack map, because it is dereferenced without a check. A missing file is not an error:
// it returns 1. The cells whose stacks were reordered get their overlay refreshed even when
// parsing fails and 0 is returned.
int LoadQMapStackOrder(CGame& game) {
  std::string path = WorkingSaveDir(game.scenarioNumber) + "\\qmstack" + std::to_string(game.mapNumber) + ".dat";
  std::string text;
  if (!AReadFile(path, text)) {
    DebugPrintLine("Could not open %s", path.c_str());
    return 1;
  }
  std::vector<std::pair<int, int>> changed;
  bool ok = LoadQMapStackOrderText(*game.qmap, text, &changed);
  for (const auto& cell : changed) RefreshOverlay(game, cell.first, cell.second);
  return ok ? 1 : 0;
}

namespace {
// One security check: true when the item stays. `container` is the
// container's own security value, or -1 outside a container.
bool SecurityKeeps(int mapSecurity, int container) {
  // 101 always keeps the item and 102 always removes it. The map's value decides outside a
  // container, and the container's own value decides inside one.
  if (container < 0) {
    if (mapSecurity == 101) return true;
    if (mapSecurity == 102) return false;
  } else {
    if (container == 101) return true;
    if (container == 102) return false;
  }
  // A map value of 0 means a target of 25. Inside a container the modifier is added, with 0
  // meaning 20: a map value of 0 with a container value of 0 gives 25 + 20 = 45. The sum may
  // exceed 100, for example 60 + 50 = 110.
  int target = mapSecurity == 0 ? 25 : mapSecurity;
  if (target > 100) {
    PrintLine("WARNING (CheckItemSecurity): Invalid map target value %d, using 100", target);
    target = 100;
  }
  if (container >= 0) {
    int modifier = container == 0 ? 20 : container;
    if (modifier > 100) {
      PrintLine("WARNING (CheckItemSecurity): Invalid container modifier %d, using 100", modifier);
      modifier = 100;
    }
    target += modifier;
  }
  int roll = Roll100();
  // A roll of 1 always keeps and a roll of 100 always removes, whatever the target. Otherwise the
  // item stays when the roll is below the target: with a target of 25, rolls 2 to 24 keep it.
  if (roll == 1) return true;
  if (roll == 100) return false;
  return roll < target;
}
}  // namespace

// Only items flagged for the check are rolled, and the item list must exist. For a container item,
// each flagged entry in it is rolled instead, and the container itself always stays. A loose item
// that fails is removed for good.
int ItemListCheckSecurity(CGame& game) {
  for (int id = 1; id <= game.items->Size(); ++id) {
    ItemObject* o = game.items->Get(id);
    if (!o || !(o->flags & ItemSecCheck)) continue;
    if (o->contents && o->def && o->def->subtype == ItemTypeIContainer) {
      // The container's own items are checked, with its security as modifier.
      auto& entries = o->contents->entries;
      for (size_t i = 0; i < entries.size();) {
        if (!entries[i].secCheck) {
          ++i;
          continue;
        }
        // The container's own security value acts as the modifier, and the map's value sets the
        // base target.
        if (SecurityKeeps(game.mapData.security, o->def->security)) {
          entries[i].secCheck = false;
          ++i;
          continue;
        }
        DebugPrintLine("Security check indicated removing container item %d (%d)", entries[i].id, entries[i].defId);
        // i is not advanced after the erase, because the next entry moves into slot i.
        entries.erase(entries.begin() + long(i));
      }
      o->flags &= uint8_t(~ItemSecCheck);
      continue;
    }
    if (SecurityKeeps(game.mapData.security, -1)) {
      o->flags &= uint8_t(~ItemSecCheck);
      continue;
    }
    DebugPrintLine("Security check indicated removing item %d (%s)", id,
                   o->def && o->def->name ? o->def->name->c_str() : "");
    if (!RemoveObject(game, KindItem, uint16_t(id), true))
      PrintLine("ERROR (ItemListCheckSecurity): Could not remove item %d", id);
  }
  return 1;
}

// Looks up the object's position and off flag by kind, and returns 0 when the object is not found.
// Only an object that is on the map is taken from its cell's stack. Scripts hear of every creature
// removal, permanent or not. A removal that is not permanent only marks the object off, so
// RestoreObject can put it back.
int RemoveObject(CGame& game, int kind, uint16_t id, bool permanent) {
  int16_t x = -1, y = -1;
  uint8_t* off = nullptr;
  switch (kind) {
    case KindCreature:
      if (CreatureObject* o = game.creatures ? game.creatures->Get(id) : nullptr) x = o->x, y = o->y, off = &o->off;
      break;
    case KindLocation:
      if (LocationObject* o = game.locations ? game.locations->Get(id) : nullptr) x = o->x, y = o->y, off = &o->off;
      break;
    case KindVehicle:
      if (VehicleObject* o = game.vehicles ? game.vehicles->Get(id) : nullptr) x = o->x, y = o->y, off = &o->off;
      break;
    case KindItem:
      if (ItemObject* o = game.items ? game.items->Get(id) : nullptr) x = o->x, y = o->y, off = &o->off;
      break;
    default:
      break;
  }
  if (!off) return 0;
  if (!*off && game.qmap && game.qmap->Remove(x, y, uint16_t(kind), id)) RefreshOverlay(game, x, y);
  if (kind == KindCreature) game.Scripts().CreatureRemoved(id);
  if (!permanent) {
    *off = 1;
    return 1;
  }
  // A creature gone for good is one encounter fewer alive.
  if (kind == KindCreature && game.mapData.encCount > 0) --game.mapData.encCount;
  switch (kind) {
    // The id is only reached when the lookup above found the object, so its list exists.
    case KindCreature: game.creatures->Take(id); break;
    case KindLocation: game.locations->Take(id); break;
    case KindVehicle: game.vehicles->Take(id); break;
    default: game.items->Take(id); break;
  }
  return 1;
}

// Reverses a removal that was not permanent: the object must exist and be marked off. Creatures
// and locations also need a bound definition. Each kind is pushed with the same effect value that
// ApplyLists uses. The lists must exist.
int RestoreObject(CGame& game, int kind, uint16_t id) {
  switch (kind) {
    case KindCreature:
      if (CreatureObject* o = game.creatures->Get(id); o && o->off && o->def) {
        o->off = 0;
        return PushObject(game, kind, id, o->x, o->y, uint8_t(o->def->moveEffect & 1));
      }
      break;
    case KindLocation:
      if (LocationObject* o = game.locations->Get(id); o && o->off && o->def) {
        o->off = 0;
        return PushObject(game, kind, id, o->x, o->y, o->def->value);
      }
      break;
    case KindVehicle:
      if (VehicleObject* o = game.vehicles->Get(id); o && o->off) {
        o->off = 0;
        return PushObject(game, kind, id, o->x, o->y, 0);
      }
      break;
    case KindItem:
      if (ItemObject* o = game.items->Get(id); o && o->off) {
        o->off = 0;
        return PushObject(game, kind, id, o->x, o->y, 0);
      }
      break;
    default:
      break;
  }
  return 0;
}

// The NPC state is set before DeriveCreature, which then fills hp, home and the attack target from
// the creature definition. The result is the new id, or 0 after any failure. When the push fails,
// the slot is emptied again.
int CreateApplyCreature(CGame& game, uint16_t defId, int x, int y, uint16_t npcDefId) {
  if (!game.creatures) {
    PrintLine("ERROR (CreateApplyCreature): Undefined creature list");
    return 0;
  }
  const auto& defs = game.scenario.defs;
  if (!defs.creatures) {
    PrintLine("ERROR (SetUpCreature): Undefined creature definition list");
    return 0;
  }
  const CreatureDef* def = defs.creatures->Find(defId);
  if (!def) {
    PrintLine("ERROR (SetUpCreature): Could not get definition %d", defId);
    return 0;
  }
  auto o = std::make_unique<CreatureObject>();
  o->defId = defId;
  o->x = int16_t(x);
  o->y = int16_t(y);
  if (npcDefId) {
    o->npcDef = defs.npcs ? defs.npcs->Find(npcDefId) : nullptr;
    if (!o->npcDef) {
      PrintLine("ERROR (SetUpNPC): Could not get definition %d", npcDefId);
      return 0;
    }
    o->npcDefId = npcDefId;
    o->state = o->npcDef->state;
  }
  DeriveCreature(*o, *def);
  // FirstFree gives 0 when no slot is free. Creatures alone grow their list by 10 and retry;
  // items, vehicles and locations fail instead.
  int id = game.creatures->FirstFree();
  if (!id) {
    game.creatures->Grow(10);
    id = game.creatures->FirstFree();
  }
  o->id = uint16_t(id);
  game.creatures->Set(id, std::move(o));
  if (!PushObject(game, KindCreature, uint16_t(id), x, y, uint8_t(def->moveEffect & 1))) {
    PrintLine("ERROR (CreateApplyCreature): Could not push creature to map");
    game.creatures->Take(id);
    return 0;
  }
  return id;
}

// Charges come from the definition and the quantity is stored as given. There is no list growth,
// so a full list returns 0.
int CreateApplyItem(CGame& game, uint16_t defId, int x, int y, int32_t quantity) {
  if (!game.items) {
    PrintLine("ERROR (CreateApplyItem): Undefined item list");
    return 0;
  }
  const ItemDef* def = game.scenario.defs.items ? game.scenario.defs.items->Find(defId) : nullptr;
  if (!def) {
    PrintLine("ERROR (SetUpItem): Could not get definition %d", defId);
    return 0;
  }
  int id = game.items->FirstFree();
  if (!id) {
    PrintLine("ERROR (CreateApplyItem): Could not add item to list");
    return 0;
  }
  auto o = std::make_unique<ItemObject>();
  o->id = uint16_t(id);
  o->defId = defId;
  o->def = def;
  o->x = int16_t(x);
  o->y = int16_t(y);
  o->quantity = quantity;
  o->charges = def->charges;
  game.items->Set(id, std::move(o));
  if (!PushObject(game, KindItem, uint16_t(id), x, y, 0)) {
    PrintLine("ERROR (CreateApplyItem): Could not push item to map");
    game.items->Take(id);
    return 0;
  }
  return id;
}

// Splits the text on spaces and tabs into at most 64 words; any further words are ignored. A
// one-letter word N, E, S, W, U, D or O maps to 0 to 5 or 255. Once a letter matches arrivalKind,
// that match holds for every option after it. With "N S CRA" and an arrival kind of 2, only S
// matches and CRA runs; with "CRA S", CRA is skipped. An unknown word returns 0, but effects
// already applied stay.
int ProcessMapStartString(CGame& game, const std::string& text, int arrivalKind) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (words.size() < 64) {
    pos = text.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) break;
    size_t end = text.find_first_of(" \t", pos);
    words.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    pos = end;
  }
  bool match = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.size() == 1 && std::strchr("NESWUDO", w[0])) {
      static const char letters[] = "NESWUDO";
      static const int kinds[] = {0, 1, 2, 3, 4, 5, 255};
      if (kinds[std::strchr(letters, w[0]) - letters] == arrivalKind) match = true;
    } else if (w == "TD") {
      // A TD without its parameter fails even when no letter has matched.
      if (i + 1 >= words.size()) {
        PrintLine("ERROR (ProcessMapStartString TD): Missing param");
        return 0;
      }
      int trigger = DecimalToInt(words[++i]);
      // Triggers belong to the trigger list, which this map does not have yet.
      if (match) {
        PrintLine("ERROR (ProcessMapStartString TD): Invalid trigger %d", trigger);
        return 0;
      }
    } else if (w == "CRA") {
      // CRA removes every creature for good and stops at the first removal that fails.
      if (!match) continue;
      for (int id = 1; id <= game.creatures->Size(); ++id) {
        if (!game.creatures->Get(id)) continue;
        if (!RemoveObject(game, KindCreature, uint16_t(id), true)) {
          PrintLine("ERROR (ProcessMapStartString CRA): Could not remove creature %d from map", id);
          return 0;
        }
      }
      game.redrawPending = true;
    } else {
      PrintLine("ERROR (ProcessMapStartString): Invalid option: %s", w.c_str());
      return 0;
    }
  }
  return 1;
}

// Removes every creature for good and stops with 0 at the first failure. A missing list counts as
// nothing to remove, and a redraw is still requested.
int RemoveAllCreatures(CGame& game) {
  for (int id = 1; game.creatures && id <= game.creatures->Size(); ++id) {
    if (!game.creatures->Get(id)) continue;
    if (!RemoveObject(game, KindCreature, uint16_t(id), true)) {
      PrintLine("ERROR (RemoveAllCreatures): Could not remove object %d", id);
      return 0;
    }
  }
  game.redrawPending = true;
  return 1;
}

// Each creature with no bound definition is removed for good. The result of each removal is
// ignored, and the return is always 1.
int VerifyCreatureList(CGame& game) {
  for (int id = 1; game.creatures && id <= game.creatures->Size(); ++id) {
    const CreatureObject* o = game.creatures->Get(id);
    if (!o || o->def) continue;
    PrintLine("ERROR (VerifyCreatureList): Creature %d missing definition; deleting creature", id);
    RemoveObject(game, KindCreature, uint16_t(id), true);
  }
  return 1;
}

// Hit points come from VehicleHp applied to the definition's maximum. A cargo container is made
// when the definition allows cargo, as in ApplyLists. There is no list growth, so a full list
// returns 0.
int CreateApplyVehicle(CGame& game, uint16_t defId, int x, int y) {
  if (!game.vehicles) {
    PrintLine("ERROR (CreateApplyVehicle): Undefined vehicle list");
    return 0;
  }
  if (!game.scenario.defs.vehicles) {
    PrintLine("ERROR (SetUpVehicle): Undefined vehicle definition list");
    return 0;
  }
  const VehicleDef* def = game.scenario.defs.vehicles->Find(defId);
  if (!def) {
    PrintLine("ERROR (SetUpVehicle): Could not get definition %d", defId);
    return 0;
  }
  int id = game.vehicles->FirstFree();
  if (!id) {
    PrintLine("ERROR (CreateApplyVehicle): Could not add vehicle to list");
    return 0;
  }
  auto o = std::make_unique<VehicleObject>();
  o->id = uint16_t(id);
  o->defId = defId;
  o->def = def;
  o->x = int16_t(x);
  o->y = int16_t(y);
  o->hp = VehicleHp(def->maxHp);
  if (def->cargo > 0) o->cargo = std::make_unique<Container>();
  game.vehicles->Set(id, std::move(o));
  if (!PushObject(game, KindVehicle, uint16_t(id), x, y, 0)) {
    PrintLine("ERROR (CreateApplyVehicle): Could not push vehicle to map");
    game.vehicles->Take(id);
    return 0;
  }
  return id;
}

// The location is pushed with its definition's value as the stack effect, the same as in
// ApplyLists. There is no list growth, so a full list returns 0.
int CreateApplyLocation(CGame& game, uint16_t defId, int x, int y) {
  if (!game.locations) {
    PrintLine("ERROR (CreateApplyLocation): Undefined location list");
    return 0;
  }
  if (!game.scenario.defs.locations) {
    PrintLine("ERROR (SetUpLocation): Undefined location definition list");
    return 0;
  }
  const LocationDef* def = game.scenario.defs.locations->Find(defId);
  if (!def) {
    PrintLine("ERROR (SetUpLocation): Could not get definition %d", defId);
    return 0;
  }
  int id = game.locations->FirstFree();
  if (!id) {
    PrintLine("ERROR (CreateApplyLocation): Could not add location to list");
    return 0;
  }
  auto o = std::make_unique<LocationObject>();
  o->id = uint16_t(id);
  o->defId = defId;
  o->def = def;
  o->x = int16_t(x);
  o->y = int16_t(y);
  game.locations->Set(id, std::move(o));
  if (!PushObject(game, KindLocation, uint16_t(id), x, y, def->value)) {
    PrintLine("ERROR (CreateApplyLocation): Could not push location to map");
    game.locations->Take(id);
    return 0;
  }
  return id;
}

// Passes the kind filter to the stack map's Top; with no stack map the result is null.
const QEntry* TopAt(const CGame& game, int x, int y, int kind) { return game.qmap ? game.qmap->Top(x, y, uint16_t(kind)) : nullptr; }

namespace {
// Walks the cell's stack in the order Stack yields it and returns the id of the first entry of
// that kind. The result is 0 with no stack map or no such entry.
uint16_t FirstOfKind(const QMap* q, int x, int y, int kind) {
  if (!q) return 0;
  for (const QEntry& e : q->Stack(x, y))
    if (e.kind == kind) return e.id;
  return 0;
}
}  // namespace

// An id of 0 or a missing list gives null; the three look-ups below work the same way for their
// kinds.
CreatureObject* CreatureAt(const CGame& game, int x, int y) {
  uint16_t id = FirstOfKind(game.qmap.get(), x, y, KindCreature);
  return id && game.creatures ? game.creatures->Get(id) : nullptr;
}
LocationObject* LocationAt(const CGame& game, int x, int y) {
  uint16_t id = FirstOfKind(game.qmap.get(), x, y, KindLocation);
  return id && game.locations ? game.locations->Get(id) : nullptr;
}
VehicleObject* VehicleAt(const CGame& game, int x, int y) {
  uint16_t id = FirstOfKind(game.qmap.get(), x, y, KindVehicle);
  return id && game.vehicles ? game.vehicles->Get(id) : nullptr;
}
ItemObject* ItemAt(const CGame& game, int x, int y) {
  uint16_t id = FirstOfKind(game.qmap.get(), x, y, KindItem);
  return id && game.items ? game.items->Get(id) : nullptr;
}
