/*
 * Builds two flat documentation lists on demand: every keyword table of the data and save loaders,
 * and every script command's description. Each list is made by calling a fixed sequence of
 * per-family functions and copying their rows one after another, so the order of the output is set
 * by the sequences written here. Nothing is cached: each call rebuilds its vector, and neither
 * function keeps state between calls.
 */
#include "ui/KeywordReference.h"

#include <algorithm>

#include "graphics/MapSet.h"
#include "graphics/TileSet.h"
#include "play/scripts/AbilityCommands.h"
#include "play/scripts/CharacterCommands.h"
#include "play/scripts/CreatureDefCommands.h"
#include "play/scripts/CreatureSetCommands.h"
#include "play/scripts/CreatureTestCommands.h"
#include "play/scripts/DamageCommands.h"
#include "play/scripts/DefinitionCommands.h"
#include "play/scripts/EffectCommands.h"
#include "play/scripts/GraphicsDefCommands.h"
#include "play/scripts/HealCommands.h"
#include "play/scripts/ItemCommands.h"
#include "play/scripts/IteratorCommands.h"
#include "play/scripts/MapObjectCommands.h"
#include "play/scripts/ModifierCommands.h"
#include "play/scripts/MoneyCommands.h"
#include "play/scripts/PartyCommands.h"
#include "play/scripts/PlugInCommands.h"
#include "play/scripts/PosCommands.h"
#include "play/scripts/SpellCommands.h"
#include "play/scripts/TargetCommands.h"
#include "play/scripts/TileCommands.h"
#include "play/scripts/TradeCommands.h"
#include "play/scripts/VectorDefCommands.h"
#include "play/scripts/WorldCommands.h"
#include "play/scripts/WorldSettingCommands.h"
#include "play/scripts/WorldValueCommands.h"
#include "play/scripts/ZoomCommands.h"
#include "play/encounters/RandomEncounters.h"
#include "play/trade/StoreTables.h"
#include "play/trade/TreasureTables.h"
#include "play/zoom/EncounterGroups.h"
#include "play/zoom/ZoomMapDefs.h"
#include "scenario/EffectTable.h"
#include "scenario/ObjDefs.h"
#include "scenario/RuleTables.h"
#include "scenario/ScenarioConfig.h"
#include "scenario/SoundSet.h"
#include "scripting/FlagCommands.h"
#include "scripting/MessageCommands.h"
#include "scripting/ScriptLevelCommands.h"
#include "scripting/TriggerCommands.h"
#include "scripting/Triggers.h"
#include "ui/KeyMap.h"
#include "ui/MainConfig.h"
#include "vector/VFDisplay.h"
#include "vector/VFrame.h"
#include "world/CharacterFile.h"
#include "world/GameDat.h"
#include "world/MapFile.h"

// All entries of the braced list must be functions of one type, because it is deduced as a single
// initializer_list of function pointers; a table function with another signature cannot join the
// list unless it is made to match. Within one function's result, the tables keep that function's
// own order.
std::vector<KeywordTableDocs> AllKeywordTables() {
  std::vector<KeywordTableDocs> all;
  // Scenario files in the order a game reads them, then the saves.
  for (auto tables : {MainConfigKeywordTables, ScenarioConfigKeywordTables, KeymapKeywordTables,
                      ObjDefsKeywordTables, ClassListKeywordTables, RuleTableKeywordTables, StoreDefsKeywordTables,
                      TreasureKeywordTables, EffectKeywordTables, TileSetKeywordTables, MapSetKeywordTables,
                      MapGameDataKeywordTables, ObjectListKeywordTables, TriggerListKeywordTables,
                      EncTableKeywordTables, EGroupKeywordTables, ZoomMapDefKeywordTables, SoundSetKeywordTables,
                      VFrameSetKeywordTables, VFDisplayKeywordTables, GameDatKeywordTables, CharacterFileKeywordTables,
                      TriggerSaveKeywordTables})
    for (const KeywordTableDocs& t : tables()) all.push_back(t);
  return all;
}

std::vector<ScriptCommandDoc> AllScriptCommandDocs() {
  // Starts from the engine's core documents, so after the sort they still come before any family
  // row with the same id.
  std::vector<ScriptCommandDoc> all(CoreCommandDocs().begin(), CoreCommandDocs().end());
  // The interpreter's families, then the game's, as the command tables add them.
  for (auto rows : {MessageCommandRows, FlagCommandRows, ScriptLevelCommandRows, TriggerCommandRows,
                    WorldCommandRows, PosCommandRows, TileCommandRows, MapObjectCommandRows,
                    WorldSettingCommandRows, WorldValueCommandRows, DefinitionCommandRows,
                    GraphicsDefCommandRows, CreatureDefCommandRows, VectorDefCommandRows, PlugInCommandRows,
                    EffectCommandRows, ItemCommandRows, MoneyCommandRows, CharacterCommandRows,
                    HealCommandRows, TradeCommandRows, CreatureTestCommandRows, CreatureSetCommandRows,
                    DamageCommandRows, AbilityCommandRows, TargetCommandRows, IteratorCommandRows,
                    PartyCommandRows, SpellCommandRows, ZoomCommandRows, ModifierCommandRows})
    for (const GameCommandRow& row : rows()) all.push_back({row.id, row.form, row.meaning});
  // Only the id, form and meaning of each row are kept. The stable sort keeps equal ids in
  // insertion order: if the core documents and MessageCommandRows both had id 5, the core entry
  // stays first, then the message one, then those of later families.
  std::stable_sort(all.begin(), all.end(),
                   [](const ScriptCommandDoc& a, const ScriptCommandDoc& b) { return a.id < b.id; });
  return all;
}
