/*
 * Reads one encounter group out of an egroup<k>.dat keyword file and rolls it into creature
 * counts. LoadGroup walks the file keyword by keyword through the GroupKeywords table. GroupLoad
 * carries the file, the wanted id and the group once its GROUP: line is found, and each handler's
 * GroupStep tells the loop whether to skip the rest of the line, go on, stop or fail. A FILEIDREF:
 * line for the wanted id hands the search to another file through the caller's reader.
 * ProcessEGroup then turns the entries into ZMSpecs: the first entry gives the primary amount that
 * percent and subtractive entries depend on, and the amounts can be rescaled to a rolled total.
 */
#include "play/zoom/EncounterGroups.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "data/KeywordTable.h"
#include "platform/RandomInt.h"
#include "play/Combat.h"
#include "scenario/KeywordFile.h"
#include "scenario/LoadReport.h"
#include "scenario/ScenarioFiles.h"
#include "text/Output.h"

namespace {
// Depth counts FILEIDREF: hops from the first file, so a load at depth 8 refuses a further
// reference.
constexpr int kMaxReferenceDepth = 8;

// The leading unsigned numbers of a value text, as many as convert.
std::vector<uint16_t> Numbers(const std::string& text) {
  std::vector<uint16_t> out;
  std::istringstream words(text);
  std::string w;
  while (words >> w) {
    char* end = nullptr;
    unsigned long v = std::strtoul(w.c_str(), &end, 10);
    // Reading stops at the first word that is not all digits: "3 4x 5" gives {3}. A leading '-' is
    // refused because strtoul would accept it and wrap the value around.
    if (end == w.c_str() || *end != '\0' || w[0] == '-') break;
    out.push_back(uint16_t(v));
  }
  return out;
}

// A fixed amount (one value) or dice (count, sides, bonus) into an entry.
bool AmountValues(const std::vector<uint16_t>& v, size_t from, EGroupEntry& e) {
  // One number is a fixed amount and three are dice count, sides and bonus. Any other count, such
  // as two numbers, fails.
  if (v.size() == from + 1) {
    e.amount = v[from];
    return true;
  }
  if (v.size() == from + 3) {
    // A percent entry stays a percent entry, and its three numbers become the dice for the share.
    // Any other kind becomes dice.
    e.kind = e.kind == EGroupPercent ? EGroupPercent : EGroupDice;
    e.diceCount = v[from], e.diceSides = v[from + 1], e.amount = v[from + 2];
    return true;
  }
  return false;
}

std::unique_ptr<EncounterGroup> LoadGroup(const std::string& text, int fileNumber, uint16_t groupID,
                                          const EGroupFileReader& readFile, int depth);

// What a keyword line leaves for the reader.
enum class GroupStep {
  Next,      // the rest of the line is skipped
  LineRead,  // the handler read the line to its end
  Done,      // the group (or none) is complete
  Failed,    // the load ends without a group (after its error line)
};

// One file being searched for the wanted group.
struct GroupLoad {
  // GroupLoad holds references into one LoadGroup call, which owns the KeywordFile and outlives
  // it.
  KeywordFile& file;
  uint16_t groupID;
  const EGroupFileReader& readFile;
  int depth;
  std::unique_ptr<EncounterGroup> group;  // the wanted group, once found

  // The rest of the line as numbers; `rest` holds the text.
  std::vector<uint16_t> Values(std::string& rest) {
    // The remainder of the line is kept in rest so that a handler can reparse it as words.
    file.RestOfLine(rest);
    return Numbers(rest);
  }
};

GroupStep Failure(const char* message) {
  ScenarioMessage("%s", message);
  return GroupStep::Failed;
}

// The next GROUP: line after the wanted group ends the reading.
GroupStep ReadGroup(GroupLoad& l) {
  // Once the wanted group exists, any later GROUP: line ends its entries. GROUP: lines for other
  // ids, or lines without a slot count, are skipped.
  if (l.group) return GroupStep::Done;
  uint16_t id = 0, slots = 0;
  if (l.file.U16(id) && id == l.groupID && l.file.U16(slots)) {
    l.group = std::make_unique<EncounterGroup>();
    l.group->id = id, l.group->slots = slots;
  }
  return GroupStep::Next;
}

// The wanted group stands in another file: the load goes on there.
GroupStep ReadReference(GroupLoad& l) {
  uint16_t id = 0, other = 0;
  // References to other groups, and any reference after the wanted group was found, are skipped.
  if (l.group || !l.file.U16(id) || id != l.groupID || !l.file.U16(other)) return GroupStep::Next;
  if (l.depth >= kMaxReferenceDepth) return Failure("ERROR (LoadEGroup FILEIDREF): Too many nested references");
  std::string next;
  // A file the reader cannot supply fails the load without a message from this function.
  if (!l.readFile(other, next)) return GroupStep::Failed;
  l.group = LoadGroup(next, other, l.groupID, l.readFile, l.depth + 1);
  // Done even when the other file lacks the group; the result is then null.
  return GroupStep::Done;
}

GroupStep ReadAdjustment(GroupLoad& l) {
  if (!l.group) return GroupStep::Next;
  std::string rest;
  EGroupEntry probe;
  // probe only collects the parsed numbers. ProcessEGroup rolls dice when adjustDiceCount is above
  // 0 and otherwise uses adjustAmount as a fixed total.
  if (!AmountValues(l.Values(rest), 0, probe)) return Failure("ERROR (LoadEGroup/ADJTOTAL): Use 1 or 3 params");
  EncounterGroup& g = *l.group;
  g.hasAdjustment = true;
  g.adjustAmount = probe.amount, g.adjustDiceCount = probe.diceCount;
  g.adjustDiceSides = probe.diceSides;
  return GroupStep::LineRead;
}

GroupStep ReadPrimary(GroupLoad& l) {
  if (!l.group) return GroupStep::Next;
  std::string rest;
  std::vector<uint16_t> v = l.Values(rest);
  // Slots are 0 when the GROUP: line gave 0, and such a group takes no entries.
  if (l.group->slots == 0) return Failure("ERROR (LoadEGroup): List has not been defined");
  if (!l.group->entries.empty()) return Failure("ERROR (LoadEGroup): Primary entry already defined");
  EGroupEntry e;
  if (!AmountValues(v, 0, e)) return Failure("ERROR (LoadEGroup/P): Use 1 or 3 params");
  l.group->entries.push_back(e);
  return GroupStep::LineRead;
}

// "kind chance creature amount" or "kind chance creature dice sides bonus".
GroupStep ReadSecondary(GroupLoad& l) {
  if (!l.group) return GroupStep::Next;
  std::string rest;
  // The kind letter stops Numbers at the first word, so this result is discarded and only the text
  // in rest is used.
  l.Values(rest);
  EncounterGroup& g = *l.group;
  if (g.entries.empty()) return Failure("ERROR (LoadEGroup): Primary entry not defined");
  std::istringstream words(rest);
  std::string kind;
  words >> kind;
  EGroupEntry e;
  if (kind == "S" || kind == "S-") e.kind = EGroupFixed;
  else if (kind == "%" || kind == "%-") e.kind = EGroupPercent;
  else {
    ScenarioMessage("ERROR (LoadEGroup/S): Invalid type %s", kind.c_str());
    return GroupStep::Failed;
  }
  // The kind was checked against the four words above, so kind.back() never sees an empty word.
  // "S-" and "%-" are subtractive.
  e.subtractive = kind.back() == '-';
  std::string values;
  std::getline(words, values);
  std::vector<uint16_t> v = Numbers(values);
  // The numbers are the chance and the creature, then either one amount or dice count, sides and
  // bonus.
  if (v.size() != 3 && v.size() != 5)  // with the kind word: 4 or 6
    return Failure("ERROR (LoadEGroup/S): Use 4 or 6 params");
  e.chance = v[0], e.creatureID = v[1];
  // With 3 or 5 numbers, reading from index 2 leaves 1 or 3 values, so this call always succeeds.
  AmountValues(v, 2, e);
  // The primary entry counts toward the slots: with 3 slots, a P: line and two S: lines fill the
  // list.
  if (int(g.entries.size()) >= g.slots) {
    ScenarioMessage("ERROR (LoadEGroup/S): List full (%d entries)", g.slots);
    return GroupStep::Failed;
  }
  g.entries.push_back(e);
  return GroupStep::LineRead;
}

GroupStep ReadCreature(GroupLoad& l) {
  if (!l.group) return GroupStep::Next;
  std::string rest;
  std::vector<uint16_t> v = l.Values(rest);
  if (l.group->entries.empty()) return Failure("ERROR (LoadEGroup): Primary entry not defined");
  if (v.empty()) return Failure("ERROR (LoadEGroup/ID): Missing creature ID");
  // ID: sets the creature of the latest entry, the primary included, and overrides any creature an
  // S: line gave.
  l.group->entries.back().creatureID = v[0];
  return GroupStep::LineRead;
}

// Each row gives its keyword, the parameter and description text used by Describe, and its
// handler. Keys that are not in the table are skipped a line at a time.
constexpr KeywordRow<GroupLoad, GroupStep> kGroupRows[] = {
    {"GROUP:", "<group ID> <slots>", "starts a group with room for this many entries", &ReadGroup},
    {"FILEIDREF:", "<group ID> <file number>", "the group stands in egroup<file number>.dat (8 references deep)",
     &ReadReference},
    {"ADJTOTAL:", "<total> | <dice> <sides> <bonus>", "the total the group's amounts are scaled to",
     &ReadAdjustment},
    {"P:", "<amount> | <dice> <sides> <bonus>", "the primary entry: how many of the encounter's own creature",
     &ReadPrimary},
    {"S:", "<S|S-|%|%-> <chance> <creature> <amount> | <dice> <sides> <bonus>",
     "a further entry: added (S), a share of the primary (%), or taken from it (-)", &ReadSecondary},
    {"ID:", "<creature>", "the creature of the entry before", &ReadCreature},
};

const KeywordTable<GroupLoad, GroupStep>& GroupKeywords() {
  static const KeywordTable<GroupLoad, GroupStep> table("egroup<k>.dat", "encounter groups", kGroupRows);
  return table;
}

std::unique_ptr<EncounterGroup> LoadGroup(const std::string& text, int fileNumber, uint16_t groupID,
                                          const EGroupFileReader& readFile, int depth) {
  KeywordFile file("egroup" + std::to_string(fileNumber) + ".dat", text);
  GroupLoad load{file, groupID, readFile, depth, nullptr};
  std::string key;
  while (file.Next(key)) {
    const KeywordTable<GroupLoad, GroupStep>::Row* row = GroupKeywords().Find(key);
    // Handlers that return LineRead have consumed their line, so only Next skips. Done stops
    // reading at the end of the group or after a reference.
    const GroupStep step = row ? row->read(load) : GroupStep::Next;
    if (step == GroupStep::Failed) return nullptr;
    if (step == GroupStep::Done) break;
    if (step == GroupStep::Next) file.SkipLine();
  }
  // The result is null when the wanted GROUP: line never appeared.
  return std::move(load.group);
}
}  // namespace

std::unique_ptr<EncounterGroup> LoadEGroupText(const std::string& text, int fileNumber, uint16_t groupID,
                                               const EGroupFileReader& readFile) {
  return LoadGroup(text, fileNumber, groupID, readFile, 0);
}

std::vector<KeywordTableDocs> EGroupKeywordTables() { return {GroupKeywords().Describe()}; }

std::unique_ptr<EncounterGroup> LoadEGroup(int scenario, int k, uint16_t groupID) {
  // The same reader serves FILEIDREF: lookups, always among this scenario's files.
  auto read = [scenario](int n, std::string& out) {
    return ReadScenarioText(ScenarioPath(scenario, "egroup" + std::to_string(n) + ".dat"), out);
  };
  std::string text;
  if (!read(k, text)) return nullptr;
  return LoadEGroupText(text, k, groupID, read);
}

int GetAmount(EGroupAmountState& state, const EGroupEntry& e, bool isPrimary) {
  // A non-primary entry with a chance of 1..99 applies only when the roll does not exceed the
  // chance: chance 30 survives rolls of 1 to 30. A chance of 0, or of 100 and above, always
  // applies.
  if (!isPrimary && e.chance >= 1 && e.chance <= 99 && e.chance < RandomInt(1, 100)) return 0;
  int amount = 0;
  switch (e.kind) {
    case EGroupFixed: amount = e.amount; break;
    case EGroupDice: amount = DiceRoll(e.diceCount, e.diceSides, e.amount); break;
    case EGroupPercent: {
      if (isPrimary) {
        PrintLine("ERROR (GetAmount): Entry type 3 not allowed for primary entry");
        return -1;
      }
      if (!state.primaryKnown) {
        PrintLine("ERROR (GetAmount): Primary entry not yet processed");
        return -1;
      }
      // The share is primary × rolled percent / 100, rounded half up. Primary 7 with a roll of 50
      // gives 3.5 + 0.5 = 4. Results under 1 become 1, and very large ones are capped at 10^9.
      const double share = double(state.primary) * DiceRoll(e.diceCount, e.diceSides, e.amount) * 0.01 + 0.5;
      amount = share < 1 ? 1 : share > 1e9 ? 1000000000 : int(share);
      break;
    }
    default: PrintLine("ERROR (GetAmount): Entry type %d not defined", e.kind); return -1;
  }
  // Only the primary stores its amount, so every percent entry scales from the first entry's
  // result.
  if (isPrimary) state.primaryKnown = true, state.primary = amount;
  return amount;
}

bool ProcessEGroup(const EncounterGroup& group, uint16_t defaultCreature, ZMSpecList& specs, int& total) {
  specs.clear();
  total = 0;
  EGroupAmountState state;
  for (size_t i = 0; i < group.entries.size(); ++i) {
    const EGroupEntry& e = group.entries[i];
    const bool primary = i == 0;
    if (primary && e.subtractive) {
      PrintLine("ERROR (ProcessEGroup): Subtractive flag not allowed for primary entry");
      return false;
    }
    int amount = GetAmount(state, e, primary);
    if (amount < 0) return false;
    // An entry that missed its chance roll adds no spec.
    if (amount == 0) continue;
    if (e.subtractive) {
      // Taken from the primary creatures, which keep at least one.
      if (specs.empty() || specs[0].amount <= 1) continue;
      // With a primary amount of 5, a subtraction of 7 is cut to 4, which leaves 1.
      if (amount > specs[0].amount - 1) amount = specs[0].amount - 1;
      specs[0].amount -= amount;
      total -= amount;
    } else {
      total += amount;
    }
    // Primary creature 0 means the encounter's own creature, passed in as defaultCreature.
    specs.push_back({primary && e.creatureID == 0 ? defaultCreature : e.creatureID, amount});
  }
  if (total <= 0) {
    PrintLine("ERROR (ProcessEGroup): Group total is 0");
    return false;
  }
  if (!group.hasAdjustment) return true;
  const int target = group.adjustDiceCount > 0
                         ? DiceRoll(group.adjustDiceCount, group.adjustDiceSides, group.adjustAmount)
                         : group.adjustAmount;
  // A target of 0 leaves the amounts as they were.
  if (target == 0 || target == total) return true;
  // Every amount scaled to the new total, at least 1; the first spec takes
  // up the rounding, but never drops below 1 either (a total smaller than
  // the number of specs is exceeded rather than made negative).
  long long sum = 0;
  for (ZMSpec& s : specs) {
    // Specs 5, 3 and 2 scaled to 15 give 7, 4 and 3, which sum to 14; the first spec then takes
    // the missing 1, giving 8, 4 and 3. Scaled to 4 instead, they give 2, 1 and 1.
    s.amount = int(std::max(1LL, (long long)s.amount * target / total));
    sum += s.amount;
  }
  // specs is not empty here, because a positive total needs at least one spec.
  specs[0].amount = int(std::max(1LL, specs[0].amount + (target - sum)));
  total = 0;
  for (const ZMSpec& s : specs) total += s.amount;
  return true;
}
