// Run-time definitions that need no reversal: DeleteCreatureDef,
// DeleteNPCDef and ApplyCreatureTempDefs.
#include "play/scripts/DefinitionCommands.h"

#include <string>

#include "play/RunTimeDefinitions.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "text/Output.h"

namespace {
// One handler serves both DeleteCreatureDef and DeleteNPCDef. The command code picks the name used
// in error messages and which deletion runs. An ID that cannot be read fails through GameFail. A
// deletion that returns false fails with the ID in the message, and the redraw flag is set only
// after a deletion succeeds.
bool DeleteDefCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const bool npc = line.command == cmd::DeleteNPCDef;
  const char* name = npc ? "DeleteNPCDef" : "DeleteCreatureDef";
  ArgCursor args(line, name);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  CGame& game = ScriptGame(context);
  const bool ok = npc ? DeleteNpcDefinition(game, id) : DeleteCreatureDefinition(game, id);
  if (!ok) return Fail(engine, name, "Could not delete ID %d", id);
  context.needRedraw = true;
  return true;
}

bool ApplyCreatureTempDefsCommand(ScriptContext& context, ScriptEngine&, ScriptLine&) {
  CGame& game = ScriptGame(context);
  // IDs run from 1 up to and including Size(). When the game has no creature list the loop does
  // nothing. Creatures without the CreatureTempDef flag are skipped. A failed application only
  // prints an error, and the loop goes on with the next creature, so the command always returns
  // true.
  for (int id = 1; game.creatures && id <= game.creatures->Size(); ++id) {
    const CreatureObject* c = game.creatures->Get(id);
    if (!c || !(c->flags & CreatureTempDef)) continue;
    if (ApplyCreatureDef(game, uint16_t(id), true) != 0)
      PrintLine("SCRIPT ERROR (ApplyCreatureTempDefs): Could not get definition %d", c->defId);
  }
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

const GameCommandRow rows[] = {
    {cmd::DeleteCreatureDef, DeleteDefCommand, "<id>",
     "deletes the creature definition with that ID at once"},
    {cmd::DeleteNPCDef, DeleteDefCommand, "<id>", "deletes the NPC definition with that ID at once"},
    {cmd::ApplyCreatureTempDefs, ApplyCreatureTempDefsCommand, kNoArgs,
     "switches the creatures marked for it to their temporary definitions"},
};
}  // namespace

std::span<const GameCommandRow> DefinitionCommandRows() { return rows; }
