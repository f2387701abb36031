// The game's screen and tile effects on its overhead view and first-person
// picture.
#include "play/Effects.h"

#include <cmath>
#include <vector>

#include "data/BArraySet.h"
#include "graphics/OverheadDisplay.h"
#include "graphics/SightLines.h"
#include "graphics/TileEffects.h"
#include "graphics/TileSet.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/Pixels.h"
#include "play/Game.h"
#include "scenario/SoundSet.h"
#include "text/Output.h"
#include "text/TextDisplay.h"
#include "vector/MVDisplay.h"

namespace {

// The display's animation is off while an effect shows and comes back on
// every way out.
class AnimationPause {
 public:
  // The flag is read before animation is switched off, so the destructor puts back the display's
  // own earlier state; with a null display neither step touches anything and the saved flag is
  // false.
  explicit AnimationPause(CMDisplay* d) : d_(d), saved_(d && d->Animate()) {
    if (d_) d_->SetAnimate(false);
  }
  ~AnimationPause() {
    if (d_) d_->SetAnimate(saved_);
  }

 private:
  // The display whose animation is restored, or null; saved_ holds its animation flag from
  // construction.
  CMDisplay* d_;
  bool saved_;
};

// Puts what was drawn on the screen before an effect is held or after it is undone; does nothing
// without a backend.
void Present() {
  if (Backend()) Backend()->Present();
}

// Only the sound, to its end.
int SoundOnly(CGame& game, int sound) {
  // A sound of 0 plays nothing; the result is 1 either way, so a missing display or an off-view
  // cell never counts as a failure.
  if (sound) game.PlayGameSound(sound, SoundSync);
  return 1;
}

// Null in first-person mode (viewMode 2) or when effects cannot be drawn; callers then fall back
// to the sound alone or to nothing.
CMDisplay* OverheadFXView(const CGame& game) {
  return EffectsDrawn(game) && game.viewMode != 2 ? game.displays_.overheadDisplay : nullptr;
}

// Only the first three bytes of a pixel are compared; any further bytes of the element are
// ignored.
bool IsBlack(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

}  // namespace

// Only the border's fill decides, so a missing border counts as not wrapping.
bool WrapsShown(const CMap& map, int direction) {
  const MapBorder* b = map.Border(direction);
  return b && b->fillType == BorderFillWrap;
}

// At most one map size is added or taken per axis: on a 10-wide map wrapping west, x = -1 becomes
// 9 but x = -11 becomes -1 and the call returns false.
bool BringIntoMap(const CMap& map, int* x, int* y, bool shown) {
  // `shown` picks the edges the view draws wrapped (WrapsShown); otherwise the map's own Wraps,
  // the edges movement crosses.
  auto wraps = [&](int direction) { return shown ? WrapsShown(map, direction) : map.Wraps(direction); };
  const int w = map.Width(), h = map.Height();
  if (*x < 0 && wraps(BorderW)) *x += w;
  else if (*x >= w && wraps(BorderE)) *x -= w;
  if (*y < 0 && wraps(BorderN)) *y += h;
  else if (*y >= h && wraps(BorderS)) *y -= h;
  return *x >= 0 && *y >= 0 && *x < w && *y < h;
}

namespace {

int FirstPersonFlash(CGame& game, int sound) {
  // Without a sound there is nothing to hold the flash on screen, so nothing is drawn.
  if (!sound) return 1;
  CMVDisplay* fp = game.displays_.firstPersonDisplay;
  // With no drawn map, no first-person display or an empty picture, only the sound plays.
  if (!EffectsDrawn(game) || !fp || !fp->Target()->HasData()) return SoundOnly(game, sound);
  CBArray* picture = fp->Target();
  // Both sizes are widened before multiplying, so a large picture cannot overflow int.
  const size_t n = size_t(picture->Width()) * size_t(picture->Height());
  uint8_t* p = picture->GetData();
  // Each step moves by the element size, so pixels of more than three bytes are walked correctly;
  // pure black turns white and every other colour black.
  for (size_t i = 0; i < n; ++i, p += picture->ElementSize()) {
    const uint8_t v = IsBlack(p) ? 255 : 0;
    MakePixel(p, v, v, v);
  }
  // Animation is off while the inverted picture is shown, so it is not drawn over before the sound
  // ends; it is switched back only after RedrawAll has put back the real picture.
  const bool saved = fp->Animate();
  fp->SetAnimate(false);
  fp->Display();
  HoldEffect(game, sound);
  game.RedrawAll();
  fp->SetAnimate(saved);
  return 1;
}

}  // namespace

bool EffectsDrawn(const CGame& game) {
  // False whenever the controller reports the map as not drawn; otherwise the current view mode's
  // display must exist, the overhead one for any mode other than 2.
  if (!game.Controller().MapVisible()) return false;
  return game.viewMode == 2 ? game.displays_.firstPersonDisplay != nullptr
                            : game.displays_.overheadDisplay != nullptr;
}

void HoldEffect(CGame& game, int sound) {
  // The sound is played to its end only when it is nonzero, sound is on and the set has that
  // sound; in every other case the scenario's fxDelay is slept, so a muted game still pauses.
  if (sound && game.options.soundOn && GetSoundObject(game.soundSet.get(), uint16_t(sound)))
    game.PlayGameSound(sound, SoundSync);
  else
    ASleep(game.scenario.config.fxDelay);
}

int ShowFX(CGame& game, int kind, int sound, int x, int y) {
  LogEvent("fx", "ShowFX %d %d %d %d", kind, sound, x, y);
  // Checked in this order: kind first, then the first-person view, then the overhead display and
  // its CellFX.
  if (kind <= 0) return SoundOnly(game, sound);
  if (game.viewMode == 2) return FirstPersonFlash(game, sound);
  CMDisplay* d = OverheadFXView(game);
  int col = 0, row = 0;
  CellFX fx;
  if (!d || !fx.Init(d)) return SoundOnly(game, sound);
  // Kinds 2 to 8 change one cell; all other positive kinds fall through to the whole-view flash
  // below.
  if (kind >= 2 && kind <= 8) {
    // A position outside the visible cells plays only the sound.
    if (!d->MapPosToCell(x, y, &col, &row)) return SoundOnly(game, sound);
    const uint8_t* own = d->GetCellFrame(col, row);
    static const uint8_t grounds[5][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    bool drawn = false;
    if (kind == 8) {
      CBArray copy;
      const CBArray& blank = d->BlankFrame();
      // The border is drawn on a 4-byte copy of the cell's frame, sized like the blank frame, so
      // the display's own frame stays as it was; if the copy fails nothing is drawn, but the
      // effect is still held.
      if (copy.Init(blank.Width(), blank.Height(), 4) && copy.CopyBytes(own)) {
        DrawMark(copy, MarkBorder, nullptr, nullptr, blank);
        drawn = d->DrawFrameAtCell(copy.GetData(), col, row);
      }
    } else {
      // Kind 2 gives type 2, kind 7 type 1 and kinds 3 to 6 type 3; for example kind 4 becomes
      // type 3 with the colour of grounds row 1.
      fx.SetType(kind == 2 ? 2 : kind == 7 ? 1 : 3);
      if (kind >= 3 && kind <= 6) fx.SetColour(grounds[kind - 3][0], grounds[kind - 3][1], grounds[kind - 3][2]);
      drawn = fx.DrawAt(col, row);
    }
    // The cell is shown, held, then drawn again from its own current frame and shown once more;
    // the redraw happens only if the effect drew something.
    Present();
    HoldEffect(game, sound);
    if (drawn) d->DrawFrameAtCell(d->GetCellFrame(col, row), col, row);
    Present();
    return 1;
  }
  // The whole view flashes.
  fx.SetType(1);
  // Every visible cell gets the type-1 effect; the view is restored by RedrawAll rather than cell
  // by cell.
  for (int r = 0; r < d->ViewHeight(); ++r)
    for (int c = 0; c < d->ViewWidth(); ++c) fx.DrawAt(c, r);
  Present();
  HoldEffect(game, sound);
  game.RedrawAll();
  return 1;
}

int ShowFXAtParty(CGame& game, int kind, int sound) {
  LogEvent("fx", "ShowFXAtParty %d %d", kind, sound);
  return ShowFX(game, kind, sound, game.playerX, game.playerY);
}

int ShowMissile(CGame& game, int x1, int y1, int x2, int y2, int mark) {
  LogEvent("fx", "ShowMissile %d %d %d %d %d", x1, y1, x2, y2, mark);
  CMDisplay* d = OverheadFXView(game);
  // A start equal to the end has no flight to show and returns 1.
  if (!d || !game.map || (x1 == x2 && y1 == y2)) return 1;
  // A pending redraw is done first, so the marks go over an up-to-date view.
  if (game.redrawPending) game.RedrawAll();
  if (mark == 0) mark = MarkCross;
  const CMap& map = *game.map;
  const int W = map.Width(), H = map.Height();
  float stepX = 0, stepY = 0;
  // The step count n and the per-step deltas come from MapLineSteps; the loop below visits n + 1
  // points, both ends included.
  const int n = MapLineSteps(map, x1, y1, x2, y2, &stepX, &stepY);
  TileMarker marker;
  marker.Init(d);
  AnimationPause pause(d);
  float x = float(x1), y = float(y1);
  for (int i = 0; i <= n; ++i) {
    int col = 0, row = 0;
    // Adding 0.5 before truncating rounds to the nearest cell for non-negative positions; the 100
    // ms sleep happens only when a cell was marked, so off-view steps pass at once.
    if (d->MapPosToCell(int(x + 0.5f), int(y + 0.5f), &col, &row) && marker.MarkCell(col, row, mark, nullptr))
      ASleep(100);
    // The end point has been marked; no step is taken beyond it.
    if (i == n) break;
    x += stepX;
    y += stepY;
    // Crossing an edge the view does not show wrapped ends the flight; a wrapping edge shifts the
    // position by one map size. The east test uses x + 0.5, so on a 10-wide map x = 9.6 becomes
    // -0.4 and rounds to cell 0.
    if (x < 0) {
      if (!WrapsShown(map, BorderW)) break;
      x += float(W);
    } else if (x + 0.5f >= float(W)) {
      if (!WrapsShown(map, BorderE)) break;
      x -= float(W);
    }
    if (y < 0) {
      if (!WrapsShown(map, BorderN)) break;
      y += float(H);
    } else if (y + 0.5f >= float(H)) {
      if (!WrapsShown(map, BorderS)) break;
      y -= float(H);
    }
  }
  // All marks are taken off before returning; the animation is restored when the pause goes out of
  // scope.
  marker.ClearMarks();
  return 1;
}

namespace {

// The effect tile's passes over one cell or the whole view.
int PlayEffectTile(CGame& game, const char* op, int col, int row, bool all, uint16_t tileId, int repeats,
                   uint16_t sound, const FXParams* params) {
  CMDisplay* d = game.displays_.overheadDisplay;
  CTileSet* tiles = d ? d->GetTileSet() : nullptr;
  // A missing display, tile set or tile ID leaves tile null, and the call fails below.
  const int index = tiles ? tiles->FindIndex(tileId) : -1;
  const CTile* tile = index >= 0 ? tiles->GetAt(index) : nullptr;
  CSoundObject* voice = sound ? GetSoundObject(game.soundSet.get(), sound) : nullptr;
  TileMarker marker;
  AnimationPause pause(d);
  // Every failure prints the operation's name, removes any marks already drawn and returns 0; the
  // animation pause restores the view's animation on this path too.
  auto fail = [&] {
    PrintLine("ERROR (%s)", op);
    if (marker.Marked()) marker.ClearMarks();
    return 0;
  };
  // A sound ID the set does not have is a failure, not a silent effect.
  if (!tile || tile->FrameCount() < 1 || (sound && !voice) || !marker.Init(d)) return fail();
  // The sound starts unsynced, so it runs while the frames are drawn.
  if (voice && !PlaySoundID(game.soundSet.get(), sound, SoundUnsync)) return fail();
  MarkParams mark;
  mark.red = params ? params->red : 0;
  mark.green = params ? params->green : 0;
  mark.blue = params ? params->blue : 0;
  mark.skipEmpty = params ? params->skipEmpty : 0;
  mark.reuse = tile->FrameCount() == 1;
  // A missing parameter block or a negative delay gives 100 ms between frames, and 0 gives no
  // wait.
  const int delay = params && params->delay >= 0 ? params->delay : 100;
  // Each pass draws all frames; the loop stops after at least `repeats` passes once the sound
  // counts as ended. With no sound and repeats of 0 or 1, one pass runs; a long sound keeps it
  // going up to pass 99.
  for (int pass = 1; pass <= 99; ++pass) {
    for (uint16_t frame : tile->Frames()) {
      mark.frameID = frame;
      if (!(all ? marker.MarkAll(MarkOverlay, &mark) : marker.MarkCell(col, row, MarkOverlay, &mark))) return fail();
      if (delay > 0) ASleep(unsigned(delay));
    }
    // The sound counts as ended when PlaySoundObject returns true for SoundReleaseIfDone.
    const bool soundEnded = !voice || PlaySoundObject(voice, SoundReleaseIfDone);
    if (pass >= repeats && soundEnded) break;
  }
  marker.ClearMarks();
  return 1;
}

}  // namespace

std::vector<std::pair<int, int>> FXCircleCells(CGame& game, int x, int y, int radius) {
  std::vector<std::pair<int, int>> cells;
  CTileSet* tiles = game.displays_.tiles;
  // Rings start at 1, so the centre is never among these cells; the 255 cap is checked both per
  // ring and per cell.
  for (int r = 1; r <= radius && cells.size() < 255; ++r)
    for (auto [ox, oy] : RingCells(r)) {
      if (cells.size() >= 255) break;
      int cx = x + ox, cy = y + oy;
      // Movement wrapping decides here; cells beyond an edge that does not wrap are skipped.
      if (!BringIntoMap(*game.map, &cx, &cy, false)) continue;
      int line = LineClear;
      // Ring 1 is always taken; from ring 2 on, the line from the centre to the wrapped cell must
      // not be blocked, and without a tile set every cell counts.
      if (r >= 2 && tiles) CheckMapLine(&line, *game.map, *tiles, x, y, cx, cy);
      if (line != LineBlocked) cells.emplace_back(cx, cy);
    }
  return cells;
}

int TileOLFX(CGame& game, int x, int y, uint16_t tile, int repeats, uint16_t sound, const FXParams* params) {
  LogEvent("fx", "TileOLFX %d %d %d %d %d", x, y, tile, repeats, sound);
  CMDisplay* d = OverheadFXView(game);
  // With no overhead view to draw on, the call succeeds without playing the tile or its sound.
  if (!d) return 1;
  int col = 0, row = 0;
  // A position outside the visible cells is an error, unlike in ShowFX.
  if (!d->MapPosToCell(x, y, &col, &row)) {
    PrintLine("ERROR (TileOLFX)");
    return 0;
  }
  return PlayEffectTile(game, "TileOLFX", col, row, false, tile, repeats, sound, params);
}

int TileOLFXMulti(CGame& game, uint16_t tile, int repeats, uint16_t sound, const FXParams* params) {
  LogEvent("fx", "TileOLFXMulti %d %d %d", tile, repeats, sound);
  if (!OverheadFXView(game)) return 1;
  // The cell arguments are not used when the whole view is played.
  return PlayEffectTile(game, "TileOLFXMulti", 0, 0, true, tile, repeats, sound, params);
}

namespace {

// The ring's sound to its end when sound is on; no pause otherwise.
void CircleSound(CGame& game, int sound) {
  // Unlike HoldEffect, there is no fxDelay pause when no sound plays.
  if (sound && game.options.soundOn) game.PlayGameSound(sound, SoundSync);
}

}  // namespace

int FXCircleIterator(CGame& game, int x, int y, int radius, bool includeCentre, uint16_t tile, uint16_t sound) {
  LogEvent("fx", "FXCircleIterator %d %d %d %d %d %d", x, y, radius, includeCentre ? 1 : 0, tile, sound);
  CMDisplay* d = OverheadFXView(game);
  // With nothing to draw, the sound still plays and the call succeeds.
  if (!d || !game.map) {
    CircleSound(game, sound);
    return 1;
  }
  AnimationPause pause(d);
  for (auto [cx, cy] : FXCircleCells(game, x, y, radius)) {
    int col = 0, row = 0;
    // The cells' tiles are changed in the display only; RedrawAll below draws the map's real tiles
    // again.
    if (d->MapPosToCell(cx, cy, &col, &row)) d->SetCell(col, row, tile);
  }
  int col = 0, row = 0;
  // The centre is added after the rings, outside their 255-cell cap.
  if (includeCentre && d->MapPosToCell(x, y, &col, &row)) d->SetCell(col, row, tile);
  // If the changed view cannot be built or shown, RedrawAll still tries to undo the changed tiles
  // before the failure is returned.
  if (!d->CreateSFMap() || !ShowView(*d)) {
    PrintLine("ERROR (FXCircleIterator): Could not redraw (apply temporary changes)");
    game.RedrawAll();
    return 0;
  }
  CircleSound(game, sound);
  if (!game.RedrawAll()) {
    PrintLine("ERROR (FXCircleIterator): Could not redraw (restore without changes)");
    return 0;
  }
  return 1;
}

int FXCircleIterator(CGame& game, int x, int y, int radius, bool includeCentre, const FXDefinition* def) {
  if (!def) {
    LogEvent("fx", "FXCircleIterator %d %d %d %d", x, y, radius, includeCentre ? 1 : 0);
    PrintLine("ERROR (FXCircleIterator): FX definition param missing");
    return 0;
  }
  // Any mode other than 1 plays def->id as a tile with the tile variant.
  if (def->mode != 1) return FXCircleIterator(game, x, y, radius, includeCentre, def->id, def->sound);
  LogEvent("fx", "FXCircleIterator %d %d %d %d %d %d %d %d", x, y, radius, includeCentre ? 1 : 0, def->mode,
           def->type, def->id, def->sound);
  CMDisplay* d = OverheadFXView(game);
  if (!d || !game.map) {
    CircleSound(game, def->sound);
    return 1;
  }
  CellFX fx;  // gives the animation back on every way out
  if (!fx.Init(d)) {
    PrintLine("ERROR (FXCircleIterator): Could not init standard FX object");
    return 0;
  }
  fx.SetType(def->type);
  fx.SetColour(def->red, def->green, def->blue);
  fx.SetFrameID(def->id);
  fx.SetPost(def->post);
  auto cells = FXCircleCells(game, x, y, radius);
  // The centre is appended after the cap, so up to 256 cells may be drawn.
  if (includeCentre) cells.emplace_back(x, y);
  int ok = 1;
  // Cells outside the view are skipped; a failed draw is reported for its cell, the loop goes on
  // and the result becomes 0.
  for (auto [cx, cy] : cells) {
    int col = 0, row = 0;
    if (!d->MapPosToCell(cx, cy, &col, &row)) continue;
    if (!fx.DrawAt(col, row)) {
      PrintLine("ERROR (FXCircleIterator): Error in draw function for pos %d %d", col, row);
      ok = 0;
    }
  }
  Present();
  CircleSound(game, def->sound);
  // The drawn effects stay until RedrawAll paints the plain view back after the sound.
  if (!game.RedrawAll()) {
    PrintLine("ERROR (FXCircleIterator): Could not redraw (restore without changes)");
    ok = 0;
  }
  return ok;
}
