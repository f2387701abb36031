/*
 * Answers every ScriptWorld query with a fixed, empty reply so scripts can run with no game behind
 * them. Lookups and setters report failure (false, 0, an empty name or no trigger map), while
 * Redraw and the two trigger checks report success. Out-parameters are set to 0 even when the call
 * reports failure, so a caller never reads an unset value. The map load type is the only state
 * kept: SetMapLoadType stores it and MapLoadType gives it back.
 */
#pragma once
// An empty world for tests and tools that run scripts without a game: no
// flags, no party, a map of size 0, nothing to count or name. Tests derive
// from it and answer what their case needs.
#include <string>

#include "scripting/ScriptTypes.h"
#include "scripting/ScriptWorld.h"

class NeutralScriptWorld : public ScriptWorld {
 public:
  bool GetFlag(int, uint8_t*) override { return false; }
  bool SetFlag(int, uint8_t) override { return false; }
  // Success, so a command that redraws goes on as if the screen were updated.
  bool Redraw() override { return true; }
  uint16_t CurrentMapId() override { return 0; }
  bool MapSize(int* width, int* height) override {
    *width = *height = 0;
    return false;
  }
  bool PartyPosition(int* x, int* y) override {
    *x = *y = 0;
    return false;
  }
  int PartyFacing() override { return 0; }
  bool HasParty() override { return false; }
  bool DarkAtParty() override { return false; }
  bool PartyIncapacitated() override { return false; }
  int LastMoveAction() override { return 0; }
  bool ArrivalMark() override { return false; }
  bool ExtraTurn() override { return false; }
  uint8_t MapLoadType() override { return mapLoadType; }
  void SetMapLoadType(uint8_t type) override { mapLoadType = type; }
  TriggerCells* TriggerCellMap() override { return nullptr; }
  bool FindBufferedTriggerMap(uint16_t, BufferedTriggerMap*) override { return false; }
  void LowerEncounterCount(bool) override {}
  // Both trigger checks report success without looking at the cell.
  bool CheckBMapTriggers(int, int) override { return true; }
  bool CheckObjectTriggers(int, int) override { return true; }
  std::string ActiveCharName() override { return std::string(); }
  int CurrencyCount() override { return 0; }
  void PriceAttributes(int* intelligence, int* charisma, int* attribMod) override {
    *intelligence = *charisma = *attribMod = 0;
  }
  bool ObjectName(const ObjectRef&, std::string*) override { return false; }
  bool ObjectCredit(const ObjectRef&, int*) override { return false; }
  bool SpellName(int, std::string*) override { return false; }
  bool SpellCost(int, int*) override { return false; }
  int ItemCount(int) override { return 0; }
  int ItemRefCount(const ObjectRef&) override { return 0; }
  ObjectRef ActiveCharacter() override { return ObjectRef(); }
  bool SetActiveCharacter(const ObjectRef&) override { return false; }
  bool GetArrayRef(const ObjectRef&, int, ObjectRef*) override { return false; }
  bool CreaturePosition(const ObjectRef&, int*, int*) override { return false; }
  bool SetCreaturePosition(const ObjectRef&, int, int) override { return false; }

  // Starts at MapLoadNone and changes only through SetMapLoadType.
  uint8_t mapLoadType = MapLoadNone;
};
