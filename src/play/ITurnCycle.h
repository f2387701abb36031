#pragma once
// What the game asks of the turn cycle (play/TurnCycle implements it; tests
// pass their own).
class ITurnCycle {
 public:
  virtual ~ITurnCycle() = default;

  // One turn of the world after a command that took time (before the
  // prompt); returns 0 on an internal error.
  virtual int WorldTurn() = 0;
  // Called at the end of every map start (the turn rules reset their
  // per-map values there).
  virtual void MapStarted() = 0;
  // Called first by every command prompt: resumes a creature loop that a
  // creature stopped.
  virtual void BeforePrompt() = 0;
};
