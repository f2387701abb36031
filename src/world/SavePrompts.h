#pragma once
// Asking the player for the name of a saved game.
#include <optional>
#include <string>

// "Please enter save name: " with the stored name as initial text. On success
// the typed name is stored in `nameStore` and `path` is "save\<name>".
// With mustExist a missing save is refused. Returns true on success.
bool PromptSaveName(std::string& path, std::optional<std::string>& nameStore, bool mustExist);

// Chooses a saved game to load for scenario `scenario`: 0 cancelled or
// failed, 1 a directory save (its path in `path`), 2 a combined save (".cf",
// found also when the name is typed without it) unpacked and checked in a
// directory of its own (its path in `path`; RestoreNamedSave moves it in,
// DiscardUnpackedSave drops it). Either path is a save directory that the
// version check can read.
int PromptSetupLoad(std::string& path, std::optional<std::string>& nameStore, int scenario);

// The path a named save is written to: "save\<name>", with ".cf" added for a
// combined save unless the name already ends in ".cf" (any case).
std::string NamedSaveTarget(const std::string& path, bool combined);
