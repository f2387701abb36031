#pragma once
// The turn state of a running game that the turn cycle, creature behaviour
// and combat keep between turns (the values the save and the map data do
// not already hold), grouped by what it serves.
#include <cstdint>
#include <memory>
#include <vector>

class ScriptList;
class TextDisplay;

// How the creatures act on the current map (set at every map start).
struct CreatureAIState {
  uint8_t npcAI = 1;       // 0 stops every creature turn
  uint8_t moveType = 1;
  bool closestTargeting = false;
  int16_t findEnemyDist = 1;
  bool diagonal = true;
  int16_t groupLoss = 0;   // enemies killed or fled since map start
  int16_t groupRetreatThreshold = 0;
  // Set while the creature loop runs, so that nothing re-enters it.
  bool inCreatureLoop = false;
  // List IDs of creatures whose invalid state or direction has been
  // reported already (each is reported once and then skipped).
  std::vector<uint16_t> reportedFaults;
};

// The turns the active character still waits.
struct ActiveWait {
  uint8_t delayTurns = 0;  // turns the active character still waits
  uint8_t slowTurns = 0;   // how many of them came from slow movement
};

// The pacing of food, light, poison and the terrain effect, and the wind.
struct TurnPacing {
  // Food, light and poison rates.
  uint8_t lightBase = 0, lightAmount = 1, lightRate = 0;
  uint8_t poisonBase = 0, poisonMultiplier = 1, poisonInterval = 0;
  uint8_t windCountdown = 0;
  int16_t lastFoodRate = 0;
  // The active character's food item (remembered after the first meal).
  uint16_t foodItem = 0;
  // The step K (and K - 1) of the terrain effect's pacing, from the food
  // rate (the rest of the pacing state is kept in the save's world values).
  int32_t terrainStep = 0, terrainStepLess = 0;
};

// The attack in progress.
struct AttackInProgress {
  // Sound classes of the attack (miss, hit).
  uint8_t missSound = 4, hitSound = 5;
  // Set while the party's vehicle weapon fires: its kills pay no experience
  // or treasure.
  bool vehicleFiring = false;
};

// The sidebar: its display, and whether the spell-point field is on screen.
struct SidebarState {
  TextDisplay* display = nullptr;
  bool showsSP = false;
};

// The script file of the complex spell cast last, kept while the same
// spell script is cast again.
struct LastSpellScript {
  std::shared_ptr<ScriptList> script;
  uint16_t number = 0;
};

struct TurnState {
  CreatureAIState ai;
  ActiveWait wait;
  TurnPacing pacing;
  AttackInProgress attack;
  SidebarState sidebar;
  LastSpellScript lastSpell;
  // The creature category the show-object-state command marks (0 unset).
  uint8_t objectStateCategory = 0;
};
