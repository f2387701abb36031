// PICMD: a script sends its first argument to the scenario's plug-ins and
// prints the reply.
#include "play/scripts/PlugInCommands.h"

#include "play/Game.h"
#include "play/plugins/PlugInManager.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "text/Output.h"

namespace {
bool PICmdCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CPlugInManager* manager = ScriptGame(context).plugIns.get();
  if (!manager) return Fail(engine, "PICMD", "Plugin manager not created");
  ArgCursor args(line, "PICMD");
  const ScriptArg* text = args.Next();
  if (!text) return GameFail(engine);
  // The reply is the plug-in's text: printed as it is, never as a format.
  if (std::optional<std::string> reply = manager->Command(text->text)) PrintLine("%s", reply->c_str());
  return true;
}

const GameCommandRow plugInRows[] = {
    {cmd::PICMD, PICmdCommand, "<text>", "sends the text to the plug-ins and writes their reply"},
};
}  // namespace

std::span<const GameCommandRow> PlugInCommandRows() { return plugInRows; }
