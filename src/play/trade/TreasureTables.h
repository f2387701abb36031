#pragma once
// The treasure tables a scenario pays out from: the simple tables of
// treasure.dat, the extended tables of treasureex.dat (independent or
// weighted entries, sub-tables), and the extended table a chest of a map
// carries itself (its TRTAB: block).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/KeywordTable.h"

// ---- simple tables (treasure.dat)

struct TreasureEntry {
  int32_t chance = 0;  // percent: pays when RandomInt(1, 100) <= chance
  int32_t item = 0;
  int32_t dice = 0, sides = 0, bonus = 0;
};

struct TreasureTable {
  int capacity = 0;
  std::vector<TreasureEntry> entries;
};

// Tables by ID 1..Count(); an ID without a table has none.
template <class Table>
struct TableSet {
  std::vector<std::unique_ptr<Table>> tables;
  int Count() const { return int(tables.size()); }
  const Table* Find(int id) const { return id >= 1 && id <= Count() ? tables[size_t(id - 1)].get() : nullptr; }
};

struct TreasureTables : TableSet<TreasureTable> {};

// Reads treasure.dat's text; null after the error line.
std::unique_ptr<TreasureTables> LoadTreasureDefsText(const std::string& text, const std::string& path);
// DATA<n>\treasure.dat; a missing file gives only a debug line.
std::unique_ptr<TreasureTables> LoadTreasureDefs(int scenarioNumber);

// ---- extended tables (treasureex.dat, TRTAB:)

enum TreasureExKind : uint8_t { TreasureExItem = 1, TreasureExAlways = 2, TreasureExSub = 3 };
enum TreasureExType : uint8_t { TreasureInd = 1, TreasureSelect = 2 };

struct TreasureExEntry {
  uint8_t kind = TreasureExItem;
  // IND: percent (0 always); SELECT: running total of the weights up to and
  // including this entry.
  int16_t chance = 0;
  uint16_t id = 0;  // item definition, or extended table for a sub-table
  int32_t bonus = 0;
  uint8_t dice = 0, sides = 0;
};

struct TreasureExTable {
  int16_t capacity = 1;
  int16_t total = 0;  // SELECT: the sum of the weights
  uint8_t type = TreasureInd;
  std::vector<TreasureExEntry> entries;
  bool Select() const { return type == TreasureSelect; }
  // Appends in file order: a SELECT entry needs a weight above 0 and keeps
  // the running total. 0 after "ERROR (Add): ..." when refused.
  int Add(TreasureExEntry entry);
  // The weight an entry was given (its running total minus the one before).
  int Weight(size_t index) const;
};

struct TreasureExTables : TableSet<TreasureExTable> {};

// Reads treasureex.dat's text; null after the error lines (the whole set
// is dropped on any error).
std::unique_ptr<TreasureExTables> LoadTreasureExDefsText(const std::string& text, const std::string& path);
std::unique_ptr<TreasureExTables> LoadTreasureExDefs(int scenarioNumber);

// A container's own table from its TRTAB: block as the object list keeps
// it: the key's line ("%d %s": capacity, type) and the entry lines up to
// END. Null when it cannot be read (the entry errors are printed).
std::unique_ptr<TreasureExTable> LoadTreasureExTable(const std::vector<std::string>& lines);
// The block as it is written back: "<key>: <capacity>[ SELECT]", one line
// per entry with SELECT weights as given, "END"; the key is TABLE when
// empty. Empty after the error line for a table of capacity below 1.
std::vector<std::string> SaveTreasureExTable(const TreasureExTable* table, const std::string& key);

// Reads DATA<n>\<name> for the trade loaders; a missing file gives only
// the debug line "WARNING: Could not open file: %s".
bool ReadTradeFile(int scenarioNumber, const char* name, std::string& path, std::string& text);

// The count an extended entry yields: its dice, else its bonus, else 1.
int TreasureExCount(const TreasureExEntry& e);

// treasure.dat and treasureex.dat for the authors' format reference.
std::vector<KeywordTableDocs> TreasureKeywordTables();
