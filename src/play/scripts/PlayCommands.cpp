#include "play/scripts/PlayCommands.h"

#include "play/GameScripts.h"
#include "play/scripts/CreatureScripts.h"
#include "play/scripts/DefinitionCommands.h"
#include "play/scripts/EffectCommands.h"
#include "play/scripts/ItemScripts.h"
#include "play/scripts/MapObjectCommands.h"
#include "play/scripts/PosCommands.h"
#include "play/scripts/TileCommands.h"
#include "play/scripts/WorldCommands.h"
#include "play/scripts/WorldSettingCommands.h"
#include "play/scripts/WorldValueCommands.h"

CGame& ScriptGame(ScriptContext& context) { return static_cast<CGameScriptWorld&>(context.World()).Game(); }

void AddPlayCommands(CommandTable& table) {
  // One line per family.
  table.Add(WorldCommandRows());
  table.Add(PosCommandRows());
  table.Add(TileCommandRows());
  table.Add(MapObjectCommandRows());
  table.Add(WorldSettingCommandRows());
  table.Add(WorldValueCommandRows());
  table.Add(DefinitionCommandRows());
  table.Add(GraphicsDefCommandRows());
  table.Add(CreatureDefCommandRows());
  table.Add(VectorDefCommandRows());
  table.Add(PlugInCommandRows());
  table.Add(EffectCommandRows());
  table.Add(ItemCommandRows());
  table.Add(MoneyCommandRows());
  table.Add(CharacterCommandRows());
  table.Add(HealCommandRows());
  table.Add(TradeCommandRows());
  table.Add(CreatureTestCommandRows());
  table.Add(CreatureSetCommandRows());
  table.Add(DamageCommandRows());
  table.Add(AbilityCommandRows());
  table.Add(TargetCommandRows());
  table.Add(IteratorCommandRows());
  table.Add(PartyCommandRows());
  table.Add(SpellCommandRows());
  table.Add(ZoomCommandRows());
  table.Add(ModifierCommandRows());
}
