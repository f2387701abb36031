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
    const bool hasCharacter = state.character != nullptr;
    switch (key) {
      case keys::Return:
      case keys::Escape:
        if (state.HasParty()) {
          PrintNewLine();
          PrintLine("WARNING: You have set up a party and will lose it if you exit this menu.");
          Print("Are you sure you wish to exit? ");
          if (!AskYesNo()) continue;
        }
        FreeGame();
        EnterMainMenu();
        return;
      case '1': {
        PrintLine("%c", key);
        if (!ConfirmSingleStart(partySize)) continue;
        state = PartySetup();
        std::unique_ptr<PCRecord> rec;
        int made = CreateCharacter(game, &rec);
        if (made == 1) made = NewGameCreated(game, std::move(rec)) ? 1 : 0;
        if (StartCreatedGame(made, "ERROR: Failed to create new game")) return;
        continue;
      }
      case 'N': {
        if (!state.HasParty() && !hasCharacter) continue;
        PrintLine("N");
        if (!state.HasParty() && !ConfirmSingleStart(partySize)) continue;
        int made;
        if (state.HasParty()) {
          state.character.reset();
          made = StartWithParty(game, state);
          if (made == 2) continue;
        } else {
          made = NewGameCreated(game, std::move(state.character)) ? 1 : 0;
        }
        if (StartCreatedGame(made, "ERROR: Failed to create new game")) return;
        state = PartySetup();
        continue;
      }
      case 'C': {
        if (!creationAllowed) continue;
        PrintLine("C");
        state.character.reset();
        const int made = UICreateAndSaveChar(game, state);
        if (made == 2) PrintLine("Canceled");
        else if (made == 0) PrintLine("ERROR: Failed to create character");
        WaitAnyKey();
        PrintNewLine();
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
      case 'S':
        if (!hasCharacter) continue;
        PrintLine("S");
        UISaveChar(game, state);
        PrintNewLine();
        continue;
      case 'Z':
        if (!hasCharacter) continue;
        PrintLine("Z");
        DisplayCharStats(game, state.character.get());
        continue;
      case 'P': {
        if (partySize <= 0) continue;
        Print("P");
        const int second = GetKey();
        if (second == 'A' && hasCharacter) {
          PrintLine("A");
          UIPartyAddChar(game, state);
          UIPartyList(game, state);
          PrintNewLine();
          WaitAnyKey();
        } else if (second == 'L' && state.HasParty()) {
          PrintLine("L");
          UIPartyList(game, state);
          PrintNewLine();
          WaitAnyKey();
        } else if (second == 'O' && state.HasParty()) {
          PrintLine("O");
          UIPartyReorder(game, state);
        } else if (second == 'R' && state.HasParty()) {
          PrintLine("R");
          UIPartyRemoveChar(game, state);
        } else if (second == 'Z' && state.HasParty()) {
          PrintLine("Z");
          UIPartyStats(game, state);
        }
        continue;
      }
      case keys::F1:
        CharacterCreationHelp(creationAllowed, partySize);
        continue;
      default:
        continue;  // keys whose line is not shown are ignored
    }
  }
}
