#include "play/scripts/PlayCommands.h"

#include "play/GameScripts.h"
#include "play/scripts/EffectCommands.h"
#include "play/scripts/ItemScripts.h"

CGame& ScriptGame(ScriptContext& context) { return static_cast<CGameScriptWorld&>(context.World()).Game(); }

void AddPlayCommands(CommandTable& table) {
  // One line per family: table.Add(<Family>CommandRows());
  table.Add(PlugInCommandRows());
  table.Add(EffectCommandRows());
  table.Add(ItemCommandRows());
  table.Add(MoneyCommandRows());
  table.Add(CharacterCommandRows());
  table.Add(HealCommandRows());
  table.Add(TradeCommandRows());
  table.Add(PartyCommandRows());
  table.Add(SpellCommandRows());
}
