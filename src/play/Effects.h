#pragma once
// The game's screen and tile effects: the hit and spell flash at a map
// position (ShowFX), a missile flying cell by cell (ShowMissile), effect
// tiles played over a cell or the whole view (TileOLFX, TileOLFXMulti) and
// rings of effects around a point (FXCircleIterator). Powers, targeting,
// vehicle weapons and scripts call these. Each starts with an "fx| NAME
// ARGS" line in the line log (--log), since most vanish before the next key.
//
// Effects are drawn on the game's own displays while the map is drawn, and a
// normal redraw restores the view afterwards; the view's animation is off
// while an effect shows and restored on every path. Those held for their
// sound play it to its end when sound is on; without a sound to play they
// stay for the scenario's FXDELAY. Operations return 1, or 0 on failure.
#include <cstdint>
#include <utility>
#include <vector>

class CGame;
class CMap;
struct FXDefinition;

// The effect-tile parameters of TileOLFX and TileOLFXMulti.
struct FXParams {
  int16_t delay = -1;  // ms between frames; negative: 100, 0: no wait
  uint8_t red = 0, green = 0, blue = 0;  // the effect frames' transparent colour
  uint8_t skipEmpty = 0;                 // TileOLFXMulti: cells without a tile stay as they are
};

// Kind 0 (or below) plays only the sound; 2 a white disc on black over the cell's
// picture, 3..6 the picture on a white, red, green or blue ground, 7 the
// picture's negative silhouette, 8 a white border; 1 and above 8 flash the
// whole view. In the first-person view the picture flashes (only with a
// sound). Outside the view or with the map not drawn only the sound plays.
int ShowFX(CGame& game, int kind, int sound, int x, int y);
int ShowFXAtParty(CGame& game, int kind, int sound);
// A mark (0: the small white cross) moving from (x1, y1) to (x2, y2), 100 ms
// per visible cell, the shorter way round over wrapping edges.
int ShowMissile(CGame& game, int x1, int y1, int x2, int y2, int mark);
// An effect tile played over one cell, `repeats` passes and until its sound
// (if any) has ended, at most 99 passes. "ERROR (TileOLFX)" on failure.
int TileOLFX(CGame& game, int x, int y, uint16_t tile, int repeats, uint16_t sound, const FXParams* params);
int TileOLFXMulti(CGame& game, uint16_t tile, int repeats, uint16_t sound, const FXParams* params);
// An effect tile (or, with a definition of mode 1, a drawn effect) on every
// cell of the rings around (x, y) up to the radius that lies in the map
// (or is brought in over a wrapping edge) and, from ring 2 on, is seen from
// the centre; at most 255 cells.
int FXCircleIterator(CGame& game, int x, int y, int radius, bool includeCentre, uint16_t tile, uint16_t sound);
int FXCircleIterator(CGame& game, int x, int y, int radius, bool includeCentre, const FXDefinition* def);

// A map position brought into the map over wrapping edges (one map size at
// most); false when it lies beyond an edge that does not wrap. `shown`:
// the edges the view shows wrapped (their fill), else the edges movement
// wraps over (their action).
bool BringIntoMap(const CMap& map, int* x, int* y, bool shown);
bool WrapsShown(const CMap& map, int direction);
// The cells a ring effect reaches around (x, y) up to the radius, ring by
// ring: in the map or brought into it over an edge movement wraps, and from
// ring 2 on in sight of the centre (CheckMapLine); at most 255.
std::vector<std::pair<int, int>> FXCircleCells(CGame& game, int x, int y, int radius);
// Whether effects can be drawn: the map is drawn and the current view has a display.
bool EffectsDrawn(const CGame& game);
// Keeps an effect on screen: its sound to the end when sound is on and the
// sound exists, else the scenario's FXDELAY.
void HoldEffect(CGame& game, int sound);
