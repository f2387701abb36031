#pragma once
// A game played without a window for a benchmark: its text is captured
// (kept until cleared), questions are answered from the typed keys of
// TypedKeys.h, and the map view draws nothing. The output capture, key
// input and console are taken while it lives; Start the game once the
// scenario's files are written.
#include <string>

#include "TypedKeys.h"
#include "play/FakeGameServices.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/NullMapView.h"
#include "text/GetString.h"
#include "text/Output.h"

namespace bench {
class CapturedGame {
 public:
  CapturedGame() {
    Typed().clear();  // no answers left over from an earlier benchmark
    SetOutputCapture(&sink_);
    SetInputPump(&PumpTyped, &NotQuitting);
    SetConsole(&input_);
    services.Connect(game);
  }
  ~CapturedGame() {
    SetConsole(nullptr);
    SetInputPump(nullptr, nullptr);
    SetOutputCapture(nullptr);
  }
  CapturedGame(const CapturedGame&) = delete;
  CapturedGame& operator=(const CapturedGame&) = delete;

  // A new game of scenario 1 with its default character, ready to act.
  void Start() {
    game.Initialize(&control_, 1, GameDisplays{&view_, nullptr, nullptr, nullptr});
    NewGameDChar(game);
    game.playerMayAct = true;
  }
  void ClearOutput() { sink_.clear(); }

  // Neutral doubles of the game's scripts, turn cycle and controller.
  FakeGameServices services;
  CGame game;

 private:
  std::string sink_;
  CGameUIControl control_;
  CNullMapView view_;
  CGetString input_;
};
}  // namespace bench
