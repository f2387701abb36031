#pragma once
// The party: a numbered list of player characters, one of them active (the
// one the world follows). Positions run from 1 to the party size; `CGame`
// holds the active member in `pc` and the others in `party.members`. These
// are the operations every family uses to walk the members, change the
// active one, and keep the party display and the party's files.
#include <cstdint>
#include <memory>
#include <string>

class CGame;
struct PCRecord;

// A party exists (it may hold a single member).
bool HasParty(const CGame& game);
bool PartySplit(const CGame& game);

// Member states: on the map and alive; asleep (its body sleeps and its
// record is marked asleep); able to act (on the map, alive and awake).
bool MemberPresent(const PCRecord& m);
bool MemberAsleep(const PCRecord& m);
bool MemberCanAct(const PCRecord& m);
std::string MemberName(const PCRecord& m);
// The tile the member shows on the map.
uint16_t MemberTile(const PCRecord& m);

// Counting: every member, the living ones on the map, the ones able to act,
// and the ones able to act that are not waiting.
int CountMembers(const CGame& game);
int CountPresent(const CGame& game);
int CountCanAct(const CGame& game);
int CountNotWaiting(const CGame& game);

// The character whose place is position k becomes the active one, without
// any check. With `passFlags` the game flags go with the activity (they
// always stay with the active member).
void MakeActive(CGame& game, int k, bool passFlags);
// The game flags move from one member to the other (they are exchanged).
void SwapMemberFlags(PCRecord& a, PCRecord& b);
// The party's vehicle goes with the activity: the incoming member takes the
// outgoing one's place aboard (vehicle, readied ammunition, armour class).
void PassVehicle(PCRecord& outgoing, PCRecord& incoming);
// The player's tile, the sidebar's spell-point field and the party display
// after the active member changed.
void ShowActiveMember(CGame& game);
// P 1-9/A-F: the checked change of the active member ("INVALID" or its
// name). 1 done, 0 error, 2 refused.
int SetActiveChar(CGame& game, int k);

// A new party of the scenario's size with the current character at
// position 1. 1 done, 0 failure.
int CreateParty(CGame& game);
// Adds a member at the first free position: its position, 0 when the party
// is full. `onPartyCell` puts it on the active member's cell.
int AddPartyMember(CGame& game, std::unique_ptr<PCRecord> member);
// Takes the member at position k (never the active one) out of the list;
// with `closeGap` the members behind it move up one position.
std::unique_ptr<PCRecord> TakePartyMember(CGame& game, int k, bool closeGap);
// Moves the member at `from` to position `to`, the others shifting; false
// for an invalid position.
bool MovePartyMember(CGame& game, int from, int to);
// Drops the party: the active member plays on alone.
void DropParty(CGame& game);

// "%d: %s" per member, or the detailed form with hit points, spell points
// and conditions.
void PartyList(const CGame& game, bool detailed);

// The party display at the top right: one line per member, the active one
// inverted.
void DrawPartyDisplay(CGame& game);
void HidePartyDisplay(CGame& game);
void ClearPartyDisplay(CGame& game);
// Asks the controller to refit and redraw the party display.
void RequestPartyDisplay(CGame& game);

// The ping: the active member's name, and while the party is split a
// short flash (a white border held 250 ms) round its cell.
void PingParty(CGame& game);
void PingFlash(CGame& game);

// A creature that is not harmless lies within `radius` cells (11 for 0)
// with a clear line to the player.
bool DangerNear(CGame& game, int radius);

// The first member from position `from` on (wrapping once to 1) that is on
// the map and alive: 1 with its position (and whether it wrapped), 0 none
// or a bad argument.
int GetPartyMember(const CGame& game, int from, int* pos, bool* wrapped);
// 2 when an earlier member able to act stands on the same cell as member
// `pos`, 1 otherwise, 0 error.
int CheckStackedPM(const CGame& game, int pos);
// The next position from `pos` in direction `step` (+1, -1) that holds a
// member, wrapping; 0 when there is none.
int GetCheckPMNW(const CGame& game, int pos, int step);

// The member of a split party (not the active one) who stands on the cell,
// on the map and alive: its position, 0 none.
int SplitMemberAt(const CGame& game, int x, int y);

// A party together stands on the player's cell (after a move to another
// map or place).
void MembersToPlayer(CGame& game);

// Members on the map whose hit points are gone are marked dead ("%s is
// dead!") and taken off the map.
void CheckMemberDeaths(CGame& game);

// At a save (into the save being made): former members kept by creatures
// are written to their pcid<type>.dat files (party flag 1); party files of a
// disbanded party are dropped (party flag 2). PartyFilesSaved clears the
// flags once the save has been made.
class SaveTransaction;
int SaveCreaturePCData(CGame& game, SaveTransaction& save);
void DeletePartyFiles(CGame& game, SaveTransaction& save);
void PartyFilesSaved(CGame& game);
