#pragma once
// A character's modifier stores and their lines in the character file:
// point-counter modifiers (pools of bonus or penalty points that rolls of
// one kind use up a few points at a time, POINTCM:), morale (bonus points
// split into categories, MORALE:) and charge-based resistances (RESIST:).
// The rules that change them belong to the powers family.
#include <cstdint>
#include <string>
#include <vector>

// Kinds of roll a modifier affects (the modifier target words).
enum ModifierKind : uint8_t { ModNone = 0, ModAll = 1, ModAC = 2, ModAB = 3, ModFort = 4, ModRef = 5, ModWill = 6 };

struct PointCounterMod {
  uint8_t type = 0;     // ModifierKind
  uint16_t group = 0;   // a new modifier of the same group replaces it
  int16_t points = 0;   // the pool; 0 removes the entry
  uint8_t useMax = 0;   // the most points one roll takes
};

struct CPointCounterModList {
  std::vector<PointCounterMod> entries;  // in list order
};

// " MT %s GR %d PTS %d UM %d" per entry (tokens of value 0 left out), ";"
// between entries; the text after "POINTCM:".
std::string FormatPointCMLine(const CPointCounterModList& list);
// Reads the text after "POINTCM:"; false after the error line (the whole
// list is refused).
bool ParsePointCMLine(const std::string& text, CPointCounterModList& out);

struct CPCMorale {
  int16_t total = 0;
  std::vector<int16_t> categories;  // where the points came from
};
// "%d %d" (total, category count) and " %d" per category.
std::string FormatMoraleLine(const CPCMorale& morale);
// The count must be at least 1; only the values present are kept (never
// more than the count), so a huge stated count costs nothing.
bool ParseMoraleLine(const std::string& text, CPCMorale& out);

enum ResistKind : uint8_t { ResNone = 0, ResItem = 1, ResPDef = 2, ResPPool = 3 };

// One charge-based resistance: an item that resists (ITEM), charges given by
// a script (PDEF, alone or drawing on a pool), or a shared pool (PPOOL).
struct PCResEntry {
  uint16_t resistanceId = 0;
  uint8_t kind = 0;
  uint8_t chance = 0;
  uint16_t itemOrUses = 0;  // ITEM: the item; PPOOL: the PDEF entries drawing on it
  uint16_t repOrTrigger = 0;  // ITEM: the leftover item; PDEF, PPOOL: the trigger ID
  int16_t points = 0;       // ITEM: charges a use costs; PDEF: points a use takes (own pool: its points); PPOOL: points
  uint32_t key = 0;         // identifies the entry in its list
  uint32_t pool = 0;        // PDEF: the key of its pool, 0 none
};

struct PCResList {
  std::vector<PCResEntry> entries;  // list order (new entries at the head)
  uint32_t nextKey = 1;
  PCResEntry* ByKey(uint32_t key) {
    for (PCResEntry& e : entries)
      if (e.key == key) return &e;
    return nullptr;
  }
};
std::string FormatResistLine(const PCResList& list);
// A reference (REF) naming no entry of the list, or one that is not a pool,
// refuses the whole line with its error.
bool ParseResistLine(const std::string& text, PCResList& out);
