#pragma once
// The reversal list: temporary changes that scripts make on a map to the
// scenario's graphics, sounds and definitions (a frame, tile or sound made
// for the map, a creature definition replaced for a while) are recorded
// here and undone, last to first, when the map is left. A change made with
// -NOREV is not recorded and stays.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/BArray.h"
#include "graphics/TileSet.h"
#include "platform/SoundObject.h"
#include "scenario/Definitions.h"
#include "vector/VFrame.h"
#include "vector/VTile.h"

class CBArraySet;
class CGame;
class CSoundSet;

enum RevKind : uint8_t {
  RevFrame = 1, RevTile = 2, RevSound = 3, RevCreatureDef = 4, RevNpcDef = 5, RevVectorFrame = 6, RevVectorTile = 7,
};
enum RevAction : uint8_t {
  RevDelete = 1,   // the object was made for the map: it is removed
  RevRestore = 2,  // the object was replaced: the saved earlier version comes back
};

// One change; for RevRestore the earlier version of its kind is held.
struct RevEntry {
  uint8_t kind = 0;
  uint16_t id = 0;
  uint8_t reverse = 0;
  std::unique_ptr<CBArray> frame;
  std::unique_ptr<CTile> tile;
  std::unique_ptr<CSoundObject> sound;
  std::unique_ptr<CreatureDef> creature;
  std::unique_ptr<NpcDef> npc;
  std::unique_ptr<VFrame> vectorFrame;
  std::unique_ptr<VTile> vectorTile;
};

// The list of one map, in the order the changes were made.
struct CTCRevList : std::vector<RevEntry> {};

// What the entries are undone in (any may be missing: its entries are
// skipped with an error line).
struct RevTargets {
  CBArraySet* frames = nullptr;
  CTileSet* tiles = nullptr;
  CSoundSet* sounds = nullptr;
  CreatureTable* creatures = nullptr;
  NpcTable* npcs = nullptr;
  VFrameSet* vectorFrames = nullptr;
  VTileSet* vectorTiles = nullptr;
  // Called before a creature or NPC definition made for the map is deleted,
  // so that no creature keeps pointing at it.
  std::function<void(const CreatureDef*)> creatureDefGoing;
  std::function<void(const NpcDef*)> npcDefGoing;
};

// Undoes the entries from the last to the first. A step that fails prints
// "ERROR (ProcessTCRevList): ..." and the rest go on; 0 when any failed. A
// replaced definition is restored in place, so that objects referring to it
// keep a valid definition.
int ProcessTCRevList(CTCRevList* list, const RevTargets& targets);

// The current map's list, made on the first change.
CTCRevList* CreateTCRevList(CGame& game);
// Undoes and frees the current map's list (when the map is left).
int CGProcessTCRevList(CGame& game);
