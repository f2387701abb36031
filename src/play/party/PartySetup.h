#pragma once
// The character menu's operations before a game starts: the current
// character (created, loaded from an exported file or saved to one) and a
// party built from such characters, with which the game then starts.
#include <memory>
#include <string>
#include <vector>

class CGame;
struct PCRecord;

struct PartySetup {
  std::unique_ptr<PCRecord> character;           // the current character; none at first
  std::vector<std::unique_ptr<PCRecord>> party;  // members by position from 1; empty: no party
  bool HasParty() const { return !party.empty(); }
};

// Members allowed at the start: the smaller of the party size and the
// scenario's initial party size.
int InitialPartySize(const CGame& game);
// The scenario lets characters be exported and imported (it names itself).
bool CharacterFilesAllowed(const CGame& game);

// The current character joins the party (it belongs to the party from then
// on): 1 added, 0 refused (the reason printed).
int UIPartyAddChar(CGame& game, PartySetup& setup);
// "Party:", "Allowed: %d" and the members, on a cleared display.
void UIPartyList(CGame& game, const PartySetup& setup);
int UIPartyRemoveChar(CGame& game, PartySetup& setup);
int UIPartyReorder(CGame& game, PartySetup& setup);
int UIPartyStats(CGame& game, PartySetup& setup);
// Creates a character and saves it to a file: 1 done, 2 cancelled,
// 0 failure.
int UICreateAndSaveChar(CGame& game, PartySetup& setup);
int UILoadChar(CGame& game, PartySetup& setup);
int UISaveChar(CGame& game, PartySetup& setup);
// The sheet of a character that is not in play, until a key.
int DisplayCharStats(CGame& game, const PCRecord* member);
// A new game with the party: 1 started, 2 the player declined, 0 failure.
int StartWithParty(CGame& game, PartySetup& setup);

// The path of an exported character typed as `name`: under the save
// directory, ".dat" added when it has no extension; false for a name that
// would leave the save directory.
bool CharacterFilePath(const std::string& name, std::string* path);
// Reads an exported character: 1 loaded, or the refusal's text in *why.
std::unique_ptr<PCRecord> ImportCharacter(CGame& game, const std::string& path, const char** why);
