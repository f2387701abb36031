#pragma once
// A split party: each member walks alone from its own cell and the members
// take turns; the world turn passes once per round. Splitting, the gather
// checks, and the turn rotation.

class CGame;
struct PCRecord;

// The map's split rules: splitting needs closest targeting (the map's or
// the scenario's attack type CLOSEST) and the map's PARTYSPLIT: permission.
int PartyAttackType(const CGame& game);
// The attack type of maps whose fights are fought on zoom maps.
inline constexpr int AttackTypeZoom = 3;
// The party split permission words (NEVER 1 ... HOSTILE 5) as the map uses
// them; 0 counts as the map record's own default.
int PartySplitRule(const CGame& game);

// Splits the party in direction d (0-3 north .. west, 4 here): 1 done,
// 2 it cannot be split, 0 error.
int SplitParty(CGame& game, int d);
// Whether the members stand in a line close enough to gather.
bool UnsplitPartyValid(const CGame& game);
// Ends the split: the member active before it is active again on the
// current cell.
void GatherParty(CGame& game);

// The active member's turn values (its cell, facing, delay, how it got
// there) are kept in its record, and taken from it.
void KeepCurrent(CGame& game);
// The view moves to the player's cell; 0 after the error line (its format
// takes the cell) when it cannot.
int MoveViewToPlayer(CGame& game, const char* errorFormat);
void TakeCurrent(CGame& game);
// Saves the current member's turn values into its record and makes member
// k the current one (its cell becomes the player's); the view follows
// unless `follow` is false.
void HandOverTurn(CGame& game, int k);
// The view's members: every other member on the map, from the last to the
// first.
void UpdateMemberTiles(CGame& game);

// The split turn after a member's command (EndPlayerTurn calls it while the
// party is split): 0 error, 1 done.
int EndPlayerTurnPM(CGame& game);
// The party's state after the members moved: 0 error, 1 members remain on
// the map, 2 the party went on, 3 the party left the map.
int EndPartyTurn(CGame& game);
// When the active member cannot act, the first member who can becomes
// active. 0 when no member is left to take over.
int CheckSwitchActiveChar(CGame& game);

// A member of a split party steps over a map edge or uses a location that
// leads away: 1 the member left (the turn ends), 2 refused (message
// printed), 0 go on with the normal exit (the last member or no split).
// `side` is 0-3 for a border, 4 for a location.
int MemberLeavesMap(CGame& game, int side, bool interactive);
// After the party arrived on a new map: the members who left earlier stand
// with it again and the split ends.
void ArriveTogether(CGame& game);
