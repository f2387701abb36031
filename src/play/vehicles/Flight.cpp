// The Launch command, the aircraft's flight and the landing sweep.
#include "play/vehicles/Flight.h"

#include "platform/Frame.h"
#include "platform/KeyPoll.h"
#include "platform/Keys.h"
#include "play/Game.h"
#include "play/commands/Commands.h"
#include "play/movement/Movement.h"
#include "play/maps/Maps.h"
#include "play/ScreenToggles.h"
#include "text/Output.h"

namespace {
constexpr unsigned FlightStepMs = 250;
constexpr unsigned SweepStepMs = 100;

const char* CraftName(const VehicleObject& v) {
  if (v.name) return v.name->c_str();
  return v.def && v.def->name ? v.def->name->c_str() : "";
}

// A locked screen would keep the flying party inside one view: the lock
// goes, and the view follows the party again.
void UnlockScreen(CGame& game) {
  ScreenLockState& lock = game.options.screenLock;
  if (!lock.on) return;
  lock.on = false;
  if (CMapView* view = game.displays_.overhead) {
    view->SetScreenLock(false);
    view->Move(game.playerX, game.playerY, game.facing);
  }
}

// Whether the craft may come down on the party's cell: nothing on it and
// its terrain refuse the landing capability (0 refuses everywhere).
bool MayLand(const CGame& game, int capability) {
  return !CellBlockedFor(game, game.playerX, game.playerY, capability);
}

// The party (aboard) to cell (x, y) of the current map, with the view; 0
// after the error line when the view cannot follow.
int FlyTo(CGame& game, int x, int y) {
  if (CMapView* view = game.View(); view && !view->Move(x, y, game.facing)) {
    PrintLine("ERROR: Display move failed");
    return 0;
  }
  game.playerX = x;
  game.playerY = y;
  if (game.pc) {
    game.pc->body.x = int16_t(x);
    game.pc->body.y = int16_t(y);
  }
  return game.RedrawAll();
}

int NoKeySource() {
  PrintLine("ERROR (Flight): No keys to steer by");
  return 0;
}

bool CheatExit(const CGame& game, int key) {
  if (key != keys::F12 || !game.scenario.config.cheat) return false;
  PrintLine("(DEBUG EXIT)");
  return true;
}

// One step of the flight in direction (dx, dy): 0 failure, 1 go on.
// *prompted tells that a command prompt waits for the next key: an edge
// that stops the craft, or a link that ends a turn on another map, shows
// one of its own.
int FlightStep(CGame& game, int dx, int dy, bool* prompted) {
  int tx = game.playerX + dx, ty = game.playerY + dy;
  const int w = game.map->Width(), h = game.map->Height();
  if (tx < 0 || ty < 0 || tx >= w || ty >= h) {
    const int side = tx < 0 ? 3 : tx >= w ? 1 : ty < 0 ? 0 : 2;
    // Leaving the map ends a turn there, which shows its own prompt: the
    // one waiting for a steering key is left empty, so that the new map's
    // greeting starts a line of its own.
    static const int sideBorder[4] = {BorderN, BorderE, BorderS, BorderW};
    const MapBorder* b = game.map->Border(sideBorder[side]);
    if (*prompted && b && b->action != BorderActionBlocked && b->action != BorderActionWrap) PrintNewLine();
    const int r = BorderMove(game, tx, ty, side, false);
    if (r == 0) return 0;
    if (r != 2) {  // stopped at the edge, or on another map now
      *prompted = true;
      return 1;
    }
  }
  return FlyTo(game, tx, ty);
}
}  // namespace

int FlyAircraft(CGame& game, VehicleObject& v) {
  if (!game.map || !v.def) return 0;
  UnlockScreen(game);
  TextPauseOff noPause(game);
  const int landing = v.def->landingTerrain ? v.def->landingTerrain : v.def->terrainCap;
  int dx = 0, dy = -1;
  // The prompt is shown once before the keys are polled, so that what a
  // step prints (a map's greeting) starts its own line.
  bool prompted = false;
  BeginKeyPoll();
  for (;;) {
    if (!game.map || !FlightStep(game, dx, dy, &prompted)) return 0;
    // A turn run on the way (a link to another map ends one) may have
    // ended the game.
    if (!game.playerMayAct) return 1;
    if (!prompted) Print("CMD: ");
    prompted = true;
    const int key = PollKey(FlightStepMs);
    if (key < 0) return NoKeySource();
    if (QuitRequested()) return 1;
    switch (key) {
      case keys::Left: PrintLine("WEST"), dx = -1, dy = 0; break;
      case keys::Right: PrintLine("EAST"), dx = 1, dy = 0; break;
      case keys::Down: PrintLine("SOUTH"), dx = 0, dy = 1; break;
      case keys::Up: PrintLine("NORTH"), dx = 0, dy = -1; break;
      case 'L':
        if (!MayLand(game, landing)) {
          PrintLine("LAND--NOT HERE!");
          break;
        }
        PrintLine("LAND %s.", CraftName(v));
        return 1;
      default:
        if (CheatExit(game, key)) return 1;
        continue;
    }
    prompted = false;
  }
}

int LandingSweep(CGame& game, VehicleObject& v) {
  if (!game.map || !v.def) return 0;
  if (!ChangeMap(game, game.mapNumber, 0, 0, true) || !game.RedrawAll()) return 0;
  TextPauseOff noPause(game);
  Print("CMD: ");
  const int w = game.map->Width(), h = game.map->Height();
  int x = 0, y = 0;
  BeginKeyPoll();
  for (;;) {
    if (++y >= h) {
      y = 0;
      if (++x >= w) x = 0;
    }
    if (!ChangeMap(game, game.mapNumber, x, y, true) || !game.RedrawAll()) return 0;
    const int key = PollKey(SweepStepMs);
    if (key < 0) return NoKeySource();
    if (QuitRequested()) return 1;
    if (key == 'L') {
      if (!MayLand(game, v.def->landingTerrain)) {
        // The craft comes down where it cannot stand: the turn's death
        // check announces the crash.
        if (game.pc) game.pc->body.hp = 0;
        return 1;
      }
      PrintLine("LAND %s.", CraftName(v));
      return 1;
    }
    if (CheatExit(game, key)) return 1;
  }
}

CommandResult LaunchCommand(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  Print("LAUNCH--");
  VehicleObject* v = game.pc ? game.pc->vehicle.get() : nullptr;
  const int kind = v && v->def ? v->def->subtype : 0;
  if (kind != VehicleAircraft && kind != VehicleSpaceCraft) {
    return Refused("WHAT?");
  }
  PrintLine("%s", CraftName(*v));
  // The craft stays the character's whatever happens on the way (a map
  // change included): hold it for the flight.
  std::shared_ptr<VehicleObject> craft = game.pc->vehicle;
  const int r = kind == VehicleAircraft ? FlyAircraft(game, *craft) : SpaceFlight(game, *craft);
  if (r == 0) return CommandResult::Failed;
  if (r == 2) return CommandResult::NoTurn;  // refused before anything happened
  if (!game.playerMayAct || QuitRequested()) return CommandResult::Done;
  game.redrawPending = true;
  return CommandResult::TookTurn;
}
