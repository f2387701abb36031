#pragma once
// The scenario's effects table (DATA<n>\effects.dat): every effect that
// magic, traps and terrain produce. An effect has a type; a POWER effect
// carries a power record (the same record a creature definition has), a
// MULTI effect a list of other effects. The other types only mark cells
// for the player's commands (locked doors, boarding points, stairs, hidden
// things).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/KeywordTable.h"
#include "scenario/Definitions.h"

enum EffectTypeValue : uint16_t {
  EffectPower = 1, EffectCounter, EffectLDoor, EffectBoard, EffectGet, EffectUD, EffectUse, EffectHidden,
  EffectMulti
};
enum PowerKindValue : uint16_t {
  PowerLParalyze = 1, PowerAParalyze, PowerTheft, PowerDarkness, PowerDamage, PowerPoison, PowerSleep, PowerStun,
  PowerHealSelf, PowerTransferHp, PowerSleepEx, PowerPenalty, PowerScript, PowerCircle, PowerTest
};
enum PowerFlagValue : uint8_t { PowerDoInitialFx = 1, PowerDoSave = 2, PowerFlag1 = 4 };
enum SaveTypeValue : uint8_t { SaveNone = 0, SaveFortitude = 1, SaveReflex = 2, SaveWill = 3 };
enum EffectFlagValue : uint8_t { EffectTrapMulti = 1 };

struct CGEffect {
  uint16_t id = 0;
  uint16_t type = 0;
  OwnedText message;
  uint8_t flags = 0;      // 1 TRAPMULTI
  uint8_t hasScript = 0;  // SCRIPT: was given
  uint16_t script = 0;    // SCRIPT: a script number, or REFID: a reference number
  std::unique_ptr<PowerDef> power;  // type POWER
  std::vector<uint16_t> multi;      // type MULTI: the effects it stands for
};
using EffectTable = DefTable<CGEffect>;

// Reads DATA<n>\effects.dat. None when the file cannot be opened (a debug
// warning) or has no valid LIST: count. A faulty line prints its error
// line and is skipped; a faulty DEF: line skips its record. The rest of the
// file is loaded either way.
std::unique_ptr<EffectTable> LoadEffectTable(int scenarioNumber);
// `scenarioNumber` names the directory of the PSCRIPT: script files.
std::unique_ptr<EffectTable> LoadEffectTableText(const std::string& text, const std::string& fileName,
                                                 int scenarioNumber);

// The effect of type `type` that `effect` stands for: itself when its type
// matches, for a MULTI effect the first effect of its list of that type;
// none otherwise.
const CGEffect* GetEffectByGID(const EffectTable* table, const CGEffect* effect, int type);

// The keywords of effects.dat, for the authors' reference.
std::vector<KeywordTableDocs> EffectKeywordTables();
