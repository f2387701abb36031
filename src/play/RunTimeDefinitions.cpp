/*
 * Removes every reference to a creature or NPC definition before it goes, both on the live
 * creature list and in each map snapshot in game.memoryBuffer. For a creature definition, the
 * creatures themselves are removed. With report set, the live ones have their def cleared and
 * VerifyCreatureList is called instead. For an NPC definition, the creatures stay and only lose
 * their NPC link. The Delete functions run this cleanup before removing the table entry.
 */
#include "play/RunTimeDefinitions.h"

#include "play/Game.h"
#include "play/objects/Objects.h"
#include "text/Output.h"

namespace {
// Deletes the creatures of a buffered map that use a definition, keeping
// its stack map and overlay in step.
void DropCreaturesOf(MapSnapshot& snap, const CreatureDef* def, bool report) {
  if (!snap.creatures) return;
  for (int id = 1; id <= snap.creatures->Size(); ++id) {
    const CreatureObject* c = snap.creatures->Get(id);
    if (!c || c->def != def) continue;
    if (report) PrintLine("ERROR (VerifyCreatureList): Creature %d missing definition; deleting creature", id);
    // The overlay cell is zeroed only when the creature was on the map, its stack entry was
    // removed, and nothing is left on the cell. The overlay is row-major: x 3, y 2 on a 10-wide
    // map is index 23.
    if (!c->off && snap.qmap && snap.qmap->Remove(c->x, c->y, KindCreature, uint16_t(id)) &&
        !snap.qmap->Top(c->x, c->y))
      snap.overlay[size_t(c->y) * size_t(snap.qmap->Width()) + size_t(c->x)] = 0;
    snap.creatures->Take(id);
  }
}
}  // namespace

void DropCreaturesUsing(CGame& game, const CreatureDef* def, bool report) {
  if (!def) return;
  bool any = false;
  for (int c = 1; game.creatures && c <= game.creatures->Size(); ++c) {
    CreatureObject* o = game.creatures->Get(c);
    if (!o || o->def != def) continue;
    if (report) {
      // With report, the live creature stays but loses its definition; VerifyCreatureList is
      // called once after the loop if any were cleared.
      o->def = nullptr;
      any = true;
    } else {
      RemoveObject(game, KindCreature, uint16_t(c), true);
    }
  }
  if (any) VerifyCreatureList(game);
  for (auto& [map, snap] : game.memoryBuffer) DropCreaturesOf(*snap, def, report);
  game.redrawPending = true;
}

void PlainCreaturesOf(CGame& game, const NpcDef* def) {
  if (!def) return;
  auto plain = [def](CreatureList* list) {
    for (int c = 1; list && c <= list->Size(); ++c)
      if (CreatureObject* o = list->Get(c); o && o->npcDef == def) {
        o->npcDef = nullptr;
        o->npcDefId = 0;
      }
  };
  plain(game.creatures.get());
  for (auto& [map, snap] : game.memoryBuffer) plain(snap->creatures.get());
}

bool DeleteCreatureDefinition(CGame& game, int id) {
  CreatureTable* table = game.scenario.defs.creatures.get();
  const CreatureDef* def = table ? table->Find(id) : nullptr;
  if (!def) return false;
  DropCreaturesUsing(game, def, true);
  table->Remove(id);
  return true;
}

bool DeleteNpcDefinition(CGame& game, int id) {
  NpcTable* table = game.scenario.defs.npcs.get();
  const NpcDef* def = table ? table->Find(id) : nullptr;
  if (!def) return false;
  PlainCreaturesOf(game, def);
  table->Remove(id);
  return true;
}
