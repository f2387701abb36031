/*
 * Marks the creatures visible in the overhead view with coloured cell effects for a chosen
 * category, then waits for a key and redraws. ShowObjectStateCommand picks or recalls the
 * category. ShowGObjectState maps each view cell to a map position, finds the creature there or a
 * present member of a split party, and turns it into a colour code with ObjectStateCode. It then
 * draws one coloured cell for each non-zero code. The chosen category is stored in game.turn, so
 * later plain calls reuse it.
 */
#include "play/ObjectState.h"

#include <vector>

#include "graphics/OverheadDisplay.h"
#include "graphics/TileEffects.h"
#include "graphics/TileSet.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "play/Combat.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/party/Party.h"
#include "scenario/EffectTable.h"
#include "text/Output.h"
#include "text/TextDisplay.h"

namespace {
// RGB colours indexed by the codes ObjectStateCode returns (0..8); code 0 is never drawn.
constexpr uint8_t kColours[9][3] = {{0, 0, 0},     {255, 255, 255}, {255, 255, 255}, {0, 0, 0},    {255, 0, 0},
                                    {0, 255, 0},   {0, 0, 255},     {255, 255, 0},   {127, 127, 127}};

// Headings indexed by category value 0..7; index 0 is empty.
const char* const kCategoryNames[8] = {"", "CREATURES", "NOT MET", "NOT ATTACKING", "HP", "DISABLED", "DELAYED",
                                       "ALLIES"};

// A creature whose tile hides it (a HIDDEN terrain effect) is never marked.
bool Hidden(const CGame& game, const CreatureObject& n) {
  // A missing definition, tile or tile set also counts as hidden, so such creatures are skipped.
  if (!n.def || !n.def->tile || !game.displays_.tiles) return true;
  const CTile* tile = game.displays_.tiles->Find(n.def->tile);
  if (!tile) return true;
  const CGEffect* e = tile->effect && game.scenario.effects ? game.scenario.effects->Find(tile->effect) : nullptr;
  return e && e->type == EffectHidden;
}

void Present() {
  if (Backend()) Backend()->Present();
}
}  // namespace

// Gives the colour code for a creature in a category, with 0 meaning no mark. Checks run in order,
// so in the disabled category a delay wins over sleep. Any other category marks every creature
// with 1.
int ObjectStateCode(int category, const CreatureObject& n, bool member) {
  const bool ally = IsAlly(n);
  const bool hostile = IsHostileState(n.state);
  switch (category) {
    case StateCatNotMet: return member || (n.flags & CreatureMet) ? 0 : 1;
    case StateCatNotAttacking:
      if (member || ally) return 6;
      if (!hostile) return 5;
      if (n.delay || n.attackImmobile || n.sleepEffect) return 2;
      return n.state == StateRetreat || n.state == StateCornered ? 7 : 0;
    case StateCatWounded: {
      // A maximum of 0 (the default) cannot be wounded.
      const int maxHp = n.def ? n.def->maxHp : 0;
      if (maxHp <= 0 || n.hp < 0) return 0;
      // Percentage truncated through int16_t: 30 of 80 HP gives 37 (code 4), 60 of 80 gives 75
      // (code 7), and full HP gives 0.
      const int p = int(int16_t(long(n.hp) * 100 / maxHp));
      return p < 50 ? 4 : p < 100 ? 7 : 0;
    }
    case StateCatDisabled:
      if (n.delay) return 5;
      if (n.sleepEffect) return 6;
      if (n.attackImmobile) return n.moveImmobile ? 2 : 4;
      return n.moveImmobile ? 8 : 0;
    case StateCatDelayed: return n.delay ? 1 : 0;
    case StateCatAllies: return member ? 6 : ally ? 1 : 0;
    default: return 1;
  }
}

// Returns 1 even when nothing can be shown (dark, map hidden, no overhead display or first-person
// view); 0 only on a display or effect failure.
int ShowGObjectState(CGame& game, int category) {
  if (game.dark) {
    PrintLine("IT IS TOO DARK!");
    return 1;
  }
  if (!game.Controller().MapVisible()) return 1;
  CMDisplay* d = game.displays_.overheadDisplay;
  if (!d || !game.map || game.viewMode == 2) return 1;
  const int w = d->ViewWidth(), h = d->ViewHeight();
  if (w <= 0 || h <= 0) {
    PrintLine("ERROR (ShowGObjectState): Could not get screen tile map");
    return 0;
  }
  std::vector<uint8_t> codes(size_t(w) * size_t(h), 0);
  // left/top are the map position of view cell (0,0): the view's position minus its centre cell.
  const int left = d->ViewX() - d->CentreX(), top = d->ViewY() - d->CentreY();
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      int x = left + col, y = top + row;
      // Positions BringIntoMap rejects, and view cells whose ID is 0, are skipped.
      if (!BringIntoMap(*game.map, &x, &y, true) || d->GetCellID(col, row) == 0) continue;
      const CreatureObject* subject = CreatureAt(game, x, y);
      bool member = false;
      if (subject && Hidden(game, *subject)) subject = nullptr;
      // When no visible creature stands there, present members of a split party other than the
      // active one are checked; the last matching member wins.
      if (!subject && PartySplit(game)) {
        for (int k = 1; k <= game.party.size; ++k)
          if (PCRecord* m = game.PartyMember(k);
              m && m != game.pc.get() && MemberPresent(*m) && m->body.x == x && m->body.y == y) {
            subject = &m->body;
            member = true;
          }
      }
      if (subject) codes[size_t(row) * size_t(w) + size_t(col)] = uint8_t(ObjectStateCode(category, *subject, member));
    }
  CellFX fx;
  if (!fx.Init(d)) {
    PrintLine("ERROR (ShowGObjectState): Could not init FX object");
    return 0;
  }
  fx.SetType(5);
  int last = -1;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const int code = codes[size_t(row) * size_t(w) + size_t(col)];
      if (!code) continue;
      // The colour is set only when the code differs from the last drawn cell, in row-major order.
      if (code != last) fx.SetColour(kColours[code][0], kColours[code][1], kColours[code][2]);
      last = code;
      if (!fx.DrawAt(col, row)) {
        PrintLine("ERROR (ShowGObjectState): Error in draw function at pos %d %d", col, row);
        return 0;
      }
      LogEvent("fx", "ObjectState %d %d %d", left + col, top + row, code);
    }
  // After drawing, the frame is presented, a key is awaited, the screen is redrawn and the
  // effect's saved animation is restored.
  Present();
  WaitAnyKey();
  game.RedrawAll();
  fx.RestoreAnimation();
  return 1;
}

// With select, a key chooses and stores the category: M, A, H, D, or the unlisted keys 0, 1 and 2.
// Any other key prints NONE. Without select, the stored category is used, reset to not-met when
// out of range. Showing never costs a turn; only a drawing failure reports Failed.
CommandResult ShowObjectStateCommand(CGame& game, bool select) {
  Print("SHOW OBJECT STATE");
  int category = game.turn.objectStateCategory;
  if (select) {
    PrintLine("%s", "");
    PrintLine("M: Not met creatures");
    PrintLine("A: Non-attacking creatures");
    PrintLine("H: HP of wounded creatures");
    PrintLine("D: Disabled creatures");
    Print("> ");
    switch (GetKey()) {
      case 'M': category = StateCatNotMet; break;
      case 'A': category = StateCatNotAttacking; break;
      case 'H': category = StateCatWounded; break;
      case 'D': category = StateCatDisabled; break;
      case '0': category = StateCatCreatures; break;
      case '1': category = StateCatDelayed; break;
      case '2': category = StateCatAllies; break;
      default:
        PrintLine("NONE!");
        return CommandResult::NoTurn;
    }
    PrintLine("%s", kCategoryNames[category]);
    game.turn.objectStateCategory = uint8_t(category);
  } else {
    if (category < StateCatCreatures || category > StateCatAllies) category = StateCatNotMet;
    PrintLine(" - %s", kCategoryNames[category]);
  }
  if (!ShowGObjectState(game, category)) return CommandResult::Failed;
  return CommandResult::NoTurn;
}
