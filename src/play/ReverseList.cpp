/*
 * Undoes a map's recorded changes to the shared frame, tile, sound, creature, NPC and vector sets.
 * It walks the list backwards, so a later change to the same id is undone before an earlier one.
 * For each entry, KindName rejects unknown kinds, HasTarget checks that the matching set was
 * supplied, and Delete or Restore does the work on that set. CGProcessTCRevList builds the targets
 * from the game and wires the two callbacks that clear creatures' pointers to a definition that is
 * about to go. It then runs the list and frees it, so a list is consumed once; CreateTCRevList
 * makes it lazily.
 */
#include "play/ReverseList.h"

#include "data/BArraySet.h"
#include "play/Game.h"
#include "play/RunTimeDefinitions.h"
#include "scenario/SoundSet.h"
#include "text/Output.h"

namespace {

// Returns null for an unknown kind, and ProcessTCRevList uses that as its validity test. This lets
// MissingName and HasTarget send every other value to the vector-tile case in their default
// branch.
const char* KindName(int kind) {
  switch (kind) {
    case RevFrame: return "frame";
    case RevTile: return "tile";
    case RevSound: return "sound";
    case RevCreatureDef: return "creature def";
    case RevNpcDef: return "NPC def";
    case RevVectorFrame: return "vector frame";
    case RevVectorTile: return "vector tile";
    default: return nullptr;
  }
}

const char* MissingName(int kind) {
  switch (kind) {
    case RevFrame: return "frameset";
    case RevTile: return "tileset";
    case RevSound: return "soundset";
    case RevCreatureDef: return "creature defs";
    case RevNpcDef: return "NPC defs";
    case RevVectorFrame: return "vector frameset";
    default: return "vector tileset";
  }
}

bool HasTarget(const RevTargets& t, int kind) {
  switch (kind) {
    case RevFrame: return t.frames;
    case RevTile: return t.tiles;
    case RevSound: return t.sounds;
    case RevCreatureDef: return t.creatures;
    case RevNpcDef: return t.npcs;
    case RevVectorFrame: return t.vectorFrames;
    default: return t.vectorTiles;
  }
}

// 1 done, 0 the object was not there (or could not be removed).
int Delete(RevEntry& e, const RevTargets& t) {
  switch (e.kind) {
    // Frame id 0 is never deleted, even when present. The index check comes first, so Remove is
    // only asked for a frame that exists.
    case RevFrame: return t.frames->FindIndex(e.id) >= 0 && e.id && t.frames->Remove(e.id, 1);
    case RevTile: return t.tiles->FindIndex(e.id) >= 0 && t.tiles->Remove(e.id, 1);
    case RevSound: return DeleteSoundID(t.sounds, e.id);
    case RevCreatureDef:
      // The callback runs while the definition is still in the table, so creatures can be matched
      // by its address before Remove takes it out.
      if (t.creatureDefGoing && t.creatures->Find(e.id)) t.creatureDefGoing(t.creatures->Find(e.id));
      return t.creatures->Remove(e.id) != nullptr;
    case RevNpcDef:
      if (t.npcDefGoing && t.npcs->Find(e.id)) t.npcDefGoing(t.npcs->Find(e.id));
      return t.npcs->Remove(e.id) != nullptr;
    case RevVectorFrame: return t.vectorFrames->Delete(e.id);
    default: return t.vectorTiles->Delete(e.id);
  }
}

// -1 the object was not found, 0 it could not be replaced, 1 done.
int Restore(RevEntry& e, const RevTargets& t) {
  switch (e.kind) {
    case RevFrame: {
      // For frames, id 0 is treated as not found (-1).
      const int i = e.id ? t.frames->FindIndex(e.id) : -1;
      if (i < 0) return -1;
      return e.frame && t.frames->ReplaceAt(i, e.id, e.frame.get());
    }
    case RevTile: {
      const int i = t.tiles->FindIndex(e.id);
      if (i < 0) return -1;
      if (!e.tile || !t.tiles->SetAt(i, e.id, e.tile.get())) return 0;
      e.tile.release();  // the set owns it now
      return 1;
    }
    case RevSound: {
      const int i = t.sounds->FindIndex(e.id);
      if (i < 0) return -1;
      // The saved sound is released only after SetAt succeeds, so after a failure the entry still
      // frees it when the list is freed.
      if (!e.sound || !t.sounds->SetAt(i, e.id, e.sound.get())) return 0;
      e.sound.release();
      return 1;
    }
    case RevCreatureDef: {
      CreatureDef* current = t.creatures->Find(e.id);
      if (!current) return -1;
      if (!e.creature) return 0;
      *current = std::move(*e.creature);  // in place: creatures on maps keep pointing at it
      return 1;
    }
    case RevNpcDef: {
      NpcDef* current = t.npcs->Find(e.id);
      if (!current) return -1;
      if (!e.npc) return 0;
      *current = std::move(*e.npc);
      return 1;
    }
    case RevVectorFrame:
      if (!t.vectorFrames->Get(e.id)) return -1;
      return t.vectorFrames->Replace(e.id, std::move(e.vectorFrame));
    default:
      if (!t.vectorTiles->Get(e.id)) return -1;
      return t.vectorTiles->Replace(e.id, std::move(e.vectorTile));
  }
}

}  // namespace

// Returns 1 only when every entry with a supplied target succeeded. Example with three entries:
// the last (processed first) has an unknown kind, the next has a missing set, and the first
// restores fine. The unknown one sets ok to 0, the missing-set one only prints, and the first
// runs, so the result is 0.
int ProcessTCRevList(CTCRevList* list, const RevTargets& targets) {
  if (!list) {
    PrintLine("ERROR (ProcessTCRevList): Missing list parameter");
    return 0;
  }
  int ok = 1;
  // Newest first: if a tile was replaced twice, the second record holds the first replacement and
  // the first record holds the original. Undoing in this order ends with the original in place.
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    RevEntry& e = *it;
    const char* name = KindName(e.kind);
    if (!name) {
      PrintLine("ERROR (ProcessTCRevList): Unsupported type %d for ID %d", e.kind, e.id);
      ok = 0;
      continue;
    }
    if (!HasTarget(targets, e.kind)) {
      PrintLine("ERROR (ProcessTCRevList): Missing %s param", MissingName(e.kind));
      // A missing target is reported, but it does not make the result 0.
      continue;
    }
    if (e.reverse == RevDelete) {
      if (!Delete(e, targets)) {
        PrintLine("ERROR (ProcessTCRevList): Could not delete %s %d", name, e.id);
        ok = 0;
      }
    } else if (e.reverse == RevRestore) {
      const int r = Restore(e, targets);
      if (r < 0) PrintLine("ERROR (ProcessTCRevList): Could not find %s ID %d", name, e.id);
      else if (r == 0) PrintLine("ERROR (ProcessTCRevList): Could not replace %s %d", name, e.id);
      // Both "not found" (-1) and "not replaced" (0) count as failure.
      if (r <= 0) ok = 0;
    } else {
      PrintLine("ERROR (ProcessTCRevList): Unsupported reverse type %d for %s %d", e.reverse, name, e.id);
      ok = 0;
    }
  }
  return ok;
}

CTCRevList* CreateTCRevList(CGame& game) {
  if (!game.revList) {
    game.revList = std::make_unique<CTCRevList>();
    // Reserving 10 only avoids early reallocations; the list grows past that as needed.
    game.revList->reserve(10);
  }
  return game.revList.get();
}

int CGProcessTCRevList(CGame& game) {
  // No list means nothing was recorded for this map, which counts as success.
  if (!game.revList) return 1;
  RevTargets t;
  t.frames = game.displays_.frames;
  t.tiles = game.displays_.tiles;
  t.sounds = game.soundSet.get();
  t.creatures = game.scenario.defs.creatures.get();
  t.npcs = game.scenario.defs.npcs.get();
  t.vectorFrames = game.displays_.vectorFrames;
  t.vectorTiles = game.displays_.vectorTileSet;
  // Deleting a map-made creature definition drops its creatures quietly (report false). Both
  // lambdas capture game by reference and are used only during this call.
  t.creatureDefGoing = [&game](const CreatureDef* def) { DropCreaturesUsing(game, def, false); };
  t.npcDefGoing = [&game](const NpcDef* def) { PlainCreaturesOf(game, def); };
  auto needs = [&game](int kind) {
    for (const RevEntry& e : *game.revList)
      if (e.kind == kind) return true;
    return false;
  };
  // These two checks only add a line; ProcessTCRevList still prints its own missing-param error
  // for each affected entry.
  if (!t.frames && needs(RevFrame)) PrintLine("ERROR (CGProcessTCRevList): Could not get frameset");
  if (!t.vectorFrames && needs(RevVectorFrame)) PrintLine("ERROR (CGProcessTCRevList): Could not get vector frameset");
  const int ok = ProcessTCRevList(game.revList.get(), t);
  // The list is freed even when some entries failed, so a failed undo is not retried.
  game.revList.reset();
  return ok;
}
