#pragma once
// Encounter groups (egroup<k>.dat): the make-up of the enemy group a zoom
// fight sets down, and its arithmetic into a list of (creature, amount).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/KeywordTable.h"

enum EGroupEntryKind : uint8_t { EGroupFixed = 1, EGroupDice = 2, EGroupPercent = 3 };

struct EGroupEntry {
  uint8_t kind = EGroupFixed;
  bool subtractive = false;  // taken from the primary entry instead of added
  uint16_t chance = 0;       // secondary entries: percent, 0 or 100+ always
  uint16_t creatureID = 0;   // 0 in the primary entry: the encounter's own creature
  uint16_t amount = 0;       // the fixed amount, or the dice bonus
  uint16_t diceCount = 0, diceSides = 0;
};

struct EncounterGroup {
  uint16_t id = 0;
  int slots = 0;  // GROUP: room for entries
  // ADJTOTAL: the total the group is scaled to: fixed (count 0) or dice.
  bool hasAdjustment = false;
  uint16_t adjustAmount = 0, adjustDiceCount = 0, adjustDiceSides = 0;
  std::vector<EGroupEntry> entries;  // the first one is the primary entry
};

// One creature definition and how many of it.
struct ZMSpec {
  uint16_t creatureID = 0;
  int amount = 0;
  bool operator==(const ZMSpec&) const = default;
};
using ZMSpecList = std::vector<ZMSpec>;

// Reads the text of encounter-group file `fileNumber` into `out`; false when
// it cannot be read. FILEIDREF: lines use it to reach other files.
using EGroupFileReader = std::function<bool(int fileNumber, std::string& out)>;

// Group `groupID` from the text of file `fileNumber`, following FILEIDREF:
// references up to 8 deep. Errors printed ("ERROR (LoadEGroup...): ...");
// none when the group is missing or faulty.
std::unique_ptr<EncounterGroup> LoadEGroupText(const std::string& text, int fileNumber, uint16_t groupID,
                                               const EGroupFileReader& readFile);
// The keyword table of egroup<k>.dat, for the authors' reference.
std::vector<KeywordTableDocs> EGroupKeywordTables();
// "DATA<n>\egroup<k>.dat".
std::unique_ptr<EncounterGroup> LoadEGroup(int scenario, int k, uint16_t groupID);

// The primary amount, known once the primary entry is processed.
struct EGroupAmountState {
  bool primaryKnown = false;
  int primary = 0;
};
// The amount of one entry; -1 after an error (printed).
int GetAmount(EGroupAmountState& state, const EGroupEntry& entry, bool isPrimary);

// The group's creatures and its total; false after an error (printed), and
// for a group that comes to no creatures at all.
// `defaultCreature` stands for a primary entry without a creature.
bool ProcessEGroup(const EncounterGroup& group, uint16_t defaultCreature, ZMSpecList& specs, int& total);
