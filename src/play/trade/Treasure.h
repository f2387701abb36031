#pragma once
// Paying out treasure: a table of the scenario (simple or extended) or a
// chest's own table, to the active character or into a container.
#include <cstdint>

class CGame;
struct Container;
struct TreasureExTable;

// The wording of the gain messages.
enum TreasureMode {
  TreasurePlain = 0,   // scripts, zoom-fight spoils
  TreasureReport = 1,  // plain, and a report when nothing was gained
  TreasureKill = 2,    // kill spoils: at verbosity 1 one line with the gold added up
  TreasureChest = 3,   // a chest's contents
};

// Where extended-table items go instead of the active character: a
// container with its capacity (0 unlimited).
struct TreasureBox {
  Container* box = nullptr;
  int32_t capacity = 0;
};

// Gives what table `tableId` (or `own`, a chest's table, when given)
// yields. Without extended tables the simple table of the ID pays and
// `own` and `box` are ignored. 1 success, 0 error (what was given stays).
int ApplyTreasure(CGame& game, int tableId, const TreasureExTable* own, int mode, const TreasureBox* box = nullptr);

// The recursive step over extended tables: depth from 0, sub-tables one
// deeper, 64 levels at most. `gold` adds up currency at verbosity 1 in
// kill mode; `nothing` is cleared by any gain.
int ApplyTreasureTableEx(CGame& game, int depth, int tableId, const TreasureExTable* own, int mode, int64_t& gold,
                         bool& nothing, const TreasureBox* box);
