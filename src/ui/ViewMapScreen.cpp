// The view map of the View command (UI mode 4): the current map seen whole
// on a display of 64 x 64 cells drawn with the scenario's VM frames and
// tiles. A scenario without them has no view map.
#include "data/BArraySet.h"
#include "graphics/FrameSet.h"
#include "graphics/GameViews.h"
#include "graphics/OverheadDisplay.h"
#include "graphics/TileSet.h"
#include "platform/Keys.h"
#include "play/Game.h"
#include "play/items/ItemCommands.h"
#include "text/Output.h"
#include "ui/GameUI.h"

// Rebuilds the view map from the scenario's VM frames and tiles. On any failure viewMap_ stays
// empty, and the other methods treat that as no view map. Each side is ViewMapSize cells at
// vmScale, or at the game scale when vmScale is 0 or less. For example, scale 2 with 16-pixel
// frames makes each side 32 × ViewMapSize pixels.
void CGameUI::CreateViewMap() {
  viewMap_.reset();
  if (!LoadCreateFSTS(config_.scenarioNumber, "VM", &vmFrames_, &vmTiles_)) return;
  int frameWidth = 0, frameHeight = 0, elementSize = 0;
  vmFrames_->GetDims(&frameWidth, &frameHeight, &elementSize);
  const int scale = config_.vmScale > 0 ? config_.vmScale : config_.scale;
  int x = 0, y = 0;
  if (frameWidth <= 0 || frameHeight <= 0 ||
      !GetDisplayPosition(scale * frameWidth * ViewMapSize, scale * frameHeight * ViewMapSize, &x, &y))
    return;
  viewMap_ = CreateMDisplay(x, y, ViewMapSize, ViewMapSize, scale, vmTiles_.get(), vmFrames_.get(), true,
                            config_.vmAnimFreq);
  // Animation stays off until OpenGameViewMap turns it on according to the scenario's settings.
  if (viewMap_) viewMap_->SetAnimate(false);
}

void CGameUI::FreeViewMap() {
  viewMap_.reset();
  vmTiles_.reset();
  vmFrames_.reset();
}

bool CGameUI::ViewMapAllowedHere() const {
  if (!game_ || !game_->map) return false;
  return ViewMapAllowed(viewMap_ != nullptr, game_->scenario.config.vmType, game_->viewMode == 2, false);
}

ViewMapMarker CGameUI::ViewMapPlayerMarker() const {
  ViewMapMarker marker;
  marker.charTile = game_->scenario.config.vmCharTile;
  marker.show = true;
  marker.x = game_->playerX;
  marker.y = game_->playerY;
  return marker;
}

int CGameUI::OpenGameViewMap() {
  if (!viewMap_ || !game_ || !game_->map) return 0;
  // In first-person mode (viewMode 2), or with no overhead display, there is no overlay to pass. A
  // hidden map also passes no game view.
  CBArray* overlay = game_->viewMode == 2 || !overhead_ ? nullptr : overhead_->GetOverlay();
  CMDisplay* gameView = game_->viewMode == 2 ? nullptr : overhead_.get();
  if (!mapVisible_) gameView = nullptr;
  if (!OpenViewMap(*viewMap_, game_->map.get(), overlay, gameView, ViewMapPlayerMarker())) {
    // On failure the mode goes back to the play mode of the current view, so keys return to normal
    // play.
    control_.mode = game_->viewMode == 2 ? FirstPersonPlay : OverheadPlay;
    return 0;
  }
  // Animation runs only when both the general and the view-map animation settings are nonzero.
  viewMap_->SetAnimate(game_->scenario.config.animate != 0 && game_->scenario.config.vmAnimate != 0);
  control_.mode = ViewMap;
  return 1;
}

int CGameUI::RedrawGameViewMap() {
  if (!viewMap_ || !game_) return 0;
  return RedrawViewMap(*viewMap_, ViewMapPlayerMarker());
}

// Back to the play mode of the map; the caller decides about the turn.
int CGameUI::CloseGameViewMap() {
  if (!viewMap_ || !game_) return 0;
  // Animation is stopped before closing so the display no longer changes while play resumes.
  viewMap_->SetAnimate(false);
  CloseViewMap(*viewMap_);
  control_.mode = game_->viewMode == 2 ? FirstPersonPlay : OverheadPlay;
  shownPlayMode_ = UIModeNone;
  ShowModeChange();
  return 1;
}

// Arrow keys scroll the view map one step and Space jumps to its middle (0.5, 0.5), each returning
// the display's result. Any other key closes the map, hands the leaving to ViewMapLeft, and then
// runs actions queued in the meantime.
int CGameUI::ViewMapKey(int key) {
  // With no view map or no game, the key counts as handled and 1 is returned.
  if (!viewMap_ || !game_) return 1;
  const ViewMapMarker marker = ViewMapPlayerMarker();
  switch (key) {
    case keys::Left: return ScrollViewMap(*viewMap_, -1, 0, marker);
    case keys::Right: return ScrollViewMap(*viewMap_, 1, 0, marker);
    case keys::Up: return ScrollViewMap(*viewMap_, 0, -1, marker);
    case keys::Down: return ScrollViewMap(*viewMap_, 0, 1, marker);
    case keys::Space: return JumpViewMap(*viewMap_, 0.5f, 0.5f, marker);
    default: break;
  }
  CloseGameViewMap();
  const int result = ViewMapLeft(*game_);
  RunPendingActions();
  return result;
}
