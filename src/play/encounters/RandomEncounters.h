#pragma once
// Random encounters: the table enctab<t>.dat a map names, the pick of an
// entry at the table's pace, and the generation of what it names (a
// creature, a trigger placed on a free cell, or a script). The count of
// encounters alive is the map's ENCCOUNT: value, so that it is saved and
// buffered with the map.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/KeywordTable.h"

class CGame;

struct RandomEncEntry {
  int32_t cumulative = 0;  // total weight up to and including this entry
  uint8_t kind = 0;        // 0/1 creature, 5 trigger, 6 script
  uint16_t id = 0;
  uint16_t terrain = 0;    // capability; 0: the definition's or trigger's own
  bool placeholder = false;  // TEMPDEF
};

struct RandomEncTable {
  int capacity = 0, interval = 0, chance = 0, maximum = 0;
  int intervalCounter = 0;
  int32_t totalWeight = 0;
  bool fill = false;
  uint8_t aiDistance = 0;  // AGRO:
  std::vector<RandomEncEntry> entries;
};

enum RandomEncPick { PickPerTurn, PickFill, PickQuery };

// Reads a table's text; errors are printed ("ERROR (Random encounter table
// loader): ..."). Null when the text has no usable ENCTABLE: line.
std::unique_ptr<RandomEncTable> LoadRandomEncTableText(const std::string& text);
// "DATA<n>\enctab<t>.dat"; null (with the debug warning) when it cannot be read.
std::unique_ptr<RandomEncTable> LoadRandomEncTableFile(int scenario, int table);
// enctab<t>.dat for the authors' format reference.
std::vector<KeywordTableDocs> EncTableKeywordTables();

// The pick rule; `count` is the encounters alive (raised for a result).
const RandomEncEntry* PickRandomEnc(RandomEncTable& table, RandomEncPick kind, int32_t& count);

// A free cell for capability c: nothing on top blocks it, else its terrain
// does not; never the player's cell nor a party member's.
bool CellFree(const CGame& game, int x, int y, int c);
// A random free cell of the current map for capability c (0 counts as
// EMPTY): ten random tries, then the cells after the last one in row order;
// never the party's cells. False when there is none.
bool RandomPlace(const CGame& game, int c, int* outX, int* outY);

// At every map start: the map's table, its count and the fill of a first
// visit. 1 done, 0 the fill failed.
int LoadRandomEncTable(CGame& game);
// Each world turn without frozen turns.
void CheckRandomEnc(CGame& game);
// 1 generated, 0 failed (its message printed).
int GenerateRandomEnc(CGame& game, const RandomEncEntry& entry);
void SetEncCount(CGame& game, int32_t n);
// A creature for a zoom fight from table t on terrain v: its definition
// ID, 0 none.
uint16_t GetRandomEncCreature(CGame& game, int t, int v);
// The first entry of the table of that kind (-1 any; kind 0 counts as a
// creature) and ID (-1 any) whose creature, when it is one, may stand on
// terrain v (any terrain when v is 0); null when none does, or when a
// creature entry's definition is missing (its message).
const RandomEncEntry* GetRandomEncMatch(CGame& game, const RandomEncTable& table, int kind, int id, int v);
// A creature left the map for good: one encounter fewer alive.
void LowerEncCount(CGame& game);
