#pragma once
// The star chart of DATA<n>\space.dat: the places a space craft can reach,
// each with its coordinates (XENO, YAKO, ZABO), what happens there, a name
// and the map a craft lands on from there (and whose launches start there).
//
//   LIST: <entries>
//   E: <xeno> <yako> <zabo> <kind> "<name>" <map>
//
// Kind 1 is a body that can be orbited, kind 2 one that wrecks a craft
// arriving at it; other kinds are empty space.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum SpaceKind : uint16_t { SpaceOrbit = 1, SpaceWreck = 2 };

struct SpaceEntry {
  int32_t x = 0, y = 0, z = 0;
  uint16_t kind = 0;
  std::string name;
  uint16_t map = 0;
};

class SpaceTable {
 public:
  explicit SpaceTable(int capacity) : capacity_(capacity) {}
  int Capacity() const { return capacity_; }
  // False when every position is taken.
  bool Add(SpaceEntry entry);
  const std::vector<SpaceEntry>& Entries() const { return entries_; }
  // The first entry (in chart order) whose map is `map`, or none.
  const SpaceEntry* FindByMap(uint16_t map) const;
  // The first entry at exactly these coordinates, or none.
  const SpaceEntry* FindByCoords(int32_t x, int32_t y, int32_t z) const;

 private:
  int capacity_;
  std::vector<SpaceEntry> entries_;
};

// At most this many chart positions.
constexpr int kMaxSpaceEntries = 65535;

// Reads the chart; none (after an error line naming the file's line) when
// the LIST: line is missing or bad or more entries come than it has room
// for. An E: line with fewer than four numbers is passed over.
std::unique_ptr<SpaceTable> LoadSpaceTableText(const std::string& text, const std::string& fileName);
// DATA<n>\space.dat; none without the file (a scenario without space
// travel) or when it is faulty.
std::unique_ptr<SpaceTable> LoadSpaceTable(int scenarioNumber);
