// Opening a treasure chest with Get.
#include "play/trade/Chests.h"

#include <memory>

#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/items/CommandSupport.h"
#include "play/items/ItemCommands.h"
#include "play/trade/ContainerLock.h"
#include "play/trade/Treasure.h"
#include "play/trade/TreasureTables.h"
#include "text/Output.h"

CommandResult GetChest(CGame& game, ItemObject& chest) {
  // At verbosity 1 the chest's name is printed with an exclamation mark.
  if (game.verbosity == 1) PrintLine("%s!", MapItemName(chest));
  else PrintLine("%s", MapItemName(chest));
  // Error fails, restart takes no turn, and end takes a turn. A refused or script-stopped chest
  // still alerts its guardians and runs its script.
  const int opened = PreprocessGetContainer(game, chest);
  if (opened == OpenError) return CommandResult::Failed;
  if (opened == OpenRestart) return CommandResult::NoTurn;
  if (opened == OpenEnd) return CommandResult::TookTurn;
  // The chest's values are read here so that nothing after RemoveObject reads the chest.
  const uint16_t id = chest.id;
  const uint8_t guardians = chest.defender;
  ItemScriptTarget target;
  target.id = chest.id;
  target.x = chest.x;
  target.y = chest.y;
  target.param = chest.behaviourParam;
  const uint16_t script = chest.def ? chest.def->getScript : 0;
  if (opened == OpenGoOn) {
    // The chest's own table beside its table number: the number comes from
    // the chest's entry, else from its definition.
    const int table = chest.refId ? chest.refId : chest.def ? chest.def->treasure : 0;
    std::unique_ptr<TreasureExTable> own;
    if (!chest.treasureTable.empty()) own = LoadTreasureExTable(chest.treasureTable);
    ApplyTreasure(game, table, own.get(), TreasureChest);
    RemoveObject(game, KindItem, id, true);
    game.redrawPending = true;
  }
  // Guardians are alerted whether or not the chest opened.
  AlertGuardians(game, guardians);
  if (script) game.Scripts().RunItemScript(ScriptNone, script, target);
  return CommandResult::TookTurn;
}
