#pragma once
// New game, load and save: the working save directory save\Default<n>,
// named saves, the party files, the version check and conversion of old
// saves, and restarting.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "play/IScreens.h"
#include "play/commands/CommandResult.h"

class CGame;
class SaveTransaction;
struct PCRecord;

// A new game's save: a fresh working save directory whose files (beside
// the version) `fill` writes through the save being made; `fill` prints
// its own error and returns 0 when it fails.
int PrepNewGame(CGame& game, const std::function<int(SaveTransaction&)>& fill);
int NewGameDChar(CGame& game);
// A new game with a created character, or with a party built before the
// game (members by position from 1): the working save is prepared, the
// character (or the party) written to it and loaded.
int NewGameCreated(CGame& game, std::unique_ptr<PCRecord> rec);
int NewGameWithParty(CGame& game, std::vector<std::unique_ptr<PCRecord>> members);
std::unique_ptr<PCRecord> LoadPCTemplate(CGame& game);
int LoadCurrentGame(CGame& game);
int LoadNamedGame(CGame& game, const std::string& dir);
// Writes the working save: 1 saved, 0 failure, 2 refused (a zoom fight
// runs; the refusal line is printed and nothing is written).
int SaveGame(CGame& game);
int OfferSave(CGame& game);
int SaveNamedGame(CGame& game);    // 1 saved, 2 not saved (refused), 0 failure; no prompt
// F3 and the options menu's S: "Save Game", SaveNamedGame, then the prompt,
// and only after it the controller keeps the saved game's state
// (ui.SaveGameState). The prompt is shown here: Done, Failed on an internal
// error.
CommandResult SaveGameCommand(CGame& game, IScreens& ui);
// The name prompt, the overwrite question, the save and the named copy
// (a combined ".cf" file with CFSAVE) without the refusals of
// SaveNamedGame: 1 saved, 2 not saved, 0 failure.
int SaveUnderName(CGame& game);
CommandResult LoadGameCommand(CGame& game);  // F4 during play
int ReloadGame(CGame& game, const std::string* dir);
// The version check before save `dir` is loaded: 1 go on, 2 cancelled.
int CheckSaveVersion(CGame& game, const std::string& dir);
// Converts save `dir` of an older version into the working save (the
// main menu's advanced option): 0 failure, 1 converted, 2 not converted,
// 3 nothing to convert.
int ConvertOldSave(CGame& game, const std::string& dir);
// The options menu's restart: the version check, then the working save
// loaded again.
CommandResult RestartGame(CGame& game);
bool SaveAllowed(const CGame& game);
// "SAVE: NOT HERE!" ("SAVE: ONLY OUTDOORS!" at verbosity 1, nothing at 0).
void RefuseSaveHere(const CGame& game);
// Why saving must wait now (split party, danger near); null when it may go on.
const char* SaveRefusal(CGame& game);

// A character record from a character file, bound to the scenario's
// definitions (a file that cannot be read gives a record of defaults);
// null when the record cannot be used.
std::unique_ptr<PCRecord> MakePCFromFile(CGame& game, const std::string& path, bool member);
// Binds a record read from a file to the scenario's definitions (class,
// inventory, vehicle); false after an error line when it cannot be used.
bool BindPCRecord(CGame& game, PCRecord& rec);
// The party files of the working save (party.dat and the members' files).
int LoadParty(CGame& game);
int SaveParty(CGame& game, SaveTransaction& save);

// The active character read from the working save.
int ReadPlayerFromSave(CGame& game);
// A new character's record without a map starts on the start map.
void PlaceAtStart(const CGame& game, PCRecord& r);
// A new game with the character `rec` (`op` names the operation in errors).
int StartNewGameWith(CGame& game, std::unique_ptr<PCRecord> rec, const char* op);
