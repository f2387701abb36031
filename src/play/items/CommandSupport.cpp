// What the item commands share: guardians, the end of an action, an
// internal error's prompt, names and typed counts.
#include "play/items/CommandSupport.h"

#include <algorithm>
#include <cstdlib>

#include "play/CreatureTurns.h"
#include "play/Game.h"
#include "play/ScreenToggles.h"
#include "play/TurnCycle.h"
#include "play/items/ItemCommands.h"
#include "text/Output.h"

// Group 0 alerts no one; any other group is alerted and, unless it is the map's noRepGroup, costs
// one point of pcRep, which stops at -32768.
void AlertGuardians(CGame& game, int group) {
  if (group == 0) return;
  AlertGroup(game, group, false);
  if (group != game.mapData.noRepGroup)
    game.mapData.pcRep = int16_t(std::max(-32768, game.mapData.pcRep - 1));
}

bool ZoomFightMap(const CGame& game) {
  // The map's aiAttackType overrides the scenario's when nonzero; only type 3 counts as a zoom
  // fight map.
  const int type = game.mapData.aiAttackType ? game.mapData.aiAttackType : game.scenario.config.aiAttackType;
  return type == 3;
}

// Elsewhere an item action just takes a turn; on a zoom fight map a pending redraw must succeed,
// death is checked, and whether the player may still act decides NoTurn or Done.
CommandResult FinishItemAction(CGame& game) {
  if (!ZoomFightMap(game)) return CommandResult::TookTurn;
  if (game.redrawPending && !game.RedrawAll()) return CommandResult::Failed;
  CheckDeath(game);
  return game.playerMayAct ? CommandResult::NoTurn : CommandResult::Done;
}

const char* MapItemName(const ItemObject& item) {
  // Empty when the item has no definition or its definition has no name.
  return item.def && item.def->name ? item.def->name->c_str() : "";
}

CommandResult ItemError(CGame& game, const char* text) {
  PrintLine("%s", text);
  game.CommandPrompt();
  return CommandResult::Failed;
}

const char* ItemName(const ItemDef* def) { return def && def->name ? def->name->c_str() : ""; }

bool TypedCount(int32_t* out) {
  // At most 16 characters; strtoll reads a leading number and ignores what follows, so "12abc"
  // gives 12, and values beyond int32 are clamped.
  const char* text = InputLine(16);
  char* end = nullptr;
  const long long v = text ? std::strtoll(text, &end, 10) : 0;
  if (!text || end == text) return false;
  *out = int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  return true;
}


const QEntry* ChooseCellObject(CGame& game, const std::vector<QEntry>& found,
                               const std::function<std::string(const QEntry&)>& label) {
  PrintNewLine();
  {
    TextPauseOff pause(game);
    for (size_t i = 0; i < found.size(); ++i) PrintLine("%d: %s", int(i + 1), label(found[i]).c_str());
  }
  Print("Which? ");
  int which = 0;
  // The answer is 1-based and maps to found[which - 1]; a non-number or a value out of range gives
  // null.
  if (!InputInt(&which) || which < 1 || which > int(found.size())) return nullptr;
  return &found[size_t(which - 1)];
}
