// The launch of a space craft and its flight over the star chart: orbiting,
// hyperwarp jumps that burn fuel, and the landing on the map of a body.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/Frame.h"
#include "platform/KeyPoll.h"
#include "platform/Keys.h"
#include "play/Game.h"
#include "play/maps/Maps.h"
#include "play/StatusSidebar.h"
#include "play/TurnCycle.h"
#include "play/items/Inventory.h"
#include "play/vehicles/Flight.h"
#include "scenario/ScanText.h"
#include "scenario/SoundSet.h"
#include "scenario/SpaceTable.h"
#include "text/Output.h"
#include "text/TextDisplay.h"

namespace {
constexpr unsigned SpacePollMs = 100;
constexpr int SoundOrbit = 30, SoundLaunch = 31, SoundWarpStart = 32, SoundWarp = 33;
const char* const SpacePicture = "space.til";

enum class Outcome { Flying, Ended, Lost, Failed };

// One flight: the chart, the craft, where it is, its fuel and the UI mode
// to go back to.
struct Flight {
  CGame& game;
  VehicleObject& craft;
  std::unique_ptr<SpaceTable> chart;
  const SpaceEntry* here = nullptr;  // none in deep space
  int64_t fuel = 0;
  uint8_t savedMode = 0;

  void SetMode(uint8_t mode) {
    if (game.control) game.control->mode = mode;
  }
  void ShowPicture() {
    CMapView* view = game.View();
    if (!view || !view->ShowPicture(game.scenarioNumber, SpacePicture))
      PrintLine("ERROR (SpaceFlight): Could not show %s", SpacePicture);
  }
  void BlackOut() {
    if (CMapView* view = game.View()) view->EndPicture();
  }
  // The craft is gone with the character: the picture goes black, the
  // sidebar blank, and play cannot go on (the end menu follows).
  Outcome Lost() {
    BlackOut();
    WaitAnyKey();
    if (TextDisplay* sidebar = SidebarDisplay(game)) sidebar->Clear();
    RequestEndMenu(game, false);
    return Outcome::Lost;
  }
  // Reads one coordinate; false for an empty answer (or quitting).
  bool AskCoordinate(const char* label, int32_t* out) {
    Print("%s", label);
    const char* answer = InputLine(16);
    if (!answer || !*answer) return false;
    *out = DecimalToInt(answer);
    return true;
  }
  Outcome Hyperwarp();
  Outcome Land(int* result);
};

Outcome Flight::Hyperwarp() {
  PrintLine("HYPERWARP TO:");
  int32_t x = 0, y = 0, z = 0;
  if (!AskCoordinate("XENO=", &x) || !AskCoordinate("YAKO=", &y) || !AskCoordinate("ZABO=", &z)) return Outcome::Flying;
  if (fuel <= 0) {
    PrintLine("NO FUEL!");
    return Outcome::Flying;
  }
  PCRecord& pc = *game.pc;
  if (InvEntry* stack = pc.inventory.Find(craft.def->items[2]); stack && stack->quantity > 0)
    UseInvItem(game, pc, stack);
  --fuel;
  const SpaceEntry* next = chart->FindByCoords(x, y, z);
  PrintLine("PREPARE FOR HYPERWARP!");
  game.PlayGameSound(SoundWarpStart, SoundSync);
  PrintLine("HYPERWARP ENGAGED!");
  BlackOut();
  game.PlayGameSound(SoundWarp, SoundSync);
  ShowPicture();
  ShowSpaceStatus(game, fuel, x, y, z);
  if (!next) {
    PrintLine("YOU ARE IN DEEP SPACE.");
  } else if (next->kind == SpaceOrbit) {
    PrintLine("YOU ARE ORBITTING %s.", next->name.c_str());
  } else if (next->kind == SpaceWreck) {
    PrintLine("YOU HAVE HIT %s!", next->name.c_str());
    game.PlayGameSound(SoundOrbit, SoundStop);
    return Lost();
  }
  here = next;
  return Outcome::Flying;
}

Outcome Flight::Land(int* result) {
  PrintLine("LAND");
  if (!here || !here->map) {
    PrintLine("NOT HERE!");
    return Outcome::Flying;
  }
  game.PlayGameSound(SoundOrbit, SoundStop);
  if (!ChangeMap(game, here->map, 0, 0, true)) return Outcome::Failed;
  // The play mode of the map landed on (a first-person map is played in
  // its own mode, whatever the launch map's was).
  SetMode(game.viewMode == 2 ? FirstPersonPlay : OverheadPlay);
  game.world.exits.slots[0] = ExitSlot();
  BlackOut();
  chart.reset();
  *result = LandingSweep(game, craft);
  return Outcome::Ended;
}
}  // namespace

void ShowSpaceStatus(CGame& game, int64_t fuel, int32_t x, int32_t y, int32_t z) {
  TextDisplay* d = SidebarDisplay(game);
  if (!d) return;
  const struct {
    const char* label;
    int64_t value;
  } rows[4] = {{"FUEL=", fuel}, {"XENO=", x}, {"YAKO=", y}, {"ZABO=", z}};
  for (int row = 0; row < 4; ++row) {
    // Plain video: a value the sidebar showed inverse (food running low)
    // must not colour the flight's numbers.
    if (!d->SetRow(row) || !d->SetColumn(5)) return;
    d->SetAttribute(0);
    d->SetColumn(0);
    d->WriteClipped(rows[row].label, false);
    char value[32];
    std::snprintf(value, sizeof value, "%-5s", FormatSidebarNumber(rows[row].value).c_str());
    d->WriteClipped(value, false);
  }
}

int SpaceFlight(CGame& game, VehicleObject& v) {
  if (!game.pc || !v.def) return 0;
  Flight f{game, v, LoadSpaceTable(game.scenarioNumber)};
  if (!f.chart) {
    PrintLine("ERROR (SpaceFlight): No space chart");
    return 0;
  }
  // A party inside a location launches from the map it entered it from.
  const uint16_t from = game.world.exits.slots[0].map ? game.world.exits.slots[0].map : game.mapNumber;
  f.here = f.chart->FindByMap(from);
  if (!f.here) {
    PrintLine("NOT HERE!");
    return 2;
  }
  if (v.def->items[2]) f.fuel = std::max<int64_t>(0, game.pc->inventory.Quantity(v.def->items[2]));
  PrintLine("PREPARE FOR LAUNCH!");
  ShowSpaceStatus(game, f.fuel, f.here->x, f.here->y, f.here->z);
  f.savedMode = game.control ? game.control->mode : uint8_t(OverheadPlay);
  f.SetMode(UIModeNone);
  PrintLine("HYPERWARP ENGAGED!");
  game.PlayGameSound(SoundLaunch, SoundSync);
  f.ShowPicture();
  f.SetMode(Image);
  // Without the suit the craft names, space is deadly.
  if (v.def->items[1] && game.pc->armour != v.def->items[1]) {
    PrintLine("YOU HAVE EXPLODED!");
    f.Lost();
    return 1;
  }
  PrintLine("YOU ARE ORBITTING %s.", f.here->name.c_str());
  game.PlayGameSound(SoundOrbit, SoundContinual);
  Print("CMD: ");
  BeginKeyPoll();
  int result = 1;
  Outcome outcome = Outcome::Flying;
  while (outcome == Outcome::Flying) {
    const int key = PollKey(SpacePollMs);
    if (key < 0) {
      PrintLine("ERROR (SpaceFlight): No keys to steer by");
      result = 0;
      break;
    }
    if (QuitRequested()) break;
    switch (key) {
      case keys::Space: PrintLine("CENTER"); break;
      case keys::Left: PrintLine("LEFT"); break;
      case keys::Up: PrintLine("CLIMB"); break;
      case keys::Right: PrintLine("RIGHT"); break;
      case keys::Down: PrintLine("DIVE"); break;
      case 'H': outcome = f.Hyperwarp(); break;
      case 'L':
        outcome = f.Land(&result);
        if (outcome == Outcome::Ended) return result;
        if (outcome == Outcome::Failed) result = 0;
        break;
      case keys::F12:
        if (!game.scenario.config.cheat) continue;
        PrintLine("(DEBUG EXIT)");
        outcome = Outcome::Ended;
        continue;
      default: continue;
    }
    if (outcome == Outcome::Lost) return 1;
    if (outcome != Outcome::Flying) break;
    Print("CMD: ");
  }
  game.PlayGameSound(SoundOrbit, SoundStop);
  f.SetMode(f.savedMode);
  f.BlackOut();
  game.redrawPending = true;
  return result;
}
