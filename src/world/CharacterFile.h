#pragma once
// The player-character record and its character file (pc.dat, pc<k>.dat, the
// scenario's template pc.dat): three sections !GENERAL, !CHARACTER and
// !INVENTORY of keyword lines.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/KeywordTable.h"
#include "world/Inventory.h"
#include "world/MapObjects.h"

struct CPointCounterModList;
struct PCResList;
struct CPCMorale;

struct PCRecord {
  CreatureObject body;
  CreatureDef def;  // the character's own definition (state 9)
  uint16_t ownTile = 0;
  uint16_t ownCap = 0;
  uint16_t posMap = 0;
  int16_t posX = -1, posY = -1;
  uint8_t posFacing = 255;
  uint16_t cls = 0, race = 0, gender = 0;
  int32_t level = 0, xp = 0;
  uint16_t attrib[6] = {0, 0, 0, 0, 0, 0};  // STRENGTH, AGILITY, STAMINA, INTEL., WISDOM, CHARISMA
  int32_t baseAc = 0, baseAb = 0, baseDice = 0, baseSides = 0, baseDb = 0;
  uint16_t sp = 0, spMax = 0;
  bool asleepMark = false;
  uint16_t weapon = 0, armour = 0, spell = 0, shield = 0, ammo = 0;
  uint32_t weight = 0, capacity = 0;
  int32_t vehicleAc = -1;
  uint16_t ammoRequired = 0, ammoClass = 0;
  uint16_t creatureDef = 0, npcDef = 0;
  uint16_t recordId = 0;
  std::shared_ptr<VehicleObject> vehicle;
  uint16_t vehicleAmmo = 0;
  uint16_t flagCount = 0;
  // Game flags whose value is not 0, by flag number (1..flagCount), as the
  // scripts and the FLAGS: line of the file number them.
  std::vector<std::pair<uint16_t, int32_t>> flags;
  bool hasFlags = false;
  // Lines kept as read and written back unchanged (morale, point-counter
  // modifiers, resistances, known spells), in file order.
  std::vector<std::string> keptLines;
  // The character's modifier stores, made on first use (the powers family
  // owns their rules): point-counter modifiers, charge-based resistances and
  // morale. Shared so that the record stays copyable without the types.
  std::shared_ptr<CPointCounterModList> pointMods;
  std::shared_ptr<PCResList> resists;
  std::shared_ptr<CPCMorale> morale;
  CGInventory inventory;
  bool gone = false;  // a party member who left or was loaded without hit points
  // A party member's own turn values while another member acts (a split
  // party): waiting for the others, delay turns, how it got to its cell.
  bool waiting = false;
  uint8_t delayTurns = 0, slowTurns = 0, howArrived = 0;
};

// The tile a character is drawn with: its definition's (DEF:), else its own
// base tile (BDEF:).
inline uint16_t DrawnTile(const PCRecord& pc) { return pc.def.tile ? pc.def.tile : pc.ownTile; }

// party.dat: the party size and, for each occupied position k, "PC: k"
// followed by "ACTIVE" for the active member.
struct PartyFile {
  int size = 0;
  std::vector<int> members;  // occupied positions in file order
  int active = 0;            // 0: the first member read
};
std::string SavePartyText(const PartyFile& party);
// False after an ERROR line when the file cannot be used.
bool LoadPartyText(const std::string& text, PartyFile& out);
// A game flag of the character (numbered from 1 to its flag count); false
// for a number outside them.
bool GetCharFlag(const PCRecord& pc, int flag, uint8_t* value);
bool SetCharFlag(PCRecord& pc, int flag, uint8_t value);
// "pc.dat" for position 1, "pc<k>.dat" otherwise.
std::string MemberFileName(int k);

// Reads a character file's text into `pc`. `scenarioId` receives SCENID:.
// The inventory gets a slot for every ID up to the larger of its INV: count
// and `itemDefCount` (the scenario's item definitions). Returns false after
// printing what failed.
bool LoadPCText(PCRecord& pc, const std::string& text, std::string* scenarioId = nullptr, int itemDefCount = 0);
bool LoadPC(PCRecord& pc, const std::string& path, std::string* scenarioId = nullptr, int itemDefCount = 0);
// The keyword tables of the !GENERAL and !CHARACTER sections, for the
// authors' reference.
std::vector<KeywordTableDocs> CharacterFileKeywordTables();
// The character file's text; `items` decides whether charges are written.
std::string SavePCText(const PCRecord& pc, const ItemTable* items, const char* scenarioId = nullptr);
// Stages the character file `name` in the save being made; false after
// "ERROR (SavePC): Could not open file: <path>".
class SaveTransaction;
bool SavePC(const PCRecord& pc, SaveTransaction& save, const std::string& name, const ItemTable* items,
            const char* scenarioId = nullptr);
