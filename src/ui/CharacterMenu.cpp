// The character creation menu (main menu key 2): create or load a character,
// or set up a party, then start the game.
#include <cstdio>

#include "platform/Frame.h"
#include "text/Output.h"
#include "text/TextDisplay.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/party/CharacterCreation.h"
#include "play/party/PartySetup.h"
#include "ui/GameUI.h"

namespace {
// What the menu shows: the lines depend on the current character and party.
void ShowCharacterMenu(TextDisplay& d, const PartySetup& s, bool creationAllowed, int partySize) {
  char line[128];
  d.Clear();
  d.SetRowFraction(0.25, 19);
  d.WriteCentred(0.5, "Character Creation", true);
  d.NewLine();
  const bool hasCharacter = s.character != nullptr;
  if (hasCharacter && s.character->def.name && !s.character->def.name->empty()) {
    std::snprintf(line, sizeof line, "Current: %s", s.character->def.name->c_str());
    d.WriteCentred(0.5, line, true);
    d.NewLine();
  }
  d.WriteCentredMargin(0.5, "1: Create character and start new game", true);
  if (s.HasParty()) PrintLine("N: Start new game with current party");
  else if (hasCharacter) PrintLine("N: Start new game with current character");
  if (creationAllowed) {
    PrintLine("C: Create current character and save");
    PrintLine("L: Load current character");
  }
  if (hasCharacter) {
    PrintLine("S: Save current character");
    PrintLine("Z: Stats for current character");
  }
  if (s.HasParty()) PrintLine("PL: Party, list");
  if (partySize > 0 && hasCharacter) PrintLine("PA: Party, add current character");
  if (s.HasParty()) {
    PrintLine("PR: Party, remove character");
    PrintLine("PO: Party, reorder");
    PrintLine("PZ: Party, stats");
  }
  PrintLine("F1: Quick help");
  PrintLine("(ENTER or ESC to cancel)");
  PrintNewLine();
  Print("CHOICE: ");
}

// Asks before starting with one character where a party is allowed.
bool ConfirmSingleStart(int partySize) {
  if (partySize <= 1) return true;
  PrintLine("Warning: This will start with a singular character but a party of %d is allowed.",
            partySize);
  Print("Are you sure you wish to proceed? ");
  return AskYesNo();
}

// Leaving the menu loses a party set up in it: asks first.
bool ConfirmLeave(const PartySetup& state) {
  if (!state.HasParty()) return true;
  PrintNewLine();
  PrintLine("WARNING: You have set up a party and will lose it if you exit this menu.");
  Print("Are you sure you wish to exit? ");
  return AskYesNo();
}

// The menu stays when no game was written to be started.
constexpr int NotStarted = -1;

// Key 1: a character made on the spot starts a new game. The result of
// writing the game (1 done, 0 failed, 2 cancelled), or NotStarted when the
// player would rather not start alone.
int CreateSingle(CGame& game, PartySetup& state, int partySize) {
  PrintLine("%c", '1');
  if (!ConfirmSingleStart(partySize)) return NotStarted;
  state = PartySetup();
  std::unique_ptr<PCRecord> rec;
  int made = CreateCharacter(game, &rec);
  if (made == 1) made = NewGameCreated(game, std::move(rec)) ? 1 : 0;
  return made;
}

// Key N: the party set up, else the current character, starts a new game.
// The result of writing the game, or NotStarted when there is neither, the
// player would rather not start alone or cancels the party's start.
int StartCurrent(CGame& game, PartySetup& state, int partySize) {
  if (!state.HasParty() && !state.character) return NotStarted;
  PrintLine("N");
  if (!state.HasParty()) {
    if (!ConfirmSingleStart(partySize)) return NotStarted;
    return NewGameCreated(game, std::move(state.character)) ? 1 : 0;
  }
  state.character.reset();
  const int made = StartWithParty(game, state);
  return made == 2 ? NotStarted : made;
}

// Key C: a new character is made and saved as the current one.
void CreateAndSave(CGame& game, PartySetup& state) {
  PrintLine("C");
  state.character.reset();
  const int made = UICreateAndSaveChar(game, state);
  if (made == 2) PrintLine("Canceled");
  else if (made == 0) PrintLine("ERROR: Failed to create character");
  WaitAnyKey();
  PrintNewLine();
}

// The party keys (P, then the second key): adding needs a current
// character, the others a party.
struct PartyKey {
  int key;
  bool needsCharacter;
  void (*run)(CGame& game, PartySetup& state);
};

constexpr PartyKey PartyKeys[] = {
    {'A', true,
     [](CGame& game, PartySetup& state) {
       UIPartyAddChar(game, state);
       UIPartyList(game, state);
       PrintNewLine();
       WaitAnyKey();
     }},
    {'L', false,
     [](CGame& game, PartySetup& state) {
       UIPartyList(game, state);
       PrintNewLine();
       WaitAnyKey();
     }},
    {'O', false, [](CGame& game, PartySetup& state) { UIPartyReorder(game, state); }},
    {'R', false, [](CGame& game, PartySetup& state) { UIPartyRemoveChar(game, state); }},
    {'Z', false, [](CGame& game, PartySetup& state) { UIPartyStats(game, state); }},
};

void PartyMenu(CGame& game, PartySetup& state) {
  Print("P");
  const int second = GetKey();
  for (const PartyKey& row : PartyKeys)
    if (row.key == second && (row.needsCharacter ? state.character != nullptr : state.HasParty())) {
      PrintLine("%c", second);
      row.run(game, state);
      return;
    }
}

// The keys that work on the current character and the party within the
// menu; keys whose line is not shown are ignored.
void CharacterKey(CGame& game, PartySetup& state, int key, bool creationAllowed, int partySize) {
  const bool hasCharacter = state.character != nullptr;
  switch (key) {
    case 'C':
      if (creationAllowed) CreateAndSave(game, state);
      return;
    case 'S':
      if (!hasCharacter) return;
      PrintLine("S");
      UISaveChar(game, state);
      PrintNewLine();
      return;
    case 'Z':
      if (!hasCharacter) return;
      PrintLine("Z");
      DisplayCharStats(game, state.character.get());
      return;
    case 'P':
      if (partySize > 0) PartyMenu(game, state);
      return;
    default: return;
  }
}
}  // namespace

void CGameUI::CharacterCreationHelp(bool creationAllowed, int partySize) {
  PrintLine("F1");
  GetOutput()->Clear();
  if (creationAllowed) {
    if (partySize > 1) {
      PrintLine("This scenario allows a party (size of %d)", partySize);
      PrintLine("(This is the initial party size; the scenario may or may not allow more to be added during the game.)");
    } else {
      PrintLine("This scenario allows a singular character only (no party)");
      PrintLine("(This is the initial situation; the scenario may or may not allow party members to be added during the game.)");
    }
    PrintNewLine();
    PrintLine("This menu allows you to create or load a singular character or (if allowed) a party then start the game.  The menu options will reflect what is allowed and will update dynamically in response to some previous actions.");
    PrintNewLine();
    PrintLine("To get started most quickly, option 1 allows creating a singular character and starting the game in a single step.  However, note that if a party is allowed then this option is not recommended.");
  } else {
    PrintLine("This menu allows additional options for scenarios that support them but this scenario not one of them.  Therefore, please use option 1 to proceed.");
  }
  PrintNewLine();
  PrintLine("Please refer to the documentation for more information.");
  PrintNewLine();
  WaitAnyKey();
}

// A new game has been written to the working save: play starts, or the
// menu comes back after a failure.
bool CGameUI::StartCreatedGame(int made, const char* failure) {
  if (made == 1) {
    // Play shows its text on the main display.
    SwitchOutput(mainDisplay_.get());
    if (StartGame()) return true;
  }
  if (made == 2) PrintLine("Canceled");
  else if (made == 0) PrintLine("%s", failure);
  WaitAnyKey();
  return false;
}

void CGameUI::CharacterCreationMenu() {
  CGame& game = *game_;
  PartySetup state;
  const bool creationAllowed = CharacterFilesAllowed(game);
  const int partySize = game.scenario.config.party;
  for (;;) {
    if (QuitRequested()) return;
    SwitchOutput(fullDisplay_.get());
    ShowCharacterMenu(*fullDisplay_, state, creationAllowed, partySize);
    int key = GetKey();
    if (key == 0) return;
    switch (key) {
      case keys::Return:
      case keys::Escape:
        if (!ConfirmLeave(state)) continue;
        FreeGame();
        EnterMainMenu();
        return;
      case '1': {
        const int made = CreateSingle(game, state, partySize);
        if (made != NotStarted && StartCreatedGame(made, "ERROR: Failed to create new game")) return;
        continue;
      }
      case 'N': {
        const int made = StartCurrent(game, state, partySize);
        if (made == NotStarted) continue;
        if (StartCreatedGame(made, "ERROR: Failed to create new game")) return;
        state = PartySetup();
        continue;
      }
      case 'L':
        if (!creationAllowed) continue;
        PrintLine("L");
        state.character.reset();
        SwitchOutput(mainDisplay_.get());
        if (UILoadChar(game, state) == 0) WaitAnyKey();
        PrintNewLine();
        continue;
      case keys::F1:
        CharacterCreationHelp(creationAllowed, partySize);
        continue;
      default:
        CharacterKey(game, state, key, creationAllowed, partySize);
        continue;
    }
  }
}
