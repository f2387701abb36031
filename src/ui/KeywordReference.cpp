#include "ui/KeywordReference.h"

#include "graphics/MapSet.h"
#include "graphics/TileSet.h"
#include "play/trade/StoreTables.h"
#include "play/zoom/EncounterGroups.h"
#include "scenario/EffectTable.h"
#include "scenario/ObjDefs.h"
#include "scenario/ScenarioConfig.h"
#include "scenario/SoundSet.h"
#include "scripting/Triggers.h"
#include "ui/MainConfig.h"
#include "vector/VFDisplay.h"
#include "vector/VFrame.h"
#include "world/CharacterFile.h"
#include "world/GameDat.h"
#include "world/MapFile.h"

std::vector<KeywordTableDocs> AllKeywordTables() {
  std::vector<KeywordTableDocs> all;
  // Scenario files in the order a game reads them, then the saves.
  for (auto tables : {MainConfigKeywordTables, ScenarioConfigKeywordTables, ObjDefsKeywordTables,
                      StoreDefsKeywordTables, EffectKeywordTables, TileSetKeywordTables, MapSetKeywordTables,
                      MapGameDataKeywordTables, ObjectListKeywordTables, TriggerListKeywordTables,
                      EGroupKeywordTables, SoundSetKeywordTables, VFrameSetKeywordTables,
                      VFDisplayKeywordTables, GameDatKeywordTables, CharacterFileKeywordTables})
    for (const KeywordTableDocs& t : tables()) all.push_back(t);
  return all;
}
