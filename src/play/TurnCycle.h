#pragma once
// The world's turn after every player action that took time: win check,
// triggers, food, light and wind, every creature's action, conditions,
// vehicle and death checks; and the automatic turns of a delayed or
// sleeping character.
#include <cstdint>

#include "play/ITurnCycle.h"

class CGame;
struct CreatureObject;

// The turn rules as the game asks for them: the world's turn, the per-map
// values at a map start and the creature loop resumed before a prompt.
class CTurnCycle final : public ITurnCycle {
 public:
  explicit CTurnCycle(CGame& game) : game_(game) {}
  int WorldTurn() override;
  void MapStarted() override;
  void BeforePrompt() override;

 private:
  CGame& game_;
};

// The world turns after a command (the game's WorldTurn): 0 error, 1 done.
int EndPlayerTurn(CGame& game);
int TurnStep(CGame& game);
// 0 error, 1 the loop stopped, 2 finished.
int RunCreatureTurns(CGame& game, int first);
// Resumes a creature loop that a creature stopped (before the prompt).
void ResumeCreatureTurns(CGame& game);
int CreatureFled(CGame& game, CreatureObject& n);
bool CheckWin(CGame& game);
// The death of the active character; `announce` prints its name (a party
// whose members were announced one by one does not repeat it).
void CheckDeath(CGame& game, bool announce = true);
void CheckPCVehicle(CGame& game);
void ApplyConditions(CGame& game, CreatureObject& x, bool isPC);
void CheckFood(CGame& game);
void CheckLight(CGame& game);
// Dark when the map is dark and the light is out or too weak for it; a
// change is shown on the view and marks the map for redraw.
void UpdateDarkness(CGame& game);
void ChangeWind(CGame& game);
// Per-map values at every map start: rates, AI settings, group retreat.
void TurnMapStart(CGame& game);
void ComputeFoodRate(CGame& game);
void ComputeLightRates(CGame& game);
void ComputePoisonRates(CGame& game);
// The request for the end menu (with or without the save choice).
void RequestEndMenu(CGame& game, bool saveAllowed);
