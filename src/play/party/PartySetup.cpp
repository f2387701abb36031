#include "play/party/PartySetup.h"

#include <algorithm>
#include <cstring>

#include "platform/Files.h"
#include "play/CharacterSheets.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/party/CharacterCreation.h"
#include "play/party/Party.h"
#include "text/GetString.h"
#include "text/Output.h"
#include "text/TextDisplay.h"
#include "world/WorldPaths.h"

namespace {
constexpr const char* NotAllowed = "This scenario does not allow this option (scenario missing required setup)";

void ClearOutput() {
  if (TextDisplay* d = GetOutput()) d->Clear();
}

void ShortList(const PartySetup& setup) {
  for (size_t i = 0; i < setup.party.size(); ++i)
    PrintLine("%d: %s", int(i + 1), setup.party[i] ? MemberName(*setup.party[i]).c_str() : "UNDEFINED");
}

// A position typed after `ask`: 1 with it, 0 for an empty answer.
int AskPosition(const char* ask, int* pos) {
  Print("%s", ask);
  uint8_t n = 0;
  // An empty or failed answer returns 0 and leaves *pos as it was; a typed 0 returns 1 with
  // position 0, which SetupMember rejects.
  if (!InputByte(&n)) return 0;
  *pos = n;
  return 1;
}

PCRecord* SetupMember(PartySetup& setup, int k) {
  // Positions 1 to the vector's size map to index k-1; anything else gives null.
  return k >= 1 && size_t(k) <= setup.party.size() ? setup.party[size_t(k - 1)].get() : nullptr;
}

bool EndsWithExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t sep = name.find_last_of("\\/");
  // The dot must follow the last slash or backslash and have a character after it: "hero.txt" has
  // an extension, "hero." and "old.d/hero" do not.
  return dot != std::string::npos && (sep == std::string::npos || dot > sep) && dot + 1 < name.size();
}

const char* FileQuestion(char* answer) {
  PrintLine("(Return to cancel)");
  Print("File? ");
  if (!EditText(answer, nullptr)) return nullptr;
  return answer;
}
}  // namespace

int InitialPartySize(const CGame& game) {
  // With party 6 and partyCc 4, at most 4 members start.
  return std::min<int>(game.scenario.config.party, game.scenario.config.partyCc);
}

bool CharacterFilesAllowed(const CGame& game) {
  // The scenario's ID is what loaded files are matched against, so without one no file is offered.
  return game.scenario.config.scenarioId && !game.scenario.config.scenarioId->empty();
}

bool CharacterFilePath(const std::string& name, std::string* path) {
  // After IsConfinedName accepts the name, "hero" becomes save\hero.dat while "hero.txt" becomes
  // save\hero.txt.
  if (!IsConfinedName(name)) return false;
  *path = "save\\" + name;
  if (!EndsWithExtension(name)) *path += ".dat";
  return true;
}

int UIPartyAddChar(CGame& game, PartySetup& setup) {
  if (!setup.character) {
    PrintLine("ERROR (UIPartyAddChar): Missing param(s)");
    return 0;
  }
  const int size = game.scenario.config.party;
  if (size == 0) {
    PrintLine("ERROR (UIPartyAddChar): Party not allowed in this scenario");
    return 0;
  }
  const int allowed = InitialPartySize(game);
  if (allowed == 0) {
    PrintLine("ERROR: Initial party not allowed in this scenario");
    return 0;
  }
  // On any refusal setup.character stays where it is; only when both limits pass is it moved into
  // the party.
  if (int(setup.party.size()) >= allowed) {
    PrintLine("ERROR: Could not add new party member; max initial exceeded (%d/%d)", int(setup.party.size()), allowed);
    return 0;
  }
  if (int(setup.party.size()) >= size) {
    PrintLine("ERROR: Failed to add new char (reached party maximum of %d?)", size);
    return 0;
  }
  setup.party.push_back(std::move(setup.character));
  return 1;
}

void UIPartyList(CGame& game, const PartySetup& setup) {
  ClearOutput();
  PrintLine("Party:");
  PrintLine("Allowed: %d", InitialPartySize(game));
  PrintNewLine();
  ShortList(setup);
}

int UIPartyRemoveChar(CGame& game, PartySetup& setup) {
  if (!setup.HasParty()) {
    PrintLine("No party");
    return 0;
  }
  for (;;) {
    UIPartyList(game, setup);
    PrintLine("(Return to cancel)");
    int k = 0;
    if (!AskPosition("Which? ", &k)) return 2;
    if (!SetupMember(setup, k)) {
      PrintLine("Could not get character %d", k);
      WaitAnyKey();
      continue;
    }
    setup.party.erase(setup.party.begin() + (k - 1));
    PrintLine("Done");
    WaitAnyKey();
    return 1;
  }
}

int UIPartyReorder(CGame& game, PartySetup& setup) {
  if (!setup.HasParty()) {
    PrintLine("No party");
    return 0;
  }
  for (;;) {
    UIPartyList(game, setup);
    PrintLine("(Return to exit)");
    int from = 0, to = 0;
    // An empty answer to either question leaves the screen; until then the list is redrawn after
    // every move.
    if (!AskPosition("Move which? ", &from)) return 1;
    if (!AskPosition("To where? ", &to)) return 1;
    if (!SetupMember(setup, from) || !SetupMember(setup, to)) {
      PrintLine("NONE!");
      WaitAnyKey();
      continue;
    }
    // Both positions must hold members. Taking out A of A, B, C and inserting at index 2 of B, C
    // gives B, C, A.
    std::unique_ptr<PCRecord> moving = std::move(setup.party[size_t(from - 1)]);
    setup.party.erase(setup.party.begin() + (from - 1));
    setup.party.insert(setup.party.begin() + (to - 1), std::move(moving));
  }
}

int UIPartyStats(CGame& game, PartySetup& setup) {
  if (!setup.HasParty()) {
    PrintLine("ERROR (UIPartyStats): Missing param(s)");
    return 0;
  }
  UIPartyList(game, setup);
  PrintLine("(Return to cancel)");
  int k = 0;
  if (!AskPosition("Which? ", &k)) return 2;
  const PCRecord* m = SetupMember(setup, k);
  if (!m) {
    PrintLine("Could not get character %d", k);
    WaitAnyKey();
    return 2;
  }
  return DisplayCharStats(game, m);
}

int DisplayCharStats(CGame& game, const PCRecord* member) {
  if (!member) {
    PrintLine("ERROR (DisplayCharStats): Missing param(s)");
    return 0;
  }
  TextDisplay* d = GetOutput();
  ClearOutput();
  // statsType 1 gives the detailed sheet, any other value the classic one; a key press closes it.
  if (game.scenario.config.statsType == 1) WriteDetailedSheet(game, *member, d);
  else WriteClassicSheet(game, *member, d);
  GetKey();
  return 1;
}

std::unique_ptr<PCRecord> ImportCharacter(CGame& game, const std::string& path, const char** why) {
  auto rec = std::make_unique<PCRecord>();
  std::string text, scenarioId;
  const int itemDefs = game.scenario.defs.items ? game.scenario.defs.items->Count() : 0;
  if (!AReadFile(path, text) || !LoadPCText(*rec, text, &scenarioId, itemDefs)) {
    *why = "ERROR: Failed to load";
    return nullptr;
  }
  // The file's scenario ID must equal the scenario's; CharacterFilesAllowed is tested first so
  // that ID exists.
  if (!CharacterFilesAllowed(game) || scenarioId != *game.scenario.config.scenarioId) {
    *why = "ERROR: Scenario mismatch of character";
    return nullptr;
  }
  const ScenarioData& s = game.scenario;
  // Race and gender are checked only against tables the scenario has. The record also needs a
  // non-empty name and must bind through BindPCRecord.
  const bool known = (!s.races || s.races->Get(rec->race)) && (!s.genders || s.genders->Get(rec->gender));
  if (!known || !rec->def.name || rec->def.name->empty() || !BindPCRecord(game, *rec)) {
    *why = "ERROR: Invalid character";
    return nullptr;
  }
  return rec;
}

int UILoadChar(CGame& game, PartySetup& setup) {
  if (!CharacterFilesAllowed(game)) {
    PrintLine("%s", NotAllowed);
    return 0;
  }
  char answer[InputLineMax + 1];
  for (;;) {
    // Each failure prints its reason and asks again; only an empty answer (2) or a good load (1)
    // ends the loop, and a load replaces any loose character.
    if (!FileQuestion(answer)) return 2;
    std::string path;
    const char* why = nullptr;
    std::unique_ptr<PCRecord> rec;
    if (!CharacterFilePath(answer, &path) || !AFileExists(path)) why = "File does not exist";
    else rec = ImportCharacter(game, path, &why);
    if (rec) {
      setup.character = std::move(rec);
      return 1;
    }
    PrintLine("%s", why);
    WaitAnyKey();
  }
}

int UISaveChar(CGame& game, PartySetup& setup) {
  if (!CharacterFilesAllowed(game)) {
    PrintLine("%s", NotAllowed);
    return 0;
  }
  if (!setup.character) {
    PrintLine("ERROR (UISaveChar): Missing param(s)");
    return 0;
  }
  char answer[InputLineMax + 1];
  for (;;) {
    if (!FileQuestion(answer)) return 2;
    std::string path;
    if (!CharacterFilePath(answer, &path)) {
      PrintLine("ERROR: Invalid file name");
      continue;
    }
    // Declining to overwrite asks for another name, as an invalid name does.
    if (AFileExists(path)) {
      PrintLine("Save to: %s", path.c_str());
      Print("File exists, overwrite? ");
      if (!AskYesNo()) continue;
    }
    // The save directory is made when missing; the file is written atomically with the scenario's
    // ID.
    if ((!ADirExists("save") && !AMakeDir("save")) ||
        !AWriteFileAtomic(path, SavePCText(*setup.character, game.scenario.defs.items.get(),
                                           game.scenario.config.scenarioId->c_str()))) {
      PrintLine("ERROR: Failed to save %s", path.c_str());
      return 0;
    }
    if (path != answer) PrintLine("%s", path.c_str());
    PrintLine("Done");
    return 1;
  }
}

int UICreateAndSaveChar(CGame& game, PartySetup& setup) {
  if (!CharacterFilesAllowed(game)) {
    PrintLine("%s", NotAllowed);
    return 0;
  }
  std::unique_ptr<PCRecord> rec;
  const int made = CreateCharacter(game, &rec);
  // Any other result of CreateCharacter is passed on and nothing is kept.
  if (made != 1) return made;
  ClearOutput();  // the form is done with
  PrintLine("Save %s:", MemberName(*rec).c_str());
  setup.character = std::move(rec);
  // The new character stays in setup.character whatever the save prompt does, and 1 is returned
  // either way.
  UISaveChar(game, setup);
  return 1;
}

int StartWithParty(CGame& game, PartySetup& setup) {
  const int count = int(setup.party.size());
  const int allowed = InitialPartySize(game);
  // A party below the allowed size needs confirmation; declining returns 2 with the setup
  // untouched.
  if (count < allowed) {
    PrintLine("Warning: Your party of %d is less than the %d allowed", count, allowed);
    Print("Are you sure you wish to proceed? ");
    if (!AskYesNo()) return 2;
  }
  return NewGameWithParty(game, std::move(setup.party)) ? 1 : 0;
}
