/*
 * Collects the script commands of the game's rules families into one command table, and gives
 * handlers the game behind a script context. AddPlayCommands appends each family's row span in the
 * order listed. ScriptGame reaches the game by casting the context's world down to
 * CGameScriptWorld, so it holds only for contexts whose world is of that type.
 */
#include "play/scripts/PlayCommands.h"

#include "play/GameScripts.h"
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

// The static_cast is not checked at run time, so a caller must pass a context whose world really
// is a CGameScriptWorld.
CGame& ScriptGame(ScriptContext& context) { return static_cast<CGameScriptWorld&>(context.World()).Game(); }

// Only appends to the given table. Each call passes the span that one family's Rows function
// returns, so adding a family takes one include and one line here.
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
