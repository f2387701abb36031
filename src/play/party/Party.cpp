/*
 * Manages the party: members sit in game.party.members by position 1 to size, while the active
 * member is held in game.pc and its own slot stays empty. MakeActive trades game.pc with another
 * slot. MovePartyMember first moves game.pc back into its slot so the whole list can be reordered.
 * Members are read through game.PartyMember(k). Around this sit member counts and tests, switching
 * the active member with its position, vehicle and flags, searches over positions that wrap
 * around, the small party display, danger and split checks, and the party's save files, driven by
 * the write-back and delete flags.
 */
#include "play/party/Party.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/SightLines.h"
#include "platform/Files.h"
#include "platform/SaveTransaction.h"
#include "play/Combat.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/StatusSidebar.h"
#include "text/Output.h"
#include "text/TextDisplay.h"
#include "world/WorldPaths.h"

// A party exists only when both an active position and a size are set; DropParty zeroes both.
bool HasParty(const CGame& game) { return game.party.active > 0 && game.party.size > 0; }
bool PartySplit(const CGame& game) { return HasParty(game) && game.party.split != 0; }

// Gone members, and those at 0 hit points or less, are absent; asleep needs both the sleep effect
// and the mark.
bool MemberPresent(const PCRecord& m) { return !m.gone && m.body.hp >= 1; }
bool MemberAsleep(const PCRecord& m) { return m.body.sleepEffect != 0 && m.asleepMark; }
bool MemberCanAct(const PCRecord& m) { return MemberPresent(m) && !MemberAsleep(m); }
std::string MemberName(const PCRecord& m) { return m.def.name ? *m.def.name : std::string(); }
// The member's own tile wins over the definition's.
uint16_t MemberTile(const PCRecord& m) { return m.ownTile ? m.ownTile : m.def.tile; }

namespace {
template <class Test>
int CountWhere(const CGame& game, Test test) {
  int n = 0;
  for (int k = 1; k <= game.party.size; ++k)
    if (const PCRecord* m = game.PartyMember(k); m && test(*m)) ++n;
  return n;
}


// Positions 1-9 show as digits and 10-15 as A-F (12 is C); any other position shows as a blank.
char PositionChar(int k) { return k >= 1 && k <= 9 ? char('0' + k) : k >= 10 && k <= 15 ? char('A' + k - 10) : ' '; }
}  // namespace

// Flags are swapped, not copied, so when the active member changes they stay with whoever is
// active.
void SwapMemberFlags(PCRecord& a, PCRecord& b) {
  std::swap(a.flags, b.flags);
  std::swap(a.flagCount, b.flagCount);
  std::swap(a.hasFlags, b.hasFlags);
}

// The incoming member gets the vehicle with its ammunition and vehicle AC, and the outgoing member
// takes whatever the incoming one had.
void PassVehicle(PCRecord& outgoing, PCRecord& incoming) {
  std::swap(outgoing.vehicle, incoming.vehicle);
  std::swap(outgoing.vehicleAmmo, incoming.vehicleAmmo);
  std::swap(outgoing.vehicleAc, incoming.vehicleAc);
}

int CountMembers(const CGame& game) { return CountWhere(game, [](const PCRecord&) { return true; }); }
int CountPresent(const CGame& game) { return CountWhere(game, MemberPresent); }
int CountCanAct(const CGame& game) { return CountWhere(game, MemberCanAct); }
int CountNotWaiting(const CGame& game) {
  return CountWhere(game, [](const PCRecord& m) { return MemberCanAct(m) && !m.waiting; });
}

void MakeActive(CGame& game, int k, bool passFlags) {
  // Does nothing without a party, for an out-of-range position, for the already active one, or for
  // an empty slot.
  if (!HasParty(game) || k < 1 || k > game.party.size || k == game.party.active) return;
  auto& slots = game.party.members;
  if (!slots[size_t(k - 1)]) return;
  PCRecord& incoming = *slots[size_t(k - 1)];
  // Flags are swapped while game.pc still holds the outgoing member; after the moves below it
  // holds the incoming one.
  if (passFlags && game.pc) SwapMemberFlags(*game.pc, incoming);
  // The outgoing member goes back into its slot first; then the incoming one leaves its slot for
  // game.pc, keeping the active slot empty.
  slots[size_t(game.party.active - 1)] = std::move(game.pc);
  game.pc = std::move(slots[size_t(k - 1)]);
  game.party.active = k;
}

void ShowActiveMember(CGame& game) {
  if (!game.pc) return;
  if (CMapView* v = game.View()) v->ShowPlayer(true, MemberTile(*game.pc));
  DrawSidebar(game);
  // A member without spell points has the SP field blanked.
  if (game.pc->spMax == 0) ClearSidebarField(game, FieldSP);
  DrawPartyDisplay(game);
}

// Returns 1 on success; 2 when the chosen member is missing, absent or asleep (after printing
// INVALID); 0 on error or when the redraw fails.
int SetActiveChar(CGame& game, int k) {
  if (!HasParty(game)) {
    PrintLine("ERROR (SetActiveChar): No party");
    return 0;
  }
  if (game.party.size < 1 || game.party.size > 255) {
    PrintLine("ERROR (SetActiveChar): Invalid party size %d", game.party.size);
    return 0;
  }
  PCRecord* m = game.PartyMember(k);
  if (!m || !MemberPresent(*m) || MemberAsleep(*m)) {
    PrintLine("INVALID");
    return 2;
  }
  PrintLine("%s", MemberName(*m).c_str());
  // Choosing the active member again prints its name and changes nothing.
  if (k == game.party.active) return 1;
  PCRecord& old = *game.pc;
  // Vehicle, position and facing are exchanged first, so the controlled character keeps its place
  // on the map and the former active member takes the chosen one's spot.
  PassVehicle(old, *m);
  std::swap(old.body.x, m->body.x);
  std::swap(old.body.y, m->body.y);
  std::swap(old.body.facing, m->body.facing);
  MakeActive(game, k, true);
  ShowActiveMember(game);
  return game.RedrawAll() ? 1 : 0;
}

int CreateParty(CGame& game) {
  // Needs a current character and a scenario party size, and refuses when a party already exists.
  if (HasParty(game) || game.scenario.config.party == 0 || !game.pc) return 0;
  game.party.size = game.scenario.config.party;
  game.party.members.clear();
  // All slots start empty; position 1 becomes active, so the character already in game.pc is
  // member 1.
  game.party.members.resize(size_t(game.party.size));
  game.party.active = 1;
  game.party.split = 0;
  return 1;
}

int AddPartyMember(CGame& game, std::unique_ptr<PCRecord> member) {
  if (!HasParty(game) || !member) return 0;
  // Takes the first position PartyMember reports empty. The member joins at the player's position
  // and facing, marked gone when it has no hit points. With no free position it returns 0, and the
  // member passed in is destroyed with the parameter.
  for (int k = 1; k <= game.party.size; ++k) {
    if (game.PartyMember(k)) continue;
    member->def.state = StatePC;
    member->body.x = int16_t(game.playerX);
    member->body.y = int16_t(game.playerY);
    member->body.facing = uint8_t(game.facing);
    member->gone = member->body.hp < 1;
    game.party.members[size_t(k - 1)] = std::move(member);
    return k;
  }
  return 0;
}

std::unique_ptr<PCRecord> TakePartyMember(CGame& game, int k, bool closeGap) {
  // The active member cannot be taken.
  if (!HasParty(game) || k < 1 || k > game.party.size || k == game.party.active) return nullptr;
  auto& slots = game.party.members;
  std::unique_ptr<PCRecord> taken = std::move(slots[size_t(k - 1)]);
  // Without closing the gap, the slot simply stays empty.
  if (!taken || !closeGap) return taken;
  // Close the gap: every member behind it moves up; the active member's
  // slot moves with it.
  for (int j = k; j < game.party.size; ++j) slots[size_t(j - 1)] = std::move(slots[size_t(j)]);
  // Positions past k drop by one, and a remembered pre-split active position equal to k is cleared
  // to 0. With size 4, active 3 and k 1, the active position becomes 2 and the last slot is left
  // empty.
  if (game.party.active > k) --game.party.active;
  if (game.party.activeBeforeSplit > k) --game.party.activeBeforeSplit;
  else if (game.party.activeBeforeSplit == k) game.party.activeBeforeSplit = 0;
  if (game.party.split > k) --game.party.split;
  return taken;
}

bool MovePartyMember(CGame& game, int from, int to) {
  if (!HasParty(game) || from < 1 || to < 1 || from > game.party.size || to > game.party.size) return false;
  if (!game.PartyMember(from)) return false;
  // Work on the full list (the active member in its slot) and put the
  // active member back into `pc` afterwards.
  auto& slots = game.party.members;
  // The active member's slot is refilled first, so the erase and insert move it like any other
  // member; its pointer is kept to find it again.
  slots[size_t(game.party.active - 1)] = std::move(game.pc);
  const PCRecord* active = slots[size_t(game.party.active - 1)].get();
  std::unique_ptr<PCRecord> moving = std::move(slots[size_t(from - 1)]);
  // Erase then insert keeps the list length: moving 1 to 3 turns [1,2,3,4] into [2,3,1,4].
  slots.erase(slots.begin() + (from - 1));
  slots.insert(slots.begin() + (to - 1), std::move(moving));
  // The active member's new position is found by pointer, and the member is taken back into
  // game.pc, emptying its slot again.
  for (int k = 1; k <= game.party.size; ++k)
    if (slots[size_t(k - 1)].get() == active) {
      game.party.active = k;
      game.pc = std::move(slots[size_t(k - 1)]);
      break;
    }
  return true;
}

// Leaves game.pc and the party's file flags as they are.
void DropParty(CGame& game) {
  game.party.members.clear();
  game.party.active = 0;
  game.party.size = 0;
  game.party.split = 0;
  game.party.activeBeforeSplit = 0;
  game.party.exitMarker = 0;
}

void PartyList(const CGame& game, bool detailed) {
  for (int k = 1; k <= game.party.size; ++k) {
    const PCRecord* m = game.PartyMember(k);
    if (!m) {
      PrintLine("%d: UNDEFINED", k);
      continue;
    }
    // The short form shows only names; the detailed form adds HP, and SP when the member has any.
    if (!detailed) {
      PrintLine("%d: %s", k, MemberName(*m).c_str());
      continue;
    }
    Print("%d: %s  HP %d/%d", k, MemberName(*m).c_str(), m->body.hp, m->def.maxHp);
    if (m->spMax) Print("  SP %d/%d", m->sp, m->spMax);
    PrintNewLine();
    // Dead members show no further status lines.
    if (m->body.hp < 1) {
      PrintLine("DEAD");
      continue;
    }
    if (m->gone) PrintLine("OFFMAP");
    // The active member's delay may be held in the turn's wait state instead of on the record.
    if (m->delayTurns || (k == game.party.active && game.turn.wait.delayTurns)) PrintLine("DELAYED");
    if (m->body.attackImmobile) PrintLine("CAN'T ATTACK");
    if (m->body.moveImmobile) PrintLine("CAN'T MOVE");
    if (MemberAsleep(*m)) PrintLine("ASLEEP");
    if (m->body.poisonEffect) PrintLine("POISONED");
    // MOD- is printed once when any kept line begins with POINTCM or MORALE.
    for (const std::string& kept : m->keptLines)
      if (kept.compare(0, 7, "POINTCM") == 0 || kept.compare(0, 6, "MORALE") == 0) {
        PrintLine("MOD-");
        break;
      }
    if (m->waiting) PrintLine("WAITING");
  }
}

void DrawPartyDisplay(CGame& game) {
  TextDisplay* d = game.party.display;
  if (!d) return;
  d->Clear();
  if (HasParty(game)) {
    // The display holds exactly as many lines as the party has places, so a
    // line is ended only when another member follows: ending the last one
    // would start a line past the end and scroll the first member away.
    char line[32];
    bool first = true;
    for (int k = 1; k <= game.party.size; ++k) {
      const PCRecord* m = game.PartyMember(k);
      if (!m) continue;
      if (!first) d->NewLine();
      first = false;
      std::snprintf(line, sizeof line, "%c ", PositionChar(k));
      d->WriteText(line, false, std::strlen(line));
      // Names are padded or cut to exactly 8 characters, so every line has the same width.
      std::snprintf(line, sizeof line, "%-8.8s", MemberName(*m).c_str());
      // Attribute 1 toggles inverse video: once before the name, once after.
      const bool active = k == game.party.active;
      if (active) d->SetAttribute(1);
      d->WriteText(line, false, std::strlen(line));
      if (active) d->SetAttribute(1);
    }
    d->LogOpenLine();  // the last member's line is complete: logged as drawn
  }
  // The new contents appear only while the display is shown.
  if (game.party.displayShown) d->Redraw();
}

void HidePartyDisplay(CGame& game) {
  if (game.party.display) game.party.display->Erase();
}

void ClearPartyDisplay(CGame& game) {
  if (!game.party.display) return;
  game.party.display->Clear();
  if (game.party.displayShown) game.party.display->Redraw();
}

void RequestPartyDisplay(CGame& game) {
  // Only records a request for the party display to be rebuilt; nothing is drawn here.
  if (!game.control || game.scenario.config.party == 0) return;
  game.control->partyDisplayChanged = 1;
  game.control->actionPending = 1;
}

void PingFlash(CGame& game) {
  const uint32_t hold = game.scenario.config.fxDelay;
  // The effect delay is set to 250 only for this flash and restored afterwards.
  game.scenario.config.fxDelay = 250;
  ShowFXAtParty(game, 8, 0);
  game.scenario.config.fxDelay = hold;
}

void PingParty(CGame& game) {
  PrintLine("%s", game.pc ? MemberName(*game.pc).c_str() : "");
  // Flashes only when the party is split.
  if (PartySplit(game)) PingFlash(game);
}

bool DangerNear(CGame& game, int radius) {
  // A radius of 0 means 11.
  if (radius == 0) radius = 11;
  if (!game.creatures || !game.map) return false;
  for (int i = 1; i <= game.creatures->Size(); ++i) {
    const CreatureObject* c = game.creatures->Get(i);
    if (!c || c->off || !IsPartyEnemy(game, *c)) continue;
    const int d = CellDistance(std::abs(c->x - game.playerX), std::abs(c->y - game.playerY));
    // Only enemies strictly closer than the radius count.
    if (d >= radius) continue;
    int line = LineClear;
    // Without a tile display no sight line is checked, so any enemy within the radius counts as
    // danger.
    if (game.displays_.tiles)
      CheckMapLine(&line, *game.map, *game.displays_.tiles, c->x, c->y, game.playerX, game.playerY);
    if (line != LineBlocked) return true;
  }
  return false;
}

int GetPartyMember(const CGame& game, int from, int* pos, bool* wrapped) {
  if (!pos) {
    PrintLine("ERROR (GetPartyMember): Missing param(s)");
    return 0;
  }
  if (game.party.size < 1 || game.party.size > 255) {
    PrintLine("ERROR (GetPartyMember): Invalid party size %d", game.party.size);
    return 0;
  }
  // from may be size + 1, which wraps straight to 1. With size 4 and from 3, positions 3, 4, 1, 2
  // are checked, and a find at 1 or 2 sets *wrapped.
  if (from < 1 || from > game.party.size + 1) {
    PrintLine("ERROR (GetPartyMember): Invalid party position %d", from);
    return 0;
  }
  if (wrapped) *wrapped = false;
  for (int i = 0; i < game.party.size; ++i) {
    int k = from + i;
    if (k > game.party.size) {
      k -= game.party.size;
      if (wrapped) *wrapped = true;
    }
    const PCRecord* m = game.PartyMember(k);
    if (m && MemberPresent(*m)) {
      *pos = k;
      return 1;
    }
  }
  return 0;
}

int CheckStackedPM(const CGame& game, int pos) {
  if (game.party.size < 1 || game.party.size > 255) {
    PrintLine("ERROR (CheckStackedPM): Invalid party size %d", game.party.size);
    return 0;
  }
  if (pos < 1 || pos > game.party.size) {
    PrintLine("ERROR (CheckStackedPM): Invalid pos %d greater than list size %d", pos, game.party.size);
    return 0;
  }
  const PCRecord* m = game.PartyMember(pos);
  if (!m) {
    PrintLine("ERROR (CheckStackedPM): Could not get char %d", pos);
    return 0;
  }
  // Returns 2 when an earlier member able to act stands on the same cell, so only the first of a
  // stack gets 1.
  for (int k = 1; k < pos; ++k) {
    const PCRecord* o = game.PartyMember(k);
    if (o && MemberCanAct(*o) && o->body.x == m->body.x && o->body.y == m->body.y) return 2;
  }
  return 1;
}

int GetCheckPMNW(const CGame& game, int pos, int step) {
  // step must be +1 or -1.
  if (game.party.size < 1 || (step != 1 && step != -1)) {
    PrintLine("ERROR (GetCheckPMNW): Missing param(s)");
    return 0;
  }
  // Wraps at both ends and checks size positions, the starting one last: with size 3, pos 2 and
  // step 1 the order is 3, 1, 2. The first member with a non-empty name is returned.
  int k = pos;
  for (int i = 0; i < game.party.size; ++i) {
    k += step;
    if (k > game.party.size) k = 1;
    if (k < 1) k = game.party.size;
    if (const PCRecord* m = game.PartyMember(k); m && m->def.name && !m->def.name->empty()) return k;
  }
  return 0;
}

int SplitMemberAt(const CGame& game, int x, int y) {
  // Only in a split party; the active member is never returned.
  if (!PartySplit(game)) return 0;
  for (int k = 1; k <= game.party.size; ++k)
    if (const PCRecord* m = game.PartyMember(k);
        m && k != game.party.active && MemberPresent(*m) && m->body.x == x && m->body.y == y)
      return k;
  return 0;
}

void MembersToPlayer(CGame& game) {
  // A split party keeps its members where they are; otherwise every member not gone is put on the
  // player's cell with the player's facing.
  if (!HasParty(game) || PartySplit(game)) return;
  for (int k = 1; k <= game.party.size; ++k)
    if (PCRecord* m = game.PartyMember(k); m && !m->gone) {
      m->body.x = int16_t(game.playerX);
      m->body.y = int16_t(game.playerY);
      m->body.facing = uint8_t(game.facing);
    }
}

void CheckMemberDeaths(CGame& game) {
  for (int k = 1; k <= game.party.size; ++k) {
    PCRecord* m = game.PartyMember(k);
    // Members already gone are skipped, so each death is reported once: the member's hit points
    // are set to 0, it is marked gone and it stops waiting.
    if (!m || m->gone || m->body.hp >= 1) continue;
    m->body.hp = 0;
    m->gone = true;
    m->waiting = false;
    PrintLine("%s is dead!", MemberName(*m).c_str());
    game.redrawPending = true;
  }
}

int SaveCreaturePCData(CGame& game, SaveTransaction& save) {
  // Without the write-back flag, nothing is saved and the result is success.
  if (!(game.party.flags & PartyFlagWriteBack)) return 1;
  int ok = 1;
  // Each former member goes to its own file named by its type number. A failure is reported and
  // the rest are still saved, the result then being 0.
  for (const auto& [type, record] : game.party.formerMembers) {
    if (!record) continue;
    if (!SavePC(*record, save, "pcid" + std::to_string(type) + ".dat", game.scenario.defs.items.get())) {
      PrintLine("ERROR (SaveCreaturePCData): Save failed for %s", MemberName(*record).c_str());
      ok = 0;
    }
  }
  return ok;
}

void DeletePartyFiles(CGame& game, SaveTransaction& save) {
  // Acts only with the delete flag set and no party. It removes the main file and, when present,
  // the files MemberFileName gives for positions 2 up to the scenario's party size.
  if (!(game.party.flags & PartyFlagDeleteFiles) || HasParty(game)) return;
  if (save.Has("party.dat")) save.Remove("party.dat");
  const int size = std::max<int>(game.scenario.config.party, 1);
  for (int k = 2; k <= size; ++k)
    if (save.Has(MemberFileName(k))) save.Remove(MemberFileName(k));
}

void PartyFilesSaved(CGame& game) {
  // The write-back flag is cleared. The delete flag is kept while a party exists, since
  // DeletePartyFiles does nothing until the party is gone.
  game.party.flags &= uint8_t(~PartyFlagWriteBack);
  if (!HasParty(game)) game.party.flags &= uint8_t(~PartyFlagDeleteFiles);
}
