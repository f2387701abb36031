/*
 * Script-driven edits to the map being played: tile writes over inclusive rectangles, tile lookups
 * for terrain and effects, moving and renumbering the objects that stand in the stack map,
 * wrapping positions over borders, and switching the view to a picture and back. The object
 * functions first read an object's place through MapObjectPlace. They then take its entry off the
 * old cell's stack before updating the object and pushing it onto the new cell, so the stack map
 * and the object lists agree. Each edit that changes what is drawn sets game.redrawPending instead
 * of drawing at once.
 */
#include "play/MapEdits.h"

#include <cstring>

#include "graphics/TileSet.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "scenario/EffectTable.h"

// Linear search over four exact, case-sensitive words: "Vehicle" gives KindVehicle, but "vehicle"
// or any other word falls through to 0.
int MapObjectKindWord(const char* word) {
  static const struct {
    const char* word;
    int kind;
  } kinds[] = {{"Creature", KindCreature}, {"Vehicle", KindVehicle}, {"Location", KindLocation}, {"Item", KindItem}};
  for (const auto& k : kinds)
    if (std::strcmp(word, k.word) == 0) return k.kind;
  return 0;
}

// Inverse of MapObjectKindWord; an unknown kind yields an empty string rather than null, so the
// result can always be printed.
const char* MapObjectKindName(int kind) {
  switch (kind) {
    case KindCreature: return "Creature";
    case KindVehicle: return "Vehicle";
    case KindLocation: return "Location";
    case KindItem: return "Item";
    default: return "";
  }
}

// Both corners are inclusive, so (2,3)-(4,3) writes three cells; x1 > x2 or y1 > y2 writes
// nothing. The corners must already lie on the map.
void AlterTileRect(CGame& game, uint16_t tile, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) game.map->SetTile(x, y, tile);
  game.redrawPending = true;
}

// Writes the game's own overlay array and, when a view exists, mirrors each cell into it, so the
// stored overlay stays correct even with no display.
void AlterOverlayRect(CGame& game, uint16_t tile, int x1, int y1, int x2, int y2) {
  const int width = game.map->Width();
  CMapView* view = game.View();
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      // Row-major index by map width: cell (3, 2) on a map 10 wide is element 2*10+3 = 23; the
      // size_t arithmetic avoids int overflow on large maps.
      game.overlay[size_t(y) * size_t(width) + size_t(x)] = tile;
      if (view) view->SetOverlay(x, y, tile);
    }
  game.redrawPending = true;
}

// Only cells holding exactly `from` change; the redraw flag is set only when at least one cell
// changed, and the count tells a script whether anything matched.
int ReplaceTileRect(CGame& game, uint16_t from, uint16_t to, int x1, int y1, int x2, int y2) {
  int changed = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (game.map->Tile(x, y) == from) {
        game.map->SetTile(x, y, to);
        ++changed;
      }
  if (changed) game.redrawPending = true;
  return changed;
}

// Tile 0, a missing tile set or a tile the set lacks all give -1.
int TileTerrain(const CGame& game, uint16_t tile) {
  CTileSet* set = const_cast<CTileSet*>(game.TileSetForView());
  const CTile* t = set && tile ? set->Find(tile) : nullptr;
  return t ? t->terrain : -1;
}

const CGEffect* TileEffectAt(const CGame& game, int x, int y, int type) {
  // Every missing piece and every off-map cell returns null before the map is read, so the map is
  // only indexed inside its bounds.
  if (!game.displays_.tiles || !game.map || !game.scenario.effects) return nullptr;
  if (x < 0 || y < 0 || x >= game.map->Width() || y >= game.map->Height()) return nullptr;
  const CTile* tile = game.displays_.tiles->Find(game.map->Tile(x, y));
  if (!tile || !tile->effect) return nullptr;
  const EffectTable* table = game.scenario.effects.get();
  // The tile's effect ID is resolved in the scenario table, and GetEffectByGID picks the entry of
  // the requested type from it.
  return GetEffectByGID(table, table->Find(tile->effect), type);
}

bool MapObjectPlace(const CGame& game, int kind, uint16_t id, int* x, int* y, bool* off) {
  // The generic lambda fits each of the four object types, since all expose x, y and off; outputs
  // are written only when the object exists, so a missing list or ID leaves them untouched.
  auto take = [&](const auto* o) {
    if (!o) return false;
    *x = o->x;
    *y = o->y;
    *off = o->off != 0;
    return true;
  };
  switch (kind) {
    case KindCreature: return game.creatures && take(game.creatures->Get(id));
    case KindVehicle: return game.vehicles && take(game.vehicles->Get(id));
    case KindLocation: return game.locations && take(game.locations->Get(id));
    case KindItem: return game.items && take(game.items->Get(id));
    default: return false;
  }
}

namespace {
// The stack entry's effect byte of an object (creatures: the move effect,
// locations: the location value).
uint8_t StackEffect(const CGame& game, int kind, uint16_t id) {
  if (kind == KindCreature) {
    const CreatureObject* c = game.creatures->Get(id);
    // Only bit 0 of moveEffect is kept: 3 gives 1, 2 gives 0; a missing creature or definition
    // gives 0, as do vehicles and items below.
    return c && c->def ? uint8_t(c->def->moveEffect & 1) : 0;
  }
  if (kind == KindLocation) {
    const LocationObject* l = game.locations->Get(id);
    return l && l->def ? l->def->value : 0;
  }
  return 0;
}

// Coordinates are stored truncated to int16_t; any kind other than the first three is treated as
// an item. The object must exist, because the pointer from Get is dereferenced directly.
void SetPlace(CGame& game, int kind, uint16_t id, int x, int y) {
  auto set = [&](auto* o) {
    o->x = int16_t(x);
    o->y = int16_t(y);
  };
  switch (kind) {
    case KindCreature: set(game.creatures->Get(id)); break;
    case KindVehicle: set(game.vehicles->Get(id)); break;
    case KindLocation: set(game.locations->Get(id)); break;
    default: set(game.items->Get(id)); break;
  }
}
}  // namespace

// Order matters: the entry leaves the old cell using the old coordinates from MapObjectPlace, that
// cell's overlay is refreshed, the object's place changes, and only then is it pushed onto the new
// cell with its stack effect.
MoveObjectResult MoveMapObject(CGame& game, int kind, uint16_t id, int x, int y) {
  int ox = 0, oy = 0;
  bool off = false;
  if (!MapObjectPlace(game, kind, id, &ox, &oy, &off)) return MoveObjectResult::NoObject;
  if (off) {
    // Not on the map: only its place changes.
    SetPlace(game, kind, id, x, y);
    return MoveObjectResult::Moved;
  }
  // A missing stack map or an entry not found on the old cell stops before anything changes, so
  // the object keeps its old place.
  if (!game.qmap || !game.qmap->Remove(ox, oy, uint16_t(kind), id)) return MoveObjectResult::NotRemoved;
  RefreshOverlay(game, ox, oy);
  SetPlace(game, kind, id, x, y);
  // If the push fails, the object already holds the new coordinates but is on no stack; NotPlaced
  // reports that state to the caller.
  if (!PushObject(game, kind, id, x, y, StackEffect(game, kind, id))) return MoveObjectResult::NotPlaced;
  game.redrawPending = true;
  return MoveObjectResult::Moved;
}

namespace {
// The topmost stack entry of creature `from` on its cell takes ID `to`.
bool RenumberStackEntry(CGame& game, const CreatureObject& c, uint16_t from, uint16_t to) {
  // An off-map creature has no stack entry, which counts as success. Only the first matching
  // entry, in the order Stack returns, is renamed and written back. No match, or a cell outside
  // the stack map, is failure.
  if (c.off) return true;
  if (!game.qmap || !game.qmap->Inside(c.x, c.y)) return false;
  std::vector<QEntry> stack = game.qmap->Stack(c.x, c.y);
  for (QEntry& e : stack)
    if (e.kind == KindCreature && e.id == from) {
      e.id = to;
      return game.qmap->SetStack(c.x, c.y, stack);
    }
  return false;
}
}  // namespace

// Result bits: 2 when a is outside 1..size, 1 when b is, and both when the list is missing. Two
// equal valid IDs do nothing and return 0. Example: size 5, a=0, b=7 returns 3.
int SwapCreatureIds(CGame& game, uint16_t a, uint16_t b) {
  if (!game.creatures) return 1 | 2;
  CreatureList& list = *game.creatures;
  const int size = list.Size();
  int failed = 0;
  if (a < 1 || a > size) failed |= 2;
  if (b < 1 || b > size) failed |= 1;
  if (failed || a == b) return failed;
  // The stack entries first, while each creature still has its old ID.
  const CreatureObject* ca = list.Get(a);
  const CreatureObject* cb = list.Get(b);
  // Two creatures on one cell need a single rewrite of that stack. Renaming them one after another
  // would turn a into b, and renaming b would then find that same entry again.
  if (ca && cb && !ca->off && !cb->off && ca->x == cb->x && ca->y == cb->y) {
    // Both on one cell: exchange the IDs of the two entries in one pass.
    std::vector<QEntry> stack = game.qmap ? game.qmap->Stack(ca->x, ca->y) : std::vector<QEntry>();
    bool ok = !stack.empty();
    for (QEntry& e : stack)
      if (e.kind == KindCreature && (e.id == a || e.id == b)) e.id = e.id == a ? b : a;
    // An empty or unwritable stack sets both stack bits 4 and 8, yet the list swap below still
    // happens.
    if (!ok || !game.qmap->SetStack(ca->x, ca->y, stack)) failed |= 4 | 8;
  } else {
    if (ca && !RenumberStackEntry(game, *ca, a, b)) failed |= 4;
    if (cb && !RenumberStackEntry(game, *cb, b, a)) failed |= 8;
  }
  // Both slots are taken before either is set, so neither Set overwrites an object still to be
  // moved; each object also receives the ID of its new slot.
  std::unique_ptr<CreatureObject> first = list.Take(a);
  std::unique_ptr<CreatureObject> second = list.Take(b);
  if (first) first->id = b;
  if (second) second->id = a;
  list.Set(b, std::move(first));
  list.Set(a, std::move(second));
  // Each creature's cell overlay is refreshed after the swap, since the entries there now carry
  // different IDs.
  if (const CreatureObject* c = list.Get(a)) RefreshOverlay(game, c->x, c->y);
  if (const CreatureObject* c = list.Get(b)) RefreshOverlay(game, c->x, c->y);
  game.redrawPending = true;
  return failed;
}

// An axis wraps only when the position is past an edge whose border wraps, using a non-negative
// modulo. With width 10, x=-1 gives ((-1%10)+10)%10 = 9 and x=12 gives 2. The result is then
// checked against the map, and a missing map gives false.
bool WrapOntoMap(const CGame& game, int* x, int* y) {
  if (!game.map) return false;
  const int w = game.map->Width(), h = game.map->Height();
  if ((*x < 0 && game.map->Wraps(BorderW)) || (*x >= w && game.map->Wraps(BorderE))) *x = ((*x % w) + w) % w;
  if ((*y < 0 && game.map->Wraps(BorderN)) || (*y >= h && game.map->Wraps(BorderS))) *y = ((*y % h) + h) % h;
  return *x >= 0 && *y >= 0 && *x < w && *y < h;
}

// A cell with no terrain (-1) counts as blocked. The capability is the scenario's item cap when
// non-zero, otherwise the game's current capability; CheckTerrain decides for that pair.
bool ItemBlockedAt(const CGame& game, int x, int y) {
  const int terrain = game.CellTerrain(x, y);
  if (terrain < 0) return true;
  const int cap = game.scenario.config.itemTerrainCap ? game.scenario.config.itemTerrainCap : game.Capability();
  return CheckTerrain(game.scenario.terrainGroups.get(), uint16_t(terrain), uint16_t(cap));
}

// No view, or a view that cannot show the picture, returns 0 without touching the UI mode.
int ShowMapPicture(CGame& game, const std::string& name) {
  CMapView* view = game.View();
  if (!view || !view->ShowPicture(game.scenarioNumber, name)) return 0;
  if (game.control) game.control->mode = Image;
  return 1;
}

int EndMapPicture(CGame& game) {
  CMapView* view = game.View();
  if (!view || !view->EndPicture()) return 0;
  // The mode is restored only if it is still Image: viewMode 2 returns to first-person play, any
  // other value to overhead play.
  if (game.control && game.control->mode == Image) game.control->mode = game.viewMode == 2 ? FirstPersonPlay : OverheadPlay;
  game.redrawPending = true;
  return 1;
}
