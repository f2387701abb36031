#include "play/zoom/EncounterGroups.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/RandomInt.h"
#include "play/Combat.h"
#include "scenario/KeywordFile.h"
#include "scenario/LoadReport.h"
#include "scenario/ScenarioFiles.h"
#include "text/Output.h"

namespace {
constexpr int kMaxReferenceDepth = 8;

// The leading unsigned numbers of a value text, as many as convert.
std::vector<uint16_t> Numbers(const std::string& text) {
  std::vector<uint16_t> out;
  std::istringstream words(text);
  std::string w;
  while (words >> w) {
    char* end = nullptr;
    unsigned long v = std::strtoul(w.c_str(), &end, 10);
    if (end == w.c_str() || *end != '\0' || w[0] == '-') break;
    out.push_back(uint16_t(v));
  }
  return out;
}

// A fixed amount (one value) or dice (count, sides, bonus) into an entry.
bool AmountValues(const std::vector<uint16_t>& v, size_t from, EGroupEntry& e) {
  if (v.size() == from + 1) {
    e.amount = v[from];
    return true;
  }
  if (v.size() == from + 3) {
    e.kind = e.kind == EGroupPercent ? EGroupPercent : EGroupDice;
    e.diceCount = v[from], e.diceSides = v[from + 1], e.amount = v[from + 2];
    return true;
  }
  return false;
}

std::unique_ptr<EncounterGroup> LoadGroup(const std::string& text, int fileNumber, uint16_t groupID,
                                          const EGroupFileReader& readFile, int depth) {
  KeywordFile file("egroup" + std::to_string(fileNumber) + ".dat", text);
  std::unique_ptr<EncounterGroup> group;
  std::string key, rest;
  while (file.Next(key)) {
    if (key == "GROUP:") {
      if (group) break;  // the next group ends the wanted one
      uint16_t id = 0, slots = 0;
      if (file.U16(id) && id == groupID && file.U16(slots)) {
        group = std::make_unique<EncounterGroup>();
        group->id = id, group->slots = slots;
      }
    } else if (key == "FILEIDREF:") {
      uint16_t id = 0, other = 0;
      if (!group && file.U16(id) && id == groupID && file.U16(other)) {
        if (depth >= kMaxReferenceDepth) {
          ScenarioMessage("ERROR (LoadEGroup FILEIDREF): Too many nested references");
          return nullptr;
        }
        std::string next;
        if (!readFile(other, next)) return nullptr;
        return LoadGroup(next, other, groupID, readFile, depth + 1);
      }
    } else if (group && (key == "ADJTOTAL:" || key == "P:" || key == "S:" || key == "ID:")) {
      file.RestOfLine(rest);
      std::vector<uint16_t> v = Numbers(rest);
      if (key == "ADJTOTAL:") {
        EGroupEntry probe;
        if (!AmountValues(v, 0, probe)) {
          ScenarioMessage("ERROR (LoadEGroup/ADJTOTAL): Use 1 or 3 params");
          return nullptr;
        }
        group->hasAdjustment = true;
        group->adjustAmount = probe.amount, group->adjustDiceCount = probe.diceCount;
        group->adjustDiceSides = probe.diceSides;
      } else if (key == "P:") {
        if (group->slots == 0) {
          ScenarioMessage("ERROR (LoadEGroup): List has not been defined");
          return nullptr;
        }
        if (!group->entries.empty()) {
          ScenarioMessage("ERROR (LoadEGroup): Primary entry already defined");
          return nullptr;
        }
        EGroupEntry e;
        if (!AmountValues(v, 0, e)) {
          ScenarioMessage("ERROR (LoadEGroup/P): Use 1 or 3 params");
          return nullptr;
        }
        group->entries.push_back(e);
      } else if (group->entries.empty()) {
        ScenarioMessage("ERROR (LoadEGroup): Primary entry not defined");
        return nullptr;
      } else if (key == "ID:") {
        if (v.empty()) {
          ScenarioMessage("ERROR (LoadEGroup/ID): Missing creature ID");
          return nullptr;
        }
        group->entries.back().creatureID = v[0];
      } else {
        std::istringstream words(rest);
        std::string kind;
        words >> kind;
        EGroupEntry e;
        if (kind == "S" || kind == "S-") e.kind = EGroupFixed;
        else if (kind == "%" || kind == "%-") e.kind = EGroupPercent;
        else {
          ScenarioMessage("ERROR (LoadEGroup/S): Invalid type %s", kind.c_str());
          return nullptr;
        }
        e.subtractive = kind.back() == '-';
        std::string values;
        std::getline(words, values);
        v = Numbers(values);
        if (v.size() != 3 && v.size() != 5) {  // with the kind word: 4 or 6
          ScenarioMessage("ERROR (LoadEGroup/S): Use 4 or 6 params");
          return nullptr;
        }
        e.chance = v[0], e.creatureID = v[1];
        AmountValues(v, 2, e);
        if (int(group->entries.size()) >= group->slots) {
          ScenarioMessage("ERROR (LoadEGroup/S): List full (%d entries)", group->slots);
          return nullptr;
        }
        group->entries.push_back(e);
      }
      continue;  // the rest of the line is read
    }
    file.SkipLine();
  }
  return group;
}
}  // namespace

std::unique_ptr<EncounterGroup> LoadEGroupText(const std::string& text, int fileNumber, uint16_t groupID,
                                               const EGroupFileReader& readFile) {
  return LoadGroup(text, fileNumber, groupID, readFile, 0);
}

std::unique_ptr<EncounterGroup> LoadEGroup(int scenario, int k, uint16_t groupID) {
  auto read = [scenario](int n, std::string& out) {
    return ReadScenarioText(ScenarioPath(scenario, "egroup" + std::to_string(n) + ".dat"), out);
  };
  std::string text;
  if (!read(k, text)) return nullptr;
  return LoadEGroupText(text, k, groupID, read);
}

int GetAmount(EGroupAmountState& state, const EGroupEntry& e, bool isPrimary) {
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
      const double share = double(state.primary) * DiceRoll(e.diceCount, e.diceSides, e.amount) * 0.01 + 0.5;
      amount = share < 1 ? 1 : share > 1e9 ? 1000000000 : int(share);
      break;
    }
    default: PrintLine("ERROR (GetAmount): Entry type %d not defined", e.kind); return -1;
  }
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
    if (amount == 0) continue;
    if (e.subtractive) {
      // Taken from the primary creatures, which keep at least one.
      if (specs.empty() || specs[0].amount <= 1) continue;
      if (amount > specs[0].amount - 1) amount = specs[0].amount - 1;
      specs[0].amount -= amount;
      total -= amount;
    } else {
      total += amount;
    }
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
  if (target == 0 || target == total) return true;
  // Every amount scaled to the new total, at least 1; the first spec takes
  // up the rounding, but never drops below 1 either (a total smaller than
  // the number of specs is exceeded rather than made negative).
  long long sum = 0;
  for (ZMSpec& s : specs) {
    s.amount = int(std::max(1LL, (long long)s.amount * target / total));
    sum += s.amount;
  }
  specs[0].amount = int(std::max(1LL, specs[0].amount + (target - sum)));
  total = 0;
  for (const ZMSpec& s : specs) total += s.amount;
  return true;
}
