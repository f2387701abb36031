#pragma once
// What the game asks of its scripts: running scripts of every kind, the
// triggers of the current map and the script state kept with a map. The
// game's script interpreter (CGameScripts) answers; tests pass their own.
#include <cstdint>
#include <string>

struct CreatureObject;
struct ItemScriptTarget;
struct MapSnapshot;
class SaveTransaction;
class ScriptContext;
class ScriptList;
class TriggerList;

class IGameScripts {
 public:
  virtual ~IGameScripts() = default;

  // Runs a script of type `type` (GameScriptType); returns the script state
  // (0 normal, 1 error, 2 abort, 3 encounter...).
  virtual int RunScript(int type, uint16_t script) = 0;
  // Runs the script of an item: the item is the script's target, its cell
  // the position and its parameter the SFLAG (back to 0 afterwards).
  virtual int RunItemScript(int type, uint16_t script, const ItemScriptTarget& item) = 0;
  // Runs a script of a creature (its kill script): CreatureValue names the
  // creature during the run and nothing afterwards.
  virtual int RunCreatureScript(int type, uint16_t script, CreatureObject& creature) = 0;
  // Runs a script list held by a rules family (a power's own script, a
  // spell's script file) with a script type (GameScriptType) and SFLAG;
  // TargetValue names the target (none: unchanged) during the run. Returns
  // the script state (0 normal, 1 error, 2 abort, ...).
  virtual int RunScriptList(ScriptList& script, int type, CreatureObject* target, uint8_t sflag) = 0;
  // Runs the scenario's script file `name` (no script type); a missing file
  // is not an error. False when the script failed.
  virtual bool RunScriptFile(const std::string& name) = 0;
  // The same, for commands that act on the end state: -1 the file cannot
  // be loaded, else the script state.
  virtual int RunScriptFileState(const std::string& name) = 0;
  // The position triggers of the player's cell after an arrival or a move.
  virtual void PositionTriggers() = 0;
  // One trigger of the map's list run for the cell (x, y): 0 it failed,
  // 1 done or skipped, 2 no such trigger.
  virtual int RunTrigger(int x, int y, uint16_t trigger) = 0;
  // A map has been entered (before its start script): its triggers and turn
  // script are set up.
  virtual void MapEntered() = 0;
  // The current map goes into the memory buffer, and comes back from it
  // (before its map start): the scripts keep its triggers with it.
  virtual void MapBuffered(MapSnapshot& snapshot) = 0;
  virtual void MapRestored(MapSnapshot& snapshot) = 0;
  // A creature of the current map was taken off it (switched off or
  // deleted): references to it are dropped.
  virtual void CreatureRemoved(uint16_t id) = 0;
  // The current map's trigger list (random encounters place triggers);
  // null when the map has none.
  virtual TriggerList* MapTriggers() = 0;
  // The game is being saved: state kept outside the game object adds its
  // files to the save being made; returns 0 when the save must fail.
  virtual int Saving(SaveTransaction& save) = 0;
  // The game's script interpreter (plug-ins run their script commands in
  // it); null when there is none.
  virtual ScriptContext* Interpreter() = 0;
};
